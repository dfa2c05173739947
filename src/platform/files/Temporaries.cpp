// Temporary files of the writer; see Temporaries.h.
#include "files/Temporaries.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace files {
namespace {

const char marker[] = ".velso-tmp.";

// Slots the signal handler reads: a path is readable only while its state is Ready.
enum : int { Free, Filling, Ready };
struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};
std::array<Slot, 64> registered;

constexpr int cleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onTerminatingSignal(int signal) {
    for (Slot& s : registered)
        if (s.state.load() == Ready) ::unlink(s.path);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);   // blocked until the handler returns, then ends the process as it would have
}

// Only signals that would end the process get the handler: a host that handles or
// ignores one keeps its choice (and the writer's owner removes the file on its way out).
// Looked at whenever a temporary file is made, so a disposition set later counts.
void installHandlers() {
    for (int signal : cleanedSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction handler {};
        handler.sa_handler = onTerminatingSignal;
        sigemptyset(&handler.sa_mask);
        for (int other : cleanedSignals) sigaddset(&handler.sa_mask, other);
        ::sigaction(signal, &handler, nullptr);
    }
}

sigset_t heldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : cleanedSignals) sigaddset(&set, signal);
    return set;
}

} // namespace

QByteArray temporaryName(const QByteArray& folder, const QByteArray& fileName) {
    // Room for the marker, the process id and the random part within a name's 255 bytes.
    return folder + "/." + fileName.left(200) + marker + QByteArray::number(qint64(::getpid())) + '.' +
           QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
}

int createTemporary(const QByteArray& folder, const QByteArray& fileName, mode_t mode, QByteArray& path) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        path = temporaryName(folder, fileName);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void removeStaleTemporaries(const QByteArray& folder) {
    static const QRegularExpression name(QStringLiteral("^\\..*\\.velso-tmp\\.(\\d+)\\.[0-9a-f]{8}$"));
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const QRegularExpressionMatch m = name.match(QString::fromLocal8Bit(entry->d_name));
        if (!m.hasMatch()) continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

int registerTemporary(const QByteArray& path) {
    if (path.size() >= PATH_MAX) return -1;
    installHandlers();
    for (size_t i = 0; i < registered.size(); ++i) {
        int expected = Free;
        if (!registered[i].state.compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(registered[i].path, path.constData(), size_t(path.size()) + 1);
        registered[i].state.store(Ready);
        return int(i);
    }
    return -1;
}

void unregisterTemporary(int slot) {
    if (slot >= 0 && size_t(slot) < registered.size()) registered[size_t(slot)].state.store(Free);
}

SignalHold::SignalHold() {
    const sigset_t held = heldSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
}

SignalHold::~SignalHold() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

namespace {
sigset_t writeFaults() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    sigaddset(&set, SIGXFSZ);
    return set;
}
} // namespace

WriteFaultsAsErrors::WriteFaultsAsErrors() {
    const sigset_t faults = writeFaults();
    ::pthread_sigmask(SIG_BLOCK, &faults, &m_previous);
    sigpending(&m_pendingBefore);
}

bool WriteFaultsAsErrors::sizeLimitHit() const {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGXFSZ) && !sigismember(&m_pendingBefore, SIGXFSZ) && !sigismember(&m_previous, SIGXFSZ);
}

WriteFaultsAsErrors::~WriteFaultsAsErrors() {
    // Only what the writes raised goes; a signal that was waiting before stays.
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        if (sigismember(&m_previous, signal) || sigismember(&m_pendingBefore, signal)) continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        const timespec now{};
        while (::sigtimedwait(&one, nullptr, &now) == signal) {}
    }
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

} // namespace files
