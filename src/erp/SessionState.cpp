// Registry of per-connection package state; see SessionState.h. The registry holds weak
// references: the routines registered on the connection own the state, and SQLite
// releases them when the connection closes.
#include "erp/SessionState.h"

#include <map>
#include <mutex>

namespace erp::session {
namespace {

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::map<sqlite3*, std::weak_ptr<State>>& registry() {
    static std::map<sqlite3*, std::weak_ptr<State>> r;
    return r;
}

} // namespace

std::shared_ptr<State> open(sqlite3* db) {
    auto state = std::make_shared<State>();
    std::lock_guard lock(registryMutex());
    auto& r = registry();
    std::erase_if(r, [](const auto& entry) { return entry.second.expired(); });
    r[db] = state;
    return state;
}

std::shared_ptr<State> find(sqlite3* db) {
    std::lock_guard lock(registryMutex());
    const auto it = registry().find(db);
    return it == registry().end() ? nullptr : it->second.lock();
}

} // namespace erp::session
