// The process-wide session of the data access layer: the registry of Databases by name
// (looked up without regard to case, as queries name their database) and of the live
// connections, each known to the outside only by an opaque handle. A host and a plug-in
// in one process share this session, so a handle that one side hands to the other can be
// checked here before it is used: a handle that is not live is refused, never dereferenced.
// Single-threaded, like everything above the driver: all calls come from the UI thread.
#pragma once

#include "db/Driver.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace db {

class Database;

// Opaque, pointer-sized. Never an address: the session hands out serial values, so a
// handle of a connection that has ended is never mistaken for a newer connection.
using ConnectionHandle = void*;

class Session {
public:
    static Session& instance();

    // Databases by name. Names are unique without regard to case; an empty name is not
    // registered. registerDatabase throws db::Error on a duplicate.
    void registerDatabase(Database* database);
    void unregisterDatabase(Database* database);
    Database* findDatabase(const QString& name) const;   // nullptr when unknown
    Database& database(const QString& name) const;       // throws db::Error when unknown
    std::vector<Database*> databases() const;

    // Live connections. The caller keeps ownership of the connection and must unregister
    // it before it ends. registerConnection returns a fresh handle.
    ConnectionHandle registerConnection(Connection* connection);
    void unregisterConnection(ConnectionHandle handle);
    bool isLive(ConnectionHandle handle) const;
    // The connection behind a live handle; throws db::Error for a null, foreign or dead one.
    Connection& connection(ConnectionHandle handle) const;

private:
    Session() = default;
    std::vector<Database*> m_databases;
    std::map<std::uintptr_t, Connection*> m_connections;
    std::uintptr_t m_nextHandle = 0;
};

} // namespace db
