// The embedded database's answer to the front end's questions about tables: each
// table's or view's declared column types, read from SQLite's catalogue once per
// connection and forgotten after DDL.
#pragma once

#include "db/dialect/Catalog.h"

#include <QHash>

struct sqlite3;

namespace db::sqlite {

class SchemaCatalog : public dialect::Catalog {
public:
    explicit SchemaCatalog(sqlite3* db) : m_db(db) {}
    std::vector<dialect::Column> columns(const QStringList& table) const override;
    void forget() { m_tables.clear(); }

private:
    sqlite3* m_db;
    mutable QHash<QString, std::vector<dialect::Column>> m_tables;
};

} // namespace db::sqlite
