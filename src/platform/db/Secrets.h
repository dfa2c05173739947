// The one masking of passwords for every text that may reach an error, a message box or a
// screen: error texts, the driver's own texts and statements.
#pragma once

#include "db/Error.h"

#include <QStringList>

namespace db {

// `text` with every password replaced by "***": whatever follows IDENTIFIED BY (a
// statement that creates a user or enables a role), and every whole-word occurrence of
// each of `secrets` (the values of a connection's password parameters, a role's password;
// whole words, so that a short password does not mangle the words around it). Works on
// the dialect's tokens; a text that does not tokenize is cut at its first IDENTIFIED.
QString maskSecrets(const QString& text, const QStringList& secrets = {});

// `error` with its message, driver message and statement masked with maskSecrets.
Error maskSecrets(const Error& error, const QStringList& secrets = {});

} // namespace db
