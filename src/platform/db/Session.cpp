// Process-wide registry of Databases and live connection handles.
#include "db/Session.h"

#include "db/Database.h"

#include <algorithm>

namespace db {

namespace {

// Handles are serial numbers spread over a sparse range so that a small integer or a
// stray pointer is unlikely to be taken for one; they are compared, never dereferenced.
constexpr std::uintptr_t kHandleBase = 0x5e55100;
constexpr std::uintptr_t kHandleStep = 0x10;

std::uintptr_t handleValue(ConnectionHandle handle) { return reinterpret_cast<std::uintptr_t>(handle); }

} // namespace

Session& Session::instance() {
    static Session session;
    return session;
}

void Session::registerDatabase(Database* database) {
    if (!database || database->databaseName().isEmpty()) return;
    Database* other = findDatabase(database->databaseName());
    if (other == database) return;
    if (other) throw Error(QStringLiteral("Duplicate database name '%1'").arg(database->databaseName()));
    m_databases.push_back(database);
}

void Session::unregisterDatabase(Database* database) {
    m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), database), m_databases.end());
}

Database* Session::findDatabase(const QString& name) const {
    for (Database* d : m_databases)
        if (d->databaseName().compare(name, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

Database& Session::database(const QString& name) const {
    Database* d = findDatabase(name);
    if (!d) throw Error(QStringLiteral("Database '%1' not found").arg(name));
    return *d;
}

std::vector<Database*> Session::databases() const { return m_databases; }

ConnectionHandle Session::registerConnection(Connection* connection) {
    const std::uintptr_t value = kHandleBase + kHandleStep * ++m_nextHandle;
    m_connections[value] = connection;
    return reinterpret_cast<ConnectionHandle>(value);
}

void Session::unregisterConnection(ConnectionHandle handle) { m_connections.erase(handleValue(handle)); }

bool Session::isLive(ConnectionHandle handle) const {
    return handle && m_connections.count(handleValue(handle)) > 0;
}

Connection& Session::connection(ConnectionHandle handle) const {
    if (!handle) throw Error(QStringLiteral("No connection handle"));
    auto it = m_connections.find(handleValue(handle));
    if (it == m_connections.end())
        throw Error(QStringLiteral("Invalid connection handle: not a live connection of this session"));
    return *it->second;
}

} // namespace db
