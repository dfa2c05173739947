// Runs a piece of a test in a forked child process: for what must not touch the test
// process itself (a file size limit, a signal that ends the process, standard output).
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace filestest {

struct ChildResult {
    int status = 0;       // as waitpid gives it
    std::string out;      // the child's standard output
    std::string err;      // the child's standard error
    std::string report;   // what the body returned
};

// The body runs in the child with its standard output and error on pipes; the child
// ends with _exit(0) after it (exceptions are reported as "exception: ...").
ChildResult inChild(const std::function<std::string()>& body);

// A child that runs `setup` (its text goes to the parent when it returns) and then waits
// to be ended; returns its pid once the text has arrived, with the text in `said`.
pid_t startWaitingChild(const std::function<std::string()>& setup, std::string& said);

// A process id that belonged to a process that has ended.
pid_t pidOfEndedProcess();

} // namespace filestest
