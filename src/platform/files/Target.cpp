// Resolving a named target; see Target.h.
#include "files/Target.h"

#include "files/WriteError.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace files {
namespace {

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

// The descriptor a path names when it is one of this process's open descriptors.
int descriptorNamed(const QString& named) {
    if (named == QLatin1String("/dev/stdout")) return STDOUT_FILENO;
    if (named == QLatin1String("/dev/stderr")) return STDERR_FILENO;
    for (const QLatin1String prefix : {QLatin1String("/dev/fd/"), QLatin1String("/proc/self/fd/")}) {
        if (!named.startsWith(prefix)) continue;
        bool ok = false;
        const int fd = named.mid(prefix.size()).toInt(&ok);
        if (ok && fd >= 0) return fd;
    }
    return -1;
}

} // namespace

QByteArray Target::folder() const { return folderOf(path); }

QByteArray Target::fileName() const { return path.mid(path.lastIndexOf('/') + 1); }

Target resolveTarget(const QString& named) {
    Target t;
    t.named = named;
    if (named.isEmpty()) throw WriteError(Step::Check, named, ENOENT);
    t.descriptor = descriptorNamed(named);
    if (t.descriptor >= 0) {
        if (::fstat(t.descriptor, &t.status) != 0) throw WriteError(Step::Check, named, errno);
        t.kind = Target::Kind::Descriptor;
        t.path = QFile::encodeName(named);
        return t;
    }
    t.path = QFile::encodeName(named);
    if (t.path.endsWith('/')) throw WriteError(Step::Check, named, EISDIR);
    for (int hops = 0;; ++hops) {
        if (hops > 40) throw WriteError(Step::Check, named, ELOOP);
        if (::lstat(t.path.constData(), &t.status) != 0) {
            if (errno != ENOENT) throw WriteError(Step::Check, named, errno);
            struct stat folder {};
            if (::stat(t.folder().constData(), &folder) != 0) throw WriteError(Step::Check, named, errno);
            if (!S_ISDIR(folder.st_mode)) throw WriteError(Step::Check, named, ENOTDIR);
            t.kind = Target::Kind::New;
            return t;
        }
        if (!S_ISLNK(t.status.st_mode)) break;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(t.path.constData(), link, sizeof link);
        if (n < 0) throw WriteError(Step::Check, named, errno);
        const QByteArray next(link, n);
        t.path = next.startsWith('/') ? next : t.folder() + '/' + next;
    }
    const mode_t type = t.status.st_mode & S_IFMT;
    if (type == S_IFDIR) throw WriteError(Step::Check, named, EISDIR);
    if (type == S_IFREG) t.kind = Target::Kind::Regular;
    else if (type == S_IFIFO || type == S_IFCHR || type == S_IFBLK) t.kind = Target::Kind::Stream;
    else throw WriteError(Step::Check, named, EINVAL, QStringLiteral("not a file, a pipe or a device"));
    return t;
}

bool isReadOnly(const QString& named) {
    try {
        const Target t = resolveTarget(named);
        if (t.kind != Target::Kind::Regular) return false;
        return (t.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(t.path.constData(), W_OK) != 0;
    } catch (const WriteError&) {
        return false;
    }
}

} // namespace files
