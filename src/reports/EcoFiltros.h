// What the stock age report's header echoes when the statement finds no row: the echo
// columns of the statement (company, warehouse, product line, stock date, user, days to
// expiry heading) computed alone, over DUAL, from the same filter parameters.
#pragma once

#include <QVariantHash>

namespace db { class Query; }

namespace reports {

// The echo for the parameters bound to `relatorio` (a query holding the stock age
// statement), by upper-case column name. Runs on the same database name; database
// errors pass on to the caller.
QVariantHash EcoFiltrosIdadeEstoque(db::Query& relatorio);

} // namespace reports
