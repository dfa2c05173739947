// The demo data on the server are the embedded database's rows: the same generator,
// seed and day give the same stock position, master data and accounting items.
#include "ServerFixture.h"

#include "erp/DemoData.h"
#include "erp/ErpDatabase.h"
#include "erp/NativeDb.h"
#include "erp/RowWriter.h"

#include <QTemporaryDir>

namespace erp::testing {
namespace {

const QDate kToday(2026, 3, 16);
constexpr qint64 kBoxes = 1500;
constexpr quint64 kSeed = 7;

// Rows of `sql` as lines of text, '|' between columns.
QStringList embeddedRows(const QString& folder, const QString& sql) {
    native::Connection connection(folder);
    native::Statement query(connection.handle(), sql);
    QStringList rows;
    while (query.step()) {
        QStringList columns;
        for (int column = 0; column < query.columnCount(); ++column) columns << query.value(column).toString();
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList serverRows(server::Connection& connection, const QString& sql) {
    const server::Result result = connection.query(sql);
    QStringList rows;
    for (int row = 0; row < result.rows(); ++row) {
        QStringList columns;
        for (int column = 0; column < result.columns(); ++column) columns << result.text(row, column);
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

struct Comparison {
    const char* what;
    const char* embedded;     // on the schema files
    const char* server;
};

// Day counts become whole seconds since 1899-12-30 on both sides, so that sums are exact.
const Comparison kComparisons[] = {
    {"stock position per warehouse and kind",
     "SELECT CODIGO_ALMOXARIFADO, TIPO, COUNT(*), printf('%.2f', SUM(PESO)), SUM(LIBERADO_SAIDA), SUM(CANCELADO), "
     "  SUM(EXPEDIDO), SUM(CAST(round(DATA_PRODUCAO * 86400) AS INTEGER)), "
     "  SUM(CAST(round(DATA_VALIDADE * 86400) AS INTEGER)), SUM(SEQUENCIAL_ETIQUETA), SUM(CODIGO_PRODUTO) "
     "  FROM velso.V_POSICAO_ETIQUETA GROUP BY 1, 2 ORDER BY 1, 2",
     "SELECT codigo_almoxarifado, tipo, count(*), to_char(sum(peso), 'FM999999999990.00'), sum(liberado_saida), "
     "  sum(cancelado), sum(expedido), sum(extract(epoch FROM data_producao - timestamp '1899-12-30'))::bigint, "
     "  sum(extract(epoch FROM data_validade - timestamp '1899-12-30'))::bigint, sum(sequencial_etiqueta), "
     "  sum(codigo_produto) FROM velso.v_posicao_etiqueta GROUP BY 1, 2 ORDER BY 1, 2"},
    {"product copies and classifications on the labels",
     "SELECT SEQUENCIAL_PRODUTO, SEQUENCIAL_LINHA, DESCRICAO_PRODUTO, coalesce(TIPO_CLASSIFICACAO, ''), COUNT(*) "
     "  FROM velso.V_POSICAO_ETIQUETA GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4",
     "SELECT sequencial_produto, sequencial_linha, descricao_produto, coalesce(tipo_classificacao, ''), count(*) "
     "  FROM velso.v_posicao_etiqueta GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"},
    {"written-off boxes",
     "SELECT COUNT(*), SUM(CAST(round(DATA_BAIXA * 86400) AS INTEGER)) FROM velso.ETIQUETA WHERE DATA_BAIXA IS NOT NULL",
     "SELECT count(*), sum(extract(epoch FROM data_baixa - timestamp '1899-12-30'))::bigint FROM velso.etiqueta "
     " WHERE data_baixa IS NOT NULL"},
    {"companies and their logos",
     "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, coalesce(length(LOGOTIPO), -1), coalesce(hex(LOGOTIPO), '') "
     "  FROM velso_fis.EMPRESA ORDER BY 1",
     "SELECT codigo_empresa, razao_social, coalesce(length(logotipo), -1), coalesce(upper(encode(logotipo, 'hex')), '') "
     "  FROM velso_fis.empresa ORDER BY 1"},
    {"warehouses",
     "SELECT CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME, ATIVO FROM velso_mat.ALMOXARIFADO ORDER BY 1",
     "SELECT codigo_almoxarifado, codigo_empresa, nome, ativo FROM velso_mat.almoxarifado ORDER BY 1"},
    {"product lines and products",
     "SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, L.CODIGO_LINHA, L.DESCRICAO, "
     "  coalesce(P.TIPO_CLASSIFICACAO, ''), P.DIAS_VALIDADE "
     "  FROM velso_ven.PRODUTO P JOIN velso_ven.LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA ORDER BY 1",
     "SELECT p.sequencial_produto, p.codigo_produto, p.descricao, l.codigo_linha, l.descricao, "
     "  coalesce(p.tipo_classificacao, ''), p.dias_validade "
     "  FROM velso_ven.produto p JOIN velso_ven.linha l ON l.sequencial_linha = p.sequencial_linha ORDER BY 1"},
    {"pending accounting items",
     "SELECT CHAVE, CODIGO_EMPRESA, CAST(round(DATA * 86400) AS INTEGER), ESPECIE, DOCUMENTO, "
     "  coalesce(CONTA_DEBITO, '-'), coalesce(CONTA_CREDITO, '-'), CASE WHEN VALOR IS NULL THEN '-' ELSE printf('%.2f', VALOR) END "
     "  FROM velso_fis.CONTABILIZACAO_PENDENTE ORDER BY 1",
     "SELECT chave, codigo_empresa, extract(epoch FROM data - timestamp '1899-12-30')::bigint, especie, documento, "
     "  coalesce(conta_debito, '-'), coalesce(conta_credito, '-'), coalesce(to_char(valor, 'FM999999990.00'), '-') "
     "  FROM velso_fis.contabilizacao_pendente ORDER BY 1"},
};

class ServerDemoData : public ServerFixture {};

TEST_F(ServerDemoData, AreTheEmbeddedDatabasesRows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("db"));
    createDatabase(folder, [](const QString& building) { fillDemoData(building, {kBoxes, kSeed, kToday}); });

    DemoSummary summary;
    create([&](RowWriter& writer) { summary = writeDemoData(writer, {kBoxes, kSeed, kToday}); });
    EXPECT_EQ(summary.boxesInStock, kBoxes);

    server::Connection connection(uri(), password());
    for (const Comparison& comparison : kComparisons) {
        const QStringList embedded = embeddedRows(folder, QString::fromUtf8(comparison.embedded));
        EXPECT_FALSE(embedded.isEmpty()) << comparison.what;
        EXPECT_EQ(serverRows(connection, QString::fromUtf8(comparison.server)).join(u'\n').toStdString(),
                  embedded.join(u'\n').toStdString())
            << comparison.what;
    }
    // The server numbers new rows after the ones written.
    connection.exec(QStringLiteral("INSERT INTO velso.etiqueta (codigo_almoxarifado, sequencial_linha, sequencial_produto, "
                                   "  codigo_produto, data_producao, tipo) VALUES (1, 1, 1, 1, now(), 'N')"));
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT max(sequencial_etiqueta) FROM velso.etiqueta")),
              QString::number(summary.boxesInStock + summary.boxesShipped + summary.boxesCancelled + summary.boxesWrittenOff + 1));
}

} // namespace
} // namespace erp::testing
