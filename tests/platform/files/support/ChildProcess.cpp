// Child processes for tests; see ChildProcess.h.
#include "ChildProcess.h"

#include <cerrno>
#include <exception>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filestest {
namespace {

void writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

std::string runBody(const std::function<std::string()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    } catch (...) {
        return "exception";
    }
}

} // namespace

ChildResult inChild(const std::function<std::string()>& body) {
    int pipes[3][2];
    for (auto& p : pipes)
        if (::pipe(p) != 0) return {-1, {}, {}, "pipe failed"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipes[0][1], STDOUT_FILENO);
        ::dup2(pipes[1][1], STDERR_FILENO);
        for (auto& p : pipes) ::close(p[0]);
        const std::string report = runBody(body);
        writeAll(pipes[2][1], report);
        ::_exit(0);
    }
    for (auto& p : pipes) ::close(p[1]);
    ChildResult result;
    std::string* texts[3] = {&result.out, &result.err, &result.report};
    pollfd fds[3];
    for (int i = 0; i < 3; ++i) fds[i] = {pipes[i][0], POLLIN, 0};
    for (int open = 3; open > 0;) {
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 3; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                texts[i]->append(chunk, size_t(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    ::waitpid(pid, &result.status, 0);
    return result;
}

pid_t startWaitingChild(const std::function<std::string()>& setup, std::string& said) {
    int p[2];
    if (::pipe(p) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        writeAll(p[1], runBody(setup));
        ::close(p[1]);
        for (;;) ::pause();
    }
    ::close(p[1]);
    said.clear();
    char chunk[4096];
    for (ssize_t n; (n = ::read(p[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        said.append(chunk, size_t(n));
    }
    ::close(p[0]);
    return pid;
}

pid_t pidOfEndedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

} // namespace filestest
