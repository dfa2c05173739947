// Splits a script into statements, on the dialect's tokens: a line holding only '/' ends a
// statement, and so does ';' at the end of a line outside quotes, comments and blocks. A block (first word BEGIN
// or DECLARE) stays whole until its outermost END; (or a '/' line) and keeps that ';';
// other statements lose their final ';'. Blank statements are dropped.
#pragma once

#include <QStringList>

namespace velsosql {

QStringList splitScript(const QString& script);

} // namespace velsosql
