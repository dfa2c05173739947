// The conformance suite's server back end: one database of the tests' server per test
// process, holding the suite's fixture as the server's own types and functions, and a
// session of the layer's PostgreSQL back end on it per case, logged in as VELSO.
#include "ConformanceBackEnd.h"
#include "TestServer.h"

#include "db/postgres/PgConnection.h"

#include <libpq-fe.h>

namespace conformance {

namespace {

const char* const kFixture = R"SQL(
CREATE SCHEMA velso;
CREATE SCHEMA velso_fis;
CREATE TABLE velso.velso_session (name varchar(100), n_value numeric, c_value varchar(2000));
INSERT INTO velso.velso_session VALUES ('*BDE*LANGUAGE', 2, '2'), ('*BDE*USER NAME', 1, 'ana'),
    ('OUTRA', 3, 'x'), ('*bde*lower', 4, 'y');
CREATE TABLE velso.itens (id numeric PRIMARY KEY, nome varchar(40) NOT NULL, valor numeric, criado timestamp(0), foto bytea);
INSERT INTO velso.itens VALUES (1, 'ação', 10, '2024-01-10 12:00:00', NULL), (2, 'Bola*', 3, '2024-01-11 00:00:00', NULL),
    (3, 'bola', NULL, NULL, NULL);
CREATE TABLE velso_fis.empresa (codigo_empresa numeric, razao_social varchar(60), logotipo bytea);
INSERT INTO velso_fis.empresa VALUES (1, 'Frigorífico Sul', NULL), (123, 'Matriz', NULL);
CREATE TABLE velso_fis.inconsistencia_contabilizacao (codigo_empresa numeric, data timestamp(0), chave numeric,
    especie varchar(20), documento varchar(20), descricao_erro varchar(4000));

CREATE FUNCTION velso.pkg_velso__set_empresa(p numeric) RETURNS void LANGUAGE sql
    AS $$ SELECT set_config('velso.empresa', p::text, false) $$;
CREATE FUNCTION velso.pkg_velso__get_empresa() RETURNS numeric LANGUAGE sql
    AS $$ SELECT COALESCE(NULLIF(current_setting('velso.empresa', true), '')::numeric, 0) $$;
CREATE FUNCTION velso.permissao_empresa(p numeric) RETURNS numeric LANGUAGE sql
    AS $$ SELECT CASE WHEN p = 1 THEN 1 ELSE 0 END::numeric $$;
CREATE FUNCTION velso.pkg_velso__falha() RETURNS numeric LANGUAGE plpgsql
    AS $$ BEGIN RAISE EXCEPTION 'ORA-20001: Empresa nao permitida'; END $$;
CREATE FUNCTION velso.pkg_erro__mensagem_erro(p text) RETURNS text LANGUAGE sql AS $$ SELECT 'Mensagem: ' || p $$;
CREATE FUNCTION velso_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void LANGUAGE sql
    AS $$ INSERT INTO velso_fis.inconsistencia_contabilizacao VALUES (1, '2024-01-10', 77, 'NF', 'DOC-1', 'Conta sem saldo') $$;
CREATE FUNCTION velso_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void LANGUAGE sql AS $$ SELECT $$;
)SQL";

// The suite's database, made on first use and dropped when the process ends.
class SuiteDatabase {
public:
    static SuiteDatabase& instance() {
        static SuiteDatabase d;
        return d;
    }
    const QString& uri() const { return m_database->uri(); }

private:
    SuiteDatabase() : m_database(std::make_unique<testserver::Database>(QStringLiteral("VELSO"), QStringLiteral("velso"))) {
        m_database->runAsOwner(QString::fromUtf8(kFixture));
    }
    std::unique_ptr<testserver::Database> m_database;
};

class ServerSession : public Session {
public:
    ServerSession() : m_connection(db::postgres::PgConnection::open(SuiteDatabase::instance().uri(), QStringLiteral("VELSO"), QStringLiteral("velso"))) {}
    db::Connection& connection() override { return *m_connection; }

private:
    std::unique_ptr<db::Connection> m_connection;
};

const Registration server({"server", [] { return std::unique_ptr<Session>(new ServerSession); }});

} // namespace

} // namespace conformance
