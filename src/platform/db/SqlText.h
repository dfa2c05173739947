// Scans statement text for named parameters (a colon and a name: ":empresa", ":1"), on the
// tokens of the dialect (db/dialect/Tokenizer.h).
// Colons inside string literals, quoted identifiers and comments are text, and ":=" is
// the PL/SQL assignment, not a parameter. A name is letters, digits, '_', '$' and '#'.
#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Parameter names in order of first occurrence; a name that repeats (in any letter case)
// is listed once, spelled as it first appears.
QStringList parameterNames(const QString& sql);

} // namespace db
