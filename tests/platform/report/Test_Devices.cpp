// Devices: the PDF device and the printer device (printing into a PDF file through
// QPrinter, since test machines have no printer), checked with pdfinfo and pdftotext.
#include "Support.h"

#include "core/LocalFailure.h"
#include "printer/PrinterDevice.h"
#include "report/PdfFileDevice.h"
#include "ui/LanguageDispatcher.h"
#include "ui/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace testsupport;

namespace {

class Devices : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void TearDown() override {
        setPrintDialogHandler({});
        forgetPrintFolder();
        ui::LanguageDispatcher::shared().setActiveLanguage(ui::Portuguese);
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    PinnedLocale m_locale;
    QTemporaryDir m_dir;
};

struct PdfCase {
    const char* name;
    Orientation orientation;
    const char* pageSize;
};

TEST_F(Devices, PdfFileHasThePagesSizeTextAndEmbeddedFonts) {
    const PdfCase cases[] = {
        {"portrait", Orientation::Portrait, "595 x 842 pts (A4)"},
        {"landscape", Orientation::Landscape, "842 x 595 pts (A4)"},
    };
    for (const auto& c : cases) {
        auto rows = manyRows(70);
        Report r;
        buildListing(r, rows.get());
        r.pageSetup().orientation = c.orientation;
        const Document doc = r.generate();
        const int pages = doc.pageCount();
        PdfFileDevice device(path(QString::fromLatin1(c.name) + ".pdf"));
        ASSERT_TRUE(device.print(doc)) << c.name;
        const QString pdf = device.fileName();
        EXPECT_EQ(pdfInfoLine(pdf, "Pages"), QString::number(pages)) << c.name;
        EXPECT_EQ(pdfInfoLine(pdf, "Page size"), c.pageSize) << c.name;
        EXPECT_EQ(pdfInfoLine(pdf, "Title"), "Listagem") << c.name;
        const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
        for (const char* expected : {"Estoque por Linha", "Linha Produto:", "Produto 70", "Página 1 de", "05/03/2024", "24,5"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << c.name << ": " << expected;
        const QString fonts = runTool("pdffonts", {pdf});
        EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
        for (const QString& line : fonts.split('\n').mid(2))
            if (!line.trimmed().isEmpty()) {
                EXPECT_TRUE(line.contains(" yes ")) << "font not embedded: " << line.toStdString();
            }
    }
}

TEST_F(Devices, PdfDeviceNeedsAWritableFile) {
    Report r;
    const Document doc = r.generate();
    PdfFileDevice device;
    EXPECT_THROW(device.print(doc), std::runtime_error);   // no file name
    device.setFileName(path("missing-folder/out.pdf"));
    EXPECT_THROW(device.print(doc), std::runtime_error);
}

TEST_F(Devices, PrinterPrintsThroughTheDialogIntoAFile) {
    auto rows = manyRows(70);
    Report r;
    buildListing(r, rows.get());
    const Document doc = r.generate();
    PrinterDevice printer;
    printer.options().allowPrintToFile = true;

    // Cancel: nothing printed.
    printer.options().outputFileName = path("cancelled.pdf");
    bool offeredFile = false;
    QPrinter::DuplexMode duplex = QPrinter::DuplexAuto;
    setPrintDialogHandler([&](QPrinter& p, const PrintOptions& o) {
        offeredFile = o.allowPrintToFile;
        duplex = p.duplex();
        return false;
    });
    EXPECT_FALSE(printer.print(doc));
    EXPECT_TRUE(offeredFile);
    EXPECT_EQ(duplex, QPrinter::DuplexNone);   // one-sided unless the user chooses otherwise
    EXPECT_FALSE(QFile::exists(path("cancelled.pdf")));

    // A page range chosen in the dialog.
    printer.options().outputFileName = path("second.pdf");
    setPrintDialogHandler([](QPrinter& p, const PrintOptions&) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 2);
        return true;
    });
    EXPECT_TRUE(printer.print(doc));
    EXPECT_EQ(pdfInfoLine(path("second.pdf"), "Pages"), "1");
    EXPECT_TRUE(runTool("pdftotext", {path("second.pdf"), "-"}).contains("Página 2 de"));

    // Dialog off: every page, without asking.
    printer.options().showDialog = false;
    printer.options().outputFileName = path("all.pdf");
    setPrintDialogHandler([](QPrinter&, const PrintOptions&) -> bool { ADD_FAILURE() << "dialog shown"; return false; });
    EXPECT_TRUE(printer.print(doc));
    EXPECT_EQ(pdfInfoLine(path("all.pdf"), "Pages"), QString::number(doc.pageCount()));
    EXPECT_EQ(pdfInfoLine(path("all.pdf"), "Page size"), "595 x 842 pts (A4)");
}

// Printing to a file: offered always, named after the title in the folder printed to
// last (home at first), and the file carries the title and the author.
TEST_F(Devices, PrintToFileIsNamedAfterTheTitleInTheLastFolderUsed) {
    auto rows = manyRows(12);
    Report r;
    buildListing(r, rows.get());
    r.setTitle(QString::fromUtf8("EST04 - Relatório de Idade do Estoque"));
    r.setAuthor(QStringLiteral("DEMO"));
    const Document doc = r.generate();
    PrinterDevice printer;
    const QString fileName = QString::fromUtf8("EST04 - Relatório de Idade do Estoque.pdf");
    QTemporaryDir other;
    QStringList offered;
    QString chosen = QDir(other.path()).filePath(QStringLiteral("escolhido.pdf"));
    setPrintDialogHandler([&](QPrinter& p, const PrintOptions& o) {
        EXPECT_TRUE(o.allowPrintToFile);
        offered << o.suggestedFileName;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(chosen);
        return true;
    });
    ASSERT_TRUE(printer.print(doc));
    EXPECT_EQ(pdfInfoLine(chosen, "Title"), r.title());
    EXPECT_EQ(pdfInfoLine(chosen, "Author"), "DEMO");
    EXPECT_EQ(pdfInfoLine(chosen, "Pages"), QString::number(doc.pageCount()));
    EXPECT_TRUE(runTool("pdftotext", {chosen, "-"}).contains("Produto 12"));
    chosen = path(QStringLiteral("segundo.pdf"));
    ASSERT_TRUE(printer.print(doc));
    EXPECT_EQ(offered, QStringList({QDir(QDir::homePath()).filePath(fileName), QDir(other.path()).filePath(fileName)}));
    EXPECT_EQ(printFolder(), m_dir.path());
    EXPECT_EQ(pdfInfoLine(chosen, "Title"), r.title());
}

// No printer and no file: the user is told in the session's language and nothing prints.
TEST_F(Devices, NoPrinterNorFileIsToldInTheSessionsLanguage) {
    struct Case { const char* name; int language; const char* says; };
    const Case cases[] = {
        {"Portuguese", ui::Portuguese, "Nenhuma impressora está disponível e nenhum arquivo foi informado."},
        {"Spanish", ui::Spanish, "No hay ninguna impresora disponible y no se informó ningún archivo."},
    };
    auto rows = manyRows(3);
    Report r;
    buildListing(r, rows.get());
    const Document doc = r.generate();
    PrinterDevice printer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::LanguageDispatcher::shared().setActiveLanguage(c.language);
        for (bool offerFile : {true, false}) {
            printer.options().allowPrintToFile = offerFile;
            setPrintDialogHandler([](QPrinter& p, const PrintOptions&) {
                p.setPrinterName(QString());   // no printer, and no file name for the file
                p.setOutputFileName(QString());
                return true;
            });
            QStringList shown;
            ui::MessageResponderScope responder([&](const ui::MessageRequest& m) {
                shown << m.text;
                return ui::MessageResult::Ok;
            });
            EXPECT_FALSE(printer.print(doc));
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8(c.says))) << shown[0].toStdString();
        }
    }
}

// A file that cannot be opened: a message in the session's language that names it.
TEST_F(Devices, AFileThatCannotBeMadeNamesItsFolder) {
    auto rows = manyRows(3);
    Report r;
    buildListing(r, rows.get());
    PrinterDevice printer({.showDialog = false, .outputFileName = path(QStringLiteral("sem-pasta/lista.pdf"))});
    const QString file = printer.options().outputFileName;
    // The error window tells it in the session's language from what failed and where.
    try {
        printer.print(r.generate());
        ADD_FAILURE() << "printed into a missing folder";
    } catch (const core::LocalFailure& e) {
        EXPECT_EQ(e.kind(), core::FailureKind::CreateFile);
        EXPECT_EQ(QString::fromStdString(e.where()), path(QStringLiteral("sem-pasta")));
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(printFolder(), QDir::homePath());   // a failed print remembers no folder
}

} // namespace
