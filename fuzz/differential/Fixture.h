// The differential fuzzer's fixture: two small tables in the schema VELSO with NUMBER,
// VARCHAR2 and DATE columns and rows chosen at the edges (NULLs, '', zero, negatives,
// long fractions, large numbers, month ends, leap days, year boundaries, accents and
// spaces), and the two back ends opened on their own copies of it.
#pragma once

#include "db/Driver.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace difffuzz {

// The types the generator works with: Oracle's three, and conditions.
enum class Type { Number, Text, Date, Bool };

struct Column {
    const char* name;
    Type type;
};

struct Table {
    const char* name;     // in the schema VELSO
    const char* alias;    // how queries name it
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;   // dialect literals, one per column
};

const std::vector<Table>& fixtureTables();

// Which rows of each table are loaded (the shrinker drops rows).
using RowMask = std::vector<std::vector<bool>>;
RowMask allRows();
int rowCount(const RowMask& mask);

// A server to make a throwaway database on: its URI (no password needed inside) and the
// password of the URI's user, who must be able to create databases.
struct ServerAccess {
    QString uri;
    QString password;
};

// Both back ends, each on its own copy of the fixture, through the data layer's
// connections. The server's database is dropped when this goes.
class BackEnds {
public:
    explicit BackEnds(const ServerAccess& server);
    ~BackEnds();
    BackEnds(const BackEnds&) = delete;
    BackEnds& operator=(const BackEnds&) = delete;

    db::Connection& embedded() { return *m_embedded; }
    db::Connection& server() { return *m_server; }
    // The server's throwaway database, for its owner (the password is the server's).
    const QString& serverUri() const { return m_serverUri; }

    // Loads exactly the rows of the mask on both sides (through the data layer).
    void load(const RowMask& mask);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<db::Connection> m_embedded;
    ServerAccess m_admin;
    QString m_database;
    QString m_serverUri;
    std::unique_ptr<db::Connection> m_server;
};

} // namespace difffuzz
