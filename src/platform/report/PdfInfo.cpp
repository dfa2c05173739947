// Incremental update of a PDF's document information: a new information dictionary, a
// cross-reference section for it and a trailer that points back to the previous one.
#include "report/PdfInfo.h"

#include <QRegularExpression>
#include <stdexcept>

namespace report {

namespace {

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfText(const QString& text) {
    QByteArray hex = "<FEFF";
    for (QChar c : text) hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

[[noreturn]] void fail() { throw std::runtime_error("the PDF has no cross-reference table for its information"); }

} // namespace

QByteArray pdfInfoUpdate(const QByteArray& pdf, const PdfInfo& info) {
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0) fail();
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt));
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const auto previous = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(trailer);
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch()) fail();

    const QByteArray object = size.captured(1).toLatin1();
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qint64 objectAt = pdf.size() + update.size();
    update += object + " 0 obj\n<<\n/Title " + pdfText(info.title) + "\n/Author " + pdfText(info.author) + "\n/Creator "
              + pdfText(info.creator) + "\n>>\nendobj\n";
    const qint64 xrefAt = pdf.size() + update.size();
    update += "xref\n" + object + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(object.toLongLong() + 1) + "\n/Root " + root.captured(1).toLatin1()
              + "\n/Info " + object + " 0 R\n/Prev " + previous.captured(1).toLatin1() + "\n>>\nstartxref\n"
              + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return update;
}

} // namespace report
