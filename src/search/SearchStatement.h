// The statement of a search dialog as a list of lines edited by position:
//   0  SELECT * FROM (            the opening of the derived table
//   1  <the caller's SQL>         one item of the list, whatever line breaks it holds
//   2  )                          the closing parenthesis
//   3  /* Clausula WHERE */       marker; a search puts its WHERE line after it
//   4  /* Clausula ORDER BY */    marker; a sort puts its ORDER BY line after it
// The markers are comments, so the lines are a valid statement in every state. The
// search value never enters the text: conditions name the bind parameter kValueParam,
// and column names are written as quoted identifiers.
#pragma once

#include "db/SqlLines.h"

#include <QString>
#include <QStringList>

namespace search {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");
// The bind parameter that carries the search value (or its LIKE pattern).
inline const QString kValueParam = QStringLiteral("PESQUISA_VALOR");

// `name` as a quoted identifier: in double quotes, inner double quotes doubled.
QString quoteIdentifier(const QString& name);

// The five lines of a new statement; the caller's text is one line, line breaks and all.
QStringList baseLines(const QString& sql, const QString& alias = {});

// `value` without leading and trailing blanks and control characters.
QString trimmedValue(const QString& value);

// A search's condition: SQL text that compares a column expression with the bind
// parameter kValueParam, and the value to bind.
struct Condition {
    QString sql;      // e.g. "LIKE :PESQUISA_VALOR"
    QString value;    // e.g. "CAR%"
};

// The condition of an operator of the operator list ("Iniciado", "Finalizado",
// "Contendo", "=", "<", "<=", ">", ">=", "<>") for `value` (trimmed here). The LIKE
// operators build the pattern around the value; percent signs and underscores typed by
// the user keep their LIKE meaning.
Condition predicate(const QString& operador, const QString& value);

// Case modes of the search panel: the column expression and the value to compare.
enum class CaseMode { Upper, Lower, Exact };
QString columnExpression(const QString& column, CaseMode mode);
QString caseValue(const QString& value, CaseMode mode);   // Unicode case conversion

// Search steps: removes the WHERE marker and any condition line after it (keeping the
// ORDER BY marker and what follows), then inserts the marker and `whereLine` where the
// marker was. A marker not found counts as line 0.
void replaceCondition(db::SqlLines& lines, const QString& whereLine);
// Title click: removes everything from the last ORDER BY marker on, then appends the
// marker and `orderLine`.
void replaceOrder(db::SqlLines& lines, const QString& orderLine);

// The whole statement `text` (lines ended by CR LF) ordered by the column `fieldName`:
// the part before WHERE, the condition, and " order by" the quoted name with
// " ASC /* ORDER ASC */", or " DESC /* ORDER DESC */" when the text already orders by it
// ascending. A text whose order part is exactly the quoted name loses its ORDER BY.
QString reorderedStatement(const QString& text, const QString& fieldName);

} // namespace search
