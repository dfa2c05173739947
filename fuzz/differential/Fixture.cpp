// The differential fuzzer's fixture: see Fixture.h.
#include "Fixture.h"

#include "db/Error.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/postgres/PgConnection.h"
#include "erp/server/PgConnection.h"

#include <QDir>
#include <QUrl>
#include <QUuid>
#include <sqlite3.h>
#include <stdexcept>

namespace difffuzz {

namespace {

std::string day(const char* when) {
    return std::string("TO_DATE('") + when + "', 'YYYY-MM-DD HH24:MI:SS')";
}

// The tables as each back end declares them.
const char* const kEmbeddedDdl =
    "CREATE TABLE FZ_A (ID NUMBER, N NUMBER, M NUMBER, S VARCHAR2(40), T VARCHAR2(40), D DATE, E DATE);"
    "CREATE TABLE FZ_B (K NUMBER, N NUMBER, S VARCHAR2(40), D DATE);";
const char* const kServerDdl =
    "CREATE SCHEMA velso;"
    "CREATE TABLE velso.fz_a (id numeric, n numeric, m numeric, s varchar(40), t varchar(40), d timestamp(0), e timestamp(0));"
    "CREATE TABLE velso.fz_b (k numeric, n numeric, s varchar(40), d timestamp(0));";

// Each call opens its own connection for a single exec and closes it when the statement ends, so
// no session outlives the call. The DROP DATABASE calls rely on this, as PostgreSQL refuses to
// drop a database that the current session is using.
void runServer(const QString& uri, const QString& password, const QString& sql) {
    erp::server::Connection(uri, password).exec(sql);
}

// Only the path of the URI is replaced, so user, host, port and query stay: a path /postgres with
// the name fz_ab becomes /fz_ab.
QString withDatabase(const QString& uri, const QString& database) {
    QUrl url(uri);
    url.setPath(u'/' + database);
    return url.toString();
}

} // namespace

const std::vector<Table>& fixtureTables() {
    // Position matters: row masks are indexed in this order, and the generator takes [0] as FZ_A
    // and [1] as FZ_B. FZ_B has the key 2 twice and lacks 3, 4, 6, 7 and 8, so B.K = A.ID finds
    // two rows, one or none.
    static const std::vector<Table> tables = {
        {"FZ_A", "A",
         {{"ID", Type::Number}, {"N", Type::Number}, {"M", Type::Number}, {"S", Type::Text},
          {"T", Type::Text}, {"D", Type::Date}, {"E", Type::Date}},
         {
             {"1", "10", "3", "'ação'", "'abc'", day("2024-01-10 12:00:00"), day("2024-01-31 00:00:00")},
             {"2", "-2.5", "0", "'Bola'", "'  x '", day("2024-02-29 23:59:59"), day("2023-12-31 23:59:59")},
             {"3", "NULL", "7", "''", "'123'", "NULL", day("2024-03-01 00:00:00")},
             {"4", "0", "-7", "'a b'", "NULL", day("2000-01-01 00:00:00"), "NULL"},
             {"5", "123.456789012345", "0.001", "'ÉCLAIR'", "'-4.5'", day("1999-12-31 06:30:00"), day("2024-02-28 12:00:00")},
             {"6", "99999999999", "-0.5", "'%_x'", "' 7 '", day("2023-02-28 00:00:00"), day("2024-12-31 18:00:00")},
             {"7", "0.1", "2", "'abc'", "'Abc'", day("2024-01-31 12:00:00"), day("2024-01-10 12:00:00")},
             {"8", "-1", "NULL", "' lead'", "'trail '", day("2024-12-31 23:59:59"), day("2025-01-01 00:00:00")},
         }},
        {"FZ_B", "B",
         {{"K", Type::Number}, {"N", Type::Number}, {"S", Type::Text}, {"D", Type::Date}},
         {
             {"1", "10", "'abc'", day("2024-01-10 12:00:00")},
             {"2", "NULL", "'Bola'", day("2024-02-29 00:00:00")},
             {"2", "3.75", "NULL", "NULL"},
             {"5", "-2.5", "'ação'", day("2023-12-31 23:59:59")},
         }},
    };
    return tables;
}

RowMask allRows() {
    RowMask mask;
    // Builds one flag vector per table, as long as its rows: eight for FZ_A and four for FZ_B.
    for (const Table& t : fixtureTables()) mask.emplace_back(t.rows.size(), true);
    return mask;
}

int rowCount(const RowMask& mask) {
    int n = 0;
    for (const auto& t : mask)
        for (bool b : t) n += b;
    return n;
}

// The embedded tables are created through a plain SQLite handle, which is closed before the data
// layer opens the folder. The server side then needs its database before the schema, and the
// schema before the connection; load() comes last because it writes through both connections.
BackEnds::BackEnds(const ServerAccess& server) : m_admin(server) {
    if (!m_folder.isValid()) throw std::runtime_error("cannot make a temporary folder");
    sqlite3* handle = nullptr;
    const QByteArray path = QDir(m_folder.path()).filePath(QStringLiteral("velso.db")).toUtf8();
    char* error = nullptr;
    const bool made = sqlite3_open(path.constData(), &handle) == SQLITE_OK
        && sqlite3_exec(handle, kEmbeddedDdl, nullptr, nullptr, &error) == SQLITE_OK;
    // The text is copied here because the next two calls release both sources of it. A null handle
    // means that SQLite could not even allocate the connection.
    const std::string why = error ? error : handle ? sqlite3_errmsg(handle) : "out of memory";
    sqlite3_free(error);
    sqlite3_close(handle);
    if (!made) throw std::runtime_error("embedded fixture: " + why);
    m_embedded = db::sqlite::openFolder(m_folder.path());

    // Id128 gives 32 lower-case hex digits without braces or hyphens, so the name is fz_ and 16 of
    // them, valid unquoted in SQL and different for parallel runs.
    m_database = QStringLiteral("fz_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    runServer(server.uri, server.password, QStringLiteral("CREATE DATABASE ") + m_database);
    m_serverUri = withDatabase(server.uri, m_database);
    // A constructor that throws gets no destructor call, so a failure in here must drop the new
    // database itself before passing the error on.
    try {
        runServer(m_serverUri, server.password, QString::fromLatin1(kServerDdl));
        m_server = db::postgres::PgConnection::open(m_serverUri, {}, server.password);
    } catch (...) {
        runServer(server.uri, server.password, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
        throw;
    }
    load(allRows());
}

BackEnds::~BackEnds() {
    // Our own session is closed first; FORCE then ends whatever other sessions still hold the
    // database.
    m_server.reset();
    // An exception leaving a destructor would end the program, so a failed drop is swallowed.
    try {
        runServer(m_admin.uri, m_admin.password, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
    } catch (const std::exception&) {
        // the server is gone, and its database with it
    }
}

// Rows are deleted before they are inserted, so repeated calls replace the content. The mask must
// have the shape of allRows(), since its indexes are not checked.
void BackEnds::load(const RowMask& mask) {
    const std::vector<Table>& tables = fixtureTables();
    for (db::Connection* c : {m_embedded.get(), m_server.get()}) {
        for (size_t t = 0; t < tables.size(); ++t) {
            c->execute(QStringLiteral("DELETE FROM VELSO.") + QLatin1String(tables[t].name), {});
            for (size_t r = 0; r < tables[t].rows.size(); ++r) {
                if (!mask[t][r]) continue;
                std::string values;
                for (const std::string& v : tables[t].rows[r]) values += (values.empty() ? "" : ", ") + v;
                // The same dialect text goes to both connections. It is read as UTF-8 because the
                // literals hold accented letters.
                c->execute(QString::fromUtf8("INSERT INTO VELSO." + std::string(tables[t].name) + " VALUES (" + values + ")"), {});
            }
        }
    }
}

} // namespace difffuzz
