// The stock age statement, as the report window builds and binds it, gives the same rows
// on the embedded database and on the server, over the same demo data and clock, for a
// table of filter sets.
#include "ServerFixture.h"

#include "reports/Q_Relatorio.h"

#include "db/Database.h"
#include "db/DateTime.h"
#include "db/Query.h"
#include "db/ServerClock.h"
#include "erp/DemoData.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/RowWriter.h"

#include <QTemporaryDir>

namespace erp::testing {
namespace {

const QDate kToday(2026, 3, 16);
constexpr qint64 kBoxes = 3000;
constexpr quint64 kSeed = 11;

// Every value of every row, numbers to 12 significant digits (the two back ends sum
// exactly, but a weighted average is a division); USUARIO, the login, is left out.
QStringList rowsOf(const QString& database, const reports::FiltrosIdadeEstoque& filters) {
    db::Query query(database);
    query.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(query, filters);
    query.open();
    QStringList rows;
    for (query.first(); !query.eof(); query.next()) {
        QStringList values;
        for (int i = 0; i < query.fieldCount(); ++i) {
            if (query.field(i).fieldName() == QLatin1String("USUARIO")) continue;
            const QVariant v = query.field(i).value();
            if (v.typeId() == QMetaType::Double) values << QString::number(v.toDouble(), 'g', 12);
            else if (v.typeId() == QMetaType::QDateTime) values << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else values << v.toString();
        }
        rows << values.join(u'|');
    }
    return rows;
}

class StockAgeOnBothBackEnds : public ServerFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QString folder = m_dir.filePath(QStringLiteral("db"));
        createDatabase(folder, [](const QString& building) { fillDemoData(building, {kBoxes, kSeed, kToday}); });
        create([](RowWriter& writer) { writeDemoData(writer, {kBoxes, kSeed, kToday}); });
        db::setFixedClockDays(db::DateTime::fromQDateTime(QDateTime(kToday, QTime(10, 30))).days);
        erp::install();
        m_embedded.params().setValue(QStringLiteral("SERVER NAME"), folder);
        m_embedded.open();
        m_server.params().setValue(QStringLiteral("SERVER NAME"), uri());
        m_server.params().setValue(QStringLiteral("USER NAME"), testserver::superuser());
        m_server.params().setValue(QStringLiteral("PASSWORD"), password());
        m_server.open();
    }
    void TearDown() override { db::setFixedClockDays(std::nullopt); }

    QTemporaryDir m_dir;
    db::Database m_embedded{QStringLiteral("Embedded"), QStringLiteral("SQLITE")};
    db::Database m_server{QStringLiteral("Server"), QStringLiteral("POSTGRESQL")};
};

TEST_F(StockAgeOnBothBackEnds, GiveTheSameRows) {
    using F = reports::FiltrosIdadeEstoque;
    F byCompany;
    byCompany.codigoEmpresa = 1;
    F expiredListed;
    expiredListed.listarVencidas = true;
    F farExpiry;
    farExpiry.diasVencer = 40;
    F someKinds;
    someKinds.tendal = false;
    someKinds.miudo = false;
    F oneLine;
    oneLine.linha = 2;
    F narrowBands;
    narrowBands.faixas = {reports::FaixaDias{0, 3}, reports::FaixaDias{4, 10}, std::nullopt, reports::FaixaDias{11, 30},
                          std::nullopt, reports::FaixaDias{31, 100000}};
    const struct { const char* name; F filters; } cases[] = {
        {"defaults", F{}},           {"company 1", byCompany},     {"expired listed", expiredListed},
        {"40 days to expiry", farExpiry}, {"no hanging or offal", someKinds}, {"line 2", oneLine},
        {"bands with gaps", narrowBands},
    };
    for (const auto& c : cases) {
        const QStringList embedded = rowsOf(QStringLiteral("Embedded"), c.filters);
        const QStringList server = rowsOf(QStringLiteral("Server"), c.filters);
        EXPECT_FALSE(embedded.isEmpty()) << c.name;
        ASSERT_EQ(server.size(), embedded.size()) << c.name;
        for (qsizetype i = 0; i < server.size(); ++i)
            ASSERT_EQ(server[i].toStdString(), embedded[i].toStdString()) << c.name << ", row " << i;
    }
}

} // namespace
} // namespace erp::testing
