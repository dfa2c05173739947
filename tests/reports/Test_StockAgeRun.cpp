// The run of the stock age window: filters and bands bound into Q_Relatorio (the line
// code turned into its key, the product text read as a whole number, the bands of the
// band query in their current state), the preview owned by the window or the printer,
// the query left open, a run stopped by a refused code, and a report whose weights sum
// to zero giving a blank average instead of an error.
#include "LayoutSupport.h"
#include "PrintToFile.h"
#include "StockAgeWindowFixture.h"

#include "core/SilentAbort.h"
#include "db/Query.h"
#include "db/StatementWatch.h"
#include "forms/U_Preview.h"
#include "printer/PrinterDevice.h"
#include "reports/StockAgeLayout.h"
#include "report/Report.h"
#include "ui/Focus.h"
#include "ui/Modal.h"

#include "database/U_VELSO.h"
#include "ui/LanguageDispatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPrintDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <optional>

namespace reports::testing {
namespace {

class StockAgeRun : public StockAgeWindowFixture {
protected:
    void SetUp() override {
        StockAgeWindowFixture::SetUp();
        addBoxes({
            {5, 1, 10.0, 3, 40},     // Alcatra, line 10, band 1
            {5, 3, 12.5, 20, 2},     // Alcatra, other warehouse of company 1, band 2, about to expire
            {6, 1, 8.0, 70, -1},     // Picanha, band 6, expired
            {7, 2, 4.0, 30, 10},     // Fígado, line 20, company 100, band 3
            {9, 1, 6.0, 50, 30},     // Sebo, line 20, band 5
        });
        window().CarregarFaixas();
    }

    std::map<QString, double> boundParameters() {
        std::map<QString, double> values;
        const db::Params& params = window().Q_Relatorio->params();
        for (int i = 0; i < params.count(); ++i) values[params[i].name().toUpper()] = params[i].asFloat();
        return values;
    }
    void editBand(int n, double inicial, double final) {
        gotoBand(n);
        window().Q_DiasFabricacao->edit();
        window().Q_DiasFabricacao->fieldByName(QStringLiteral("VALOR_INICIAL")).setAsFloat(inicial);
        window().Q_DiasFabricacao->fieldByName(QStringLiteral("VALOR_FINAL")).setAsFloat(final);
    }
};

TEST_F(StockAgeRun, FiltersAndBandsAreBoundAsTheStatementWantsThem) {
    TF_RIdadeEstoque& w = window();
    w.DefinirEmpresa(1);
    w.DefinirAlmoxarifado(3);
    w.DefinirLinhaProduto(10);   // code 10 is the line whose key is 2
    w.DefinirProduto(QStringLiteral("12"));
    w.DefinirDiasVencer(7);
    w.DefinirTipos(true, false, true, false);
    w.DefinirListarVencidas(false);
    editBand(2, 16, 24);   // an unsaved edit, still open: posted by the run
    w.AbrirRelatorio();

    const std::map<QString, double> expected = {
        {"CODIGO_EMPRESA", 1}, {"ALMOXARIFADO", 3}, {"LINHA", 2}, {"P_CODIGO_PRODUTO", 12}, {"DIAS_VENCER", 7},
        {"TENDAL", 1}, {"DESOSSA", 0}, {"MIUDO", 1}, {"SUBPRODUTO", 0}, {"IMPRIMI_ETIQUETA_VENCIDA", 0},
        {"DIAS_INCIAL_01", 1}, {"DIAS_FINAL_01", 15}, {"DIAS_INCIAL_02", 16}, {"DIAS_FINAL_02", 24},
        {"DIAS_INCIAL_03", 26}, {"DIAS_FINAL_03", 35}, {"DIAS_INCIAL_04", 36}, {"DIAS_FINAL_04", 45},
        {"DIAS_INCIAL_05", 46}, {"DIAS_FINAL_05", 65}, {"DIAS_INCIAL_06", 66}, {"DIAS_FINAL_06", 9999},
    };
    EXPECT_EQ(boundParameters(), expected);
    EXPECT_TRUE(w.Q_Relatorio->active());
    EXPECT_EQ(w.Q_DiasFabricacao->state(), db::DataSetState::Browse);
}

TEST_F(StockAgeRun, AProductTextThatIsNoWholeNumberAndAMissingBandBindZero) {
    writeBands({{qlonglong(1), "1 - 15", qlonglong(1), qlonglong(15)}, {qlonglong(3), "26 - 35", qlonglong(26), qlonglong(35)}});
    window().CarregarFaixas();
    window().EdtProduto->setText(QStringLiteral("12,5"));   // typed, never checked: reports all products
    window().AbrirRelatorio();
    const std::map<QString, double> bound = boundParameters();
    EXPECT_EQ(bound.at("P_CODIGO_PRODUTO"), 0);
    EXPECT_EQ(bound.at("LINHA"), 0);
    for (const char* name : {"DIAS_INCIAL_02", "DIAS_FINAL_02", "DIAS_INCIAL_04", "DIAS_FINAL_06"})
        EXPECT_EQ(bound.at(QString::fromLatin1(name)), 0) << name;
    EXPECT_EQ(bound.at("DIAS_INCIAL_03"), 26);
}

TEST_F(StockAgeRun, TheRowsAreThoseOfTheFiltersTheWindowShows) {
    TF_RIdadeEstoque& w = window();
    w.DefinirEmpresa(1);
    w.DefinirLinhaProduto(10);
    w.DefinirListarVencidas(true);
    w.AbrirRelatorio();
    FiltrosIdadeEstoque filtros;
    filtros.codigoEmpresa = 1;
    filtros.linha = 2;
    filtros.listarVencidas = true;
    expectSameRows(rowsOf(*w.Q_Relatorio), computeReference(facts(), filtros, kToday));
    EXPECT_EQ(w.Q_Relatorio->recordCount(), 2);
}

// Line 20 (the only line of this run) holds Fígado (weight 4 in band 3) and Sebo (6 in
// band 5, plus a box of 10 made today, expired, in no band). With expired labels not
// listed Sebo's total weight is 6 - 10 = -4, so the line and the report sum to 0 while
// Fígado's own total is positive: its line and report averages divide by zero.
TEST_F(StockAgeRun, AWeightThatSumsToZeroGivesABlankAverageNotAFailedRun) {
    addBoxes({{9, 1, 10.0, 0, -1}});
    TF_RIdadeEstoque& w = window();
    w.DefinirLinhaProduto(20);
    w.DefinirListarVencidas(false);
    ASSERT_NO_THROW(w.AbrirRelatorio());
    db::Query& q = *w.Q_Relatorio;
    ASSERT_EQ(q.recordCount(), 2);
    q.first();   // Sebo, code 40
    EXPECT_EQ(q.fieldByName(QStringLiteral("TOTAL_PESO")).asFloat(), -4);
    EXPECT_EQ(q.fieldByName(QStringLiteral("MEDIA_DIAS_LINHA")).asFloat(), 0);
    q.next();    // Fígado, code 101
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asFloat(), 101);
    EXPECT_EQ(q.fieldByName(QStringLiteral("MEDIA_DIAS")).asFloat(), 30);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("MEDIA_DIAS_LINHA")).isNull());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("MEDIA_DIAS_GERAL")).isNull());
}


TEST_F(StockAgeRun, VisualizaShowsAPreviewOwnedByTheWindowAndFreesIt) {
    TF_RIdadeEstoque& w = window();
    ASSERT_TRUE(testsupport::showActive(w));
    int previews = 0;
    {
        ui::ModalResponderScope modals([&](QDialog& dialog) {
            auto* preview = qobject_cast<TF_Preview*>(&dialog);
            ASSERT_NE(preview, nullptr);
            ++previews;
            EXPECT_EQ(preview->parent(), &w);
            EXPECT_TRUE(w.actionRunning());
            EXPECT_TRUE(w.Q_Relatorio->active());
            // The screen device's options: every side panel, and its print button prints as
            // Imprime does.
            const report::PreviewPanels panels = preview->ppViewer1->panels();
            EXPECT_TRUE(panels.outline && panels.thumbnails && panels.textSearch);
            EXPECT_TRUE(preview->ppViewer1->printOptions().showDialog);
            EXPECT_TRUE(preview->ppViewer1->printOptions().allowPrintToFile);
            preview->close();
        });
        w.B_Visualiza->Click();
    }
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(w.findChildren<TF_Preview*>().isEmpty());   // released
    EXPECT_TRUE(w.Q_Relatorio->active());                  // the query stays open
    EXPECT_EQ(w.Q_Relatorio->recordCount(), 4);
    w.close();
}

// Closing the window while its statement runs stops the run: the statement is cancelled,
// no preview and no message appear, and the window closes once the statement has stopped.
// Meanwhile other input to the window is dropped, while the exit button still works.
TEST_F(StockAgeRun, ClosingTheWindowWhileItRunsStopsTheRunQuietly) {
    TF_RIdadeEstoque& w = window();
    ASSERT_TRUE(testsupport::showActive(w));
    const auto interval = db::StatementWatch::interval();
    db::StatementWatch::setInterval(std::chrono::milliseconds(0));   // the watch acts at once
    const bool grafico = w.chkGrafico->isChecked();
    int previews = 0;
    {
        ui::ModalResponderScope modals([&](QDialog& dialog) {
            ++previews;
            dialog.close();
        });
        // clicks that come while the statement runs
        QTimer::singleShot(0, &w, [&] {
            QTest::mouseClick(w.chkGrafico, Qt::LeftButton);
            QTest::mouseClick(w.B_Sair, Qt::LeftButton);
        });
        EXPECT_THROW(w.B_Visualiza->Click(), core::SilentAbort);
    }
    db::StatementWatch::setInterval(interval);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(m_messages->shown.empty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Q_Relatorio->active());
    EXPECT_EQ(w.chkGrafico->isChecked(), grafico);
    EXPECT_FALSE(w.actionRunning());
}

TEST_F(StockAgeRun, ImprimeSendsTheReportToThePrinterThroughItsDialog) {
    TF_RIdadeEstoque& w = window();
    int dialogs = 0;
    report::setPrintDialogHandler([&](QPrinter&, const report::PrintOptions& options) {
        ++dialogs;
        EXPECT_TRUE(options.allowPrintToFile);
        return false;   // the user cancels
    });
    EXPECT_NO_THROW(w.B_Imprime->Click());
    report::setPrintDialogHandler({});
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(w.Q_Relatorio->active());
    EXPECT_FALSE(w.actionRunning());
}

// The print of a fresh window offers a PDF named after the report; the file carries the
// report's title and the session's user.
TEST_F(StockAgeRun, ImprimeOffersAPdfNamedAfterTheReport) {
    TF_RIdadeEstoque& w = window();
    QTemporaryDir out;
    const testsupport::PrintedToFile printed =
        testsupport::printToFile(out.filePath(QStringLiteral("idade.pdf")), [&] { w.B_Imprime->Click(); });
    EXPECT_TRUE(printed.offered.allowPrintToFile);
    EXPECT_EQ(QFileInfo(printed.offered.suggestedFileName).fileName(), QString::fromUtf8("EST04 - Relatório de Idade do Estoque.pdf"));
    EXPECT_EQ(printed.info.value("Title"), QString::fromUtf8("EST04 - Relatório de Idade do Estoque"));
    ASSERT_FALSE(UsuarioSessao().isEmpty());
    EXPECT_EQ(printed.info.value("Author"), UsuarioSessao());
}

// Qt's own print dialog, as "Imprime" opens it, speaks the session's language and, with
// no printer installed, has printing to the report's file chosen.
TEST_F(StockAgeRun, ThePrintDialogSpeaksTheSessionsLanguage) {
    struct Case { const char* name; int language; const char* toFile; const char* cancel; };
    const Case cases[] = {
        {"Portuguese", ui::Portuguese, "Imprimir para arquivo (PDF)", "Cancelar"},
        {"Spanish", ui::Spanish, "Imprimir a archivo (PDF)", "Cancelar"},
    };
    TF_RIdadeEstoque& w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::LanguageDispatcher::shared().setActiveLanguage(c.language);
        QStringList entries, buttons;
        QString file;
        ui::ModalResponderScope responder([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_NE(print, nullptr);
            for (auto* combo : print->findChildren<QComboBox*>(QStringLiteral("printers")))
                for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
            for (auto* button : print->findChildren<QAbstractButton*>()) buttons << button->text();
            if (auto* name = print->findChild<QLineEdit*>(QStringLiteral("filename"))) file = name->text();
            dialog.reject();
        });
        w.B_Imprime->Click();
        EXPECT_TRUE(entries.contains(QString::fromUtf8(c.toFile))) << entries.join('|').toStdString();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.cancel))) << buttons.join('|').toStdString();
        EXPECT_EQ(QFileInfo(file).fileName(), QString::fromUtf8("EST04 - Relatório de Idade do Estoque.pdf"));
    }
    ui::LanguageDispatcher::shared().setActiveLanguage(ui::Portuguese);
}

// A run that finds no box prints the header as any run does, and one line saying so.
TEST_F(StockAgeRun, AnEmptyRunPrintsTheHeaderAndSaysNoBoxMatches) {
    TF_RIdadeEstoque& w = window();
    w.DefinirEmpresa(1);
    w.DefinirAlmoxarifado(3);
    w.DefinirLinhaProduto(10);
    w.AbrirRelatorio();
    ASSERT_FALSE(w.Q_Relatorio->isEmpty());
    const report::Document cheio = w.ppRelatorio->generate();
    w.DefinirLinhaProduto(20);   // no box of line 20 in warehouse 3
    w.AbrirRelatorio();
    ASSERT_TRUE(w.Q_Relatorio->isEmpty());
    const report::Document vazio = w.ppRelatorio->generate();

    ASSERT_EQ(vazio.pageCount(), 1);
    for (const char* eco : {"ppDBTextP_EMPRESA", "ppDBTextP_ALMOXARIFADO", "ppDBTextUSUARIO", "ppDBTextP_DIAS_VENCER"}) {
        EXPECT_EQ(texts(vazio, eco), texts(cheio, eco).mid(0, 1)) << eco;
        EXPECT_FALSE(texts(vazio, eco).value(0).isEmpty()) << eco;
    }
    EXPECT_TRUE(texts(vazio, "ppDBTextP_LINHA").value(0).startsWith(QStringLiteral("20- "))) << texts(vazio, "ppDBTextP_LINHA").join('|').toStdString();
    EXPECT_EQ(texts(vazio, "ppDBTextP_DATA_ESTOQUE").size(), 1);
    EXPECT_EQ(texts(vazio, "ppLblSemEtiquetas"), QStringList({QString::fromUtf8("Nenhuma etiqueta atende aos filtros informados.")}));
    EXPECT_TRUE(texts(vazio, "ppLblTotalGeral").isEmpty());
    EXPECT_TRUE(texts(cheio, "ppLblSemEtiquetas").isEmpty());
}

TEST_F(StockAgeRun, TheStatementRunsUnderABusyCursor) {
    std::optional<Qt::CursorShape> shape;
    window().Q_Relatorio->events().beforeOpen = [&](db::Query&) {
        if (const QCursor* cursor = QApplication::overrideCursor()) shape = cursor->shape();
    };
    window().AbrirRelatorio();
    EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The header takes the band captions from the band query as it is now: an unsaved
// description prints, a missing band prints "-".
TEST_F(StockAgeRun, TheHeaderSeesTheBandsAndFiltersAsTheyAreNow) {
    writeBands({{qlonglong(1), "Frescos", qlonglong(0), qlonglong(15)}, {qlonglong(2), "16 - 25", qlonglong(16), qlonglong(25)},
                {qlonglong(4), "", qlonglong(36), qlonglong(45)}});
    window().CarregarFaixas();
    editBand(2, 16, 20);
    window().Q_DiasFabricacao->post();
    window().DefinirProduto(QStringLiteral("12"));
    window().DefinirListarVencidas(false);
    const CabecalhoIdadeEstoque h = window().Cabecalho();
    EXPECT_EQ(h.descricoesFaixas[0], QString("Frescos"));
    EXPECT_EQ(h.descricoesFaixas[1], QString("16 - 20"));
    EXPECT_EQ(h.descricoesFaixas[2], std::nullopt);
    EXPECT_EQ(h.descricoesFaixas[3], QString(""));
    EXPECT_FALSE(h.listarVencidas);
    EXPECT_EQ(h.produto, "12");
    EXPECT_EQ(h.produtoDescricao, "Alcatra Bov. Resf.");

    window().AbrirRelatorio();
    const report::Document doc = window().ppRelatorio->generate();
    ASSERT_GE(doc.pageCount(), 1);
    const QString page = report::dumpPage(doc.pages[0]);
    for (const char* text : {"Frescos", "16 - 20", "12 - Alcatra Bov. Resf."}) EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
}

TEST_F(StockAgeRun, AnEmptyResultIsStillOnePage) {
    window().DefinirTipos(false, false, false, false);
    window().AbrirRelatorio();
    EXPECT_TRUE(window().Q_Relatorio->isEmpty());
    EXPECT_EQ(window().ppRelatorio->generate().pageCount(), 1);
}

} // namespace
} // namespace reports::testing
