// The band save of the stock age window on a database server, under two real sessions:
// while another session's save holds the band table, the window waits the session's lock
// wait, then says the table is being updated by another user and writes nothing; the other
// session's bands are what stays. Without a rival, the save writes its set. A run closed
// while its statement runs on the server stops quietly.
#include "LayoutSupport.h"
#include "StockAgeWindowFixture.h"
#include "TestServer.h"

#include "core/SilentAbort.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/StatementWatch.h"
#include "erp/server/PgConnection.h"
#include "erp/server/ServerDatabase.h"
#include "format/FormatSettings.h"
#include "ui/Form.h"
#include "ui/Modal.h"

#include <QTest>
#include <QTimer>


namespace reports::testing {
namespace {

class StockAgeBandsOnServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void SetUp() override {
        erp::server::createDatabase(uri(), {}, testserver::password());
        m_database.params().setValue(QStringLiteral("SERVER NAME"), uri());
        m_database.params().setValue(QStringLiteral("USER NAME"), testserver::superuser());
        m_database.params().setValue(QStringLiteral("PASSWORD"), testserver::password());
        formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_window.reset(ui::createForm<TF_RIdadeEstoque>());
    }
    void TearDown() override {
        m_window.reset();
        formatting::pinLocale(std::nullopt);
    }
    QString uri() const { return m_server.uriFor(); }
    QStringList stored() const {
        erp::server::Connection c(uri(), testserver::password());
        const erp::server::Result r = c.query(QStringLiteral(
            "SELECT descricao FROM velso_ven.param_rel_idade_estoque ORDER BY numero_coluna"));
        QStringList rows;
        for (int i = 0; i < r.rows(); ++i) rows << r.text(i, 0);
        return rows;
    }
    void editBand(int n, const QString& inicial, const QString& final) {
        db::Query& bands = *m_window->Q_DiasFabricacao;
        ASSERT_TRUE(bands.locate(QStringLiteral("LINHA"), n));
        bands.edit();
        bands.fieldByName(QStringLiteral("VALOR_INICIAL")).setAsString(inicial);
        bands.fieldByName(QStringLiteral("VALOR_FINAL")).setAsString(final);
        bands.post();
    }

    testserver::Database m_server{QStringLiteral("velso_bands_owner"), QStringLiteral("velso-bands-owner")};
    db::Database m_database{QStringLiteral("Data_Base"), QStringLiteral("POSTGRESQL")};
    MessageLog m_messages;
    std::unique_ptr<TF_RIdadeEstoque> m_window;
};

TEST_F(StockAgeBandsOnServer, ASaveWhileAnotherSessionHoldsTheTableIsToldAndWritesNothing) {
    m_window->CarregarFaixas();   // the empty table gets the six default bands
    ASSERT_EQ(stored().size(), 6);
    m_messages.answer = ui::MessageResult::Yes;
    editBand(2, QStringLiteral("16"), QStringLiteral("24"));
    m_window->btnAlterar->Click();
    ASSERT_EQ(stored().size(), 6);
    EXPECT_EQ(stored()[1], QStringLiteral("16 - 24"));

    editBand(2, QStringLiteral("16"), QStringLiteral("23"));
    erp::server::Connection other(uri(), testserver::password());
    other.exec(QStringLiteral("BEGIN; LOCK TABLE velso_ven.param_rel_idade_estoque IN EXCLUSIVE MODE; "
                              "DELETE FROM velso_ven.param_rel_idade_estoque; "
                              "INSERT INTO velso_ven.param_rel_idade_estoque VALUES (1, '0 - 9', 0, 9)"));
    m_messages.shown.clear();
    EXPECT_THROW(m_window->btnAlterar->Click(), core::SilentAbort);   // after the lock wait, not a hang
    other.exec(QStringLiteral("COMMIT"));
    ASSERT_EQ(m_messages.shown.size(), 2u);
    EXPECT_EQ(m_messages.shown[1].icon, ui::MessageIcon::Error);
    EXPECT_TRUE(m_messages.shown[1].text.contains(QStringLiteral("outro usuário"))) << m_messages.shown[1].text.toStdString();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("0 - 9")});
}

// Closing the window while its statement runs on the server stops the run quietly, and
// the session stays usable.
TEST_F(StockAgeBandsOnServer, ClosingTheWindowWhileItRunsStopsTheRunQuietly) {
    TF_RIdadeEstoque& w = *m_window;
    ASSERT_TRUE(testsupport::showActive(w));
    const auto interval = db::StatementWatch::interval();
    db::StatementWatch::setInterval(std::chrono::milliseconds(0));
    int previews = 0;
    {
        ui::ModalResponderScope modals([&](QDialog& dialog) {
            ++previews;
            dialog.close();
        });
        QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.B_Sair, Qt::LeftButton); });
        EXPECT_THROW(w.B_Visualiza->Click(), core::SilentAbort);
    }
    db::StatementWatch::setInterval(interval);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_FALSE(w.isVisible());
    db::Query after(QStringLiteral("Data_Base"));
    after.sql().setText(QStringLiteral("SELECT COUNT(*) FROM VELSO_VEN.PARAM_REL_IDADE_ESTOQUE"));
    after.open();
    EXPECT_EQ(after.field(0).asInteger(), 6);
}

} // namespace
} // namespace reports::testing
