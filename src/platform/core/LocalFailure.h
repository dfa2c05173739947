// A failure of the product's own work outside the database: a file that cannot be made,
// written or replaced, a printer that cannot be opened. It says what failed, where (the
// folder, the file, the printer) and the system's cause, so that the error window can tell
// users in their own language, while what() keeps the technical text for the clipboard.
#pragma once

#include <stdexcept>
#include <string>

namespace core {

enum class FailureKind {
    CreateFile,    // where = the folder the file was to be made in
    WriteFile,     // where = the file
    ReplaceFile,   // where = the file kept as it was
    OpenPrinter,   // where = the printer's name
    NoPrinter,     // where = empty: no printer and no file chosen
};

class LocalFailure : public std::runtime_error {
public:
    // `cause` is the system's own text ("No space left on device"); `osError` its errno,
    // 0 when there is none. `technical` replaces the standard technical text when given.
    LocalFailure(FailureKind kind, std::string where, std::string cause, int osError = 0, const std::string& technical = {});
    ~LocalFailure() override;   // key function: one home for the type across libraries

    FailureKind kind() const { return m_kind; }
    const std::string& where() const { return m_where; }
    const std::string& cause() const { return m_cause; }
    int osError() const { return m_osError; }

private:
    FailureKind m_kind;
    std::string m_where;
    std::string m_cause;
    int m_osError;
};

} // namespace core
