// How each kind of element becomes display items for one printing of its band.
#include "report/Elements.h"

#include "report/TextMeasure.h"

#include "format/FormatSettings.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace report {

QRectF Element::placed(const Placement& at, bool stretch) const {
    QRectF r = m_rect.translated(at.originMm);
    if (stretch && m_stretchWithBand) r.setHeight(r.height() + at.growthMm);
    return r;
}

// ---- values to text -------------------------------------------------------------------

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

QString ValueFormat::text(const QVariant& value) const {
    if (!value.isValid() || value.isNull()) return {};
    if (isNumber(value)) {
        const double v = value.toDouble();
        if (blankWhenZero && v == 0.0) return {};
        return displayFormat.isEmpty() ? formatting::floatToText(v) : formatting::formatPattern(displayFormat, v);
    }
    if (value.typeId() == QMetaType::QDate) {
        const QDateTime dt(value.toDate(), QTime(0, 0));
        return formatting::formatDateTime(dateFormat.isEmpty() ? formatting::shortDateFormat() : dateFormat, dt);
    }
    if (value.typeId() == QMetaType::QDateTime) {
        return formatting::formatDateTime(dateTimeFormat.isEmpty() ? QStringLiteral("c") : dateTimeFormat, value.toDateTime());
    }
    return value.toString();
}

// ---- texts ----------------------------------------------------------------------------

namespace {
// Gives a text box the width `w`, keeping its right edge when right-aligned and its
// centre when centred.
void widenTo(QRectF& r, double w, Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight) r.setLeft(r.right() - w);
    else if (alignment & Qt::AlignHCenter) r.adjust((r.width() - w) / 2, 0, -(r.width() - w) / 2, 0);
    else r.setWidth(w);
}
} // namespace

bool DataField::showsNumber(const EmitContext& ctx) const { return isNumber(ctx.fieldValue(m_field)); }

namespace {
const QRegularExpression& linkFieldPattern() {
    static const QRegularExpression pattern(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    return pattern;
}

// A value in a link: numbers in full precision, without group separators.
QString linkValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    return isNumber(value) ? QString::number(value.toDouble(), 'g', 17) : value.toString();
}

QString expandLink(const QString& pattern, const EmitContext& ctx) {
    QString out;
    qsizetype from = 0;
    for (auto it = linkFieldPattern().globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += pattern.mid(from, m.capturedStart() - from) + linkValue(ctx.fieldValue(m.captured(1)));
        from = m.capturedEnd();
    }
    return out + pattern.mid(from);
}
} // namespace

QStringList TextElement::linkFields() const {
    QStringList fields;
    for (auto it = linkFieldPattern().globalMatch(m_link); it.hasNext();) fields << it.next().captured(1);
    return fields;
}

void TextElement::render(const EmitContext& ctx, const Placement& at, std::vector<DisplayItem>& out) const {
    QString shown = text(ctx);
    if (shown.isEmpty()) return;
    TextMeasure& measure = ctx.measure();
    QRectF r = placed(at, false);
    // The inset is room inside the box: the text has the rest. A text that fills its box
    // keeps what room is left rather than be cut.
    double inset = (m_alignment & Qt::AlignHCenter) ? 0.0 : m_insetMm;
    if (m_autoSize) {
        widenTo(r, measure.widthMm(m_font, shown) + inset, m_alignment);
    } else if (showsNumber(ctx)) {
        const double w = measure.widthMm(m_font, shown) + inset;
        if (w > r.width()) widenTo(r, w, m_alignment);
    } else if (!needsPageCount()) {
        inset = std::clamp(r.width() - measure.widthMm(m_font, shown), 0.0, inset);
        shown = measure.fit(m_font, shown, r.width() - inset);   // a box shows what fits of a long text
    }
    r.setHeight(std::max(r.height(), measure.lineHeightMm(m_font)));
    DisplayItem item;
    item.kind = DisplayItem::Kind::Text;
    item.name = name();
    item.rect = r;
    item.text = shown;
    item.font = m_font;
    item.alignment = m_alignment;
    item.insetMm = inset;
    if (!m_link.isEmpty()) item.link = expandLink(m_link, ctx);
    out.push_back(std::move(item));
}

QString SystemVariable::text(const EmitContext& ctx) const {
    const QString count(pageCountMark());
    switch (m_kind) {
    case Kind::PageNumber: return QString::number(ctx.pageNumber());
    case Kind::PageCount: return count;
    case Kind::PageOfPages:
        return (m_format.isEmpty() ? QStringLiteral("Página %1 de %2") : m_format).arg(ctx.pageNumber()).arg(count);
    case Kind::PrintDate:
        return formatting::formatDateTime(m_format.isEmpty() ? formatting::shortDateFormat() : m_format, ctx.printDateTime());
    case Kind::PrintDateTime:
        return formatting::formatDateTime(m_format.isEmpty() ? QStringLiteral("c") : m_format, ctx.printDateTime());
    }
    return {};
}

// ---- memo -----------------------------------------------------------------------------

QString Memo::text(const EmitContext& ctx) const {
    return m_field.isEmpty() ? m_text : ctx.fieldValue(m_field).toString();
}

QStringList Memo::lines(const EmitContext& ctx) const {
    const QString shown = text(ctx);
    if (shown != m_wrappedText || m_wrappedWidth != rect().width() || !(m_wrappedFont == font()) || m_wrapped.isEmpty()) {
        m_wrapped = ctx.measure().wrap(font(), shown, rect().width());
        m_wrappedText = shown;
        m_wrappedWidth = rect().width();
        m_wrappedFont = font();
    }
    return m_wrapped;
}

double Memo::neededHeight(const EmitContext& ctx) const {
    if (!m_stretch) return rect().height();
    const double needed = lines(ctx).size() * ctx.measure().lineHeightMm(font());
    return std::max(rect().height(), needed);
}

void Memo::render(const EmitContext& ctx, const Placement& at, std::vector<DisplayItem>& out) const {
    const QStringList all = lines(ctx);
    const double lineHeight = ctx.measure().lineHeightMm(font());
    const QRectF box = placed(at, false);
    for (int i = 0; i < all.size(); ++i) {
        const double top = box.top() + i * lineHeight;
        // A memo that does not stretch shows the lines that fit into its box.
        if (!m_stretch && top + lineHeight > box.bottom() + 0.01) break;
        if (all[i].isEmpty()) continue;
        DisplayItem item;
        item.kind = DisplayItem::Kind::Text;
        item.name = name();
        item.rect = QRectF(box.left(), top, box.width(), lineHeight);
        item.text = all[i];
        item.font = font();
        item.alignment = alignment();
        out.push_back(std::move(item));
    }
}

// ---- graphics -------------------------------------------------------------------------

void Line::render(const EmitContext&, const Placement& at, std::vector<DisplayItem>& out) const {
    const QRectF r = placed(at, true);
    DisplayItem item;
    item.kind = DisplayItem::Kind::Line;
    item.name = name();
    switch (m_position) {
    case Position::Top: item.rect = QRectF(r.topLeft(), r.topRight()); break;
    case Position::Bottom: item.rect = QRectF(r.bottomLeft(), r.bottomRight()); break;
    case Position::Left: item.rect = QRectF(r.topLeft(), r.bottomLeft()); break;
    case Position::Right: item.rect = QRectF(r.topRight(), r.bottomRight()); break;
    }
    item.color = m_color;
    item.weightPt = m_weightPt;
    out.push_back(std::move(item));
}

void Shape::render(const EmitContext&, const Placement& at, std::vector<DisplayItem>& out) const {
    DisplayItem item;
    item.kind = DisplayItem::Kind::Rect;
    item.name = name();
    item.rect = placed(at, true);
    item.fill = m_fill;
    item.border = m_border;
    item.color = m_borderColor;
    item.weightPt = m_weightPt;
    out.push_back(std::move(item));
}

void Image::render(const EmitContext&, const Placement& at, std::vector<DisplayItem>& out) const {
    if (m_picture.isNull()) return;
    const QRectF box = placed(at, false);
    // Stretch keeping the aspect ratio, anchored at the box's top-left corner.
    const double aspect = double(m_picture.width()) / m_picture.height();
    double w = box.width(), h = w / aspect;
    if (h > box.height()) { h = box.height(); w = h * aspect; }
    DisplayItem item;
    item.kind = DisplayItem::Kind::Image;
    item.name = name();
    item.rect = QRectF(box.topLeft(), QSizeF(w, h));
    item.image = m_picture;
    out.push_back(std::move(item));
}

void CheckBox::render(const EmitContext&, const Placement& at, std::vector<DisplayItem>& out) const {
    // The box is drawn the size of a check-box glyph, not of the whole element: a square
    // of seven tenths of the element's smaller side, at its left and centred vertically,
    // so that a caption placed just inside the element's right edge or a line just above
    // its bottom stays clear of it.
    const QRectF element = placed(at, false);
    const double side = 0.7 * std::min(element.width(), element.height());
    DisplayItem item;
    item.kind = DisplayItem::Kind::CheckBox;
    item.name = name();
    item.rect = QRectF(element.left(), element.center().y() - side / 2, side, side);
    item.checked = m_checked;
    item.color = m_color;
    out.push_back(std::move(item));
}

} // namespace report
