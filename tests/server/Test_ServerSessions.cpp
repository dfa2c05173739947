// Session tables on the server: each session sees, changes and clears only its own rows,
// and the rows of a session that ended go when another session starts writing.
#include "ServerFixture.h"

namespace erp::testing {
namespace {

class ServerSessions : public ServerFixture {
protected:
    void SetUp() override { create(); }
};

struct SessionTableCase {
    const char* table;
    const char* insert;       // $1: a number that tells the rows apart
    const char* read;
    const char* update;
    const char* updated;      // counts the rows the update changed
};

const SessionTableCase kTables[] = {
    {"velso.velso_session", "INSERT INTO velso.velso_session (name, n_value, c_value) VALUES ('*BDE*x', $1, 'v')",
     "SELECT string_agg(n_value::text, ',' ORDER BY n_value) FROM velso.velso_session",
     "UPDATE velso.velso_session SET c_value = 'changed'",
     "SELECT count(*) FROM velso.velso_session WHERE c_value = 'changed'"},
    {"velso_fis.inconsistencia_contabilizacao",
     "INSERT INTO velso_fis.inconsistencia_contabilizacao (codigo_empresa, chave, descricao_erro) VALUES (1, $1, 'x')",
     "SELECT string_agg(chave::text, ',' ORDER BY chave) FROM velso_fis.inconsistencia_contabilizacao",
     "UPDATE velso_fis.inconsistencia_contabilizacao SET descricao_erro = 'changed'",
     "SELECT count(*) FROM velso_fis.inconsistencia_contabilizacao WHERE descricao_erro = 'changed'"},
};

TEST_F(ServerSessions, EachSessionSeesAndClearsOnlyItsOwnRows) {
    for (const SessionTableCase& table : kTables) {
        SCOPED_TRACE(table.table);
        auto first = connect();
        auto second = connect();
        first->query(QString::fromUtf8(table.insert), {QByteArray("1")});
        first->query(QString::fromUtf8(table.insert), {QByteArray("2")});
        second->query(QString::fromUtf8(table.insert), {QByteArray("3")});
        EXPECT_EQ(scalar(*first, QString::fromUtf8(table.read)), QStringLiteral("1,2"));
        EXPECT_EQ(scalar(*second, QString::fromUtf8(table.read)), QStringLiteral("3"));
        second->exec(QString::fromUtf8(table.update));
        EXPECT_EQ(scalar(*second, QString::fromUtf8(table.updated)), QStringLiteral("1"));
        EXPECT_EQ(scalar(*first, QString::fromUtf8(table.updated)), QStringLiteral("0"));
        second->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table.table)));
        EXPECT_EQ(scalar(*first, QString::fromUtf8(table.read)), QStringLiteral("1,2"));
        EXPECT_EQ(scalar(*second, QString::fromUtf8(table.read)), QString());
    }
}

TEST_F(ServerSessions, RowsOfEndedSessionsGoWhenAnotherStartsWriting) {
    auto admin = connect();
    const QString stored = QStringLiteral("SELECT count(*) FROM velso.velso_session_rows");
    {
        auto ended = connect();
        ended->exec(QStringLiteral("INSERT INTO velso.velso_session (name, n_value) VALUES ('a', 1), ('b', 2)"));
        const QString pid = scalar(*ended, QStringLiteral("SELECT pg_backend_pid()"));
        EXPECT_EQ(scalar(*admin, stored), QStringLiteral("2"));
        // Ends the session and waits until the server has let it go.
        EXPECT_EQ(scalar(*admin, QStringLiteral("SELECT pg_terminate_backend($1::integer, 60000)"), {pid.toUtf8()}),
                  QStringLiteral("t"));
    }
    auto reader = connect();
    EXPECT_EQ(scalar(*reader, QStringLiteral("SELECT count(*) FROM velso.velso_session")), QStringLiteral("0"));
    EXPECT_EQ(scalar(*admin, stored), QStringLiteral("2"));        // reading removes nothing
    reader->exec(QStringLiteral("INSERT INTO velso.velso_session (name, n_value) VALUES ('c', 3)"));
    EXPECT_EQ(scalar(*admin, stored), QStringLiteral("1"));
}

} // namespace
} // namespace erp::testing
