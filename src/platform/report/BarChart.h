// A horizontal stacked bar chart element: one bar per category, one segment per series,
// the legend above, a value scale with grid lines below, each bar's total printed at its
// end, and marks (quantities drawn as small flags on the same scale and listed in columns
// at the right). It renders to plain text, rectangle and line items, so every device
// draws it as it draws the rest of a page.
//
// The data is set at print time, usually by the before-print handler of its band; a
// chart without bars prints nothing.
#pragma once

#include "report/Elements.h"

namespace report {

struct ChartSeries {
    QString caption;
    QColor color;
};

struct ChartBar {
    QString caption;
    std::vector<double> values;   // one per series; only positive values draw a segment
    double total = 0.0;           // printed at the bar's end
    std::vector<double> marks;    // one per mark kind; zero draws and lists nothing
};

struct ChartData {
    std::vector<ChartSeries> series;
    std::vector<ChartSeries> marks;   // the kinds of mark
    std::vector<ChartBar> bars;
};

class BarChart : public Element {
public:
    using Element::Element;
    const ChartData& data() const { return m_data; }
    void setData(ChartData data) { m_data = std::move(data); }
    // The display format of totals, marks and the scale ("#,0.0;-#,0.0").
    void setNumberFormat(const QString& format) { m_numberFormat = format; }
    // What the scale counts, printed under it ("kg").
    void setScaleCaption(const QString& caption) { m_scaleCaption = caption; }

    void render(const EmitContext& ctx, const Placement& at, std::vector<DisplayItem>& out) const override;

private:
    ChartData m_data;
    QString m_numberFormat = QStringLiteral("#,0.0;-#,0.0");
    QString m_scaleCaption;
};

// The step of a scale that reaches `maximum` in about `ticks` steps: 1, 2, 2.5 or 5 times
// a power of ten.
double niceScaleStep(double maximum, int ticks);

} // namespace report
