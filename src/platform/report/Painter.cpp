// Drawing of each kind of display item, through a table indexed by the item's kind.
#include "report/Painter.h"

#include "report/Units.h"

#include <array>

namespace report {

namespace {

// Fonts are built once per distinct FontSpec of a painting run.
class FontCache {
public:
    const QFont& font(const FontSpec& wanted) {
        for (const auto& [s, f] : m_fonts)
            if (s.sameFace(wanted)) return f;
        m_fonts.emplace_back(wanted, wanted.toQFont());
        return m_fonts.back().second;
    }

private:
    std::vector<std::pair<FontSpec, QFont>> m_fonts;
};

struct Canvas {
    QPainter& painter;
    FontCache fonts;
};

void drawText(Canvas& c, const DisplayItem& it) {
    c.painter.setFont(c.fonts.font(it.font));
    c.painter.setPen(it.font.color);
    // Generation fitted the text into its box; no clipping needed (nor wanted, for speed).
    QRectF box = it.rect;
    if (it.alignment & Qt::AlignRight) box.setRight(box.right() - it.insetMm);
    else box.setLeft(box.left() + it.insetMm);
    c.painter.drawText(units::mmToLogical(box), int(it.alignment | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), it.text);
}

QPen linePen(const DisplayItem& it) {
    QPen pen(it.color, units::ptToLogical(it.weightPt));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawLine(Canvas& c, const DisplayItem& it) {
    c.painter.setPen(linePen(it));
    c.painter.drawLine(QLineF(units::mmToLogical(it.rect.topLeft()), units::mmToLogical(it.rect.bottomRight())));
}

void drawRect(Canvas& c, const DisplayItem& it) {
    c.painter.setPen(it.border ? linePen(it) : QPen(Qt::NoPen));
    c.painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
    c.painter.drawRect(units::mmToLogical(it.rect));
    c.painter.setBrush(Qt::NoBrush);
}

void drawImage(Canvas& c, const DisplayItem& it) {
    c.painter.drawImage(units::mmToLogical(it.rect), it.image);
}

void drawCheckBox(Canvas& c, const DisplayItem& it) {
    // A square box (generation gives a square rect), ticked with a check mark.
    const double side = std::min(it.rect.width(), it.rect.height());
    const QRectF box = units::mmToLogical(QRectF(it.rect.topLeft(), QSizeF(side, side)));
    QPen pen(it.color, units::ptToLogical(0.75));
    c.painter.setPen(pen);
    c.painter.setBrush(Qt::NoBrush);
    c.painter.drawRect(box);
    if (!it.checked) return;
    pen.setWidthF(units::ptToLogical(1.5));
    c.painter.setPen(pen);
    const QPointF a(box.left() + box.width() * 0.2, box.top() + box.height() * 0.55);
    const QPointF b(box.left() + box.width() * 0.42, box.top() + box.height() * 0.78);
    const QPointF d(box.left() + box.width() * 0.82, box.top() + box.height() * 0.22);
    c.painter.drawPolyline(std::array<QPointF, 3>{a, b, d}.data(), 3);
}

using DrawFn = void (*)(Canvas&, const DisplayItem&);
// Indexed by DisplayItem::Kind.
constexpr std::array<DrawFn, 5> kDraw{drawText, drawLine, drawRect, drawImage, drawCheckBox};

} // namespace

void PagePainter::setLogicalScale(QPainter& painter, double dpiX, double dpiY, double zoom) {
    painter.scale(dpiX * zoom / units::kLogicalDpi, dpiY * zoom / units::kLogicalDpi);
}

void PagePainter::paintItems(QPainter& painter, const std::vector<DisplayItem>& items) {
    Canvas canvas{painter, {}};
    for (const auto& item : items) kDraw[size_t(item.kind)](canvas, item);
}

void PagePainter::paintPage(QPainter& painter, const Page& page, double dpiX, double dpiY, double zoom) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    setLogicalScale(painter, dpiX, dpiY, zoom);
    paintItems(painter, page.items);
    painter.restore();
}

} // namespace report
