// The PDF file device and the page layout every paper device uses.
#include "report/PdfFileDevice.h"

#include "report/Painter.h"
#include "report/PdfInfo.h"

#include "files/Output.h"
#include "files/WriteError.h"

#include <QBuffer>
#include <QPdfWriter>
#include <cerrno>
#include <stdexcept>

namespace report {

QPageLayout pageLayoutFor(const QSizeF& sizeMm) {
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString PdfFileDevice::creator() { return QStringLiteral("VELSO ERP"); }

bool PdfFileDevice::print(const Document& doc) {
    if (m_fileName.isEmpty()) throw std::runtime_error("The PDF device has no file name");
    write(doc, m_fileName);
    return true;
}

void PdfFileDevice::write(const Document& doc, const QString& fileName) {
    files::writeFile(fileName, [&doc](QIODevice& device) { write(doc, device); });
}

// The PDF is made in memory, then given its information (title, author) and written in
// one checked piece: a device that fails halfway never passes for a finished file.
void PdfFileDevice::write(const Document& doc, QIODevice& device) {
    const auto failed = [](const char* what) { throw files::WriteError(files::Step::Write, QString(), 0, QString::fromLatin1(what)); };
    const QString title = doc.title.isEmpty() ? doc.name : doc.title;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(creator());
        writer.setResolution(720);
        if (!doc.pages.empty()) writer.setPageLayout(pageLayoutFor(doc.pages.front().sizeMm));
        QPainter painter;
        if (!painter.begin(&writer)) failed("the PDF writer could not start");
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayoutFor(doc.pages[i].sizeMm));
                if (!writer.newPage()) failed("the PDF writer could not start a page");
            }
            PagePainter::paintPage(painter, doc.pages[i], writer.resolution(), writer.resolution());
        }
        if (!painter.end()) failed("the PDF writer could not finish the file");
    }
    QByteArray pdf = buffer.data();
    if (pdf.isEmpty()) failed("the PDF writer wrote nothing");
    pdf += pdfInfoUpdate(pdf, {title, doc.author, creator()});
    if (device.write(pdf) != pdf.size()) throw files::WriteError(files::Step::Write, QString(), errno, device.errorString());
}

} // namespace report
