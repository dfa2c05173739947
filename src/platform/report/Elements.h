// The printable elements of a band, positioned in millimetres from the left margin and
// from the top of their band. Each kind turns itself into display items for one printing
// of its band; what a handler changes at run time (caption, visibility, picture, ticked
// state) is a plain setter, reached through Report::element<T>(name).
#pragma once

#include "report/DisplayList.h"

#include <QDateTime>
#include <QVariant>
#include <memory>

namespace report {

class Group;
class SumField;
class TextMeasure;

// What an element may ask of the generation that prints it.
class EmitContext {
public:
    virtual ~EmitContext() = default;
    virtual QVariant fieldValue(const QString& field) const = 0;   // current row
    virtual double sum(const SumField& element) const = 0;
    virtual int pageNumber() const = 0;
    virtual QDateTime printDateTime() const = 0;
    virtual TextMeasure& measure() const = 0;
};

// Where and how one printing of a band places its elements.
struct Placement {
    QPointF originMm;    // page position of the band's top-left corner (left margin, band top)
    double growthMm = 0; // how much the band grew beyond its design height
};

class Element {
public:
    Element(QString name, const QRectF& rectMm) : m_name(std::move(name)), m_rect(rectMm) {}
    virtual ~Element() = default;

    const QString& name() const { return m_name; }
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF& rectMm) { m_rect = rectMm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Lines and shapes that run the band's full height grow with a stretching band.
    bool stretchesWithBand() const { return m_stretchWithBand; }
    void setStretchWithBand(bool on) { m_stretchWithBand = on; }

    // Height this printing needs; a memo grows with its text, everything else keeps its own.
    virtual double neededHeight(const EmitContext&) const { return m_rect.height(); }
    virtual void render(const EmitContext& ctx, const Placement& at, std::vector<DisplayItem>& out) const = 0;
    // Fields of the pipeline the element reads (generation snapshots them per row).
    virtual QStringList fieldsUsed() const { return {}; }
    // True for an element whose text needs the total page count (filled in after generation).
    virtual bool needsPageCount() const { return false; }

protected:
    QRectF placed(const Placement& at, bool stretch) const;

private:
    QString m_name;
    QRectF m_rect;
    bool m_visible = true;
    int m_tag = 0;
    bool m_stretchWithBand = false;
};

// Common ground of the one-line texts: font, alignment, auto size.
class TextElement : public Element {
public:
    using Element::Element;
    FontSpec& font() { return m_font; }
    const FontSpec& font() const { return m_font; }
    void setFont(const FontSpec& font) { m_font = font; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a) { m_alignment = a; }
    // Auto size: the box takes the text's width, keeping its right edge when right-aligned
    // and its centre when centred.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    // Room kept between the text and the edge of its box on the side it is aligned to
    // (a rule or a neighbour is there); centred text keeps none. The box stays in place.
    double insetMm() const { return m_insetMm; }
    void setInsetMm(double mm) { m_insetMm = mm; }
    // What each printing of the text stands for, carried by its display item: "{FIELD}"
    // parts take the current row's value of FIELD. Empty (the default): nothing.
    const QString& link() const { return m_link; }
    void setLink(const QString& pattern) { m_link = pattern; }
    // The fields the link reads.
    QStringList linkFields() const;

    // The text this printing shows; empty prints nothing.
    virtual QString text(const EmitContext& ctx) const = 0;
    // A number is never cut to its box: a shortened number would print a wrong value,
    // so it grows out of the box on the side away from its alignment instead.
    virtual bool showsNumber(const EmitContext&) const { return false; }
    void render(const EmitContext& ctx, const Placement& at, std::vector<DisplayItem>& out) const override;

private:
    FontSpec m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false;
    double m_insetMm = 0.0;
    QString m_link;
};

// Height in millimetres that one line of text of `points` needs in a layout.
inline double textHeightMm(double points) { return points * 0.42; }

// Gives a text element an Arial font of `points` (bold, italic) and an alignment, as the
// layouts set up their elements; returns the element.
template <class T>
T& withArialFont(T& element, double points, bool bold = false, bool italic = false,
                 Qt::Alignment alignment = Qt::AlignLeft) {
    element.setFont(FontSpec{QStringLiteral("Arial"), points, bold, italic});
    element.setAlignment(alignment);
    return element;
}

class Label : public TextElement {
public:
    Label(QString name, const QRectF& rectMm, QString caption = {})
        : TextElement(std::move(name), rectMm), m_caption(std::move(caption)) {}
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    QString text(const EmitContext&) const override { return m_caption; }

private:
    QString m_caption;
};

// How a value becomes text: number pattern ("#,0;-#,0"), blank when zero, date patterns
// in the library's letters ("dd/mm/yyyy"; "c" is the default short date and time).
struct ValueFormat {
    QString displayFormat;
    bool blankWhenZero = false;
    QString dateFormat;       // empty: the library's short date
    QString dateTimeFormat;   // empty: "c"
    QString text(const QVariant& value) const;
};

class DataField : public TextElement {
public:
    DataField(QString name, const QRectF& rectMm, QString field)
        : TextElement(std::move(name), rectMm), m_field(std::move(field)) {}
    const QString& field() const { return m_field; }
    void setField(const QString& field) { m_field = field; }
    ValueFormat& format() { return m_format; }
    void setDisplayFormat(const QString& f) { m_format.displayFormat = f; }
    void setBlankWhenZero(bool on) { m_format.blankWhenZero = on; }
    void setDateFormat(const QString& f) { m_format.dateFormat = f; }
    void setDateTimeFormat(const QString& f) { m_format.dateTimeFormat = f; }

    QString text(const EmitContext& ctx) const override { return m_format.text(ctx.fieldValue(m_field)); }
    bool showsNumber(const EmitContext& ctx) const override;
    QStringList fieldsUsed() const override { return {m_field}; }

private:
    QString m_field;
    ValueFormat m_format;
};

// Sum of a field over the detail rows printed so far, restarted when `resetGroup` starts
// (none: the whole report). In a group footer it shows the group's total.
class SumField : public TextElement {
public:
    SumField(QString name, const QRectF& rectMm, QString field, const Group* resetGroup = nullptr)
        : TextElement(std::move(name), rectMm), m_field(std::move(field)), m_resetGroup(resetGroup) {}
    const QString& field() const { return m_field; }
    const Group* resetGroup() const { return m_resetGroup; }
    void setResetGroup(const Group* group) { m_resetGroup = group; }
    ValueFormat& format() { return m_format; }
    void setDisplayFormat(const QString& f) { m_format.displayFormat = f; }
    void setBlankWhenZero(bool on) { m_format.blankWhenZero = on; }

    QString text(const EmitContext& ctx) const override { return m_format.text(ctx.sum(*this)); }
    bool showsNumber(const EmitContext&) const override { return true; }
    QStringList fieldsUsed() const override { return {m_field}; }

private:
    QString m_field;
    const Group* m_resetGroup;
    ValueFormat m_format;
};

class SystemVariable : public TextElement {
public:
    enum class Kind { PageNumber, PageCount, PageOfPages, PrintDate, PrintDateTime };
    SystemVariable(QString name, const QRectF& rectMm, Kind kind)
        : TextElement(std::move(name), rectMm), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    // Date pattern for the print date ("dd/mm/yyyy"), or the page text with %1 and %2.
    void setDisplayFormat(const QString& f) { m_format = f; }
    const QString& displayFormat() const { return m_format; }

    QString text(const EmitContext& ctx) const override;
    bool needsPageCount() const override { return m_kind == Kind::PageCount || m_kind == Kind::PageOfPages; }
    // Marks where the page count goes until it is known.
    static QChar pageCountMark() { return QChar(0xFDD0); }

private:
    Kind m_kind;
    QString m_format;
};

// Multi-line text from a field (or a fixed text), wrapped at word boundaries; a memo that
// needs more than its height stretches its band.
class Memo : public TextElement {
public:
    Memo(QString name, const QRectF& rectMm, QString field = {})
        : TextElement(std::move(name), rectMm), m_field(std::move(field)) {}
    const QString& field() const { return m_field; }
    void setText(const QString& text) { m_text = text; }
    bool stretches() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    QString text(const EmitContext& ctx) const override;
    double neededHeight(const EmitContext& ctx) const override;
    void render(const EmitContext& ctx, const Placement& at, std::vector<DisplayItem>& out) const override;
    QStringList fieldsUsed() const override { return m_field.isEmpty() ? QStringList{} : QStringList{m_field}; }

private:
    QStringList lines(const EmitContext& ctx) const;
    QString m_field;
    // The last wrap, reused by the render that follows the height query of one printing.
    mutable QString m_wrappedText;
    mutable double m_wrappedWidth = -1;
    mutable FontSpec m_wrappedFont;
    mutable QStringList m_wrapped;
    QString m_text;
    bool m_stretch = true;
};

// A line along one edge of its box; its length is the box's width (top, bottom) or height.
class Line : public Element {
public:
    enum class Position { Top, Bottom, Left, Right };
    Line(QString name, const QRectF& rectMm, Position position = Position::Top)
        : Element(std::move(name), rectMm), m_position(position) {}
    Position position() const { return m_position; }
    void setWeightPt(double w) { m_weightPt = w; }
    void setColor(const QColor& c) { m_color = c; }
    void render(const EmitContext&, const Placement& at, std::vector<DisplayItem>& out) const override;

private:
    Position m_position;
    double m_weightPt = 0.75;
    QColor m_color = Qt::black;
};

// A rectangle: fill colour (none when invalid) and a border or none.
class Shape : public Element {
public:
    Shape(QString name, const QRectF& rectMm, const QColor& fill = {}, bool border = true)
        : Element(std::move(name), rectMm), m_fill(fill), m_border(border) {}
    void setFill(const QColor& c) { m_fill = c; }
    void setBorder(bool on, const QColor& color = Qt::black, double weightPt = 0.75) {
        m_border = on; m_borderColor = color; m_weightPt = weightPt;
    }
    void render(const EmitContext&, const Placement& at, std::vector<DisplayItem>& out) const override;

private:
    QColor m_fill;
    bool m_border;
    QColor m_borderColor = Qt::black;
    double m_weightPt = 0.75;
};

// A picture, stretched into its box with its aspect ratio kept, aligned left and top.
class Image : public Element {
public:
    using Element::Element;
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture) { m_picture = picture; }
    void clearPicture() { m_picture = QImage(); }
    void render(const EmitContext&, const Placement& at, std::vector<DisplayItem>& out) const override;

private:
    QImage m_picture;
};

// A ticked or clear check box, drawn as a glyph-sized square at the left of its element.
class CheckBox : public Element {
public:
    using Element::Element;
    bool isChecked() const { return m_checked; }
    void setChecked(bool on) { m_checked = on; }
    void setColor(const QColor& c) { m_color = c; }
    void render(const EmitContext&, const Placement& at, std::vector<DisplayItem>& out) const override;

private:
    bool m_checked = false;
    QColor m_color = Qt::black;
};

} // namespace report
