// The writer of every file the product writes; see Output.h.
#include "files/Output.h"

#include "files/Target.h"
#include "files/Temporaries.h"
#include "files/WriteError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace files {
namespace {

// A descriptor behind a write buffer. The first failure is kept (its errno) and every
// later write refused, so a writer that does not check each write still cannot
// produce a short file that passes for complete.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    // Positions count the bytes written; the bytes already out cannot be gone back to.
    bool seek(qint64 to) override { return to == pos() && QIODevice::seek(to); }
    int failure() const { return m_failure; }
    qint64 written() const { return m_written; }

    bool flushBuffer() {
        if (m_failure) return false;
        const WriteFaultsAsErrors faults;
        const char* data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                fail(n < 0 ? errno : EIO);
                break;
            }
            data += n;
            left -= n;
            m_written += n;
        }
        m_buffer.clear();
        return m_failure == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_failure) return -1;
        m_buffer.append(data, size);
        if (m_buffer.size() >= kChunk && !flushBuffer()) return -1;
        return size;
    }

private:
    static constexpr qsizetype kChunk = 64 * 1024;

    void fail(int error) {
        m_failure = error;
        setErrorString(QString::fromLocal8Bit(std::strerror(error)));
    }

    int m_fd;
    QByteArray m_buffer;
    int m_failure = 0;
    qint64 m_written = 0;
};

bool isRoot() { return ::geteuid() == 0; }

} // namespace

struct Output::State {
    Target target;
    int fd = -1;
    QByteArray temporary;   // empty when written directly
    int slot = -1;
    std::unique_ptr<DescriptorDevice> device;
    bool finished = false;
    bool committed = false;

    [[noreturn]] void fail(Step step, int error) const { throw WriteError(step, target.named, error); }

    void openTemporary() {
        const bool replacing = target.kind == Target::Kind::Regular;
        const mode_t mode = replacing ? (target.status.st_mode & 07777) : 0666;
        removeStaleTemporaries(target.folder());
        fd = createTemporary(target.folder(), target.fileName(), mode & 0777, temporary);
        if (fd < 0) {
            temporary.clear();
            fail(Step::Create, errno);
        }
        slot = registerTemporary(temporary);
        if (!replacing) return;
        // Owner first: a change of owner clears the set-id bits that the mode then restores.
        if (target.status.st_uid != ::geteuid() || target.status.st_gid != ::getegid())
            if (::fchown(fd, target.status.st_uid, target.status.st_gid) != 0)
                (void)::fchown(fd, uid_t(-1), target.status.st_gid);
        if (::fchmod(fd, mode) != 0) fail(Step::Create, errno);
    }

    void openDirectly() {
        fd = target.kind == Target::Kind::Descriptor ? ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0)
                                                     : ::open(target.path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) fail(Step::Check, errno);
    }

    // What a rename needs of the folder, tested before the first one.
    void checkReplace() const {
        struct stat folder {};
        if (::stat(target.folder().constData(), &folder) != 0) fail(Step::Replace, errno);
        struct stat now {};
        const bool exists = ::lstat(target.path.constData(), &now) == 0;
        if (exists && S_ISDIR(now.st_mode)) fail(Step::Replace, EISDIR);
        if (isRoot()) return;
        if (::access(target.folder().constData(), W_OK | X_OK) != 0) fail(Step::Replace, errno);
        // A folder with the sticky bit lets only a file's owner (or the folder's) replace it.
        const uid_t me = ::geteuid();
        if (exists && (folder.st_mode & S_ISVTX) && now.st_uid != me && folder.st_uid != me) fail(Step::Replace, EPERM);
    }

    void forgetTemporary() {
        unregisterTemporary(slot);
        slot = -1;
        temporary.clear();
    }
};

Output::Output(const QString& target) : m(std::make_unique<State>()) {
    m->target = resolveTarget(target);
    if (m->target.kind == Target::Kind::New || m->target.kind == Target::Kind::Regular) m->openTemporary();
    else m->openDirectly();
    m->device = std::make_unique<DescriptorDevice>(m->fd);
}

Output::~Output() {
    if (m->fd >= 0) ::close(m->fd);
    if (!m->temporary.isEmpty()) ::unlink(m->temporary.constData());
    unregisterTemporary(m->slot);
}

const QString& Output::target() const { return m->target.named; }

bool Output::replacesFile() const {
    return m->target.kind == Target::Kind::New || m->target.kind == Target::Kind::Regular;
}

QIODevice& Output::device() { return *m->device; }

void Output::fill(const std::function<void(QIODevice&)>& write) {
    try {
        write(*m->device);
    } catch (const WriteError& e) {
        if (m->device->failure()) m->fail(Step::Write, m->device->failure());
        if (e.target().isEmpty()) throw WriteError(e.step(), target(), e.osError(), e.cause());
        throw;
    } catch (...) {
        if (m->device->failure()) m->fail(Step::Write, m->device->failure());
        throw;
    }
    if (m->device->failure()) m->fail(Step::Write, m->device->failure());
}

void Output::finish() {
    if (m->finished) return;
    if (!m->device->flushBuffer()) m->fail(Step::Write, m->device->failure());
    if (!m->temporary.isEmpty()) {
        if (::fsync(m->fd) != 0) m->fail(Step::Write, errno);
        struct stat written {};
        if (::fstat(m->fd, &written) != 0) m->fail(Step::Write, errno);
        if (written.st_size != m->device->written()) m->fail(Step::Write, EIO);
    }
    const int fd = m->fd;
    m->fd = -1;
    if (::close(fd) != 0 && errno != EINTR) m->fail(Step::Write, errno);
    m->finished = true;
}

OutputSet::OutputSet() = default;
OutputSet::~OutputSet() = default;

Output& OutputSet::add(const QString& target) {
    m_outputs.push_back(std::make_unique<Output>(target));
    return *m_outputs.back();
}

void OutputSet::commit() {
    for (auto& o : m_outputs) o->finish();
    std::vector<Output::State*> replacing;
    for (auto& o : m_outputs)
        if (!o->m->temporary.isEmpty()) replacing.push_back(o->m.get());
    for (Output::State* s : replacing) s->checkReplace();

    // No stop between the renames; the old files stay reachable under a second name
    // until every new one is in place.
    const SignalHold hold;
    std::vector<QByteArray> kept(replacing.size());
    std::vector<bool> existed(replacing.size());
    for (size_t i = 0; i < replacing.size(); ++i) {
        const Target& t = replacing[i]->target;
        struct stat now {};
        existed[i] = ::lstat(t.path.constData(), &now) == 0;
        if (!existed[i]) continue;
        for (int attempt = 0; attempt < 16 && kept[i].isEmpty(); ++attempt) {
            QByteArray name = temporaryName(t.folder(), t.fileName());
            if (::link(t.path.constData(), name.constData()) == 0) kept[i] = name;
            else if (errno != EEXIST) break;
        }
    }
    const auto dropKept = [&] {
        for (const QByteArray& k : kept)
            if (!k.isEmpty()) ::unlink(k.constData());
    };
    for (size_t i = 0; i < replacing.size(); ++i) {
        Output::State& s = *replacing[i];
        if (::rename(s.temporary.constData(), s.target.path.constData()) == 0) {
            s.forgetTemporary();
            s.committed = true;
            continue;
        }
        const int error = errno;
        for (size_t j = 0; j < i; ++j) {
            const QByteArray& path = replacing[j]->target.path;
            if (!kept[j].isEmpty() && ::rename(kept[j].constData(), path.constData()) == 0) kept[j].clear();
            else if (!existed[j]) ::unlink(path.constData());
            replacing[j]->committed = false;
        }
        dropKept();
        s.fail(Step::Replace, error);
    }
    dropKept();
}

void writeFile(const QString& target, const std::function<void(QIODevice&)>& write) {
    OutputSet outputs;
    outputs.add(target).fill(write);
    outputs.commit();
}

} // namespace files
