// The product's font substitutes: the layouts name "Arial", which Debian does not ship;
// Liberation Sans (fonts-liberation) has the same metrics, so measured widths hold.
// Every program and library that lays out or paints a report installs them first.
#pragma once

#include <QString>

namespace fonts {

// The family that draws `family` (case ignored); any other family as named.
QString substitute(const QString& family);
// Makes the report engine resolve families through substitute().
void installReportSubstitutes();

} // namespace fonts
