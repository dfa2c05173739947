// The stock age report computed by hand in one pass over box rows already in memory:
// the baseline the database statement is measured against, and its consistency check.
#pragma once

#include "StockAgeTotals.h"

#include "reports/Q_Relatorio.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <vector>

namespace bench {

// The columns of the bare scan, in this order.
QString scanStatement();

// Master data the pass joins in (read once, not timed).
struct MasterData {
    QHash<int, int> companyOfWarehouse;
    QHash<int, std::pair<double, QString>> lines;   // line key -> (code, description)
};

// Rows in the report's order. `rows` are the scan's rows as the data layer holds them.
std::vector<ProductTotals> computeStockAge(const std::vector<std::vector<QVariant>>& rows, const MasterData& master,
                                           const reports::FiltrosIdadeEstoque& filtros, double today);

} // namespace bench
