// Cancelling a statement while it runs. Code that starts a statement a user may give up on
// (a report's query, for one) keeps a StatementWatch alive around the call. While the
// statement runs, the back end asks the watch every interval (between steps of the
// embedded engine, while it waits for the server); the watch may process the window's
// events meanwhile, and when it answers true the statement is cancelled in the database
// and fails with ORA-01013. A statement that ended before the database saw the cancel keeps
// its result: the caller decides what a late cancel means.
#pragma once

#include <chrono>
#include <functional>

namespace db {

class StatementWatch {
public:
    using Poll = std::function<bool()>;   // true: cancel the statement

    explicit StatementWatch(Poll poll);
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // How often a watch is asked; 0 asks it at every chance, from the statement's start
    // (tests use that to act on a statement of any length). Default 50 ms.
    static void setInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds interval();

private:
    friend bool statementWatched();
    friend bool statementCancelRequested();
    Poll m_poll;
    StatementWatch* m_outer;
    std::chrono::steady_clock::time_point m_lastAsked;
    bool m_cancelled = false;
    bool m_asking = false;
};

// For back ends, on the thread that runs the statement: whether a watch is active, and
// whether it asks to cancel (asked at most once per interval; once it said yes, it stays).
bool statementWatched();
bool statementCancelRequested();

} // namespace db
