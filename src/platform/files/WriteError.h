// files::WriteError: a file the product writes could not be written. It carries which
// step failed, the path the user named (never a temporary file's name) and the system's
// cause, so that a window can say it in the user's language; what() is one line of
// English: "cannot write /home/ana/r.pdf: No space left on device".
#pragma once

#include "core/LocalFailure.h"

#include <QString>

namespace files {

enum class Step {
    Check,     // the target cannot be written at all (missing folder, a folder, no rights)
    Create,    // the new file could not be made beside the target
    Write,     // writing, flushing or closing failed
    Replace,   // the finished file could not take the target's place
};

// A writer that sees only a device (a PDF painter, a workbook) throws it with an empty
// target; Output::fill names the target. As a core::LocalFailure it tells the error window
// what failed and where: the folder for a file that could not be made, else the file.
class WriteError : public core::LocalFailure {
public:
    // `osError` is the errno value, 0 when `detail` says the cause instead.
    WriteError(Step step, const QString& target, int osError, const QString& detail = {});

    Step step() const { return m_step; }
    const QString& target() const { return m_target; }
    int osError() const { return m_osError; }
    // The system's text for osError ("No space left on device"), else the detail.
    QString cause() const;

private:
    Step m_step;
    QString m_target;
    int m_osError;
    QString m_detail;
};

} // namespace files
