// The document information of a finished PDF file (title, author, creator), written as an
// incremental update at the file's end: the printer writes its PDFs without an author,
// and an update leaves every byte that it wrote in place.
#pragma once

#include <QString>

namespace report {

struct PdfInfo {
    QString title;
    QString author;
    QString creator;
};

// Appends the information to the PDF `fileName`. Throws std::runtime_error when the file
// cannot be read or written, or is not a PDF with a cross-reference table.
void setPdfInfo(const QString& fileName, const PdfInfo& info);

} // namespace report
