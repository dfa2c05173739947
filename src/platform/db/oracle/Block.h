// Anonymous blocks BEGIN ... END; as a list of steps run in order as one unit:
// DML, procedure calls of registered routines (run as SELECT fn(args)), COMMIT,
// ROLLBACK and NULL. Nested BEGIN ... END inside a block are run as part of it.
#pragma once

#include "db/oracle/Tokenizer.h"
#include "db/oracle/Translator.h"

#include <vector>

namespace db::oracle {

// Throws db::Error ORA-06550 for what a block of this dialect cannot hold.
std::vector<Step> translateBlock(const std::vector<Token>& tokens, const RoutineSet& routines);

// SQL translation of one statement's tokens (Translator.cpp).
QString translateSql(std::vector<Token> tokens, Translation& tr, const RoutineSet& routines);

} // namespace db::oracle
