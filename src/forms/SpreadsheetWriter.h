// TSpreadsheetWriter: the spreadsheet writer component of the report print form (`XLS`)
// and of the workbook that exportar_excel builds. It holds a workbook in memory (the
// worksheets' names, the cells of the first worksheet and its column widths) and saves
// it as an Excel 2007 workbook through libxlsxwriter. The workbook lives as long as the
// component: worksheets added by one export are still there at the next one, as the
// export services expect.
//
// Errors: writing past the sheet's limits or a text longer than a cell holds throw
// std::runtime_error; a file that cannot be written throws files::WriteError. Saving goes
// through the product's file writer, so a failed save leaves any older file whole.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class TSpreadsheetWriter : public QObject {
    Q_OBJECT
public:
    explicit TSpreadsheetWriter(QObject* owner);

    QString fileFormat = QStringLiteral("xlsx");   // Excel 2007 workbook
    bool directRead = false;
    bool directWrite = false;

    // The writer's file name (the export sets it to the path it saves to).
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }

    // Worksheets: one at creation ("Sheet1"); added ones get the next default name.
    int sheetCount() const { return int(m_sheetNames.size()); }
    const QStringList& sheetNames() const { return m_sheetNames; }
    void addSheet();
    void setSheetName(int sheet, const QString& name);

    // Cells and column widths of the first worksheet; rows and columns count from 0.
    void clearFirstSheet();
    void writeText(int row, int column, const QString& text);
    void writeNumber(int row, int column, double value);
    // A date-time as a day count since 1899-12-30, shown as a date ("dd/mm/yyyy") or,
    // with a time of day, as a date and time.
    void writeDateTime(int row, int column, double days);
    // Column width in characters; a column never set has the default width.
    static constexpr double defaultColumnWidth = 8.43;
    double columnWidth(int column) const;
    void setColumnWidth(int column, double width);

    // Writes the workbook to `path`, replacing a file there.
    void save(const QString& path) const;

    struct Cell {
        enum class Kind { Empty, Text, Number, DateTime };
        Kind kind = Kind::Empty;
        double number = 0.0;
        QString text;
    };
    const Cell& cell(int row, int column) const;   // an unwritten cell is Empty

private:
    Cell& place(int row, int column);

    QString m_fileName;
    QStringList m_sheetNames;
    std::vector<std::vector<Cell>> m_rows;
    std::vector<double> m_widths;    // < 0: default
};
