// The bands and elements of ppRelatorio at their printed positions; used by StockAgeLayout.
#pragma once

#include "reports/StockAgeLayout.h"

namespace reports::layout {

// Page setup, groups and every band of the stock age report.
void construirRelatorio(report::Report& relatorio, const ConfiguracaoIdadeEstoque& configuracao);

// Field names of the eighteen number columns of a line, in printing order.
const QStringList& colunasNumericas();

} // namespace reports::layout
