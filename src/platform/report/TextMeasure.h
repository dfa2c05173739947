// Deterministic text measurement for layout: widths and line heights of a FontSpec in
// millimetres, from unhinted outline metrics at the logical resolution, and word wrap.
// Generation measures with it; devices draw what it laid out. Needs a QGuiApplication.
#pragma once

#include "DisplayList.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <memory>

namespace report {

class TextMeasure {
public:
    double widthMm(const FontSpec& font, const QString& text);
    double lineHeightMm(const FontSpec& font);
    // Lines of `text` within `widthMm`: breaks at blanks, keeps explicit line breaks,
    // cuts a word longer than the width between characters. Empty text gives no lines.
    QStringList wrap(const FontSpec& font, const QString& text, double widthMm);
    // The longest start of `text` that fits in `widthMm` (what a box shows of a long text).
    QString fit(const FontSpec& font, const QString& text, double widthMm);

private:
    const QFontMetricsF& metrics(const FontSpec& font);
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_cache;
};

} // namespace report
