// The temporary files of the writer and the signals around them. Each is named ".<target>.velso-tmp.<pid>.<random>"
// beside its target, so that a later run can tell one whose process is gone and remove
// it. While a temporary file exists its path is registered: SIGINT, SIGTERM and SIGHUP
// that would end the process (default disposition) first remove every registered file.
#pragma once

#include <QByteArray>

#include <csignal>
#include <sys/types.h>

namespace files {

// A new name ".<fileName>.velso-tmp.<pid>.<random>" in `folder`.
QByteArray temporaryName(const QByteArray& folder, const QByteArray& fileName);

// Creates a new temporary file beside `fileName` in `folder` with open(2)'s `mode`
// (the umask applies) and returns its descriptor; the path goes to `path`. Returns -1
// with errno set when it cannot be made.
int createTemporary(const QByteArray& folder, const QByteArray& fileName, mode_t mode, QByteArray& path);

// Removes the temporary files in `folder` whose process no longer runs.
void removeStaleTemporaries(const QByteArray& folder);

// Registers a path to remove when a terminating signal arrives; returns its slot, or -1
// when every slot is taken (the file is then only removed by its owner).
int registerTemporary(const QByteArray& path);
void unregisterTemporary(int slot);

// Holds SIGINT, SIGTERM and SIGHUP back while it lives (for a sequence of renames
// that must not stop halfway); a held signal arrives when it ends.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t m_previous;   // the thread's signal mask before
};

// Turns the signals a failed write raises (SIGPIPE for a reader that has gone, SIGXFSZ
// past the file size limit) into the write's error (EPIPE, EFBIG) while it lives, on
// this thread: a full disk or a closed pipe is reported, not fatal.
class WriteFaultsAsErrors {
public:
    WriteFaultsAsErrors();
    ~WriteFaultsAsErrors();   // discards what the writes raised
    // True when a write since the start went past the file size limit.
    bool sizeLimitHit() const;
    WriteFaultsAsErrors(const WriteFaultsAsErrors&) = delete;
    WriteFaultsAsErrors& operator=(const WriteFaultsAsErrors&) = delete;

private:
    sigset_t m_previous;
    sigset_t m_pendingBefore;
};

} // namespace files
