// The stand-in's users and roles on a server. A user is a LOGIN role of the server with
// its password (the server checks logins itself), a role a NOLOGIN role granted to its
// users; both are named in lower case there (user DEMO logs in as "demo") and are listed,
// upper case, in VELSO.USUARIO / VELSO.PAPEL, a role with the bcrypt digest (pgcrypto)
// that velso.check_role_password checks. Server roles belong to the whole cluster: a name
// that any database of it uses is taken.
//
// Each function runs in a transaction of its own and throws db::Error with the embedded
// database's texts: a malformed name (ORA-00922), an empty password (ORA-00988), a name
// already taken (ORA-01920 / ORA-01921), an unknown user or role (ORA-01918 / ORA-01919).
// Clear-text passwords reach the server only as bound parameters or SCRAM verifiers.
#pragma once

#include <QString>

namespace erp::server {

class Connection;

void createUser(Connection& connection, const QString& user, const QString& password);
void createRole(Connection& connection, const QString& role, const QString& password);
void grantRole(Connection& connection, const QString& role, const QString& user);
void grantCompany(Connection& connection, const QString& user, int company);
// Grants every company that VELSO_FIS.EMPRESA holds now.
void grantAllCompanies(Connection& connection, const QString& user);

} // namespace erp::server
