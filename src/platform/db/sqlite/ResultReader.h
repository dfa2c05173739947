// Materialises the rows of a stepped statement as the layer expects them (Driver.h):
// numbers as Float (double), '' as NULL, dates as QDateTime, column names as Oracle
// reports them (unquoted upper case, quoted as written). A column's type comes from its
// declared type, else from the translation's date names, else from its first non-null value.
#pragma once

#include "db/Driver.h"
#include "db/sqlite/Translator.h"

#include <QHash>
#include <sqlite3.h>

namespace db::sqlite {

class ResultReader {
public:
    ResultReader(sqlite3_stmt* stmt, const sqlite::Translation& tr);
    const std::vector<ColumnInfo>& columns() const { return m_columns; }
    void readRow(std::vector<QVariant>& row);
    // Columns whose type no value settled are reported as String.
    std::vector<ColumnInfo> finishColumns();

private:
    QVariant value(int c);
    QVariant dateValue(double days);

    // Local date-times already built, by value: building one consults the time zone
    // (a file status call per value), and stock dates repeat a lot.
    QHash<double, QVariant> m_dates;

    sqlite3_stmt* m_stmt;
    std::vector<ColumnInfo> m_columns;
};

} // namespace db::sqlite
