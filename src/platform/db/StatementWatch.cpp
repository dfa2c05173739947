#include "db/StatementWatch.h"

#include <atomic>

namespace db {

namespace {

thread_local StatementWatch* current = nullptr;
std::atomic<long long> intervalMs{50};

} // namespace

StatementWatch::StatementWatch(Poll poll)
    : m_poll(std::move(poll)), m_outer(current), m_lastAsked(std::chrono::steady_clock::now()) {
    current = this;
}

StatementWatch::~StatementWatch() { current = m_outer; }

void StatementWatch::setInterval(std::chrono::milliseconds interval) { intervalMs = interval.count(); }
std::chrono::milliseconds StatementWatch::interval() { return std::chrono::milliseconds(intervalMs.load()); }

bool statementWatched() { return current != nullptr; }

bool statementCancelRequested() {
    StatementWatch* watch = current;
    if (!watch || watch->m_asking) return watch && watch->m_cancelled;
    if (watch->m_cancelled) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - watch->m_lastAsked < StatementWatch::interval()) return false;
    // The poll may process events; a statement it runs meanwhile is refused by the data
    // layer, and does not ask this watch again.
    watch->m_asking = true;
    struct Done { StatementWatch* w; ~Done() { w->m_asking = false; w->m_lastAsked = std::chrono::steady_clock::now(); } } done{watch};
    try {
        watch->m_cancelled = watch->m_poll();
    } catch (...) {
        watch->m_cancelled = true;   // a watch that fails cannot let the statement go on unwatched
    }
    return watch->m_cancelled;
}

} // namespace db
