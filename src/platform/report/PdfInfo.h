// The document information of a finished PDF file (title, author, creator), written as an
// incremental update at the file's end: Qt's PDF writer has no author, and an update
// leaves every byte that it wrote in place.
#pragma once

#include <QByteArray>
#include <QString>

namespace report {

struct PdfInfo {
    QString title;
    QString author;
    QString creator;
};

// The bytes to append to the finished PDF `pdf` so that it carries `info`. Throws
// std::runtime_error when `pdf` is not a PDF with a cross-reference table.
QByteArray pdfInfoUpdate(const QByteArray& pdf, const PdfInfo& info);

} // namespace report
