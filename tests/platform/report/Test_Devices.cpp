// Devices: the PDF device and the printer device (printing into a PDF file through
// QPrinter, since test machines have no printer), checked with pdfinfo and pdftotext.
#include "Support.h"

#include "report/Devices.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace testsupport;

namespace {

// QString in test messages as text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString infoLine(const QString& pdf, const QString& key) {
    for (const QString& line : run("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed();
    return {};
}

class Devices : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void TearDown() override { setPrintDialogHandler({}); }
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
        const int pages = r.generate().pageCount();
        r.setDeviceType(deviceTypeFromName("PDFFile"));
        r.setOutputFileName(path(QString::fromLatin1(c.name) + ".pdf"));
        ASSERT_TRUE(r.print()) << c.name;
        const QString pdf = r.outputFileName();
        EXPECT_EQ(infoLine(pdf, "Pages"), QString::number(pages)) << c.name;
        EXPECT_EQ(infoLine(pdf, "Page size"), c.pageSize) << c.name;
        EXPECT_EQ(infoLine(pdf, "Title"), "Listagem") << c.name;
        const QString text = run("pdftotext", {"-layout", pdf, "-"});
        for (const char* expected : {"Estoque por Linha", "Linha Produto:", "Produto 70", "Página 1 de", "05/03/2024", "24,5"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << c.name << ": " << expected;
        const QString fonts = run("pdffonts", {pdf});
        EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
        for (const QString& line : fonts.split('\n').mid(2))
            if (!line.trimmed().isEmpty()) EXPECT_TRUE(line.contains(" yes ")) << "font not embedded: " << line.toStdString();
    }
}

TEST_F(Devices, PdfDeviceNeedsAWritableFile) {
    Report r;
    r.setDeviceType(DeviceType::PdfFile);
    EXPECT_THROW(r.print(), std::runtime_error);   // no file name
    r.setOutputFileName(path("missing-folder/out.pdf"));
    EXPECT_THROW(r.print(), std::runtime_error);
    EXPECT_THROW(deviceTypeFromName("Fax"), std::invalid_argument);
    EXPECT_EQ(deviceTypeName(DeviceType::PdfFile), "PDFFile");
}

TEST_F(Devices, PrinterPrintsThroughTheDialogIntoAFile) {
    auto rows = manyRows(70);
    Report r;
    buildListing(r, rows.get());
    r.setDeviceType(DeviceType::Printer);
    r.setAllowPrintToFile(true);

    // Cancel: nothing printed.
    r.setPrintToFileName(path("cancelled.pdf"));
    bool offeredFile = false;
    QPrinter::DuplexMode duplex = QPrinter::DuplexAuto;
    setPrintDialogHandler([&](QPrinter& p, const PrintOptions& o) {
        offeredFile = o.allowPrintToFile;
        duplex = p.duplex();
        return false;
    });
    EXPECT_FALSE(r.print());
    EXPECT_TRUE(offeredFile);
    EXPECT_EQ(duplex, QPrinter::DuplexNone);   // one-sided unless the user chooses otherwise
    EXPECT_FALSE(QFile::exists(path("cancelled.pdf")));

    // A page range chosen in the dialog.
    r.setPrintToFileName(path("second.pdf"));
    setPrintDialogHandler([](QPrinter& p, const PrintOptions&) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 2);
        return true;
    });
    EXPECT_TRUE(r.print());
    EXPECT_EQ(infoLine(path("second.pdf"), "Pages"), "1");
    EXPECT_TRUE(run("pdftotext", {path("second.pdf"), "-"}).contains("Página 2 de"));

    // Dialog off: every page, without asking.
    r.setShowPrintDialog(false);
    r.setPrintToFileName(path("all.pdf"));
    setPrintDialogHandler([](QPrinter&, const PrintOptions&) -> bool { ADD_FAILURE() << "dialog shown"; return false; });
    EXPECT_TRUE(r.print());
    EXPECT_EQ(infoLine(path("all.pdf"), "Pages"), QString::number(r.generate().pageCount()));
    EXPECT_EQ(infoLine(path("all.pdf"), "Page size"), "595 x 842 pts (A4)");
}

} // namespace
