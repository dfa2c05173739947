// The command that enables a database role after connecting, built from settings
// (role name and role password) so that neither can change what the command does:
// the name must be a plain identifier and the password must stand as a quoted identifier.
#pragma once

#include <QString>

namespace db::dialect {

// A plain (unquoted) identifier: a letter, then letters, digits, _, $ or #; at most 30 characters.
bool isPlainIdentifier(const QString& name);

// "SET ROLE <NAME> IDENTIFIED BY "<password>"". Throws db::Error (without the password)
// when the name is not a plain identifier (a letter, then letters, digits, _, $ or #;
// at most 30 characters) or the password is empty, longer than 30 characters, or holds
// a double quote, a control character or a NUL, which a quoted identifier cannot carry.
QString setRoleCommand(const QString& roleName, const QString& rolePassword);

} // namespace db::dialect
