// The SQLite text of a statement of the Oracle dialect, written from its typed tree so
// that it keeps Oracle's meaning:
//   SYSDATE / USER        -> reserved binds, bound once per execution
//   pkg.routine[(args)]   -> the routine's SQLite function
//   a || b || c           -> ORA_CONCAT(a, b, c) (NULL as empty text, numbers as Oracle writes them)
//   text in arithmetic    -> TO_NUMBER(text), which refuses what is not a number (ORA-01722)
//   a + b * c / d - e     -> ORA_ARITHMETIC(a, '+', ORA_ARITHMETIC(b, '*', c, '/', d), '-', e):
//                            decimal, as Oracle's NUMBER; a division never whole-number, by
//                            zero ORA-01476; date arithmetic stays SQLite's, in days
//   NVL -> IFNULL, MINUS -> EXCEPT, '' -> NULL, DELETE t -> DELETE FROM t
//   a parenthesised member of a set operation -> SELECT * FROM (member)
//   an unaliased expression of a select list -> named as Oracle names it ("COUNT(1)")
// Statements the front end passes through (DDL) are written token by token with the
// same word rewrites; there SYSDATE and USER are functions, as binds are not allowed.
#pragma once

#include "db/dialect/Statement.h"

namespace db::sqlite {

QString emitStatement(const dialect::Statement& statement);
QString emitRaw(const std::vector<dialect::Token>& tokens);

} // namespace db::sqlite
