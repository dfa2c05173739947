// Users and roles of the stand-in: who may open an own connection, which roles each
// user may enable, and which companies each user may see. Names follow the server's
// rules (a letter, then letters, digits, '_', '$', '#'; up to 30) and are kept upper case.
#pragma once

#include <QString>

struct sqlite3;

namespace erp {

// Administration on a database folder. Each throws db::Error: a malformed name
// (ORA-00922), an empty password (ORA-00988), a name already taken by a user or role
// (ORA-01920 / ORA-01921), an unknown user or role (ORA-01918 / ORA-01919).
void createUser(const QString& folder, const QString& user, const QString& password);
void createRole(const QString& folder, const QString& role, const QString& password);
void grantRole(const QString& folder, const QString& role, const QString& user);
void grantCompany(const QString& folder, const QString& user, int company);
// Grants every company that VELSO_FIS.EMPRESA holds now.
void grantAllCompanies(const QString& folder, const QString& user);

// Checks on an open connection whose schema files are attached.
// checkLogin returns the user's name in upper case, or throws
// db::Error("ORA-01017: invalid username/password; logon denied", 1017) for an unknown
// user or a wrong password alike.
QString checkLogin(sqlite3* db, const QString& user, const QString& password);

// Enabling `role` for `sessionUser` (empty: the schema owner, to whom every role is
// granted). Throws ORA-01924 when the role does not exist or is not granted, ORA-01979
// when the password is wrong.
void checkRole(sqlite3* db, const QString& sessionUser, const QString& role, const QString& password);

} // namespace erp
