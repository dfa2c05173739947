// The SQL that creates each schema file of the stand-in, run on the file opened alone
// (objects unqualified). Column names are upper case; dates are REAL day counts since
// 1899-12-30 in columns declared DATE; Oracle type names give SQLite the affinities the
// statements need (VARCHAR2 text, NUMBER numeric).
#pragma once

#include <QString>
#include <vector>

namespace erp::schema {

struct SchemaSql {
    const char* schema;     // lower-case schema name, also the file's base name
    const char* sql;        // statements separated by ';'
};

const std::vector<SchemaSql>& definitions();

} // namespace erp::schema
