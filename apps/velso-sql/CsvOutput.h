// CSV text of query results (RFC 4180): fields quoted when they hold a comma, a quote,
// CR or LF, quotes doubled, lines ending in CR LF. Values as the driver carries them:
// numbers with '.' and no exponent when whole, date-times as YYYY-MM-DDTHH:MM:SS, NULL
// empty, binary data as hexadecimal.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace velsosql {

QString csvField(const QString& text);
QString valueText(const QVariant& value);
QString numberText(double value);

// The header line and one line per row.
QString csvTable(const QStringList& columns, const std::vector<std::vector<QVariant>>& rows);

// The same rows as aligned columns for reading: each column as wide as its widest value,
// two blanks between columns, numbers right-aligned, LF line ends.
QString alignedTable(const QStringList& columns, const std::vector<std::vector<QVariant>>& rows);

} // namespace velsosql
