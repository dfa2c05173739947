// The stand-in's hooks into the embedded SQLite driver: package routines and session
// state on every connection, login against the users table, roles by their password.
// The package state of each connection lives here from its opening to its closing.
// erp::install() makes it the driver's extension for new connections.
#pragma once

#include "erp/SessionState.h"

#include "db/Driver.h"
#include "db/sqlite/SqliteExtension.h"

#include <map>
#include <memory>

namespace erp {

class ErpExtension : public db::sqlite::SqliteExtension {
public:
    void connectionOpened(sqlite3* db, const QString& folder, db::dialect::RoutineSet& routines) override;
    void connectionClosing(sqlite3* db) override;
    QString login(sqlite3* db, const QString& user, const QString& password) override;
    void enableRole(sqlite3* db, const QString& user, const QString& role, const QString& password) override;

    // The package state of a connection this extension opened, or null.
    std::shared_ptr<session::State> find(sqlite3* db) const;

private:
    // Throws ORA-20001 for a connection this extension did not open.
    session::State& state(sqlite3* db) const;

    std::map<sqlite3*, std::shared_ptr<session::State>> m_sessions;
};

// The package state of a connection of the embedded driver opened with an ErpExtension,
// or null for any other connection (tests look at it).
std::shared_ptr<session::State> sessionState(db::Connection& connection);

// Installs a new ErpExtension with db::sqlite::setExtension for `owner` (replaces that
// owner's previous one; connections already open keep theirs).
void install(db::Owner owner = db::Owner::Host);

} // namespace erp
