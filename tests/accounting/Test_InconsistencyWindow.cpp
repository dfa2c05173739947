// The accounting inconsistencies window on the stand-in: toolbar, grid columns, order,
// the 250-character cut and the footer count; the company and period texts; reopening;
// the printed report (PDF through the printer device); and the error window's accounting
// path end to end with this window.
#include "AccountingFixture.h"
#include "PrintToFile.h"
#include "QtTestEnvironment.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "database/U_VELSO.h"
#include "db/Error.h"
#include "db/QueryModel.h"
#include "forms/U_Erro.h"
#include "printer/PrinterDevice.h"
#include "report/Report.h"
#include "ui/Modal.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using accounting::testing::AccountingFixture;
using accounting::testing::Inconsistencia;
using accounting::testing::kToday;

namespace {

using Window = TF_ProcessarContabilizacaoInconsistencia;

std::unique_ptr<Window> createWindow() { return std::unique_ptr<Window>(ui::createForm<Window>()); }

QString cell(Window& w, int row, int column) {
    return w.DS_Inconsistencia->index(row, column).data().toString();
}

// 300 characters ending in a word that only the whole text holds.
QString longDescription() {
    QString text;
    while (text.size() < 290) text += QStringLiteral("Conta de débito não informada. ");
    return text.left(290) + QStringLiteral(" FIMTEXTO.");
}

class InconsistencyWindow : public AccountingFixture {
protected:
    void recordThree() {
        record({
            {1, kToday - 2, 30, QStringLiteral("NFS"), QStringLiteral("D3"), QStringLiteral("Terceira.")},
            {1, kToday - 5, 10, QStringLiteral("NFE"), QStringLiteral("D1"), longDescription()},
            {2, kToday - 2, 20, QStringLiteral("NFE"), QStringLiteral("D2"), QStringLiteral("Segunda.")},
        });
    }
};

TEST_F(InconsistencyWindow, ToolbarGridOrderAndFooter) {
    recordThree();
    auto w = createWindow();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Inconsistências Contábeis"));
    EXPECT_EQ(w->size(), QSize(885, 560));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w->B_Imprime->text(), "&Imprime");
    EXPECT_EQ(w->B_Imprime->toolTip(), QString::fromUtf8("Imprimir o relatório"));
    EXPECT_TRUE(w->B_Imprime->font().bold());
    EXPECT_TRUE(w->B_Imprime->autoRaise());
    EXPECT_EQ(w->B_Imprime->size(), QSize(65, 26));
    EXPECT_EQ(w->cxGrid1DBTableView1->header()->defaultAlignment(), Qt::AlignCenter);

    const char* titles[] = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    const int widths[] = {76, 74, 69, 126, 146};
    ASSERT_EQ(w->DS_Inconsistencia->columnCount(), 6);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(w->DS_Inconsistencia->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titles[c])) << c;
    for (int c = 0; c < 5; ++c) EXPECT_EQ(w->cxGrid1DBTableView1->columnWidth(c), widths[c]) << c;

    // By date, then by kind; the grid cuts the description at 250 characters.
    ASSERT_EQ(w->DS_Inconsistencia->rowCount(), 3);
    EXPECT_EQ(cell(*w, 0, 2), "10");
    EXPECT_EQ(cell(*w, 1, 2), "20");
    EXPECT_EQ(cell(*w, 2, 2), "30");
    EXPECT_EQ(cell(*w, 0, 1), "10/03/2024");
    EXPECT_EQ(cell(*w, 0, 5), longDescription().left(250));
    EXPECT_EQ(w->cxGrid1DBTableView1Footer->text(), "Total:3");
    EXPECT_FALSE(w->ListagemVazia());

    ASSERT_TRUE(testsupport::showActive(*w));
    EXPECT_EQ(w->B_Imprime->geometry().left(), w->B_Sair->geometry().right() + 1 + 8);   // after the divider
    EXPECT_EQ(w->cxGrid1->geometry(), QRect(0, 37, 885, 560 - 37));
    // The description takes the rest of the width.
    const int rest = w->cxGrid1DBTableView1->viewport()->width() - 76 - 74 - 69 - 126 - 146;
    EXPECT_EQ(w->cxGrid1DBTableView1->columnWidth(5), rest);
}

TEST_F(InconsistencyWindow, CompanyAndPeriodOfTheHeader) {
    const struct {
        const char* name;
        int company;   // 0: none set on the session
        const char* expected;
    } cases[] = {
        {"no_company", 0, "<Todas>"},
        {"current_company", 1, "FRIGORíFICO SãO JOãO LTDA."},   // only ASCII letters raised
    };
    for (const auto& c : cases) {
        if (c.company) setCompany(c.company);
        auto w = createWindow();
        EXPECT_EQ(w->sEmpresaContabil, QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(w->sPeriodoContabil, "15/03/2024 a 15/03/2024") << c.name;
    }
}

TEST_F(InconsistencyWindow, ReopeningShowsWhatWasRecordedSinceCreation) {
    auto w = createWindow();
    EXPECT_TRUE(w->ListagemVazia());
    EXPECT_EQ(w->cxGrid1DBTableView1Footer->text(), "Total:0");
    recordThree();
    w->ReabrirListagem();
    EXPECT_FALSE(w->ListagemVazia());
    EXPECT_EQ(w->DS_Inconsistencia->rowCount(), 3);
    EXPECT_EQ(w->cxGrid1DBTableView1Footer->text(), "Total:3");
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(InconsistencyWindow, PrintsTheWholeDescriptionOnPortraitA4) {
    setCompany(1);
    recordThree();
    auto w = createWindow();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("inconsistencias.pdf"));
    int dialogs = 0;
    report::setPrintDialogHandler([&](QPrinter& printer, const report::PrintOptions& options) {
        ++dialogs;
        EXPECT_TRUE(options.showDialog);   // the printer device with the product's print options
        EXPECT_TRUE(options.allowPrintToFile);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    w->B_ImprimeClick(w->B_Imprime);
    report::setPrintDialogHandler({});
    EXPECT_EQ(dialogs, 1);

    EXPECT_TRUE(run("pdfinfo", {pdf}).contains("595 x 842 pts (A4)"));
    const QString text = run("pdftotext", {pdf, "-"}).simplified();
    for (const char* expected : {"Relação Inconsistências Contabilização", "Empresa: FRIGORíFICO SãO JOãO LTDA.",
                                 "Período: 15/03/2024 a 15/03/2024", "Espécie", "Documento", "Descrição", "FIMTEXTO.",
                                 "Terceira.", "VELSO ERP - RB", "Emissão:", "Pag.:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// The listing prints to a PDF file as every print of the product does: offered, named
// after the listing, with its title and the session's user as the author.
TEST_F(InconsistencyWindow, PrintsToAPdfFileNamedAfterTheListing) {
    setCompany(1);
    recordThree();
    auto w = createWindow();
    QTemporaryDir out;
    const testsupport::PrintedToFile printed =
        testsupport::printToFile(out.filePath(QStringLiteral("lista.pdf")), [&] { w->B_ImprimeClick(w->B_Imprime); });
    EXPECT_TRUE(printed.offered.allowPrintToFile);
    EXPECT_EQ(QFileInfo(printed.offered.suggestedFileName).fileName(), QString::fromUtf8("Relação Inconsistências Contabilização.pdf"));
    EXPECT_EQ(printed.info.value("Title"), QString::fromUtf8("Relação Inconsistências Contabilização"));
    ASSERT_FALSE(UsuarioSessao().isEmpty());
    EXPECT_EQ(printed.info.value("Author"), UsuarioSessao());
}

TEST_F(InconsistencyWindow, LongDescriptionStretchesItsLine) {
    recordThree();
    auto w = createWindow();
    const report::Document doc = w->Relatorio->generate();
    ASSERT_EQ(doc.pageCount(), 1);
    std::vector<QRectF> memo, key;
    for (const report::DisplayItem& item : doc.pages[0].items) {
        if (item.name == "ppDBMemo1") memo.push_back(item.rect);
        if (item.name == "ppDBCHAVE") key.push_back(item.rect);
    }
    ASSERT_EQ(key.size(), 3u);
    ASSERT_FALSE(memo.empty());
    double longBottom = 0;   // the first row's description, several lines
    for (const QRectF& r : memo)
        if (r.top() < key[1].top()) longBottom = std::max(longBottom, r.bottom());
    EXPECT_GT(longBottom - key[0].top(), 3 * 3.7);
    EXPECT_GE(key[1].top(), longBottom);
    EXPECT_NEAR(key[2].top() - key[1].top(), 3.7, 0.01);
}

// The error window's accounting path with this window, against the stand-in's package.
class AccountingPath : public AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        setCompany(1);
        m_erro.reset(ui::createForm<TF_Erro>());
        m_erro->CriarListagem = CriarProcessarContabilizacaoInconsistencia;
    }
    // The posting check's error, as the database raises it.
    static db::Error postingError() {
        try {
            execute(QStringLiteral("BEGIN VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.VERIFICA_CONTABILIZACAO; END;"));
        } catch (const db::Error& e) {
            return e;
        }
        return db::Error(QStringLiteral("ORA-20500: CTB_ONLINE - sem pendências"), 20500);
    }
    std::unique_ptr<TF_Erro> m_erro;
};

TEST_F(AccountingPath, ListsTheRecordedInconsistenciesThenClearsThem) {
    addPendingItems(2);
    const db::Error error = postingError();
    ASSERT_TRUE(QString::fromUtf8(error.what()).contains("CTB_ONLINE"));
    int shown = 0;
    ui::ModalResponderScope modal([&](QDialog& dialog) {
        ++shown;
        auto* w = dynamic_cast<Window*>(&dialog);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->DS_Inconsistencia->rowCount(), 2);
        EXPECT_EQ(w->cxGrid1DBTableView1Footer->text(), "Total:2");
        EXPECT_EQ(cell(*w, 0, 5), QString::fromUtf8("Conta contábil de débito não informada."));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(w->cxGrid1DBTableView1, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
    m_erro->Translate(nullptr, error);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(recorded(), 0);
    EXPECT_FALSE(m_erro->isVisible());
}

TEST_F(AccountingPath, NothingToListShowsNothing) {
    addPendingItems(0);
    ui::ModalResponderScope modal([](QDialog& dialog) { ADD_FAILURE() << dialog.metaObject()->className() << " shown"; });
    m_erro->Translate(nullptr, postingError());
    EXPECT_EQ(recorded(), 0);
}

} // namespace
