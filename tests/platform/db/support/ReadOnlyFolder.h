// A database folder that the process reading it may read but not write. As root, who may
// write anything, the reading process becomes the user nobody (readAsOtherUser); any
// other user is refused the writes by the permissions alone.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbtest {

class ReadOnlyFolder {
public:
    // Takes the write permission from `folder` and its files; `outer` folders (the
    // temporary folders holding it) become readable by other users.
    explicit ReadOnlyFolder(const QString& folder, const QStringList& outer = {}) : m_folder(folder), m_outer(outer) {
        for (const QString& path : m_outer) ::chmod(QFile::encodeName(path).constData(), 0755);
        for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            ::chmod(QFile::encodeName(QDir(folder).filePath(file)).constData(), 0444);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
    }
    ~ReadOnlyFolder() {
        ::chmod(QFile::encodeName(m_folder).constData(), 0755);
        for (const QString& file : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            ::chmod(QFile::encodeName(QDir(m_folder).filePath(file)).constData(), 0644);
        for (const QString& path : m_outer) ::chmod(QFile::encodeName(path).constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Run in the reading child process: as root, becomes nobody. False when that fails or
    // when the reader cannot reach `needed` (the folder, a program to run; encoded before
    // the fork, so that the child allocates nothing).
    static bool readAsOtherUser(const QByteArrayList& needed) {
        const gid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            return false;
        for (const QByteArray& path : needed)
            if (::access(path.constData(), R_OK | X_OK) != 0) return false;
        return true;
    }

    // Exit status of a child that could not become a reader: the test is skipped.
    static constexpr int kCannotDropRights = 77;

private:
    QString m_folder;
    QStringList m_outer;
};

} // namespace dbtest
