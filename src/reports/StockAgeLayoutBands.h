// The bands and elements of ppRelatorio at their printed positions; used by StockAgeLayout.
#pragma once

#include "reports/StockAgeLayout.h"

namespace reports::layout {

// Page setup, groups and every band of the stock age report.
void construirRelatorio(report::Report& relatorio, const ConfiguracaoIdadeEstoque& configuracao);

// The chart page printed after the table (StockAgeLayoutChart.cpp); hidden until the
// layout's handler gives it data.
void construirPaginaGrafico(report::Report& relatorio);

// Field names of the eighteen number columns of a line, in printing order.
const QStringList& colunasNumericas();

} // namespace reports::layout
