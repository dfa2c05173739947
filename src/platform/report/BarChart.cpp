// How a bar chart lays itself out into display items; see BarChart.h. Item names are the
// element's name and the part (".segment", ".total", ...), which is what a page dump and
// a test look for.
#include "report/BarChart.h"

#include "report/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace report {

double niceScaleStep(double maximum, int ticks) {
    if (!(maximum > 0) || ticks < 1) return 1.0;
    const double raw = maximum / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (raw <= m * power * (1 + 1e-9)) return m * power;
    return 10.0 * power;
}

namespace {

constexpr double kTextPt = 7.0;
constexpr double kScalePt = 6.0;
constexpr double kSwatchMm = 3.0;
constexpr double kLegendGapMm = 5.0;
constexpr double kLegendRowMm = 4.5;
constexpr double kMarkColumnMm = 26.0;
constexpr double kScaleRoomMm = 7.0;     // tick values and the scale's caption under the bars
constexpr double kMaxPitchMm = 15.0;
constexpr double kMarkWidthMm = 0.6;
constexpr double kMarkHeadMm = 1.6;
const QColor kGrid(191, 191, 191);

// Where the chart's parts go on the page, in mm.
struct Frame {
    QRectF area;
    double captionRight = 0;   // bar captions end here
    double scaleLeft = 0;      // value 0
    double scaleRight = 0;     // the scale's maximum
    double plotTop = 0, plotBottom = 0;
    double marksLeft = 0;      // first mark column
    double maximum = 1, step = 1;

    double x(double value) const { return scaleLeft + (scaleRight - scaleLeft) * value / maximum; }
};

class Drawing {
public:
    Drawing(const QString& name, TextMeasure& measure, std::vector<DisplayItem>& out)
        : m_name(name), m_measure(measure), m_out(out) {}

    void text(const char* part, const QRectF& box, const QString& text, double pt, bool bold,
              Qt::Alignment alignment = Qt::AlignLeft) {
        if (text.isEmpty()) return;
        DisplayItem it;
        it.kind = DisplayItem::Kind::Text;
        it.name = m_name + QLatin1String(part);
        it.font = FontSpec{QStringLiteral("Arial"), pt, bold, false};
        // A box without width takes the text's own.
        it.text = box.width() > 0 ? m_measure.fit(it.font, text, box.width()) : text;
        it.rect = box;
        if (box.width() <= 0) it.rect.setWidth(m_measure.widthMm(it.font, text));
        it.alignment = alignment;
        m_out.push_back(std::move(it));
    }
    void box(const char* part, const QRectF& rect, const QColor& fill, bool border = false) {
        DisplayItem it;
        it.kind = DisplayItem::Kind::Rect;
        it.name = m_name + QLatin1String(part);
        it.rect = rect;
        it.fill = fill;
        it.border = border;
        it.weightPt = 0.25;
        m_out.push_back(std::move(it));
    }
    void line(const char* part, const QPointF& from, const QPointF& to, const QColor& color, double weightPt) {
        DisplayItem it;
        it.kind = DisplayItem::Kind::Line;
        it.name = m_name + QLatin1String(part);
        it.rect = QRectF(from, to);
        it.color = color;
        it.weightPt = weightPt;
        m_out.push_back(std::move(it));
    }
    // A mark: a thin upright bar with a square head, at the top for even kinds and at the
    // bottom for odd ones, so that two kinds differ in grey too.
    void mark(const char* part, double x, double top, double height, int kind, const QColor& color) {
        box(part, QRectF(x - kMarkWidthMm / 2, top, kMarkWidthMm, height), color);
        const double headTop = kind % 2 == 0 ? top : top + height - kMarkHeadMm;
        box(part, QRectF(x - kMarkHeadMm / 2, headTop, kMarkHeadMm, kMarkHeadMm), color);
    }
    double width(const QString& text, double pt, bool bold) {
        return m_measure.widthMm(FontSpec{QStringLiteral("Arial"), pt, bold, false}, text);
    }
    double lineHeight(double pt) { return textHeightMm(pt); }

private:
    const QString& m_name;
    TextMeasure& m_measure;
    std::vector<DisplayItem>& m_out;
};

double segmentsSum(const ChartBar& bar) {
    double sum = 0;
    for (double v : bar.values) sum += std::max(v, 0.0);
    return sum;
}

// The legend rows from the area's top; returns where they end.
double drawLegend(Drawing& d, const ChartData& data, const QRectF& area) {
    double x = area.left(), y = area.top();
    const auto advance = [&](double width) {
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            y += kLegendRowMm;
        }
        const double left = x;
        x += width + kLegendGapMm;
        return left;
    };
    const double textTop = (kSwatchMm - d.lineHeight(kTextPt)) / 2;
    for (const ChartSeries& s : data.series) {
        const double left = advance(kSwatchMm + 1 + d.width(s.caption, kTextPt, false));
        d.box(".legendSwatch", QRectF(left, y, kSwatchMm, kSwatchMm), s.color, true);
        d.text(".legend", QRectF(left + kSwatchMm + 1, y + textTop, 0, d.lineHeight(kTextPt)), s.caption, kTextPt, false);
    }
    for (size_t k = 0; k < data.marks.size(); ++k) {
        const ChartSeries& m = data.marks[k];
        const double left = advance(kMarkHeadMm + 1 + d.width(m.caption, kTextPt, false));
        d.mark(".legendMark", left + kMarkHeadMm / 2, y, kSwatchMm, int(k), m.color);
        d.text(".legend", QRectF(left + kMarkHeadMm + 1, y + textTop, 0, d.lineHeight(kTextPt)), m.caption, kTextPt, false);
    }
    return y + kLegendRowMm;
}

Frame frame(Drawing& d, const ChartData& data, const QRectF& area, double legendBottom, const ValueFormat& format) {
    Frame f;
    f.area = area;
    double captions = 0, totals = 0;
    for (const ChartBar& bar : data.bars) {
        captions = std::max(captions, d.width(bar.caption, kTextPt, false));
        totals = std::max(totals, d.width(format.text(bar.total), kTextPt, true));
        f.maximum = std::max({f.maximum, segmentsSum(bar), bar.total});
        for (double m : bar.marks) f.maximum = std::max(f.maximum, m);
    }
    f.step = niceScaleStep(f.maximum, 6);
    f.maximum = std::ceil(f.maximum / f.step - 1e-9) * f.step;
    f.captionRight = area.left() + std::min(captions + 1.0, area.width() * 0.25);
    f.scaleLeft = f.captionRight + 2.0;
    f.marksLeft = area.right() - kMarkColumnMm * double(data.marks.size());
    f.scaleRight = std::max(f.scaleLeft + 10.0, f.marksLeft - totals - 4.0);
    f.plotTop = legendBottom + (data.marks.empty() ? 2.0 : 6.0);
    f.plotBottom = area.bottom() - kScaleRoomMm;
    return f;
}

void drawScale(Drawing& d, const Frame& f, const QString& caption, const ValueFormat& format) {
    ValueFormat ticks = format;
    if (f.step >= 1 && std::floor(f.step) == f.step) ticks.displayFormat = QStringLiteral("#,0;-#,0");
    const int count = int(std::lround(f.maximum / f.step));
    for (int i = 0; i <= count; ++i) {
        const double v = f.step * i, x = f.x(v);
        d.line(i == 0 ? ".axis" : ".grid", QPointF(x, f.plotTop), QPointF(x, f.plotBottom), i == 0 ? QColor(Qt::black) : kGrid,
               i == 0 ? 0.5 : 0.25);
        d.text(".scale", QRectF(x - 10, f.plotBottom + 0.8, 20, d.lineHeight(kScalePt)), ticks.text(v), kScalePt, false,
               Qt::AlignHCenter);
    }
    d.text(".scaleCaption", QRectF(f.scaleLeft, f.plotBottom + 0.8 + d.lineHeight(kScalePt), f.scaleRight - f.scaleLeft,
                                   d.lineHeight(kScalePt)),
           caption, kScalePt, false, Qt::AlignHCenter);
}

void drawMarkHeadings(Drawing& d, const ChartData& data, const Frame& f) {
    for (size_t k = 0; k < data.marks.size(); ++k) {
        const double left = f.marksLeft + kMarkColumnMm * double(k);
        const double top = f.plotTop - 4.5;
        const double width = kMarkColumnMm - 4.0, right = left + 3.0 + width;
        // The mark's glyph just left of its right-aligned caption.
        const double caption = std::min(width, d.width(data.marks[k].caption, kTextPt, true));
        d.mark(".markHeadingMark", right - caption - 1.5, top, kSwatchMm, int(k), data.marks[k].color);
        d.text(".markHeading", QRectF(left + 3.0, top + (kSwatchMm - d.lineHeight(kTextPt)) / 2, width, d.lineHeight(kTextPt)),
               data.marks[k].caption, kTextPt, true, Qt::AlignRight);
    }
}

void drawBar(Drawing& d, const ChartData& data, const Frame& f, const ChartBar& bar, double centre, double barHeight,
             double pt, const ValueFormat& format) {
    const double textHeight = d.lineHeight(pt), textTop = centre - textHeight / 2, barTop = centre - barHeight / 2;
    d.text(".caption", QRectF(f.area.left(), textTop, f.captionRight - f.area.left(), textHeight), bar.caption, pt, false,
           Qt::AlignRight);
    double x = f.scaleLeft;
    for (size_t s = 0; s < bar.values.size() && s < data.series.size(); ++s) {
        if (!(bar.values[s] > 0)) continue;
        const double end = x + f.x(bar.values[s]) - f.scaleLeft;
        d.box(".segment", QRectF(x, barTop, end - x, barHeight), data.series[s].color);
        x = end;
    }
    d.text(".total", QRectF(x + 1.0, textTop, 0, textHeight), format.text(bar.total), pt, true);
    for (size_t k = 0; k < bar.marks.size() && k < data.marks.size(); ++k) {
        if (bar.marks[k] == 0) continue;
        d.mark(".mark", f.x(bar.marks[k]), barTop - 1.0, barHeight + 2.0, int(k), data.marks[k].color);
        const double left = f.marksLeft + kMarkColumnMm * double(k);
        d.text(".markValue", QRectF(left + 3.0, textTop, kMarkColumnMm - 4.0, textHeight), format.text(bar.marks[k]), pt,
               false, Qt::AlignRight);
    }
}

} // namespace

void BarChart::render(const EmitContext& ctx, const Placement& at, std::vector<DisplayItem>& out) const {
    if (m_data.bars.empty()) return;
    const QRectF area = placed(at, false);
    Drawing d(name(), ctx.measure(), out);
    const ValueFormat format{m_numberFormat};
    const double legendBottom = drawLegend(d, m_data, area);
    Frame f = frame(d, m_data, area, legendBottom, format);
    // A few bars keep their height and the scale follows right under them.
    const double pitch = std::min(kMaxPitchMm, (f.plotBottom - f.plotTop) / double(m_data.bars.size()));
    f.plotBottom = f.plotTop + pitch * double(m_data.bars.size());
    drawScale(d, f, m_scaleCaption, format);
    drawMarkHeadings(d, m_data, f);
    const double pt = std::clamp(pitch * 1.6, 4.0, kTextPt);
    for (size_t i = 0; i < m_data.bars.size(); ++i)
        drawBar(d, m_data, f, m_data.bars[i], f.plotTop + pitch * (double(i) + 0.5), pitch * 0.55, pt, format);
}

} // namespace report
