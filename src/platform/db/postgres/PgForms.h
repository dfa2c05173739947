// The server forms of Oracle functions that read an argument more than once (ADD_MONTHS,
// LAST_DAY, SUBSTR, INSTR, MOD, ...), built from the texts of their arguments. Written in place where the
// arguments are columns, literals or binds; else, in a session with its functions, as a
// call of the session function made of the same form, so that each argument is written
// and worked out once: nested in place, ADD_MONTHS would grow the statement ninefold a
// level.
#pragma once

#include <QString>
#include <QStringList>

namespace db::postgres {

inline constexpr const char* addMonthsFunction = "pg_temp.velso_add_months";
inline constexpr const char* lastDayFunction = "pg_temp.velso_last_day";
inline constexpr const char* substrFunction = "pg_temp.velso_substr";
inline constexpr const char* instrFunction = "pg_temp.velso_instr";
inline constexpr const char* modFunction = "pg_temp.velso_mod";
inline constexpr const char* numberCharFunction = "pg_temp.velso_number_char";   // TO_CHAR(number, model)
// a count (a position, a length, a number of places) as the server's integer, bounded
inline constexpr const char* countFunction = "pg_temp.velso_count";

// `date`: a TIMESTAMP(0); `months`, `position`, `length`: NUMERIC; `text`: TEXT; an empty
// `length` for SUBSTR of two arguments.
QString addMonthsForm(const QString& date, const QString& months);
QString lastDayForm(const QString& date);
QString substrForm(const QString& text, const QString& position, const QString& length);
// INSTR of three or four arguments (an empty `occurrence` for three)
QString instrForm(const QString& text, const QString& sought, const QString& position, const QString& occurrence);
QString countForm(const QString& n, const QString& bound);
QString modForm(const QString& a, const QString& b);
QString numberCharForm(const QString& n, const QString& model);

// The statements that make the session functions of these forms.
QStringList formFunctions();

} // namespace db::postgres
