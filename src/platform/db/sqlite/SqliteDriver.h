// The embedded SQLite driver of the data access layer, speaking the Oracle dialect.
// A database is a folder of schema files (velso.db, velso_fis.db, ...): a connection
// opens ":memory:" as main, attaches each "<schema>.db" of schemaNames present under its
// schema name (read only when the process may not write the folder or the file), creates
// DUAL and registers the dialect's functions, the session tables and the ERP extension's
// routines.
//
// Public entry points for the other layers:
//   db::createDriver("SQLITE" or "ORACLE")   -> this driver (Driver.h)
//   db::sqlite::openFolder(folder)           -> a connection as the schema owner (USER is VELSO)
//   db::sqlite::nativeHandle(connection)     -> its sqlite3*, or null for other drivers
#pragma once

#include "db/Driver.h"

struct sqlite3;

namespace db::sqlite {
class SqliteExtension;
}

namespace db::sqlite {

class SqliteDriver : public db::Driver {
public:
    // "SERVER NAME": the database folder (ORA-12154 when missing or not a folder).
    // "USER NAME" / "PASSWORD": login through the installed extension; an empty user
    // opens as the schema owner.
    std::unique_ptr<Connection> connect(const ParamLookup& params) override;
};

// Opens the folder as the schema owner, without login. Throws db::Error (ORA-12154).
std::unique_ptr<Connection> openFolder(const QString& folder);

// Opens the folder and logs in as `user` through the installed extension (ORA-01017).
std::unique_ptr<Connection> openFolder(const QString& folder, const QString& user, const QString& password);

// The SQLite handle of a connection of this driver; null for any other connection.
sqlite3* nativeHandle(Connection& connection);

// The extension a connection of this driver opened with; null for any other connection
// or when none was installed.
std::shared_ptr<SqliteExtension> extensionOf(Connection& connection);

// The schemas of a database folder, each the file "<name>.db"; other files are ignored.
inline constexpr const char* schemaNames[] = {"velso", "velso_fis", "velso_mat", "velso_ven"};

// The user an owner connection reports.
inline constexpr const char* ownerUser = "VELSO";

} // namespace db::sqlite
