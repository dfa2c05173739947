// Materialises the rows of a stepped statement as the layer expects them (Driver.h):
// numbers as Float (double), '' as NULL, dates as QDateTime, column names as Oracle
// reports them (unquoted upper case, quoted as written). A column's type comes from its
// declared type, else from the translation's date names, else from its first non-null value.
#pragma once

#include "db/Driver.h"
#include "db/sqlite/ResultValues.h"
#include "db/sqlite/Translator.h"

#include <memory>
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
    QVariant textValue(int c);

    LocalDates m_dates;
    std::unique_ptr<TextValues> m_texts;   // made when the first text is read

    sqlite3_stmt* m_stmt;
    std::vector<ColumnInfo> m_columns;
};

} // namespace db::sqlite
