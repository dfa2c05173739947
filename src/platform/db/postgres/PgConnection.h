// A session on a PostgreSQL server, speaking the Oracle dialect. Statements commit by
// themselves unless a transaction is open (LOCK TABLE opens one, COMMIT or ROLLBACK ends
// it); inside one, a failed statement undoes only itself, as in Oracle. An anonymous block
// runs all of it or none. Binds travel as the server's parameters, never in the text;
// each statement is prepared once per session and its rows are read one at a time.
#pragma once

#include "db/Driver.h"
#include "db/postgres/PgCatalog.h"
#include "db/postgres/PgTranslator.h"

#include <QHash>
#include <chrono>
#include <optional>
#include <libpq-fe.h>

namespace db::postgres {

class PgConnection : public Connection {
public:
    // Connects with a connection URI or key=value string; a user or password given here
    // overrides the string's. Throws db::Error (ORA-01017, ORA-12541, ...).
    static std::unique_ptr<PgConnection> open(const QString& conninfo, const QString& user = {}, const QString& password = {});
    ~PgConnection() override;

    ResultSet execute(const QString& statement, const std::vector<BoundParam>& params) override;
    QString userName() const override { return m_user; }
    PGconn* handle() const { return m_conn; }

private:
    explicit PgConnection(PGconn* conn);
    void start();

    ResultSet run(const Translation& tr, const std::vector<BoundParam>& params, const QString& statement);
    ResultSet runSql(const SqlText& text, const Translation& tr, const std::vector<BoundParam>& params, const QString& statement);
    ResultSet runPrepared(const SqlText& text, const Translation& tr, const std::vector<BoundParam>& params, const QString& statement);
    ResultSet runBlock(const Translation& tr, const std::vector<BoundParam>& params, const QString& statement);
    struct Cancelling {
        std::optional<std::chrono::steady_clock::time_point> sent;
    };
    PGresult* nextResult(Cancelling& cancelling);
    void setRole(const Translation& tr, const QString& statement);
    void command(const char* sql, const QString& statement);
    bool inTransaction() const;
    QDateTime sysdate() const;

    PGconn* m_conn;
    QString m_user;
    double m_clockSkewDays = 0;   // the server's wall clock minus ours
    dialect::RoutineSet m_routines;
    PgCatalog m_catalog;
    TranslationCache m_translations;
    QHash<QString, QByteArray> m_prepared;   // statement text and parameter types -> name
};

} // namespace db::postgres
