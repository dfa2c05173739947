// Hooks by which the ERP database stand-in (erp/) plugs its objects into the embedded
// SQLite driver: package routines as SQL functions, session state, users and roles.
// The driver calls them; it knows nothing of the ERP itself.
#pragma once

#include <QString>
#include <memory>

struct sqlite3;

namespace db::sqlite {

class SqliteExtension {
public:
    virtual ~SqliteExtension() = default;

    // A connection on `folder` was opened and its schema files attached. Register the
    // package routines (see db::oracle::registerRoutine) and set up per-session state.
    virtual void connectionOpened(sqlite3* db, const QString& folder) = 0;

    // Own connection login with "USER NAME" / "PASSWORD". Returns the user name that USER
    // reports (upper case). Throws db::Error("ORA-01017: invalid username/password; logon denied", 1017)
    // when refused; the message never contains the password.
    virtual QString login(sqlite3* db, const QString& user, const QString& password) = 0;

    // "SET ROLE name IDENTIFIED BY password" on a session of `user`.
    // Throws db::Error (ORA-01979 / ORA-01924 / ORA-01919) when refused.
    virtual void enableRole(sqlite3* db, const QString& user, const QString& role, const QString& password) = 0;
};

// Installs the process-wide extension (erp/ does this at start-up). Null removes it.
void setExtension(std::shared_ptr<SqliteExtension> extension);
std::shared_ptr<SqliteExtension> extension();

// Shifts the server clock that SYSDATE reads, in days (tests use it). Default 0.
void setClockOffsetDays(double days);
double clockOffsetDays();

} // namespace db::sqlite
