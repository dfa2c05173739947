// The server's writer stores what the embedded database's writer stores for the same
// rows: every column of the boxes (streamed with COPY, so texts with tabs, line breaks and
// backslashes), NULLs, bands, and numbering that goes on after the rows written.
#include "ServerFixture.h"

#include "erp/DataWriter.h"
#include "erp/ErpDatabase.h"
#include "erp/NativeDb.h"
#include "erp/server/ServerWriter.h"

#include <QLocale>
#include <QTemporaryDir>

namespace erp::testing {
namespace {

void writeSample(RowWriter& writer) {
    writer.addCompany({1, QStringLiteral("Frigorífico\tUm")});
    writer.addWarehouse({10, 1, QStringLiteral("Câmara 1"), false});
    writer.addLine({1, 100, QStringLiteral("Bovinos")});
    writer.addProduct({5, 5001, QStringLiteral("Picanha\\Maturada\nExtra"), 1, QStringLiteral("CSO"), 30});
    writer.addProduct({6, 5002, QStringLiteral("Sebo"), 1, QString(), 0});
    writer.addBox({.almoxarifado = 10, .produto = 5, .peso = 12.34, .dataProducao = 46000.25, .dataValidade = 46030});
    writer.addBox({.almoxarifado = 10, .produto = 6, .peso = 0.1, .dataProducao = 46001.999994,
                   .tipoClassificacao = QStringLiteral("SUB"), .tipo = QStringLiteral("G"), .liberadoSaida = true,
                   .cancelado = true, .expedido = true, .dataBaixa = 46002.5});
    writer.addBox({.almoxarifado = 10, .produto = 6, .peso = 1e-7, .dataProducao = 45999});
    writer.addPendingAccountingItem({1, 1, 46000, QStringLiteral("Baixa de Estoque")});
    writer.addBand({1, QStringLiteral("0 a 30 dias"), 0, 30});
    writer.addBand({std::nullopt, QString(), -1.5, 1e6});
}

// Every column as text: numbers as their shortest decimals, dates as seconds since 1899-12-30.
const char* const kEmbeddedBoxes =
    "SELECT SEQUENCIAL_ETIQUETA, CODIGO_ALMOXARIFADO, SEQUENCIAL_LINHA, SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, "
    "  coalesce(DESCRICAO_PRODUTO, 'NULL'), PESO, CAST(round(DATA_PRODUCAO * 86400) AS INTEGER), "
    "  quote(CAST(round(DATA_VALIDADE * 86400) AS INTEGER)), coalesce(TIPO_CLASSIFICACAO, 'NULL'), TIPO, LIBERADO_SAIDA, "
    "  CANCELADO, EXPEDIDO, quote(CAST(round(DATA_BAIXA * 86400) AS INTEGER)) FROM velso.ETIQUETA ORDER BY 1";
const char* const kServerBoxes =
    "SELECT sequencial_etiqueta, codigo_almoxarifado, sequencial_linha, sequencial_produto, codigo_produto, "
    "  coalesce(descricao_produto, 'NULL'), peso::float8, "
    "  extract(epoch FROM data_producao - timestamp '1899-12-30')::bigint, "
    "  coalesce(extract(epoch FROM data_validade - timestamp '1899-12-30')::bigint::text, 'NULL'), "
    "  coalesce(tipo_classificacao, 'NULL'), tipo, liberado_saida, cancelado, expedido, "
    "  coalesce(extract(epoch FROM data_baixa - timestamp '1899-12-30')::bigint::text, 'NULL') "
    "  FROM velso.etiqueta ORDER BY 1";
const char* const kEmbeddedBands =
    "SELECT coalesce(NUMERO_COLUNA, 'NULL'), coalesce(DESCRICAO, 'NULL'), VALOR_INICIAL, VALOR_FINAL FROM velso_ven.PARAM_REL_IDADE_ESTOQUE";
const char* const kServerBands =
    "SELECT coalesce(numero_coluna::text, 'NULL'), coalesce(descricao, 'NULL'), valor_inicial::float8, "
    "  valor_final::float8 FROM velso_ven.param_rel_idade_estoque";

QStringList rows(sqlite3* db, const char* sql) {
    native::Statement query(db, QString::fromUtf8(sql));
    QStringList lines;
    while (query.step()) {
        QStringList columns;
        for (int column = 0; column < query.columnCount(); ++column) {
            const QVariant value = query.value(column);
            columns << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest) : value.toString());
        }
        lines << columns.join(QLatin1Char('|'));
    }
    return lines;
}

QStringList rows(server::Connection& connection, const char* sql) {
    const server::Result result = connection.query(QString::fromUtf8(sql));
    QStringList lines;
    for (int row = 0; row < result.rows(); ++row) {
        QStringList columns;
        for (int column = 0; column < result.columns(); ++column) columns << result.text(row, column);
        lines << columns.join(QLatin1Char('|'));
    }
    return lines;
}

class ServerWriterTest : public ServerFixture {};

TEST_F(ServerWriterTest, StoresWhatTheEmbeddedWriterStores) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("db"));
    createDatabase(folder, [](const QString& building) {
        DataWriter writer(building);
        writeSample(writer);
        writer.commit();
    });
    create(writeSample);

    native::Connection sqlite(folder);
    server::Connection connection(uri(), password());
    EXPECT_EQ(rows(connection, kServerBoxes).join(u'\n').toStdString(), rows(sqlite.handle(), kEmbeddedBoxes).join(u'\n').toStdString());
    EXPECT_EQ(rows(connection, kServerBands).join(u'\n').toStdString(), rows(sqlite.handle(), kEmbeddedBands).join(u'\n').toStdString());

    // A later writer numbers its boxes after the ones there, as the server's own inserts do.
    server::ServerWriter more(connection);
    EXPECT_EQ(more.addBox({.almoxarifado = 10, .produto = 5, .peso = 1, .dataProducao = 46000}), 4);
    more.commit();
    connection.exec(QStringLiteral("INSERT INTO velso.etiqueta (codigo_almoxarifado, sequencial_linha, sequencial_produto, "
                                   "  codigo_produto, data_producao, tipo) VALUES (10, 1, 5, 5001, now(), 'N')"));
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT max(sequencial_etiqueta) FROM velso.etiqueta")), QStringLiteral("5"));
}

} // namespace
} // namespace erp::testing
