// Fonts of display items and the text dump of pages.
#include "report/DisplayList.h"

#include "report/FontResolver.h"
#include "report/Units.h"

#include <QStringList>

namespace report {

QFont FontSpec::toQFont() const {
    QFont font(resolveFontFamily(family));
    font.setPixelSize(units::ptToPixelSize(sizePt));
    font.setBold(bold);
    font.setItalic(italic);
    // Unhinted outlines give advances that scale linearly: the same widths on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
    font.setKerning(false);
    return font;
}

namespace {

QString mm(double v) { return QString::number(v, 'f', 1); }

QString alignText(Qt::Alignment a) {
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    return QStringLiteral("left");
}

QString fontText(const FontSpec& f) {
    QString s = f.family + QLatin1Char(' ') + QString::number(f.sizePt);
    if (f.bold) s += QStringLiteral(" bold");
    if (f.italic) s += QStringLiteral(" italic");
    return s;
}

QString box(const QRectF& r) {
    return QStringLiteral("x=%1 y=%2 w=%3 h=%4").arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
}

QString dumpItem(const DisplayItem& it) {
    using K = DisplayItem::Kind;
    switch (it.kind) {
    case K::Text:
        return QStringLiteral("text  %1 %2 \"%3\" [%4 %5%6]")
            .arg(it.name, box(it.rect), it.text, fontText(it.font), alignText(it.alignment),
                 it.insetMm > 0 ? QStringLiteral(" inset=") + mm(it.insetMm) : QString());
    case K::Line:
        return QStringLiteral("line  %1 (%2,%3)-(%4,%5) %6pt").arg(it.name, mm(it.rect.left()), mm(it.rect.top()),
                                                                   mm(it.rect.right()), mm(it.rect.bottom()), QString::number(it.weightPt));
    case K::Rect:
        return QStringLiteral("rect  %1 %2 fill=%3 border=%4").arg(it.name, box(it.rect),
                                                                   it.fill.isValid() ? it.fill.name() : QStringLiteral("none"),
                                                                   it.border ? QStringLiteral("yes") : QStringLiteral("no"));
    case K::Image:
        return QStringLiteral("image %1 %2 %3x%4px").arg(it.name, box(it.rect)).arg(it.image.width()).arg(it.image.height());
    case K::CheckBox:
        return QStringLiteral("check %1 %2 %3").arg(it.name, box(it.rect), it.checked ? QStringLiteral("ticked") : QStringLiteral("clear"));
    }
    return {};
}

} // namespace

QString dumpPage(const Page& page) {
    QStringList lines;
    lines << QStringLiteral("page %1 %2x%3mm").arg(page.number).arg(mm(page.sizeMm.width()), mm(page.sizeMm.height()));
    for (const auto& it : page.items) lines << QStringLiteral("  ") + dumpItem(it);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString dumpDocument(const Document& doc) {
    QString out;
    for (const auto& page : doc.pages) out += dumpPage(page);
    if (!doc.outline.empty()) {
        out += QStringLiteral("outline\n");
        for (const auto& e : doc.outline)
            out += QStringLiteral("  %1%2 -> page %3 y=%4\n").arg(QString(e.level * 2, QLatin1Char(' ')), e.text).arg(e.page).arg(mm(e.topMm));
    }
    return out;
}

} // namespace report
