// Support for the report engine tests: with PageTestSupport.h (application object,
// golden files, pinned locale), a golden-file check in this folder, a fixed clock and a
// small two-group report over a table of rows.
#pragma once

#include "PageTestSupport.h"

#include "report/Report.h"

#include <QString>
#include <memory>

namespace testsupport {

// Compares `actual` with golden/<name>.txt; with VELSO_UPDATE_GOLDEN=1 rewrites the file.
void expectGolden(const QString& name, const QString& actual);

QDateTime fixedNow();   // 2024-03-05 14:30:00

// Rows of product lines and products: line 10 "Bovinos" with three products (one with
// zero boxes, one negative weight), line 20 "Suínos" with a single product.
std::unique_ptr<report::TablePipeline> twoGroupRows();
std::unique_ptr<report::TablePipeline> emptyRows();
// `n` products spread over lines of ten products each.
std::unique_ptr<report::TablePipeline> manyRows(int n);

// A4 portrait: page header (title, print date, page of pages), group on CODIGO_LINHA
// with header and footer sums, detail, summary with grand totals, page footer.
void buildListing(report::Report& report, report::DataPipeline* rows);

// What a program writes to its standard output (empty when it does not finish).
QString runTool(const QString& program, const QStringList& args);
// A value of a PDF's document information as pdfinfo prints it ("Title", "Pages", ...).
QString pdfInfoLine(const QString& pdf, const QString& key);

} // namespace testsupport
