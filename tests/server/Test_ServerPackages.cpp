// The package routines on the server answer as the embedded database's: error message
// translations, the company of the session, and the accounting inconsistencies of the
// same demo data recorded, counted and reset.
#include "ServerFixture.h"

#include "erp/DemoData.h"
#include "erp/ErpDatabase.h"
#include "erp/NativeDb.h"
#include "erp/PackageRoutines.h"
#include "erp/RowWriter.h"

#include "db/Error.h"

#include <QTemporaryDir>

namespace erp::testing {
namespace {

const QDate kToday(2026, 3, 16);

class ServerPackages : public ServerFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("db"));
        createDatabase(m_folder, [](const QString& building) { fillDemoData(building, {200, 3, kToday}); });
        create([](RowWriter& writer) { writeDemoData(writer, {200, 3, kToday}); });
    }
    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(ServerPackages, MensagemErroTranslatesAsTheEmbeddedDatabase) {
    const char* const raws[] = {
        "",
        "  \n ",
        "ORA-00942: table or view does not exist",
        "ORA-01476: divisor is equal to zero\nORA-06512: at line 3",
        "ORA-20123: Saldo insuficiente para a baixa.\nORA-06512: at \"VELSO.PKG\", line 9",
        "ORA-20123:    ",
        "ORA-12345 something unknown\r\n\r\nsecond line",
        "\n\n  ORA-06550: line 1, column 7:\nPLS-00201: identifier 'X' must be declared",
        "the database is locked now",
        "'1,5' is not a valid floating point value",
        "prefix ORA-00001: unique constraint (VELSO.PK) violated",
        "  uma falha qualquer, sem código  ",
    };
    native::Connection sqlite(m_folder);
    auto connection = connect();
    for (const char* raw : raws) {
        const QString text = QString::fromUtf8(raw);
        EXPECT_EQ(scalar(*connection, QStringLiteral("SELECT velso.pkg_erro__mensagem_erro($1)"), {text.toUtf8()}),
                  errorMessageFor(sqlite.handle(), text))
            << raw;
    }
    EXPECT_EQ(scalar(*connection, QStringLiteral("SELECT velso.pkg_erro__mensagem_erro(NULL)")),
              QStringLiteral("Erro não identificado."));
}

TEST_F(ServerPackages, TheCompanyBelongsToTheSession) {
    auto first = connect();
    auto second = connect();
    const QString get = QStringLiteral("SELECT velso.pkg_velso__get_empresa()");
    EXPECT_EQ(scalar(*first, get), QString());
    first->query(QStringLiteral("SELECT velso.pkg_velso__set_empresa($1)"), {QByteArray("12")});
    EXPECT_EQ(scalar(*first, get), QStringLiteral("12"));
    EXPECT_EQ(scalar(*second, get), QString());
    first->exec(QStringLiteral("SELECT velso.pkg_velso__set_empresa(NULL)"));
    EXPECT_EQ(scalar(*first, get), QString());

    EXPECT_EQ(scalar(*first, QStringLiteral("SELECT velso.permissao_empresa(1)")), QStringLiteral("1"));   // the owner
    EXPECT_EQ(scalar(*first, QStringLiteral("SELECT velso.permissao_empresa(NULL)")), QStringLiteral("0"));
    first->exec(QStringLiteral("SELECT velso.set_nls_parameters()"));
    EXPECT_EQ(scalar(*first, QStringLiteral("SELECT current_setting('velso.nls_set')")), QStringLiteral("1"));
}

QStringList listing(server::Connection& connection) {
    const server::Result rows = connection.query(QStringLiteral(
        "SELECT codigo_empresa, chave, especie, documento, extract(epoch FROM data - timestamp '1899-12-30')::bigint, "
        "  descricao_erro FROM velso_fis.inconsistencia_contabilizacao ORDER BY chave, descricao_erro"));
    QStringList lines;
    for (int row = 0; row < rows.rows(); ++row) {
        QStringList columns;
        for (int column = 0; column < rows.columns(); ++column) columns << rows.text(row, column);
        lines << columns.join(QLatin1Char('|'));
    }
    return lines;
}

QStringList listing(sqlite3* db) {
    native::Statement rows(db, QStringLiteral(
        "SELECT CODIGO_EMPRESA, CHAVE, ESPECIE, DOCUMENTO, CAST(round(DATA * 86400) AS INTEGER), DESCRICAO_ERRO "
        "  FROM velso_fis.INCONSISTENCIA_CONTABILIZACAO ORDER BY CHAVE, DESCRICAO_ERRO"));
    QStringList lines;
    while (rows.step()) {
        QStringList columns;
        for (int column = 0; column < rows.columnCount(); ++column) columns << rows.value(column).toString();
        lines << columns.join(QLatin1Char('|'));
    }
    return lines;
}

TEST_F(ServerPackages, AccountingInconsistenciesAreRecordedCountedAndResetAsEmbedded) {
    native::Connection sqlite(m_folder);
    auto connection = connect();
    const QString record = QStringLiteral("SELECT velso_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    const QString verify = QStringLiteral("SELECT velso_fis.pkg_inconsistencia_contabil__verifica_contabilizacao()");
    const QString reset = QStringLiteral("SELECT velso_fis.pkg_inconsistencia_contabil__zera_inconsistencia()");
    // Every company, then each one: the session's company decides.
    for (const std::optional<double> company : {std::optional<double>(), std::optional<double>(1), std::optional<double>(2)}) {
        connection->query(QStringLiteral("SELECT velso.pkg_velso__set_empresa($1)"),
                          {company ? std::optional(QByteArray::number(*company)) : std::nullopt});
        connection->exec(record);
        const int recorded = recordAccountingInconsistencies(sqlite.handle(), company);
        if (!company) {
            ASSERT_GT(recorded, 0);
        }
        EXPECT_EQ(listing(*connection), listing(sqlite.handle()));

        const int problems = countAccountingInconsistencies(sqlite.handle(), company);
        try {
            connection->exec(verify);
            EXPECT_EQ(problems, 0);
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), accountingCheckMessage(QString::number(problems)));
        }
        connection->exec(reset);
        resetAccountingInconsistencies(sqlite.handle(), company);
        EXPECT_EQ(listing(*connection), listing(sqlite.handle()));
    }
    EXPECT_TRUE(listing(*connection).isEmpty());

    // A company without pending items passes the check.
    connection->exec(QStringLiteral("SELECT velso.pkg_velso__set_empresa(999)"));
    EXPECT_NO_THROW(connection->exec(verify));
}

} // namespace
} // namespace erp::testing
