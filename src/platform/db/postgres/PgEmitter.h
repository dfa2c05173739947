// The server's text of a statement of the Oracle dialect, written from its typed tree so
// that it keeps Oracle's meaning on PostgreSQL:
//   :NAME                 -> $n, one number per name, in the order `binds` lists them
//   SYSDATE / USER        -> reserved binds, bound once per execution (see PgConnection)
//   a || b                -> NULLIF(CONCAT(...), ''), numbers and dates written as Oracle writes them
//   text in arithmetic    -> CAST(text AS NUMERIC) (ORA-01722 when it is no number)
//   date ± days, date - date, a / b over whole numbers -> interval and numeric arithmetic
//   NVL, NVL2, DECODE, TRUNC, ROUND, MOD, GREATEST, LEAST, SUBSTR, INSTR, TO_CHAR,
//   TO_DATE, TO_NUMBER, ADD_MONTHS, LAST_DAY -> their server forms with Oracle's NULLs
//   DUAL                  -> a one-row derived table; MINUS -> EXCEPT; '' -> NULL
//   a typed NULL, and a constant the planner could fold to NULL beside an operand that
//   can raise -> a sub-select, which it cannot fold (see PgFolding.h)
//   pkg.routine(args)     -> schema.package__routine(args)
//   names                 -> unquoted (folded by the server) unless quoted with lower case
// Statements the front end passes through (DDL) are written token by token, with the
// dialect's type names made the server's (NUMBER -> NUMERIC, DATE -> TIMESTAMP(0), ...).
#pragma once

#include "db/dialect/Statement.h"

#include <QStringList>

namespace db::postgres {

struct Emitted {
    QString sql;
    QStringList binds;      // upper-case bind names, $1 first
};

// Reserved bind names of the session's clock and user.
inline constexpr const char* sysdateBind = "SYS$DATE";
inline constexpr const char* userBind = "SYS$USER";

// The session's number functions (PgConnection makes them when the session starts), so
// that computed numbers have the embedded back end's digits: every division, average and
// date difference is a quotient rounded to 37 significant digits, a computed sum or product
// (not of columns, literals and binds alone) is rounded to 38. Without them (a session
// that may not make temporary objects) the server's own arithmetic is written.
inline constexpr const char* quotientFunction = "pg_temp.velso_quotient";
inline constexpr const char* numberFunction = "pg_temp.velso_number";
// ... and a date moved by days past year 9999 is refused (ORA-01841) where it is computed.
inline constexpr const char* dateFunction = "pg_temp.velso_date";
// ... and a number is written as text as the embedded back end writes it.
inline constexpr const char* numberTextFunction = "pg_temp.velso_number_text";
// ... and TO_DATE reads its text as the embedded parser does (dialect::readDate).
inline constexpr const char* toDateFunction = "pg_temp.velso_to_date";

// How a statement is written: with the session's number functions, and (for a query run
// once more after it failed) with every literal a value of the statement's run, which the
// planner cannot work out, and raise its error, before the run.
struct EmitOptions {
    bool sessionNumbers = true;
    bool literalsAtRunTime = false;
};

Emitted emitStatement(const dialect::Statement& statement, EmitOptions options = {});
QString emitRaw(const std::vector<dialect::Token>& tokens);

// The server function of a routine: "VELSO.PKG_VELSO.GET_EMPRESA" ->
// "velso.pkg_velso__get_empresa", "VELSO.F" -> "velso.f".
QString routineFunction(const QString& dottedName);

} // namespace db::postgres
