// Hooks by which the ERP database stand-in (erp/) plugs its objects into the embedded
// SQLite driver: package routines as SQL functions, session state, users and roles.
// The driver calls them; it knows nothing of the ERP itself. A connection keeps the
// extension that was installed when it opened and calls that one until it closes.
#pragma once

#include "db/Owner.h"
#include "db/dialect/Routines.h"

#include <QString>
#include <memory>
#include <optional>

struct sqlite3;

namespace db::sqlite {

class SqliteExtension {
public:
    virtual ~SqliteExtension() = default;

    // A connection on `folder` was opened and its schema files attached. Register the
    // package routines on `db`, declare their names in `routines` (the connection's own
    // set) and set up per-session state.
    virtual void connectionOpened(sqlite3* db, const QString& folder, dialect::RoutineSet& routines) = 0;

    // The connection is about to close: release its per-session state.
    virtual void connectionClosing(sqlite3* db) { (void)db; }

    // Own connection login with "USER NAME" / "PASSWORD". Returns the user name that USER
    // reports (upper case). Throws db::Error("ORA-01017: invalid username/password; logon denied", 1017)
    // when refused; the message never contains the password.
    virtual QString login(sqlite3* db, const QString& user, const QString& password) = 0;

    // "SET ROLE name IDENTIFIED BY password" on a session of `user`.
    // Throws db::Error (ORA-01979 / ORA-01924 / ORA-01919) when refused.
    virtual void enableRole(sqlite3* db, const QString& user, const QString& role, const QString& password) = 0;
};

// Process-wide settings of the embedded driver. Each has a host's value and, over it, a
// library's value while the library has set one; resetSettings(Owner::Library) drops the
// library's values (db::shutdown does), resetSettings(Owner::Host) the host's.

// The extension that new connections get (erp/ installs one at start-up). Null removes it.
void setExtension(std::shared_ptr<SqliteExtension> extension, Owner owner = Owner::Host);
std::shared_ptr<SqliteExtension> extension();

void resetSettings(Owner owner);

} // namespace db::sqlite
