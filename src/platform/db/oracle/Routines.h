// Package routines of the database as the Oracle dialect names them
// ("VELSO.PKG_VELSO.GET_EMPRESA", "velso.permissao_empresa"). Statements call them with or
// without parentheses; the translator rewrites each call of a registered name to the
// SQLite function routineFunctionName(name), which the ERP stand-in registers per connection.
#pragma once

#include <QString>

namespace db::oracle {

// Declares a routine (any letter case; dotted schema[.package].routine). Idempotent.
void registerRoutine(const QString& dottedName);

// The SQLite function name of a routine: upper case, dots turned into "__",
// e.g. "VELSO__PKG_VELSO__GET_EMPRESA".
QString routineFunctionName(const QString& dottedName);

} // namespace db::oracle
