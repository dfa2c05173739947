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
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

struct Closing {
    lxw_error error = LXW_NO_ERROR;
    int cause = 0;   // errno of a failed write
};

// libxlsxwriter builds each part of the package in a temporary file and does not check
// those writes: a full disk or the file size limit gives a short part in a package that
// looks complete. Such a failed write leaves its errno (or a SIGXFSZ) behind.
bool lostWrite(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO; }

// Closes the workbook with standard error held in a memory file: libxlsxwriter prints
// its own "[ERROR]" lines there. They are passed on only when the close succeeded (they
// are then warnings).
Closing closeQuietly(lxw_workbook* workbook) {
    const Descriptor held(::memfd_create("velso-xlsx-messages", MFD_CLOEXEC));
    const Descriptor saved(held.fd >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1);
    std::fflush(stderr);
    const bool redirected = saved.fd >= 0 && ::dup2(held.fd, STDERR_FILENO) >= 0;
    Closing closing;
    {
        const WriteFaultsAsErrors faults;
        errno = 0;
        closing.error = workbook_close(workbook);
        closing.cause = faults.sizeLimitHit() ? EFBIG : errno;
    }
    if (closing.error == LXW_NO_ERROR && !lostWrite(closing.cause)) closing.cause = 0;
    std::fflush(stderr);
    if (!redirected) return closing;
    ::dup2(saved.fd, STDERR_FILENO);
    if (closing.error == LXW_NO_ERROR && closing.cause == 0 && ::lseek(held.fd, 0, SEEK_SET) == 0) {
        char text[4096];
        for (ssize_t n; (n = ::read(held.fd, text, sizeof text)) > 0;)
            if (::write(STDERR_FILENO, text, size_t(n)) != n) break;
    }
    return closing;
}

} // namespace

void writeWorkbook(Output& out, const std::function<void(lxw_workbook*)>& build) {
    out.fill([&](QIODevice& device) {
        const Descriptor package(::memfd_create("velso-xlsx", MFD_CLOEXEC));
        if (package.fd < 0) throw WriteError(Step::Write, QString(), errno);
        const QByteArray name = "/proc/self/fd/" + QByteArray::number(package.fd);
        lxw_workbook* workbook = workbook_new(name.constData());
        if (!workbook) throw WriteError(Step::Write, QString(), ENOMEM);
        try {
            build(workbook);
        } catch (...) {
            closeQuietly(workbook);
            throw;
        }
        const Closing closing = closeQuietly(workbook);
        if (closing.error != LXW_NO_ERROR || closing.cause != 0)
            throw WriteError(Step::Write, QString(), closing.cause, QString::fromUtf8(lxw_strerror(closing.error)));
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
