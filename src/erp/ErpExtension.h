// The stand-in's hooks into the embedded SQLite driver: package routines and session
// state on every connection, login against the users table, roles by their password.
// erp::install() makes it the driver's extension for the whole process.
#pragma once

#include "db/sqlite/SqliteExtension.h"

namespace erp {

class ErpExtension : public db::sqlite::SqliteExtension {
public:
    void connectionOpened(sqlite3* db, const QString& folder) override;
    QString login(sqlite3* db, const QString& user, const QString& password) override;
    void enableRole(sqlite3* db, const QString& user, const QString& role, const QString& password) override;
};

// Installs ErpExtension with db::sqlite::setExtension (idempotent: replaces a previous one).
void install();

} // namespace erp
