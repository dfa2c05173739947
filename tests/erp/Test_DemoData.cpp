// The demo generator: same seed, same data; exact stock counts; the mix of boxes the
// stock age report needs (made today, expired, 'G' released or not, inactive
// warehouses, every kind) and logos that load as bitmaps.
#include "ErpFixture.h"

#include "erp/DemoData.h"
#include "erp/Logo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>

using erp::testing::ErpFixture;

namespace {

const QDate kToday(2024, 3, 15);
const double kTodayDays = 45366;    // 2024-03-15 counted from 1899-12-30

// A digest of every row of the data tables, in key order.
QByteArray contentDigest(const QString& folder) {
    erp::native::Connection connection(folder);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* table : {"velso.ETIQUETA", "velso_fis.EMPRESA", "velso_mat.ALMOXARIFADO", "velso_ven.LINHA",
                              "velso_ven.PRODUTO", "velso_fis.CONTABILIZACAO_PENDENTE"}) {
        erp::native::Statement rows(connection.handle(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        const int columns = rows.columnCount();
        while (rows.step())
            for (int c = 0; c < columns; ++c) hash.addData(rows.value(c).toString().toUtf8() + '|');
    }
    return hash.result();
}

class DemoDataTest : public ErpFixture {
protected:
    void SetUp() override {
        ErpFixture::SetUp();
        m_summary = erp::fillDemoData(folder(), {3000, 7, kToday});
    }
    int count(const QString& where) const {
        erp::native::Connection connection(folder());
        return scalar(connection.handle(), QStringLiteral("SELECT COUNT(*) FROM velso.V_POSICAO_ETIQUETA V "
                                                          "JOIN velso_mat.ALMOXARIFADO A USING (CODIGO_ALMOXARIFADO) "
                                                          "WHERE %1").arg(where)).toInt();
    }
    erp::DemoSummary m_summary;
};

} // namespace

TEST_F(DemoDataTest, SameSeedGivesTheSameDataAndAnotherSeedOther) {
    QTemporaryDir dir;
    const QString same = dir.filePath(QStringLiteral("same")), other = dir.filePath(QStringLiteral("other"));
    erp::createDatabase(same);
    erp::createDatabase(other);
    erp::fillDemoData(same, {3000, 7, kToday});
    erp::fillDemoData(other, {3000, 8, kToday});
    EXPECT_EQ(contentDigest(same), contentDigest(folder()));
    EXPECT_NE(contentDigest(other), contentDigest(folder()));
}

TEST_F(DemoDataTest, StockHasExactlyTheBoxesAskedForAndTheOthersBeside) {
    EXPECT_EQ(m_summary.boxesInStock, 3000);
    EXPECT_EQ(count(QStringLiteral("V.CANCELADO = 0 AND V.EXPEDIDO = 0")), 3000);
    EXPECT_EQ(count(QStringLiteral("V.EXPEDIDO = 1")), m_summary.boxesShipped);
    EXPECT_EQ(count(QStringLiteral("V.CANCELADO = 1")), m_summary.boxesCancelled);
    erp::native::Connection connection(folder());
    EXPECT_EQ(scalar(connection.handle(), QStringLiteral("SELECT COUNT(*) FROM velso.ETIQUETA WHERE DATA_BAIXA IS NOT NULL")).toInt(),
              m_summary.boxesWrittenOff);
    EXPECT_GE(m_summary.companies, 3);
    EXPECT_GE(m_summary.lines, 6);
    EXPECT_GE(m_summary.products, 50);
    EXPECT_LE(m_summary.products, 200);
}

TEST_F(DemoDataTest, StockCoversTheCasesOfTheStockAgeReport) {
    const QString today = QString::number(kTodayDays, 'f', 0);
    struct Case { const char* name; QString where; };
    const Case cases[] = {
        {"made today", QStringLiteral("CAST(V.DATA_PRODUCAO AS INTEGER) = %1").arg(today)},
        {"older than 65 days", QStringLiteral("%1 - CAST(V.DATA_PRODUCAO AS INTEGER) > 65").arg(today)},
        {"expired", QStringLiteral("V.DATA_VALIDADE < %1").arg(today)},
        {"expiring within 5 days", QStringLiteral("V.DATA_VALIDADE BETWEEN %1 AND %1 + 5").arg(today)},
        {"G not released", QStringLiteral("V.TIPO = 'G' AND V.LIBERADO_SAIDA = 0")},
        {"G released", QStringLiteral("V.TIPO = 'G' AND V.LIBERADO_SAIDA = 1")},
        {"in an inactive warehouse", QStringLiteral("A.ATIVO = 0")},
        {"Tendal", QStringLiteral("V.TIPO_CLASSIFICACAO = 'CCO'")},
        {"Desossa", QStringLiteral("V.TIPO_CLASSIFICACAO = 'CSO'")},
        {"Miúdos", QStringLiteral("V.TIPO_CLASSIFICACAO = 'MIU'")},
        {"Sub-Produto", QStringLiteral("V.TIPO_CLASSIFICACAO = 'SUB'")},
        {"another classification", QStringLiteral("V.TIPO_CLASSIFICACAO NOT IN ('CCO', 'CSO', 'MIU', 'SUB')")},
        {"every company", QStringLiteral("A.CODIGO_EMPRESA = 4")},
        {"weights in range", QStringLiteral("V.PESO BETWEEN 5 AND 120")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(count(QStringLiteral("V.CANCELADO = 0 AND V.EXPEDIDO = 0 AND ") + c.where), 0);
    }
    EXPECT_EQ(count(QStringLiteral("V.PESO NOT BETWEEN 5 AND 120")), 0);
}

TEST_F(DemoDataTest, LogosAreBitmapsAndOneCompanyHasNone) {
    erp::native::Connection connection(folder());
    erp::native::Statement logos(connection.handle(),
                                 QStringLiteral("SELECT CODIGO_EMPRESA, LOGOTIPO FROM velso_fis.EMPRESA ORDER BY 1"));
    int with = 0, without = 0;
    while (logos.step()) {
        if (logos.isNull(1)) { ++without; continue; }
        ++with;
        const QByteArray bmp = logos.columnBlob(1);
        EXPECT_TRUE(bmp.startsWith("BM"));
        QImage image;
        EXPECT_TRUE(image.loadFromData(bmp, "BMP"));
        EXPECT_GT(image.width(), 0);
        EXPECT_EQ(image.depth(), 32);    // Qt's own format for a 24-bit bitmap
    }
    EXPECT_GE(with, 2);
    EXPECT_EQ(without, 1);
}

TEST(Logo, DrawsTheInitialsInTheColourGiven) {
    QImage image;
    ASSERT_TRUE(image.loadFromData(erp::makeLogoBmp(QStringLiteral("SJ"), 0x2E7D32, 160, 84), "BMP"));
    EXPECT_EQ(image.size(), QSize(160, 84));
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);            // white background
    EXPECT_EQ(image.pixel(42, 6) & 0xFFFFFF, 0x2E7D32u);          // the emblem's colour
    EXPECT_EQ(erp::makeLogoBmp(QStringLiteral("SJ"), 0x2E7D32), erp::makeLogoBmp(QStringLiteral("SJ"), 0x2E7D32));
    EXPECT_NE(erp::makeLogoBmp(QStringLiteral("SJ"), 0x2E7D32), erp::makeLogoBmp(QStringLiteral("BD"), 0x2E7D32));
}
