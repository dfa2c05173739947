// What generation produces and every device paints: pages as lists of drawing items,
// positions in millimetres from the page's top-left corner. Text is already laid out
// (a memo arrives as one item per line), so devices only draw and never measure.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace report {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double sizePt = 10.0;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;

    // The font in logical units (see Units.h), its family through the application's font
    // resolver (FontResolver.h).
    QFont toQFont() const;
    bool operator==(const FontSpec&) const = default;
    // Gives the same QFont: everything but the colour is equal (the font caches' key).
    bool sameFace(const FontSpec& o) const {
        return sizePt == o.sizePt && bold == o.bold && italic == o.italic && family == o.family;
    }
};

struct DisplayItem {
    enum class Kind { Text, Line, Rect, Image, CheckBox };

    Kind kind = Kind::Text;
    QString name;                 // the element that produced it
    QRectF rect;                  // mm; for a line the rect from its start to its end
    QString text;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft;
    double insetMm = 0.0;         // text: room kept inside the box on its aligned side
    QColor color = Qt::black;     // line, border or check mark colour
    QColor fill;                  // invalid: no fill
    bool border = false;          // rectangle border
    double weightPt = 0.75;       // line and border weight
    QImage image;                 // already scaled to rect's aspect by the element
    bool checked = false;
    // Text: what the text stands for, from its element's link (Elements.h); a viewer reports
    // a click on it. Left out of the dump, which shows what prints.
    QString link;

    QLineF line() const { return {rect.topLeft(), rect.bottomRight()}; }
};

struct Page {
    int number = 0;               // 1-based
    QSizeF sizeMm;
    std::vector<DisplayItem> items;
};

// A node of the outline: a group that starts on a page, at a height.
struct OutlineEntry {
    QString text;
    int level = 0;                // 0 for the outermost group
    int page = 0;                 // 1-based
    double topMm = 0.0;
};

struct Document {
    QString name;
    std::vector<Page> pages;
    std::vector<OutlineEntry> outline;
    QString title;                // a printed file's title and name
    QString author;

    int pageCount() const { return int(pages.size()); }
};

// A stable text form of a page: one line per item with kind, element, position in mm
// (one decimal) and text. Golden-file tests compare it; it is handy for debugging too.
QString dumpPage(const Page& page);
QString dumpDocument(const Document& doc);

} // namespace report
