// libxlsxwriter workbooks through the writer; see Workbook.h.
#include "files/Workbook.h"

#include "files/Output.h"
#include "files/Temporaries.h"
#include "files/WriteError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace files {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

// Closes the workbook with standard error held in a memory file: libxlsxwriter prints
// its own "[ERROR]" lines there. They are passed on only when the close succeeded (they
// are then warnings). `cause` gets errno after a failure.
lxw_error closeQuietly(lxw_workbook* workbook, int& cause) {
    const Descriptor held(::memfd_create("velso-xlsx-messages", MFD_CLOEXEC));
    const Descriptor saved(held.fd >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1);
    std::fflush(stderr);
    const bool redirected = saved.fd >= 0 && ::dup2(held.fd, STDERR_FILENO) >= 0;
    errno = 0;
    const lxw_error error = [workbook] {
        const WriteFaultsAsErrors faults;
        return workbook_close(workbook);
    }();
    cause = errno;
    std::fflush(stderr);
    if (!redirected) return error;
    ::dup2(saved.fd, STDERR_FILENO);
    if (error == LXW_NO_ERROR && ::lseek(held.fd, 0, SEEK_SET) == 0) {
        char text[4096];
        for (ssize_t n; (n = ::read(held.fd, text, sizeof text)) > 0;)
            if (::write(STDERR_FILENO, text, size_t(n)) != n) break;
    }
    return error;
}

} // namespace

void writeWorkbook(Output& out, const std::function<void(lxw_workbook*)>& build) {
    out.fill([&](QIODevice& device) {
        const Descriptor package(::memfd_create("velso-xlsx", MFD_CLOEXEC));
        if (package.fd < 0) throw WriteError(Step::Write, QString(), errno);
        const QByteArray name = "/proc/self/fd/" + QByteArray::number(package.fd);
        lxw_workbook* workbook = workbook_new(name.constData());
        if (!workbook) throw WriteError(Step::Write, QString(), ENOMEM);
        int cause = 0;
        try {
            build(workbook);
        } catch (...) {
            closeQuietly(workbook, cause);
            throw;
        }
        const lxw_error error = closeQuietly(workbook, cause);
        if (error != LXW_NO_ERROR) throw WriteError(Step::Write, QString(), cause, QString::fromUtf8(lxw_strerror(error)));
        if (::lseek(package.fd, 0, SEEK_SET) != 0) throw WriteError(Step::Write, QString(), errno);
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(package.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw WriteError(Step::Write, QString(), errno);
            if (n == 0) break;
            if (device.write(chunk, n) != n) throw WriteError(Step::Write, QString(), EIO);
        }
    });
}

} // namespace files
