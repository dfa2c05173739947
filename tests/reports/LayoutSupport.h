// Support for the layout tests: the application object, golden page dumps, a fixed
// clock, the default band captions and lookups in generated pages.
#pragma once

#include "PageTestSupport.h"

#include "reports/StockAgeLayout.h"

#include <QDateTime>
#include <QStringList>

namespace reports::testing {

using testsupport::ensureApp;

// Compares `actual` with golden/<name>.txt; with VELSO_UPDATE_GOLDEN=1 rewrites the file.
void expectGolden(const QString& name, const QString& actual);

QDateTime fixedPrintTime();   // 2024-03-15 14:30:00

// The header of a window showing the six default bands.
CabecalhoIdadeEstoque defaultHeader();

// Texts of the items an element produced, page after page.
QStringList texts(const report::Document& doc, const QString& name);
// The first item an element produced on `page` (1-based); nullptr when none.
const report::DisplayItem* item(const report::Document& doc, const QString& name, int page = 1);

// Pins the Brazilian number format for the life of the object.
using BrazilianLocale = testsupport::PinnedLocale;

} // namespace reports::testing
