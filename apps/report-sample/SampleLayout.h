// A stock report in the shape of the stock age report: A4 landscape, a logo, headings
// whose band captions a page-header event sets, two group levels (product line, then
// product kind) with subtotals, a grand total, a description memo that wraps and
// stretches its row, and a page footer. Shared by report-sample and the benchmark.
#pragma once

#include "report/Report.h"

#include <memory>

namespace sample {

// Rows of `lines` product lines, each with two kinds of `perKind` products. Every
// `memoEvery`-th product has a description long enough to wrap (0: none does).
std::unique_ptr<report::TablePipeline> stockRows(int lines, int perKind, int memoEvery);

// The layout over `rows`. The band captions come from `bandCaptions` (six texts).
// Without `kindGroups` only the product lines group the rows.
void buildStockReport(report::Report& report, report::DataPipeline* rows, const QStringList& bandCaptions,
                      bool kindGroups = true);

QImage sampleLogo();

} // namespace sample
