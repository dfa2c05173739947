// Rewrites each chain of primaries joined by || on one level into ORA_CONCAT(a, b, ...),
// the SQLite function that writes numbers as Oracle does and treats NULL as empty text.
#pragma once

#include "db/oracle/SyntaxTree.h"

namespace db::oracle {

void rewriteConcat(Nodes& level);

} // namespace db::oracle
