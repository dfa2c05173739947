// A session of the embedded driver: see SqliteConnection.h. Statements commit by
// themselves unless a transaction is open; an anonymous block runs inside a savepoint,
// all of it or none; COMMIT and ROLLBACK inside a block apply at its end. LOCK TABLE opens
// a transaction holding the write lock of the table's file until COMMIT or ROLLBACK (with
// NOWAIT, refused at once while another session writes).
#include "db/sqlite/SqliteConnection.h"

#include "db/sqlite/Binder.h"
#include "db/sqlite/ErrorMap.h"
#include "db/sqlite/ExactAggregates.h"
#include "db/sqlite/ResultReader.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/sqlite/SessionTable.h"
#include "db/sqlite/SqliteExtension.h"
#include "db/sqlite/Tuning.h"

#include "db/Secrets.h"
#include "db/StatementWatch.h"
#include "db/sqlite/Functions.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <unistd.h>

namespace db::sqlite {

namespace {

constexpr int busyTimeoutMs = 5000;

// Stamps the session's clock for one execution (SYSDATE is one value per statement).
class ClockStamp {
public:
    explicit ClockStamp(sqlite::SessionState& s) : m_s(s) {
        m_s.sysdate = sqlite::serverClockDays();
        m_s.stamped = true;
    }
    ~ClockStamp() { m_s.stamped = false; }
    ClockStamp(const ClockStamp&) = delete;
    ClockStamp& operator=(const ClockStamp&) = delete;

private:
    sqlite::SessionState& m_s;
};

QString quotedIdentifier(const QString& name) {
    QString s = name;
    return u'"' + s.replace(u'"', QLatin1String("\"\"")) + u'"';
}

// While a watched statement steps, SQLite asks the watch every so many instructions and
// stops with SQLITE_INTERRUPT (ORA-01013) when it asks to cancel.
class CancelHook {
public:
    CancelHook(sqlite3* db, const QString& statement) : m_db(statementWatched() ? db : nullptr) {
        if (!m_db) return;
        if (statementCancelRequested()) 
            throw oracleError(QString::fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT)), SQLITE_INTERRUPT, maskSecrets(statement));
        sqlite3_progress_handler(m_db, 1000, [](void*) { return statementCancelRequested() ? 1 : 0; }, nullptr);
    }
    ~CancelHook() {
        if (m_db) sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    CancelHook(const CancelHook&) = delete;
    CancelHook& operator=(const CancelHook&) = delete;

private:
    sqlite3* m_db;
};

[[noreturn]] void cannotResolve() {
    throw Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"), 12154);
}

bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// The URI a schema file is attached by. A folder or file this process may not write is
// read only: through the write-ahead log another process keeps (its -wal and -shm files),
// or, when no process has the file open for writing, as a file that does not change
// (SQLite cannot create the files a read of a WAL database needs in such a folder).
QByteArray schemaUri(const QString& folder, const QString& path) {
    QUrl url = QUrl::fromLocalFile(path);
    if (!writable(folder) || !writable(path)) {
        const bool logInUse = QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-shm"));
        url.setQuery(logInUse ? QStringLiteral("mode=ro") : QStringLiteral("immutable=1"));
    }
    return url.toEncoded();
}

// Attaches the schema files of the folder under their schema names; other files in the
// folder are never read.
void attachSchemas(sqlite3* db, const QString& folder) {
    const QDir dir(folder);
    for (const char* schema : schemaNames) {
        const QString path = dir.absoluteFilePath(QLatin1String(schema) + QStringLiteral(".db"));
        if (!QFileInfo(path).isFile()) continue;
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = (QStringLiteral("ATTACH DATABASE ?1 AS ") + quotedIdentifier(QLatin1String(schema))).toUtf8();
        int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray uri = schemaUri(folder, path);
            sqlite3_bind_text(stmt, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            const Error e = oracleError(db, rc, QString());
            sqlite3_finalize(stmt);
            throw e;
        }
        sqlite3_finalize(stmt);
        tuneSchema(db, quotedIdentifier(QLatin1String(schema)));
    }
}

void configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);   // "x" is an identifier, never a string
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    pragma(db, QStringLiteral("PRAGMA case_sensitive_like=ON"));
    pragma(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    tuneConnection(db);
    registerExactAggregates(db);
    registerSessionTables(db);
}

void createDual(sqlite3* db) {
    const int rc = sqlite3_exec(db, "CREATE TABLE main.DUAL(DUMMY VARCHAR2(1)); INSERT INTO main.DUAL VALUES('X');",
                                nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw oracleError(db, rc, QString());
}

} // namespace

SqliteConnection::SqliteConnection(sqlite3* db, const QString& folder)
    : m_db(db), m_folder(folder), m_statements(db) {
    setUser(QString::fromLatin1(ownerUser));
}

SqliteConnection::~SqliteConnection() {
    m_statements.clear();
    if (m_extension) m_extension->connectionClosing(m_db);
    sqlite3_close_v2(m_db);
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& folder) {
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) cannotResolve();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        const Error e = oracleError(db, rc, QString());
        sqlite3_close_v2(db);
        throw e;
    }
    std::unique_ptr<SqliteConnection> c(new SqliteConnection(db, QDir(folder).absolutePath()));
    configure(db);
    attachSchemas(db, c->m_folder);
    createDual(db);
    sqlite::registerDialectFunctions(db, &c->m_session);
    c->m_extension = db::sqlite::extension();
    if (c->m_extension) c->m_extension->connectionOpened(db, c->m_folder, c->m_routines);
    return c;
}

void SqliteConnection::setUser(const QString& user) {
    m_user = user;
    m_session.user = user.toUtf8();
}

void SqliteConnection::login(const QString& user, const QString& password) {
    if (!m_extension) throw Error(QStringLiteral("ORA-01017: invalid username/password; logon denied"), 1017);
    setUser(m_extension->login(m_db, user, password));
}

ResultSet SqliteConnection::execute(const QString& statement, const std::vector<BoundParam>& params) {
    std::shared_ptr<const sqlite::Translation> tr;
    try {
        tr = m_translations.translate(statement);
    } catch (const Error& e) {
        throw Error(e.message(), e.nativeCode(), maskSecrets(statement));
    }
    ClockStamp stamp(m_session);
    if (!tr->changesSchema) return run(*tr, statement, params);
    // what the catalogue and the translations learnt of the schema may be stale after DDL
    struct Forget {
        SqliteConnection& c;
        ~Forget() { c.m_catalog.forget(); c.m_translations.clear(); }
    } forget{*this};
    return run(*tr, statement, params);
}

ResultSet SqliteConnection::run(const sqlite::Translation& tr, const QString& statement, const std::vector<BoundParam>& params) {
    using Kind = sqlite::Translation::Kind;
    switch (tr.kind) {
    case Kind::Sql: return runSql(tr.sql, tr, params, statement);
    case Kind::Block: return runBlock(tr, params, statement);
    case Kind::SetRole: setRole(tr, statement); return {};
    case Kind::Commit: endTransaction("COMMIT", statement); return {};
    case Kind::Rollback: endTransaction("ROLLBACK", statement); return {};
    case Kind::LockTable: lockTable(tr, statement); return {};
    case Kind::Nothing: return {};
    }
    return {};
}

ResultSet SqliteConnection::runSql(const QString& sql, const sqlite::Translation& tr,
                                   const std::vector<BoundParam>& params, const QString& statement) {
    int rc = SQLITE_OK;
    bool trailing = false;
    sqlite3_stmt* stmt = m_statements.take(sql, rc, trailing);
    if (!stmt) throw oracleError(m_db, rc, maskSecrets(statement));
    struct GiveBack {
        StatementCache& cache; const QString& sql; sqlite3_stmt* stmt;
        ~GiveBack() { cache.giveBack(sql, stmt); }
    } giveBack{m_statements, sql, stmt};
    if (trailing) throw Error(QStringLiteral("ORA-00933: SQL command not properly ended"), 933, maskSecrets(statement));

    try {
        Binder(params, m_session).bind(stmt);
    } catch (const Error& e) {
        throw Error(e.message(), e.nativeCode(), maskSecrets(statement));
    }
    ResultSet result;
    ResultReader reader(stmt, tr);
    const bool hasColumns = !reader.columns().empty();
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(m_db);
    const CancelHook cancelHook(m_db, statement);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!hasColumns) continue;
        result.rows.emplace_back();
        reader.readRow(result.rows.back());
    }
    if (rc != SQLITE_DONE) throw oracleError(m_db, rc, maskSecrets(statement), sql);
    if (hasColumns) result.columns = reader.finishColumns();
    // The statement's own rows: not those that session tables write on its behalf.
    else if (sqlite3_total_changes64(m_db) != changesBefore) result.rowsAffected = sqlite3_changes64(m_db);
    return result;
}

void SqliteConnection::exec(const char* sql, const QString& statement) {
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw oracleError(m_db, rc, maskSecrets(statement));
}

void SqliteConnection::endTransaction(const char* command, const QString& statement) {
    if (!sqlite3_get_autocommit(m_db)) exec(command, statement);   // nothing open: nothing to do, as in Oracle
}

ResultSet SqliteConnection::runBlock(const sqlite::Translation& tr, const std::vector<BoundParam>& params,
                                     const QString& statement) {
    exec("SAVEPOINT ora_block", statement);
    bool commit = false;
    bool rollback = false;
    ResultSet total;
    try {
        for (const sqlite::Step& step : tr.steps) {
            switch (step.kind) {
            case sqlite::StepKind::Sql: total.rowsAffected += runSql(step.sql, tr, params, statement).rowsAffected; break;
            case sqlite::StepKind::Commit: commit = true; break;
            case sqlite::StepKind::Rollback:
                exec("ROLLBACK TO ora_block", statement);
                rollback = true;
                break;
            case sqlite::StepKind::Nothing: break;
            }
        }
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK TO ora_block; RELEASE ora_block;", nullptr, nullptr, nullptr);
        throw;
    }
    exec("RELEASE ora_block", statement);
    if (rollback) endTransaction("ROLLBACK", statement);
    else if (commit) endTransaction("COMMIT", statement);
    return total;
}

// The transaction starts deferred and its first statement writes: SQLite takes the write
// lock and a fresh snapshot together, waiting for another session's write to end, so what
// the transaction reads next is the latest committed state and stays so until it ends.
void SqliteConnection::lockTable(const sqlite::Translation& tr, const QString& statement) {
    const bool begins = sqlite3_get_autocommit(m_db);
    if (begins) exec("BEGIN", statement);
    // NOWAIT: no busy wait for this statement
    struct Wait {
        sqlite3* db; bool off;
        ~Wait() { if (off) sqlite3_busy_timeout(db, busyTimeoutMs); }
    } wait{m_db, tr.noWait};
    if (tr.noWait) sqlite3_busy_timeout(m_db, 0);
    try {
        runSql(tr.sql, tr, {}, statement);
    } catch (...) {
        if (begins) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteConnection::setRole(const sqlite::Translation& tr, const QString& statement) {
    const QString masked = maskSecrets(statement);
    if (!m_extension) throw Error(QStringLiteral("ORA-01919: role '%1' does not exist").arg(tr.role), 1919, masked);
    try {
        m_extension->enableRole(m_db, m_user, tr.role, tr.rolePassword);
    } catch (const Error& e) {
        const Error clean = maskSecrets(e, {tr.rolePassword});
        throw Error(clean.message(), clean.nativeCode(), masked, clean.driverCode(), clean.driverMessage());
    }
}

} // namespace db::sqlite
