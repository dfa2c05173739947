// Reads the select lists of a statement (every level) before it is rewritten: notes
// which result names are kept as written (quoted aliases) and which name a date
// expression (SYSDATE, TRUNC(SYSDATE), SYSDATE + n), and gives each unaliased expression
// the name Oracle gives it (its text upper case without blanks) as a quoted alias. In the
// select lists of a set operation (UNION, INTERSECT, MINUS), a text literal written exactly
// as a number ('0') stands as that number, so that each column keeps one type.
#pragma once

#include "db/oracle/SyntaxTree.h"
#include "db/oracle/Translator.h"

namespace db::oracle {

void analyseSelectLists(Nodes& level, Translation& out, const RoutineSet& routines);

// True for an expression whose value is a date: SYSDATE, TRUNC(date), date +/- number.
bool isDateExpression(const Nodes& nodes, size_t from, size_t to);

} // namespace db::oracle
