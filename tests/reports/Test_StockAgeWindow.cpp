// The stock age window itself: its settings, the filter controls at their places with
// their defaults and tab order, the band grid, and what showing and closing do.
#include "StockAgeWindowFixture.h"

#include "db/Query.h"
#include "ui/LanguageDispatcher.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace reports::testing {
namespace {

using StockAgeWindow = StockAgeWindowFixture;

TEST_F(StockAgeWindow, SettingsControlsAndDefaults) {
    TF_RIdadeEstoque& w = window();
    EXPECT_EQ(w.objectName(), "F_RIdadeEstoque");
    EXPECT_EQ(w.windowTitle(), "EST04 - Relatório de Idade do Estoque");
    EXPECT_EQ(w.size(), QSize(727, 426));

    struct Control { QWidget* widget; QPoint position; int width; const char* text; };
    const Control controls[] = {
        {w.edtEmpresa, {141, 66}, 71, "0"},
        {w.btnEmpresa, {214, 66}, 21, ""},
        {w.lblEmpresa, {241, 69}, 442, "<Todas>"},
        {w.edtAlmoxarifado, {141, 90}, 71, "0"},
        {w.btnAlmoxarifado, {214, 90}, 21, ""},
        {w.lblAlmoxarifadoDescricao, {241, 95}, 412, "<Todos>"},
        {w.edtLinhaProduto, {141, 114}, 71, "0"},
        {w.btnLinha, {214, 114}, 21, ""},
        {w.lblLinha, {241, 118}, 404, "<Todas>"},
        {w.EdtProduto, {142, 138}, 71, "0"},
        {w.sbtPesquisaProduto, {215, 137}, 21, ""},
        {w.lblProdutoSel, {239, 142}, 322, "<Todos>"},
        {w.edtDiasVencer, {141, 162}, 71, "5"},
        {w.chkTendal, {141, 190}, -1, "Tendal"},
        {w.chkDesossa, {212, 190}, -1, "Desossa"},
        {w.chkMiudos, {289, 190}, -1, "Miúdos"},
        {w.chkSubProduto, {367, 190}, -1, "Sub-Produto"},
        {w.ckbEtiquetasVencidas, {141, 210}, 185, "Listar Etiquetas Vencidas"},
        {w.gpDiasFabricacao, {72, 234}, 387, "Dias Fabricação"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        EXPECT_EQ(c.widget->pos(), c.position);
        if (c.width > 0) {
            EXPECT_EQ(c.widget->width(), c.width);
        }
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) text = edit->text();
        else if (auto* label = qobject_cast<QLabel*>(c.widget)) text = label->text();
        else if (auto* box = qobject_cast<QAbstractButton*>(c.widget)) text = box->text();
        else if (auto* group = qobject_cast<QGroupBox*>(c.widget)) text = group->title();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    for (QCheckBox* box : {w.chkTendal, w.chkDesossa, w.chkMiudos, w.chkSubProduto, w.ckbEtiquetasVencidas})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    for (QLabel* label : {w.lblEmpresa, w.lblAlmoxarifadoDescricao, w.lblLinha, w.lblProdutoSel}) {
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
    EXPECT_EQ(w.gpDiasFabricacao->size(), QSize(387, 166));
    EXPECT_EQ(w.btnAlterar->size(), QSize(28, 28));
    EXPECT_EQ(w.btnAlterar->toolTip(), "Atualizar dias fabricação");
    EXPECT_EQ(w.EdtProduto->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    for (TNumEdit* edit : {w.edtEmpresa, w.edtAlmoxarifado, w.edtLinhaProduto, w.edtDiasVencer}) {
        EXPECT_EQ(edit->Decimals(), 0);
        EXPECT_TRUE(edit->ShowSeparator());
    }
    EXPECT_FALSE(w.B_Exportar->isVisible() || w.B_Envia->isVisible());
    EXPECT_FALSE(w.Q_DiasFabricacao->active());   // the bands load when the window shows
}

TEST_F(StockAgeWindow, TabOrderRunsThroughTheFiltersToTheBandGrid) {
    TF_RIdadeEstoque& w = window();
    ASSERT_TRUE(testsupport::showActive(w));
    w.edtEmpresa->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"edtEmpresa", "edtAlmoxarifado", "edtLinhaProduto", "EdtProduto", "edtDiasVencer",
                                  "chkTendal", "chkDesossa", "chkMiudos", "chkSubProduto", "ckbEtiquetasVencidas",
                                  "gridDiasFabricacao"}));
    w.close();
}

TEST_F(StockAgeWindow, ShowingLoadsTheBandsAndClosingReleasesThem) {
    TF_RIdadeEstoque& w = window();
    ASSERT_TRUE(testsupport::showActive(w));
    EXPECT_TRUE(w.Q_DiasFabricacao->active());
    EXPECT_EQ(w.Q_DiasFabricacao->recordCount(), 6);
    ASSERT_NE(w.listaValores(), nullptr);
    const QHeaderView& titles = *w.gridDiasFabricacao->horizontalHeader();
    EXPECT_EQ(titles.defaultAlignment(), Qt::AlignCenter);
    EXPECT_EQ(w.gridDiasFabricacao->columnWidth(0), 166);
    w.close();
    EXPECT_FALSE(w.Q_DiasFabricacao->active());
    EXPECT_EQ(w.listaValores(), nullptr);
    EXPECT_EQ(w.valoresDiasFabricacao(), nullptr);

    // Shown again (a modeless window), the bands check against a fresh list.
    ASSERT_TRUE(testsupport::showActive(w));
    EXPECT_EQ(w.listaValores()->Count(), 6);
    ASSERT_TRUE(w.Q_DiasFabricacao->locate(QStringLiteral("LINHA"), 2));
    w.Q_DiasFabricacao->edit();
    w.Q_DiasFabricacao->fieldByName(QStringLiteral("VALOR_FINAL")).setAsFloat(24);
    EXPECT_NO_THROW(w.Q_DiasFabricacao->post());
    w.close();
}

class StockAgeWindowLanguage : public StockAgeWindowFixture {
protected:
    void TearDown() override {
        ui::LanguageDispatcher::shared().setActiveLanguage(ui::Portuguese);
        StockAgeWindowFixture::TearDown();
    }
};

TEST_F(StockAgeWindowLanguage, TheCaptionStaysWhileTheToolbarFollowsTheLanguage) {
    ui::LanguageDispatcher::shared().setActiveLanguage(ui::English);
    EXPECT_EQ(window().windowTitle(), "EST04 - Relatório de Idade do Estoque");
    EXPECT_EQ(window().B_Visualiza->text(), "&View");
}

} // namespace
} // namespace reports::testing
