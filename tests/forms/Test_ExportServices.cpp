// The print form's export services, checked on the files they write: the XLS
// spreadsheet (sheets, header, cells by field type, repeated exports on one window), the
// fitted workbook (numbers and dates read from the text, column widths), the PDF of a
// report, the overwrite question, opening a finished spreadsheet, and that a failed
// export leaves an older file whole and no temporary file behind.
#include "ExportFixture.h"
#include "XlsxContent.h"

#include "db/Error.h"
#include "files/WriteError.h"
#include "forms/C_Print_Form5.h"
#include "report/Report.h"
#include "ui/Form.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>
#include <sys/stat.h>

namespace {

using exporttest::ExportFixture;
using ui::MessageIcon;
using ui::MessageResult;

const QString exportFailed =
    QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString viewQuestion = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
const QString replaceQuestion = QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString exported = QStringLiteral("Relatório exportado com sucesso");

struct Expected {
    const char* ref;
    const char* type;     // "s" text, "n" number
    QVariant value;       // QString for text, double for numbers
    const char* format = "General";
};

void expectCells(const QMap<QString, xlsx::Cell>& cells, std::initializer_list<Expected> expected) {
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.ref);
        ASSERT_TRUE(cells.contains(QString::fromLatin1(e.ref)));
        const xlsx::Cell& c = cells[QString::fromLatin1(e.ref)];
        EXPECT_EQ(c.type, QString::fromLatin1(e.type));
        if (c.type == QLatin1String("n"))
            EXPECT_NEAR(c.value.toDouble(), e.value.toDouble(), 1e-9);
        else
            EXPECT_EQ(c.value, e.value.toString());
        EXPECT_EQ(c.format, QString::fromLatin1(e.format));
    }
}

class ExportServices : public ExportFixture {
protected:
    std::unique_ptr<TF_Print_Form5> form{ui::createForm<TF_Print_Form5>()};
};

// ---- exportar_excel2: the XLS spreadsheet ----------------------------------------------

TEST_F(ExportServices, SpreadsheetHoldsHeaderAndCellsByFieldType) {
    auto items = openItems();
    items->setFieldLabel(QStringLiteral("PRECO"), QStringLiteral("Preço"));
    answers = {MessageResult::No};
    const QString path = outPath(QStringLiteral("itens.xlsx"));
    form->exportar_excel2(*items, path);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, viewQuestion);
    EXPECT_EQ(messages[0].title, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(messages[0].icon, MessageIcon::Confirmation);
    EXPECT_EQ(messages[0].buttons, ui::MessageButtons::YesNo);
    EXPECT_TRUE(openedOnDesktop.isEmpty() && openedInLibreOffice.isEmpty());   // No opens nothing
    EXPECT_TRUE(items->eof());                                                 // left at the end

    const xlsx::Workbook book(path);
    ASSERT_TRUE(book.valid());
    EXPECT_EQ(book.sheetNames(), QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
    const auto cells = book.cells(1);
    expectCells(cells, {
        {"A1", "s", QStringLiteral("CODIGO")}, {"B1", "s", QStringLiteral("NOME")},
        {"C1", "s", QStringLiteral("Preço")}, {"D1", "s", QStringLiteral("VALIDADE")},
        // text stays text even where it reads as a number or a date
        {"A2", "s", QStringLiteral("00123")}, {"B2", "s", QStringLiteral("Picanha")},
        {"C2", "n", 59.9}, {"D2", "n", 45356.0, "dd/mm/yyyy"},
        {"A3", "s", QStringLiteral("05/03/2024")}, {"C3", "n", 1234.5},
        {"D3", "n", 45357.0 + 12.5 / 24, "dd/mm/yyyy hh:mm:ss"},
        // null number and null date give 0
        {"A4", "s", QStringLiteral("A-7")}, {"C4", "n", 0.0}, {"D4", "n", 0.0, "dd/mm/yyyy"},
    });
    EXPECT_EQ(cells.size(), 16);
    EXPECT_TRUE(book.columnWidths(1).isEmpty());   // default widths
    EXPECT_TRUE(book.cells(2).isEmpty());
    EXPECT_EQ(outFiles(), QStringList({QStringLiteral("itens.xlsx")}));
}

TEST_F(ExportServices, SpreadsheetOfAnEmptyQueryHasTheHeaderOnly) {
    auto items = openItems(QStringLiteral("WHERE ORDEM > 99"));
    answers = {MessageResult::No};
    const QString path = outPath(QStringLiteral("vazio.xlsx"));
    form->exportar_excel2(*items, path);
    const auto cells = xlsx::Workbook(path).cells(1);
    EXPECT_EQ(cells.keys(), QStringList({"A1", "B1", "C1", "D1"}));
}

// The window's XLS keeps its worksheets: a second export on the same window writes only
// its own rows into "Relatório", followed by two empty sheets. The file is replaced
// without a question.
TEST_F(ExportServices, SecondSpreadsheetOnTheSameWindowAddsAnotherEmptySheet) {
    const QString path = outPath(QStringLiteral("itens.xlsx"));
    answers = {MessageResult::No, MessageResult::No};
    form->exportar_excel2(*openItems(), path);
    form->exportar_excel2(*openItems(QStringLiteral("WHERE ORDEM = 3")), path);
    EXPECT_EQ(messageTexts(), QStringList({viewQuestion, viewQuestion}));

    const xlsx::Workbook book(path);
    EXPECT_EQ(book.sheetNames(), QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3")}));
    const auto cells = book.cells(1);
    EXPECT_EQ(cells.value(QStringLiteral("B2")).value, QStringLiteral("Cupim"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A3")));
}

// Failures are told in one message; an older file at the path stays as it was and no
// temporary file is left beside it.
TEST_F(ExportServices, FailedSpreadsheetKeepsTheOlderFile) {
    const QString path = outPath(QStringLiteral("itens.xlsx"));
    writeFile(path, "older workbook");
    insertItem(4, "X", QString(40000, QLatin1Char('x')), 1.0, QVariant());   // longer than a cell holds
    auto items = openItems();
    form->exportar_excel2(*items, path);
    EXPECT_EQ(messageTexts(), QStringList({exportFailed}));
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(readFile(path), QByteArray("older workbook"));
    EXPECT_EQ(outFiles(), QStringList({QStringLiteral("itens.xlsx")}));

    messages.clear();
    auto closed = makeQuery(QStringLiteral("SELECT * FROM ITENS"));   // never opened
    form->exportar_excel2(*closed, outPath(QStringLiteral("fechada.xlsx")));
    EXPECT_EQ(messageTexts(), QStringList({exportFailed}));
    // A file that cannot be made is no office program's fault: the error window says where.
    try {
        form->exportar_excel2(*openItems(), outPath(QStringLiteral("sem-pasta/itens.xlsx")));
        ADD_FAILURE() << "a missing folder was not refused";
    } catch (const core::LocalFailure& failure) {
        EXPECT_EQ(failure.kind(), core::FailureKind::CreateFile);
        EXPECT_EQ(QString::fromStdString(failure.where()), outPath(QStringLiteral("sem-pasta")));
    }
    EXPECT_EQ(messageTexts(), QStringList({exportFailed}));
    EXPECT_EQ(outFiles(), QStringList({QStringLiteral("itens.xlsx")}));
}

// Viewing the spreadsheet: the desktop's application, else LibreOffice, else a warning.
TEST_F(ExportServices, ViewingTheSpreadsheetFallsBackThenWarns) {
    const struct {
        const char* name;
        bool desktop, libreOffice;
        int libreOfficeCalls;
        bool warned;
    } cases[] = {
        {"desktop application", true, true, 0, false},
        {"LibreOffice", false, true, 1, false},
        {"neither", false, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        openedOnDesktop.clear();
        openedInLibreOffice.clear();
        desktopOpens = c.desktop;
        libreOfficeOpens = c.libreOffice;
        answers = {MessageResult::Yes};
        const QString path = outPath(QStringLiteral("itens.xlsx"));
        form->exportar_excel2(*openItems(), path);
        EXPECT_EQ(openedOnDesktop, QStringList({path}));
        EXPECT_EQ(openedInLibreOffice.size(), c.libreOfficeCalls);
        ASSERT_EQ(messages.size(), c.warned ? 2u : 1u);
        if (c.warned) {
            EXPECT_EQ(messages[1].text, QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                                       "Verifique se algum destes softwares estão instalado!"));
            EXPECT_EQ(messages[1].title, QStringLiteral(".:: Advertência ::."));
            EXPECT_EQ(messages[1].icon, MessageIcon::Warning);
        }
        EXPECT_TRUE(QFile::exists(path));   // the file stays whatever the viewer did
    }
}

// ---- exportar_excel: the fitted workbook ------------------------------------------------

TEST_F(ExportServices, WorkbookReadsNumbersAndDatesFromTheTextAndFitsWidths) {
    auto items = openItems();
    items->setFieldLabel(QStringLiteral("NOME"), QStringLiteral("Nome longo"));
    const QString path = outPath(QStringLiteral("itens.xlsx"));
    form->exportar_excel(*items, path, 0);
    EXPECT_EQ(messageTexts(), QStringList({exported}));
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(items->eof());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const xlsx::Workbook book(path);
    EXPECT_EQ(book.sheetNames(), QStringList({QStringLiteral("Sheet1")}));
    const auto cells = book.cells(1);
    expectCells(cells, {
        {"A1", "s", QStringLiteral("CODIGO")}, {"B1", "s", QStringLiteral("Nome longo")},
        {"A2", "n", 123.0},                                   // "00123" reads as a number
        {"A3", "n", 45356.0, "dd/mm/yyyy"},                   // "05/03/2024" reads as a date
        {"A4", "s", QStringLiteral("A-7")},
        {"C2", "n", 59.9}, {"C3", "n", 1234.5},
        {"D2", "n", 45356.0, "dd/mm/yyyy"},
        {"D3", "s", QStringLiteral("06/03/2024 12:30:00")},  // a date with a time is not a date
    });
    EXPECT_FALSE(cells.contains(QStringLiteral("C4")));      // nulls leave the cell empty
    EXPECT_FALSE(cells.contains(QStringLiteral("D4")));
    // Header longer than the width: length + 3; a longer value: length + 10; a column
    // already wide enough, or one whose values all fit, keeps its width.
    const QMap<int, double> widths{{0, 10 + 10}, {1, 16 + 10}, {3, 10 + 10}};
    EXPECT_EQ(book.columnWidths(1), widths);
}

TEST_F(ExportServices, WorkbookWidthsFromTheHeaderAndLeadingColumns) {
    auto items = openItems(QStringLiteral("WHERE ORDEM = 1"));
    items->setFieldLabel(QStringLiteral("NOME"), QStringLiteral("Nome longo"));
    const QString path = outPath(QStringLiteral("dois.xlsx"));
    form->exportar_excel(*items, path, 2);
    const xlsx::Workbook book(path);
    EXPECT_EQ(book.cells(1).keys(), QStringList({"A1", "A2", "B1", "B2"}));
    EXPECT_EQ(book.columnWidths(1), (QMap<int, double>{{1, 13.0}}));
}

TEST_F(ExportServices, WorkbookOfAnEmptyQueryHasNoHeader) {
    const QString path = outPath(QStringLiteral("vazio.xlsx"));
    form->exportar_excel(*openItems(QStringLiteral("WHERE ORDEM > 99")), path, 0);
    const xlsx::Workbook book(path);
    ASSERT_TRUE(book.valid());
    EXPECT_TRUE(book.cells(1).isEmpty());
}

// More columns than fields: the field access fails, the error goes on to the caller, the
// cursor comes back and nothing is written.
TEST_F(ExportServices, WorkbookWithTooManyColumnsFailsWithoutWriting) {
    const QString path = outPath(QStringLiteral("itens.xlsx"));
    writeFile(path, "older workbook");
    answers = {MessageResult::Yes};
    EXPECT_THROW(form->exportar_excel(*openItems(), path, 5), db::Error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(readFile(path), QByteArray("older workbook"));
    EXPECT_EQ(outFiles(), QStringList({QStringLiteral("itens.xlsx")}));
}

// ---- exportar_pdf -------------------------------------------------------------------------

struct SampleReport {
    SampleReport() : data({QStringLiteral("NOME")}) {
        for (const char* name : {"Picanha", "Alcatra", "Cupim"}) data.addRow({QString::fromLatin1(name)});
        report.setPipeline(&data);
        report.pageHeader().setHeight(10);
        report.pageHeader().add<report::Label>("lblTitulo", QRectF(0, 2, 120, 6), QStringLiteral("Relatório de Itens"));
        report.detail().setHeight(6);
        report.detail().add<report::DataField>("fldNome", QRectF(0, 1, 60, 4), QStringLiteral("NOME"));
    }
    report::TablePipeline data;
    report::Report report;
};

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF device writes the report's pages with its title and author; the report keeps
// no output settings, so a preview or print of it afterwards is as before the export.
TEST_F(ExportServices, PdfHoldsTheReportWithItsTitleAndAuthor) {
    SampleReport sample;
    sample.report.setTitle(QString::fromUtf8("Relatório de Itens"));
    sample.report.setAuthor(QStringLiteral("DEMO"));
    const QString path = outPath(QStringLiteral("itens.pdf"));
    form->exportar_pdf(sample.report, path);
    EXPECT_EQ(messageTexts(), QStringList({exported}));
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QString::fromUtf8("Title:\\s+Relatório de Itens\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+DEMO\\n")))) << info.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* expected : {"Relatório de Itens", "Picanha", "Alcatra", "Cupim"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(outFiles(), QStringList({QStringLiteral("itens.pdf")}));
}

// A report that fails while it is generated: the error goes on, the older file stays.
TEST_F(ExportServices, FailedPdfKeepsTheOlderFile) {
    SampleReport sample;
    sample.report.setBeforePrint([] { throw std::runtime_error("generation failed"); });
    const QString path = outPath(QStringLiteral("itens.pdf"));
    writeFile(path, "older pdf");
    answers = {MessageResult::Yes};
    EXPECT_THROW(form->exportar_pdf(sample.report, path), std::runtime_error);
    EXPECT_EQ(messageTexts(), QStringList({replaceQuestion}));
    EXPECT_EQ(readFile(path), QByteArray("older pdf"));
    EXPECT_EQ(outFiles(), QStringList({QStringLiteral("itens.pdf")}));
}

// An existing file: the question (a warning, Yes and No); No stops without a word and
// leaves the file, Yes replaces it. The XLS spreadsheet never asks.
TEST_F(ExportServices, ExistingFileIsReplacedOnlyAfterYes) {
    SampleReport sample;
    const struct {
        const char* name;
        std::function<void(TF_Print_Form5&, const QString&)> exportTo;
    } services[] = {
        {"pdf", [&](TF_Print_Form5& f, const QString& p) { f.exportar_pdf(sample.report, p); }},
        {"workbook", [&](TF_Print_Form5& f, const QString& p) { f.exportar_excel(*openItems(), p, 0); }},
    };
    for (const auto& s : services) {
        SCOPED_TRACE(s.name);
        const QString path = outPath(QString::fromLatin1(s.name));
        writeFile(path, "older");
        messages.clear();
        answers = {MessageResult::No};
        s.exportTo(*form, path);
        EXPECT_EQ(messageTexts(), QStringList({replaceQuestion}));
        EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(messages[0].buttons, ui::MessageButtons::YesNo);
        EXPECT_EQ(readFile(path), QByteArray("older"));

        messages.clear();
        answers = {MessageResult::Yes};
        s.exportTo(*form, path);
        EXPECT_EQ(messageTexts(), QStringList({replaceQuestion, exported}));
        EXPECT_NE(readFile(path), QByteArray("older"));
        QFile::remove(path);
    }
}

// A file the user made read-only: every export asks its own question first (the XLS
// spreadsheet too, which asks nothing for a plain file); No leaves it, Yes replaces it
// and it stays read-only.
TEST_F(ExportServices, ReadOnlyFileIsReplacedOnlyAfterYesAndStaysReadOnly) {
    SampleReport sample;
    const struct {
        const char* name;
        std::function<void(TF_Print_Form5&, const QString&)> exportTo;
        QString done;   // the message after a replacement
    } services[] = {
        {"pdf", [&](TF_Print_Form5& f, const QString& p) { f.exportar_pdf(sample.report, p); }, exported},
        {"workbook", [&](TF_Print_Form5& f, const QString& p) { f.exportar_excel(*openItems(), p, 0); }, exported},
        {"spreadsheet", [&](TF_Print_Form5& f, const QString& p) { f.exportar_excel2(*openItems(), p); }, viewQuestion},
    };
    const auto modeOf = [](const QString& path) {
        struct stat s {};
        return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & 0777) : 0u;
    };
    for (const auto& s : services) {
        SCOPED_TRACE(s.name);
        const QString path = outPath(QString::fromLatin1(s.name));
        writeFile(path, "older");
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QString question = QString::fromUtf8("O arquivo %1 é somente leitura. Deseja substituí-lo?").arg(path);
        messages.clear();
        answers = {MessageResult::No};
        s.exportTo(*form, path);
        EXPECT_EQ(messageTexts(), QStringList({question}));
        EXPECT_EQ(messages[0].buttons, ui::MessageButtons::YesNo);
        EXPECT_EQ(readFile(path), QByteArray("older"));

        messages.clear();
        answers = {MessageResult::Yes, MessageResult::No};
        s.exportTo(*form, path);
        EXPECT_EQ(messageTexts(), QStringList({question, s.done}));
        EXPECT_NE(readFile(path), QByteArray("older"));
        EXPECT_EQ(modeOf(path), 0444u);
        EXPECT_EQ(outFiles(), QStringList({QString::fromLatin1(s.name)}));
        QFile::remove(path);
    }
}

// A PDF that cannot be written is an error naming the file, never "exported".
TEST_F(ExportServices, PdfThatCannotBeWrittenIsNotReportedExported) {
    SampleReport sample;
    try {
        form->exportar_pdf(sample.report, QStringLiteral("/dev/full"));
        ADD_FAILURE() << "no error";
    } catch (const files::WriteError& e) {
        EXPECT_EQ(e.target(), QStringLiteral("/dev/full"));
        EXPECT_EQ(e.cause(), QStringLiteral("No space left on device"));
    }
    EXPECT_FALSE(messageTexts().contains(exported));
}

} // namespace
