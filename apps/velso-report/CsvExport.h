// The stock age query's rows as CSV (RFC 4180): a header line with every column of the
// statement in order (also when there are no rows), one line per row; numbers plain with
// '.' to 15 significant digits, NULL empty, date-times ISO 8601 (YYYY-MM-DDTHH:MM:SS); lines end in CR LF.
#pragma once

#include <QIODevice>
#include <QString>
#include <QVariant>

namespace db { class Query; }

namespace velsoreport {

QString csvValue(const QVariant& value);
// Walks the open query from its first row, writing `columns` (the stock age statement's
// by default); throws std::runtime_error when writing fails.
void writeCsv(db::Query& query, QIODevice& out, const QStringList& columns);
void writeCsv(db::Query& query, QIODevice& out);

} // namespace velsoreport
