// Reads what an exported workbook holds, straight from its XML parts (unzip -p): sheet
// names, the cells of a worksheet with their type, value and number format, and the
// column widths. Enough to check the export services, not a general reader.
#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace xlsx {

// One member of the archive; empty when it is missing or unzip fails.
inline QByteArray member(const QString& file, const QString& name) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

struct Cell {
    QString type;      // "s" shared text, "n" number, "str"/"inlineStr" text
    QString value;     // the number, or the text for text cells
    QString format;    // the number format's code ("General" when none)
};

// A1-style reference of a zero-based row and column.
inline QString ref(int row, int column) {
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

class Workbook {
public:
    explicit Workbook(const QString& file) : m_file(file) {
        readSharedStrings();
        readStyles();
    }

    bool valid() const { return !member(m_file, QStringLiteral("xl/workbook.xml")).isEmpty(); }

    QStringList sheetNames() const {
        QStringList names;
        QXmlStreamReader xml(member(m_file, QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
                names << xml.attributes().value(QLatin1String("name")).toString();
        }
        return names;
    }

    // Cells by reference ("A1") of worksheet `sheet` (1-based, in the workbook's order).
    QMap<QString, Cell> cells(int sheet) const {
        QMap<QString, Cell> out;
        QXmlStreamReader xml(member(m_file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
        QString current;
        Cell cell;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
                current = xml.attributes().value(QLatin1String("r")).toString();
                cell = Cell{xml.attributes().value(QLatin1String("t")).toString(), QString(),
                            formatOf(xml.attributes().value(QLatin1String("s")).toInt())};
                if (cell.type.isEmpty()) cell.type = QStringLiteral("n");
            } else if (xml.isStartElement() && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
                const QString text = xml.readElementText();
                cell.value = cell.type == QLatin1String("s") ? m_shared.value(text.toInt()) : text;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                out.insert(current, cell);
            }
        }
        return out;
    }

    // Widths set on columns of worksheet `sheet`, by zero-based column, in characters as
    // the spreadsheet shows them (the file adds 5 pixels of padding at 7 per character).
    QMap<int, double> columnWidths(int sheet) const {
        QMap<int, double> out;
        QXmlStreamReader xml(member(m_file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("col")) {
                const auto a = xml.attributes();
                for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                    out.insert(c - 1, qRound((a.value(QLatin1String("width")).toDouble() * 7 - 5) / 7 * 100) / 100.0);
            }
        }
        return out;
    }

private:
    void readSharedStrings() {
        QXmlStreamReader xml(member(m_file, QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("t")) m_shared << xml.readElementText();
        }
    }

    void readStyles() {
        QXmlStreamReader xml(member(m_file, QStringLiteral("xl/styles.xml")));
        QMap<int, QString> codes{{0, QStringLiteral("General")}, {14, QStringLiteral("m/d/yyyy")}};
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
                codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                             xml.attributes().value(QLatin1String("formatCode")).toString());
            else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
                m_styles << codes.value(xml.attributes().value(QLatin1String("numFmtId")).toInt(), QStringLiteral("?"));
        }
    }

    QString formatOf(int style) const { return m_styles.value(style, QStringLiteral("General")); }

    QString m_file;
    QStringList m_shared;
    QStringList m_styles;
};

} // namespace xlsx
