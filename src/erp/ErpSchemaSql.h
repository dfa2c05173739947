// The SQL that creates each schema file of the stand-in, run on the file opened alone
// (objects unqualified). Column names are upper case; dates are REAL day counts since
// 1899-12-30 in columns declared DATE; Oracle type names give SQLite the affinities the
// statements need (VARCHAR2 text, NUMBER numeric).
#pragma once

#include <QString>
#include <vector>

namespace erp::schema {

// A table of the ERP's global temporary kind: each session (connection) has rows of its
// own, sees and clears only those, and they end with it. The driver decides how a
// session keeps them (db::sqlite::sessionTableStatement on the embedded database).
struct SessionTable {
    const char* name;
    const char* columns;    // column definitions separated by ','
};

struct SchemaSql {
    const char* schema;     // lower-case schema name, also the file's base name
    const char* sql;        // statements separated by ';'
    std::vector<SessionTable> sessionTables = {};
};

const std::vector<SchemaSql>& definitions();

} // namespace erp::schema
