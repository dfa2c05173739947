// Output files written whole or not at all. Each writer fills a temporary file beside its
// target (same folder, so the rename cannot cross file systems); only when every writer
// has finished are the temporary files renamed over their targets. On any failure the
// temporary files are removed and the targets are left as they were.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace velsoreport {

class PendingOutputs {
public:
    using Writer = std::function<void(const QString& temporaryPath)>;

    PendingOutputs();
    ~PendingOutputs();   // removes what was not committed

    // Runs `write` on a new temporary file for `target` (it may throw: the file goes).
    // Throws std::runtime_error when the temporary file cannot be made.
    void add(const QString& target, const Writer& write);
    // Renames every finished file over its target; throws std::runtime_error when one
    // cannot be renamed (those not yet renamed are removed).
    void commit();

private:
    struct Pending;
    std::vector<std::unique_ptr<Pending>> m_pending;
};

} // namespace velsoreport
