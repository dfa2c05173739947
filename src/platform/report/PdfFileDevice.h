// The PDF file device: the pages written with QPdfWriter (fonts embedded), painted
// through PagePainter as on every device, and carrying the document's title and author.
#pragma once

#include "report/Device.h"

class QIODevice;

namespace report {

class PdfFileDevice : public Device {
public:
    explicit PdfFileDevice(QString fileName = {}) : m_fileName(std::move(fileName)) {}

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // Writes the file named by fileName(); throws std::runtime_error without one.
    bool print(const Document& doc) override;

    // Writes every page through the product's file writer: the file is replaced only when
    // the whole PDF was written; throws files::WriteError naming the file.
    static void write(const Document& doc, const QString& fileName);
    // Writes every page into an open device; throws files::WriteError (without a target)
    // when the PDF writer or its painter fails.
    static void write(const Document& doc, QIODevice& device);

    // What a PDF of the product names as its creator.
    static QString creator();

private:
    QString m_fileName;
};

} // namespace report
