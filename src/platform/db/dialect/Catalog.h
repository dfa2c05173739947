// What the front end asks a back end about the database's tables: their columns, in
// order, with the Oracle type each declares. A back end answers from its own catalogue.
#pragma once

#include "db/dialect/Tree.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db::dialect {

struct Column {
    QString name;              // as Oracle names it: unquoted names upper case
    Type type = Type::Unknown;
    bool kept = false;         // a derived table's name kept as written (quoted)
};

class Catalog {
public:
    virtual ~Catalog() = default;
    // The columns of the table or view named by its dotted parts (schema optional);
    // empty when there is no such table.
    virtual std::vector<Column> columns(const QStringList& table) const = 0;
    // The type of a bind's value in this execution, for a back end whose statement text
    // depends on it (name upper case, without the colon). Unknown by default.
    virtual Type bindType(const QString& name) const {
        (void)name;
        return Type::Unknown;
    }
};

// A catalogue that knows no table: every column's type is Unknown.
class NoCatalog : public Catalog {
public:
    std::vector<Column> columns(const QStringList&) const override { return {}; }
};

// Oracle's type of a declared column type: DATE and TIMESTAMP are dates; CHAR, VARCHAR2,
// NVARCHAR2, CLOB and TEXT are texts; NUMBER, INTEGER, FLOAT, REAL, DECIMAL, NUMERIC,
// INT are numbers; anything else is Unknown.
Type declaredType(const QString& declared);

} // namespace db::dialect
