// TReplacingFile: writing a file so that a reader never finds it half written. The new
// content goes to a temporary file beside the target (same folder, so the rename stays
// on one file system); commit() renames it over the target in one step. Until then the
// target, if there was one, is untouched; a TReplacingFile destroyed without commit
// removes its temporary file.
//
// Errors: a temporary file that cannot be created (missing folder, no permission) and a
// failed rename throw std::runtime_error with the path.
#pragma once

#include <QString>

class TReplacingFile {
public:
    explicit TReplacingFile(const QString& target);
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    const QString& target() const { return m_target; }
    const QString& temporaryPath() const { return m_temporary; }   // empty, created beside target

    // Replaces the target with the temporary file; a replaced file's permissions carry over.
    void commit();

private:
    QString m_target;
    QString m_temporary;
    bool m_committed = false;
};
