// Where a file the user names really goes: symbolic links followed to the file they
// name, standard output and the other open descriptors spelled as paths (/dev/stdout,
// /dev/fd/N), pipes and devices written in place, folders refused.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace files {

struct Target {
    enum class Kind {
        New,         // no file yet; its folder exists
        Regular,     // an existing regular file, replaced whole
        Stream,      // a FIFO or a device: written directly, never replaced
        Descriptor,  // an open descriptor of this process (standard output...)
    };
    QString named;        // as the user gave it; what messages show
    QByteArray path;      // the resolved path, native encoding
    Kind kind = Kind::New;
    struct stat status {};  // of the resolved file when it exists
    int descriptor = -1;  // Kind::Descriptor

    QByteArray folder() const;     // the folder of the resolved path
    QByteArray fileName() const;   // the last part of the resolved path
};

// Throws WriteError (Step::Check) when the target cannot be a file: a folder, a missing
// folder or one that is not a folder, a loop of links, a socket.
Target resolveTarget(const QString& named);

// True for an existing file that its owner has made read-only, or that this user may not
// write: replacing it is allowed, but only after asking.
bool isReadOnly(const QString& named);

} // namespace files
