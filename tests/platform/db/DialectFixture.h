// Fixture of the embedded driver's tests: a database folder in a temp directory with a
// few small schema files made through SQLite itself, a test extension that registers
// package routines, logs users in and enables roles, and a connection opened as owner.
#pragma once

#include "db/dialect/Routines.h"
#include "db/ServerClock.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/sqlite/SqliteExtension.h"

#include <QDir>
#include <QTemporaryDir>
#include "SchemaFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <ostream>


namespace dialecttest {

// Session state of the test package: the current company per connection.
inline std::map<sqlite3*, double>& companies() {
    static std::map<sqlite3*, double> c;
    return c;
}

inline void setCompany(sqlite3_context* ctx, int, sqlite3_value** argv) {
    companies()[sqlite3_context_db_handle(ctx)] = sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}

inline void getCompany(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_double(ctx, companies()[sqlite3_context_db_handle(ctx)]);
}

inline void permission(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) == 1 ? 1 : 0);
}

inline void failing(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_error(ctx, "ORA-20001: Empresa nao permitida", -1);
}

inline void errorMessage(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::string text = "Mensagem: " + std::string(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
}

// Procedures that write through the session, as the ERP's packages do.
inline void recordInconsistency(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_exec(sqlite3_context_db_handle(ctx),
                 "INSERT INTO velso_fis.INCONSISTENCIA_CONTABILIZACAO VALUES (1, 45301, 77, 'NF', 'DOC-1', 'Conta sem saldo')",
                 nullptr, nullptr, nullptr);
    sqlite3_result_null(ctx);
}

inline void nothing(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

// Package routines of the test schema, registered as the ERP stand-in would.
class TestExtension : public db::sqlite::SqliteExtension {
public:
    void connectionOpened(sqlite3* db, const QString&, db::dialect::RoutineSet& declared) override {
        struct R { const char* name; int args; void (*f)(sqlite3_context*, int, sqlite3_value**); };
        const R routines[] = {{"VELSO.PKG_VELSO.SET_EMPRESA", 1, setCompany},
                              {"VELSO.PKG_VELSO.GET_EMPRESA", 0, getCompany},
                              {"velso.permissao_empresa", 1, permission},
                              {"VELSO.PKG_VELSO.FALHA", 0, failing},
                              {"velso.pkg_erro.mensagem_erro", 1, errorMessage},
                              {"VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia", 0, recordInconsistency},
                              {"VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia", 0, nothing}};
        for (const R& r : routines) {
            declared.add(r.name);
            const QByteArray fn = db::dialect::routineFunctionName(r.name).toUtf8();
            sqlite3_create_function_v2(db, fn.constData(), r.args, SQLITE_UTF8, nullptr, r.f, nullptr, nullptr, nullptr);
        }
    }

    QString login(sqlite3*, const QString& user, const QString& password) override {
        if (user.compare("scott", Qt::CaseInsensitive) == 0 && password == "tiger") return user.toUpper();
        throw db::Error("ORA-01017: invalid username/password; logon denied", 1017);
    }

    void enableRole(sqlite3*, const QString&, const QString& role, const QString& password) override {
        if (role != "VELSO_USER") throw db::Error(QString("ORA-01919: role '%1' does not exist").arg(role), 1919);
        if (password != "Segredo1") throw db::Error("ORA-01979: missing or invalid password for role 'VELSO_USER'", 1979);
        m_enabled = role;
    }

    QString m_enabled;
};

using dbtest::createSchemaFile;

// Dates of the fixture are day counts (2024-01-10 is 45301).
inline const char* velsoDdl() {
    return "CREATE TABLE velso_session (name VARCHAR2(100), n_value NUMBER, c_value VARCHAR2(2000));"
           "INSERT INTO velso_session VALUES ('*BDE*LANGUAGE', 2, '2');"
           "INSERT INTO velso_session VALUES ('*BDE*USER NAME', 1, 'ana');"
           "INSERT INTO velso_session VALUES ('OUTRA', 3, 'x');"
           "INSERT INTO velso_session VALUES ('*bde*lower', 4, 'y');"
           "CREATE TABLE V_POSICAO_ETIQUETA (SEQUENCIAL_LINHA NUMBER, SEQUENCIAL_PRODUTO NUMBER,"
           " CODIGO_PRODUTO VARCHAR2(20), DESCRICAO_PRODUTO VARCHAR2(60), PESO NUMBER, DATA_PRODUCAO DATE,"
           " DATA_VALIDADE DATE, CODIGO_ALMOXARIFADO NUMBER, CANCELADO NUMBER, EXPEDIDO NUMBER,"
           " TIPO_CLASSIFICACAO VARCHAR2(3), TIPO VARCHAR2(1), LIBERADO_SAIDA NUMBER);"
           "CREATE TABLE ITENS (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40) NOT NULL, VALOR NUMBER, CRIADO DATE, FOTO BLOB);"
           "INSERT INTO ITENS VALUES (1, 'ação', 10, 45301.5, NULL);"
           "INSERT INTO ITENS VALUES (2, 'Bola*', 3, 45302, NULL);"
           "INSERT INTO ITENS VALUES (3, 'bola', NULL, NULL, NULL);";
}

inline const char* fisDdl() {
    return "CREATE TABLE EMPRESA (CODIGO_EMPRESA NUMBER, RAZAO_SOCIAL VARCHAR2(60), LOGOTIPO BLOB);"
           "INSERT INTO EMPRESA VALUES (1, 'Frigorífico Sul', NULL);"
           "INSERT INTO EMPRESA VALUES (123, 'Matriz', NULL);"
           "CREATE TABLE INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER, DATA DATE, CHAVE NUMBER,"
           " ESPECIE VARCHAR2(20), DOCUMENTO VARCHAR2(20), DESCRICAO_ERRO VARCHAR2(4000));";
}

inline const char* matDdl() {
    return "CREATE TABLE ALMOXARIFADO (CODIGO_ALMOXARIFADO NUMBER, CODIGO_EMPRESA NUMBER, NOME VARCHAR2(40), ATIVO NUMBER);"
           "INSERT INTO ALMOXARIFADO VALUES (7, 1, 'Camara Fria', 1);";
}

inline const char* venDdl() {
    return "CREATE TABLE LINHA (SEQUENCIAL_LINHA NUMBER, CODIGO_LINHA NUMBER, DESCRICAO VARCHAR2(40));"
           "INSERT INTO LINHA VALUES (10, 1, 'Bovinos');"
           "INSERT INTO LINHA VALUES (20, 2, 'Suinos');"
           "CREATE TABLE SUBLINHA (CODIGO NUMBER, SEQUENCIAL_LINHA NUMBER REFERENCES LINHA (SEQUENCIAL_LINHA));"
           "CREATE UNIQUE INDEX LINHA_PK ON LINHA (SEQUENCIAL_LINHA);"
           "INSERT INTO SUBLINHA VALUES (1, 20);"
           "CREATE TABLE PRODUTO (CODIGO_PRODUTO NUMBER, DESCRICAO VARCHAR2(60), SEQUENCIAL_LINHA NUMBER);"
           "INSERT INTO PRODUTO VALUES (100, 'Picanha', 10);"
           "INSERT INTO PRODUTO VALUES (200, 'Lombo', 20);"
           "CREATE TABLE PARAM_REL_IDADE_ESTOQUE (NUMERO_COLUNA NUMBER, DESCRICAO VARCHAR2(40),"
           " VALOR_INICIAL NUMBER, VALOR_FINAL NUMBER);"
           "INSERT INTO PARAM_REL_IDADE_ESTOQUE VALUES (NULL, '16 - 25', 16, 25);"
           "INSERT INTO PARAM_REL_IDADE_ESTOQUE VALUES (NULL, '1 - 15', 1, 15);"
           "INSERT INTO PARAM_REL_IDADE_ESTOQUE VALUES (6, 'Acima', 66, 9999);";
}

class DialectFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        createSchemaFile(folder(), "velso", velsoDdl());
        createSchemaFile(folder(), "velso_fis", fisDdl());
        createSchemaFile(folder(), "velso_mat", matDdl());
        createSchemaFile(folder(), "velso_ven", venDdl());
        m_extension = std::make_shared<TestExtension>();
        db::sqlite::setExtension(m_extension);
        m_connection = db::sqlite::openFolder(folder());
    }

    void TearDown() override {
        m_connection.reset();
        db::sqlite::setExtension(nullptr);
        db::setClockOffsetDays(0);
        db::setFixedClockDays(std::nullopt);
        companies().clear();
    }

    QString folder() const { return m_dir.path(); }
    db::Connection& connection() { return *m_connection; }

    db::ResultSet run(const QString& sql, const std::vector<db::BoundParam>& params = {}) {
        return m_connection->execute(sql, params);
    }

    // The single value of a one-row, one-column result.
    QVariant scalar(const QString& sql, const std::vector<db::BoundParam>& params = {}) {
        const db::ResultSet r = run(sql, params);
        EXPECT_EQ(r.rows.size(), 1u) << sql.toStdString();
        return r.rows.empty() || r.rows[0].empty() ? QVariant() : r.rows[0][0];
    }

    QTemporaryDir m_dir;
    std::shared_ptr<TestExtension> m_extension;
    std::unique_ptr<db::Connection> m_connection;
};

inline db::BoundParam param(const QString& name, const QVariant& value, db::FieldType type = db::FieldType::Unknown) {
    return db::BoundParam{name, type, value};
}

} // namespace dialecttest
