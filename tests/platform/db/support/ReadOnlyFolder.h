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

    // Run in the reading child process: as root, becomes nobody. False when that fails.
    static bool readAsOtherUser() {
        if (::geteuid() != 0) return true;
        const gid_t nobody = 65534;
        return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
    }

    // Exit status of a child that could not become another user: the test is skipped.
    static constexpr int kCannotDropRights = 77;

private:
    QString m_folder;
    QStringList m_outer;
};

} // namespace dbtest
