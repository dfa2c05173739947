// The boundary between the engine and its devices: the report lays out and opens no
// window; a device takes the generated document and applies its own options.
#include "Support.h"

#include "printer/PrinterDevice.h"
#include "printer/Shutdown.h"
#include "report/PdfFileDevice.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace testsupport;

namespace {

// Keeps every document it is handed.
class RecordingDevice : public Device {
public:
    bool print(const Document& doc) override {
        received.push_back(doc);
        return true;
    }
    std::vector<Document> received;
};

class DeviceBoundary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void TearDown() override {
        setPrintDialogHandler({});
        forgetPrintFolder();
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    PinnedLocale m_locale;
    QTemporaryDir m_dir;
};

TEST_F(DeviceBoundary, ADeviceGetsTheGeneratedDocumentAndTheEngineOpensNoWindow) {
    auto rows = manyRows(70);
    Report r;
    buildListing(r, rows.get());
    r.setTitle(QStringLiteral("Estoque por Linha"));
    r.setAuthor(QStringLiteral("DEMO"));
    QStringList modals;
    ui::ModalResponderScope responder([&](QDialog& dialog) { modals << dialog.metaObject()->className(); });
    const QWidgetList before = QApplication::topLevelWidgets();

    RecordingDevice device;
    ASSERT_TRUE(device.print(r.generate()));
    ASSERT_TRUE(PdfFileDevice(path(QStringLiteral("lista.pdf"))).print(r.generate()));

    EXPECT_EQ(QApplication::topLevelWidgets(), before);
    EXPECT_TRUE(modals.isEmpty()) << modals.join(' ').toStdString();
    ASSERT_EQ(device.received.size(), 1u);
    const Document& got = device.received.front();
    ASSERT_GE(got.pageCount(), 2);
    EXPECT_EQ(dumpDocument(got), dumpDocument(r.generate()));
    EXPECT_EQ(got.title, "Estoque por Linha");
    EXPECT_EQ(got.author, "DEMO");
    EXPECT_EQ(pdfInfoLine(path(QStringLiteral("lista.pdf")), "Pages"), QString::number(got.pageCount()));
}

// The file names the document's title (its name when it has none), its author and the
// product as its creator.
TEST_F(DeviceBoundary, APdfFileCarriesTheDocumentsTitleAndAuthor) {
    struct Case { const char* file; const char* title; const char* author; const char* expectedTitle; };
    const Case cases[] = {
        {"titulo.pdf", "EST04 - Relatório de Idade do Estoque", "DEMO", "EST04 - Relatório de Idade do Estoque"},
        {"sem-titulo.pdf", "", "José da Silva", "Listagem"},
    };
    auto rows = twoGroupRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Report r;
        buildListing(r, rows.get());
        r.setTitle(QString::fromUtf8(c.title));
        r.setAuthor(QString::fromUtf8(c.author));
        PdfFileDevice device;
        device.setFileName(path(QString::fromLatin1(c.file)));
        ASSERT_TRUE(device.print(r.generate()));
        EXPECT_EQ(pdfInfoLine(device.fileName(), "Title"), QString::fromUtf8(c.expectedTitle));
        EXPECT_EQ(pdfInfoLine(device.fileName(), "Author"), QString::fromUtf8(c.author));
        EXPECT_EQ(pdfInfoLine(device.fileName(), "Creator"), "VELSO ERP");
    }
}

// With no dialog handler of its own, the printer shows the system's print dialog through
// the window layer, where the test's modal responder answers it; with the dialog switched
// off it prints at once.
TEST_F(DeviceBoundary, ThePrintersDialogSwitchDecidesWhetherTheDialogShows) {
    struct Case { const char* file; bool showDialog; int dialogs; bool printed; };
    const Case cases[] = {
        {"sem-dialogo.pdf", false, 0, true},
        {"com-dialogo.pdf", true, 1, false},   // the responder leaves it: cancelled
    };
    auto rows = manyRows(12);
    Report r;
    buildListing(r, rows.get());
    const Document doc = r.generate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int dialogs = 0;
        ui::ModalResponderScope responder([&](QDialog& dialog) {
            ++dialogs;
            EXPECT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr);
        });
        PrinterDevice printer({.showDialog = c.showDialog, .outputFileName = path(QString::fromLatin1(c.file))});
        EXPECT_EQ(printer.print(doc), c.printed);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(QFile::exists(printer.options().outputFileName), c.printed);
        if (c.printed) {
            EXPECT_EQ(pdfInfoLine(printer.options().outputFileName, "Pages"), QString::number(doc.pageCount()));
        }
    }
}

// The printing layer's shutdown: the system's dialog again instead of a handler the
// library installed, and the session's print folder forgotten.
TEST_F(DeviceBoundary, ShutdownReturnsTheSystemDialogAndForgetsTheFolder) {
    auto rows = manyRows(3);
    Report r;
    buildListing(r, rows.get());
    const Document doc = r.generate();
    int handled = 0, systemDialogs = 0;
    setPrintDialogHandler([&](QPrinter&, const PrintOptions&) {
        ++handled;
        return true;
    });
    PrinterDevice printer({.outputFileName = path(QStringLiteral("antes.pdf"))});
    ASSERT_TRUE(printer.print(doc));
    ASSERT_EQ(printFolder(), m_dir.path());

    shutdownPrinting();
    EXPECT_EQ(printFolder(), QDir::homePath());
    ui::ModalResponderScope responder([&](QDialog& dialog) { systemDialogs += qobject_cast<QPrintDialog*>(&dialog) != nullptr; });
    EXPECT_FALSE(printer.print(doc));   // the system dialog, left unanswered: cancelled
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(systemDialogs, 1);
}

} // namespace
