// The consultation form (tool bar, the locate handler, re-sorting a grid's query by a
// clicked column title) and the export dialog (settings, the empty-path check, the path
// each format writes, the file dialog following the format, and its opening through
// exportar_relatorio and a report window's B_Exportar).
#include "ExportFixture.h"
#include "ToolbarButtons.h"
#include "XlsxContent.h"

#include "core/SilentAbort.h"
#include "db/Error.h"
#include "db/QueryModel.h"
#include "forms/C_Consult_Form5.h"
#include "forms/C_Print_Form5.h"
#include "forms/U_RelatorioExportar.h"
#include "report/Report.h"
#include "ui/Focus.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTest>

namespace {

using exporttest::ExportFixture;

// ---- TF_Consult_Form5 --------------------------------------------------------------------

TEST(ConsultForm, SettingsAndToolBar) {
    TF_Consult_Form5 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("F_Consult_Form5"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_NE(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    ASSERT_TRUE(testsupport::showActive(form));
    EXPECT_EQ(form.ToolButton1->x(), 66);
    EXPECT_EQ(form.ToolButton1->width(), 8);
    formstest::expectToolbarButtons({
        {form.B_Localiza, 74, "&Localizar", "Localiza um registro", true},
        {form.b_detalhe, 139, "&Detalhes", "Exibir detalhes do item selecionado", true},
        {form.b_imprime, 204, "&Imprime", "Imprimir os dados da consulta", true},
        {form.b_grafico, -1, "&Gráfico", "Exibir o gráfico da consulta", false},
    });
    EXPECT_NE(form.PrintDialog1, nullptr);
}

// A consultation screen with a field and a grid over a query, its titles bound to CliqueTitulo.
class SortScreen : public TF_Consult_Form5 {
public:
    explicit SortScreen(db::Query& query) : model(query) {
        field = new QLineEdit(this);
        field->setGeometry(10, 45, 100, 21);
        grid = new QTableView(this);
        grid->setGeometry(10, 70, 380, 130);
        grid->setModel(&model);
        bindTitleClick(grid);
    }
    QLineEdit* field;
    QTableView* grid;
    db::QueryModel model;
};

class ConsultSort : public ExportFixture {
protected:
    QStringList column(db::Query& q, const QString& name) {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(name).asString();
        return out;
    }
};

TEST_F(ConsultSort, EachClickLeavesOneSortClauseForTheLastColumn) {
    auto query = makeQuery(QStringLiteral("SELECT CODIGO, NOME FROM ITENS"));
    query->open();
    SortScreen screen(*query);
    const QStringList base = query->sql().lines();
    const QString where = QStringLiteral("/* Clausula WHERE */");
    const QString order = QStringLiteral("/* Clausula ORDER BY */");

    screen.CliqueTitulo(screen.grid, 1);
    EXPECT_EQ(query->sql().lines(), base + QStringList({where, order, QStringLiteral("ORDER BY \"NOME\"")}));
    EXPECT_TRUE(query->active());
    EXPECT_EQ(column(*query, "NOME"), QStringList({"Alcatra maturada", "Cupim", "Picanha"}));

    screen.CliqueTitulo(screen.grid, 0);
    EXPECT_EQ(query->sql().lines(), base + QStringList({where, order, QStringLiteral("ORDER BY \"CODIGO\"")}));
    EXPECT_EQ(column(*query, "NOME"), QStringList({"Picanha", "Alcatra maturada", "Cupim"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The same through a click on the grid's column title.
    ASSERT_TRUE(testsupport::showActive(screen));
    QHeaderView* header = screen.grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(query->sql().lines().last(), QStringLiteral("ORDER BY \"NOME\""));
    EXPECT_EQ(query->sql().count(), base.size() + 3);
}

// A statement that carries its markers keeps everything before the sort marker, the
// values of its parameters included.
TEST_F(ConsultSort, MarkedStatementKeepsItsFilterAndParameters) {
    auto query = makeQuery(QStringLiteral("SELECT NOME, PRECO FROM ITENS\n/* Clausula WHERE */\nWHERE ORDEM < :limite\n"
                                          "/* Clausula ORDER BY */\nORDER BY ORDEM DESC"));
    query->paramByName(QStringLiteral("limite")).setAsFloat(3);
    query->open();
    SortScreen screen(*query);
    screen.CliqueTitulo(screen.grid, 0);
    EXPECT_EQ(query->sql().lines(),
              QStringList({"SELECT NOME, PRECO FROM ITENS", "/* Clausula WHERE */", "WHERE ORDEM < :limite",
                           "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    EXPECT_EQ(column(*query, "NOME"), QStringList({"Alcatra maturada", "Picanha"}));
}

// Field names go into the clause as quoted identifiers: mixed case and a double quote
// inside the name survive.
TEST_F(ConsultSort, FieldNameIsQuoted) {
    auto query = makeQuery(QStringLiteral("SELECT NOME AS \"Nome \"\"curto\"\"\", CODIGO FROM ITENS"));
    query->open();
    SortScreen screen(*query);
    screen.CliqueTitulo(screen.grid, 0);
    EXPECT_EQ(query->sql().lines().last(), QStringLiteral("ORDER BY \"Nome \"\"curto\"\"\""));
    EXPECT_EQ(column(*query, "CODIGO"), QStringList({"05/03/2024", "A-7", "00123"}));
}

// A grid column whose field is not in the query: the reopening fails, the error goes on
// and the cursor comes back.
TEST_F(ConsultSort, FailedSortRestoresTheCursor) {
    auto query = makeQuery(QStringLiteral("SELECT NOME FROM ITENS"));
    query->open();
    SortScreen screen(*query);
    screen.model.setColumns({db::QueryColumn{QStringLiteral("SEM_CAMPO")}});
    EXPECT_THROW(screen.CliqueTitulo(screen.grid, 0), db::Error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ConsultSort, LocateRunsTheFocusedFieldsExitCheckFirst) {
    auto query = makeQuery(QStringLiteral("SELECT NOME FROM ITENS"));
    SortScreen screen(*query);
    ASSERT_TRUE(testsupport::showActive(screen));
    int exits = 0;
    ui::ControlEvents::of(screen.field).OnExit = [&](QObject*) { ++exits; };
    screen.field->setFocus();
    screen.B_Localiza->Click();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(screen.ActiveControl(), nullptr);

    ui::ControlEvents::of(screen.field).OnExit = [](QObject*) { throw core::SilentAbort(); };
    screen.field->setFocus();
    EXPECT_THROW(screen.B_Localiza->Click(), core::SilentAbort);
}

// ---- TF_RelatorioExportar ------------------------------------------------------------------

struct SampleReport {
    SampleReport() : data({QStringLiteral("NOME")}) {
        data.addRow({QStringLiteral("Picanha")});
        report.setPipeline(&data);
        report.detail().setHeight(6);
        report.detail().add<report::DataField>("fldNome", QRectF(0, 1, 60, 4), QStringLiteral("NOME"));
    }
    report::TablePipeline data;
    report::Report report;
};

class ExportDialog : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        items = openItems();
        dialog.reset(ui::createForm<TF_RelatorioExportar>());
        dialog->Q_Registro = items.get();
        dialog->ppRelatorio = &sample.report;
    }
    void TearDown() override {
        dialog.reset();
        ExportFixture::TearDown();
    }
    void save(int format, const QString& path) {
        dialog->cxComboFormaExportar->setCurrentIndex(format);
        dialog->caminho->setText(path);
        dialog->B_Localiza->Click();
    }
    std::unique_ptr<db::Query> items;
    SampleReport sample;
    std::unique_ptr<TF_RelatorioExportar> dialog;
};

TEST_F(ExportDialog, SettingsAndControls) {
    dialog->cxComboFormaExportar->setCurrentIndex(1);
    ASSERT_TRUE(testsupport::showActive(*dialog));
    EXPECT_EQ(dialog->cxComboFormaExportar->currentIndex(), 0);   // showing selects "Excel"
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Exportar"));
    EXPECT_EQ(dialog->size(), QSize(489, 168));
    EXPECT_EQ(dialog->B_Localiza->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(dialog->B_Localiza->toolTip(), QStringLiteral("Salvar"));
    EXPECT_EQ(dialog->B_Localiza->x(), 74);
    EXPECT_FALSE(dialog->b_detalhe->isVisible() || dialog->b_imprime->isVisible() || dialog->b_grafico->isVisible());
    EXPECT_EQ(dialog->Label1->text(), QStringLiteral("Formato"));
    EXPECT_EQ(dialog->Label1->pos(), QPoint(24, 78));
    EXPECT_EQ(dialog->Label11->text(), QStringLiteral("Caminho"));
    EXPECT_EQ(dialog->Label11->pos(), QPoint(23, 108));
    EXPECT_EQ(dialog->cxComboFormaExportar->geometry().topLeft(), QPoint(75, 74));
    EXPECT_EQ(dialog->cxComboFormaExportar->width(), 219);
    EXPECT_EQ(dialog->cxComboFormaExportar->count(), 2);
    EXPECT_EQ(dialog->cxComboFormaExportar->itemText(0), QStringLiteral("Excel"));
    EXPECT_EQ(dialog->cxComboFormaExportar->itemText(1), QStringLiteral("PDF"));
    EXPECT_EQ(dialog->caminho->geometry(), QRect(75, 104, 331, 21));
    EXPECT_EQ(dialog->b_arquivo->geometry(), QRect(412, 103, 20, 22));
    dialog->cxComboFormaExportar->setFocus();
    ui::focusNextControl(dialog.get());   // tab order: format, then path
    EXPECT_EQ(dialog->ActiveControl(), dialog->caminho);
    EXPECT_TRUE(dialog->SaveDialog1->nameFilters().join(QString()).isEmpty() ||
                dialog->SaveDialog1->nameFilters() == QStringList({QCoreApplication::translate("QFileDialog", "All Files (*)")}));
    ASSERT_NE(dialog->F_Print_Form5(), nullptr);
    EXPECT_FALSE(dialog->F_Print_Form5()->isVisible());
}

TEST_F(ExportDialog, EmptyPathIsToldAndTheFocusGoesToIt) {
    ASSERT_TRUE(testsupport::showActive(*dialog));
    dialog->cxComboFormaExportar->setFocus();
    save(0, QString());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
    EXPECT_EQ(messages[0].icon, ui::MessageIcon::Information);
    EXPECT_EQ(dialog->ActiveControl(), dialog->caminho);
    EXPECT_TRUE(outFiles().isEmpty());
}

// "Excel" writes exactly the path typed; "PDF" adds ".pdf" unless the path ends so.
TEST_F(ExportDialog, EachFormatWritesItsPath) {
    ASSERT_TRUE(testsupport::showActive(*dialog));
    const struct { const char* name; int format; const char* typed; const char* written; } cases[] = {
        {"excel without extension", 0, "saida", "saida"},
        {"excel with extension", 0, "saida.xlsx", "saida.xlsx"},
        {"pdf without extension", 1, "relatorio", "relatorio.pdf"},
        {"pdf with extension", 1, "relatorio2.pdf", "relatorio2.pdf"},
        {"pdf with upper-case extension", 1, "relatorio3.PDF", "relatorio3.PDF"},
        {"pdf with another extension", 1, "relatorio4.xlsx", "relatorio4.xlsx.pdf"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answers = {ui::MessageResult::No};
        save(c.format, outPath(QString::fromLatin1(c.typed)));
        expected << QString::fromLatin1(c.written);
        EXPECT_TRUE(QFile::exists(outPath(QString::fromLatin1(c.written))));
        EXPECT_EQ(messages.size(), 1u);
    }
    expected.sort();
    EXPECT_EQ(outFiles(), expected);
    // Two spreadsheets in one showing: the second has its data and two empty sheets.
    EXPECT_EQ(xlsx::Workbook(outPath("saida.xlsx")).sheetNames().size(), 3);
}

// The file dialog offers the chosen format's extension; its answer fills the path field,
// and a PDF picked there is written with that one extension.
TEST_F(ExportDialog, FileDialogFollowsTheFormat) {
    ASSERT_TRUE(testsupport::showActive(*dialog));
    const struct { const char* name; int format; const char* suffix; } cases[] = {
        {"excel", 0, "xlsx"},
        {"pdf", 1, "pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->cxComboFormaExportar->setCurrentIndex(c.format);
        QString suffix;
        ui::ModalResponderScope scope([&](QDialog& shown) {
            auto* files = qobject_cast<QFileDialog*>(&shown);
            ASSERT_EQ(files, dialog->SaveDialog1);
            suffix = files->defaultSuffix();
            files->setDirectory(m_outDir.path());
            files->selectFile(QStringLiteral("escolhido"));
            QMetaObject::invokeMethod(files, "accept");
        });
        dialog->b_arquivo->Click();
        EXPECT_EQ(suffix, QString::fromLatin1(c.suffix));
        EXPECT_EQ(dialog->caminho->text(), outPath(QStringLiteral("escolhido.") + c.suffix));
    }
    messages.clear();
    dialog->B_Localiza->Click();
    EXPECT_EQ(outFiles(), QStringList({QStringLiteral("escolhido.pdf")}));

    // Cancelling leaves the path as it was.
    ui::ModalResponderScope cancel([](QDialog& shown) { shown.reject(); });
    dialog->b_arquivo->Click();
    EXPECT_EQ(dialog->caminho->text(), outPath(QStringLiteral("escolhido.pdf")));
}

// The file dialog opens in the folder of the path typed, with its name, and lists the
// chosen format's files before all files; a folder that does not exist gives the home.
TEST_F(ExportDialog, FileDialogStartsFromThePathTyped) {
    ASSERT_TRUE(testsupport::showActive(*dialog));
    QDir(m_outDir.path()).mkdir(QStringLiteral("sub"));
    const QString sub = QDir(m_outDir.path()).filePath(QStringLiteral("sub"));
    const struct {
        const char* name;
        int format;
        QString typed, folder, file, filter;
    } cases[] = {
        {"excel_in_sub", 0, sub + "/estoque.xlsx", sub, "estoque.xlsx", "Planilha Excel (*.xlsx)"},
        {"pdf_in_out", 1, outPath("relatorio.pdf"), m_outDir.path(), "relatorio.pdf", "Documento PDF (*.pdf)"},
        {"excel_name_for_pdf", 1, outPath("estoque.xlsx"), m_outDir.path(), "estoque.pdf", "Documento PDF (*.pdf)"},
        {"missing_folder", 1, outPath("nao/existe/x.pdf"), QDir::homePath(), "x.pdf", "Documento PDF (*.pdf)"},
        {"nothing_typed", 0, QString(), QDir::homePath(), QString(), "Planilha Excel (*.xlsx)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->cxComboFormaExportar->setCurrentIndex(c.format);
        dialog->caminho->setText(c.typed);
        QString folder, file, filter;
        QStringList filters;
        ui::ModalResponderScope scope([&](QDialog& shown) {
            auto* files = qobject_cast<QFileDialog*>(&shown);
            ASSERT_NE(files, nullptr);
            folder = files->directory().absolutePath();
            const QStringList selected = files->selectedFiles();
            file = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
            filters = files->nameFilters();
            filter = files->selectedNameFilter();
            shown.reject();
        });
        dialog->b_arquivo->Click();
        EXPECT_EQ(folder, QDir(c.folder).absolutePath());
        if (!c.file.isEmpty()) {
            EXPECT_EQ(file, c.file);
        }
        EXPECT_EQ(filters, QStringList({c.filter, QStringLiteral("Todos os arquivos (*)")}));
        EXPECT_EQ(filter, c.filter);
        EXPECT_EQ(dialog->caminho->text(), c.typed);   // cancelled: the path stays
    }
}

// A report window that names its rows and report: B_Exportar opens the export dialog
// modally with them, and the dialog is freed when it closes.
class ExportingReportForm : public TF_Print_Form5 {
public:
    void offer(db::Query* rows, report::Report* report, int columns) { setExportSource(rows, report, columns); }
};

TEST_F(ExportDialog, ReportWindowOpensTheDialogWithItsRowsAndReport) {
    std::unique_ptr<ExportingReportForm> window(ui::createForm<ExportingReportForm>());
    window->B_Exportar->Click();   // nothing to export yet: no dialog

    window->offer(items.get(), &sample.report, 3);
    QPointer<TF_RelatorioExportar> shown;
    ui::ModalResponderScope scope([&](QDialog& modal) {
        shown = qobject_cast<TF_RelatorioExportar*>(&modal);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Q_Registro, items.get());
        EXPECT_EQ(shown->ppRelatorio, &sample.report);
        EXPECT_EQ(shown->NumeroTotalColunas, 3);
        EXPECT_EQ(shown->cxComboFormaExportar->currentIndex(), 0);
        answers = {ui::MessageResult::No};
        shown->caminho->setText(outPath(QStringLiteral("itens.xlsx")));
        shown->B_Localiza->Click();
    });
    window->B_Exportar->Click();
    EXPECT_TRUE(QFile::exists(outPath(QStringLiteral("itens.xlsx"))));
    EXPECT_TRUE(shown.isNull());
}

} // namespace
