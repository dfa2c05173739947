// TSpreadsheetWriter: the in-memory workbook and its saving through libxlsxwriter.
#include "forms/SpreadsheetWriter.h"

#include "files/Output.h"
#include "files/Workbook.h"

#include <xlsxwriter.h>

#include <cmath>
#include <stdexcept>

namespace {

// Limits of an Excel 2007 worksheet.
constexpr int maxRows = 1048576;
constexpr int maxColumns = 16384;

void check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

QString defaultSheetName(const QStringList& taken) {
    for (int n = int(taken.size()) + 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        if (!taken.contains(name, Qt::CaseInsensitive)) return name;
    }
}

// The cell formats a saved workbook needs: dates, and dates with a time of day.
struct Formats {
    explicit Formats(lxw_workbook* workbook)
        : date(workbook_add_format(workbook)), dateTime(workbook_add_format(workbook)) {
        format_set_num_format(date, "dd/mm/yyyy");
        format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
    }
    lxw_format* date;
    lxw_format* dateTime;
};

void writeCell(lxw_worksheet* sheet, int row, int column, const TSpreadsheetWriter::Cell& cell, const Formats& formats) {
    using Kind = TSpreadsheetWriter::Cell::Kind;
    switch (cell.kind) {
    case Kind::Empty:
        return;
    case Kind::Text:
        if (!cell.text.isEmpty())
            check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), cell.text.toUtf8().constData(), nullptr),
                  "Cannot write a text cell");
        return;
    case Kind::Number:
        check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), cell.number, nullptr), "Cannot write a number cell");
        return;
    case Kind::DateTime: {
        const bool timeOfDay = cell.number != std::floor(cell.number);
        check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), cell.number,
                                     timeOfDay ? formats.dateTime : formats.date),
              "Cannot write a date cell");
        return;
    }
    }
}

} // namespace

TSpreadsheetWriter::TSpreadsheetWriter(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("XLS"));
    m_sheetNames << QStringLiteral("Sheet1");
}

void TSpreadsheetWriter::addSheet() { m_sheetNames << defaultSheetName(m_sheetNames); }

void TSpreadsheetWriter::setSheetName(int sheet, const QString& name) {
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("No such worksheet");
    m_sheetNames[sheet] = name;
}

void TSpreadsheetWriter::clearFirstSheet() {
    m_rows.clear();
    m_widths.clear();
}

TSpreadsheetWriter::Cell& TSpreadsheetWriter::place(int row, int column) {
    if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns)
        throw std::runtime_error("Cell outside the worksheet: row " + std::to_string(row + 1) + ", column " +
                                 std::to_string(column + 1));
    if (size_t(row) >= m_rows.size()) m_rows.resize(size_t(row) + 1);
    std::vector<Cell>& cells = m_rows[size_t(row)];
    if (size_t(column) >= cells.size()) cells.resize(size_t(column) + 1);
    return cells[size_t(column)];
}

void TSpreadsheetWriter::writeText(int row, int column, const QString& text) {
    Cell& c = place(row, column);
    c = Cell{Cell::Kind::Text, 0.0, text};
}

void TSpreadsheetWriter::writeNumber(int row, int column, double value) {
    place(row, column) = Cell{Cell::Kind::Number, value, {}};
}

void TSpreadsheetWriter::writeDateTime(int row, int column, double days) {
    place(row, column) = Cell{Cell::Kind::DateTime, days, {}};
}

const TSpreadsheetWriter::Cell& TSpreadsheetWriter::cell(int row, int column) const {
    static const Cell empty;
    if (row < 0 || size_t(row) >= m_rows.size()) return empty;
    const std::vector<Cell>& cells = m_rows[size_t(row)];
    return column >= 0 && size_t(column) < cells.size() ? cells[size_t(column)] : empty;
}

double TSpreadsheetWriter::columnWidth(int column) const {
    if (column < 0 || size_t(column) >= m_widths.size() || m_widths[size_t(column)] < 0) return defaultColumnWidth;
    return m_widths[size_t(column)];
}

void TSpreadsheetWriter::setColumnWidth(int column, double width) {
    if (column < 0 || column >= maxColumns) throw std::runtime_error("Column outside the worksheet");
    if (size_t(column) >= m_widths.size()) m_widths.resize(size_t(column) + 1, -1.0);
    m_widths[size_t(column)] = width;
}

void TSpreadsheetWriter::save(const QString& path) const {
    files::OutputSet outputs;
    files::writeWorkbook(outputs.add(path), [this](lxw_workbook* workbook) {
        const Formats formats(workbook);
        std::vector<lxw_worksheet*> sheets;
        for (const QString& sheetName : m_sheetNames) {
            lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.toUtf8().constData());
            if (!sheet) throw std::runtime_error("Invalid worksheet name: " + sheetName.toStdString());
            sheets.push_back(sheet);
        }
        lxw_worksheet* first = sheets.front();
        for (size_t c = 0; c < m_widths.size(); ++c)
            if (m_widths[c] >= 0)
                check(worksheet_set_column(first, lxw_col_t(c), lxw_col_t(c), m_widths[c], nullptr), "Cannot set a column width");
        for (size_t r = 0; r < m_rows.size(); ++r)
            for (size_t c = 0; c < m_rows[r].size(); ++c) writeCell(first, int(r), int(c), m_rows[r][c], formats);
    });
    outputs.commit();
}
