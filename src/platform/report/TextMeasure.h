// Deterministic text measurement for layout: widths and line heights of a FontSpec in
// millimetres, from unhinted outline metrics at the logical resolution, and word wrap.
// Generation measures with it; devices draw what it laid out. Needs a QGuiApplication.
#pragma once

#include "report/DisplayList.h"

#include <QFontMetricsF>
#include <QStringList>
#include <memory>
#include <vector>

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
    struct Entry {
        FontSpec font;
        std::unique_ptr<QFontMetricsF> metrics;
        double lineHeightMm;
        std::vector<double> latin1;   // advances of characters 0..255 in logical units, -1 unknown
    };
    // Sum of the characters' own advances, or -1 when a character is outside Latin-1.
    // Shaping (ligatures) only narrows a text, so a sum within the width surely fits.
    double quickAdvance(Entry& e, const QString& text);
    Entry& entry(const FontSpec& font);
    // A report uses a handful of fonts: a short list searched linearly beats hashing a key.
    std::vector<Entry> m_cache;
    size_t m_last = 0;
};

} // namespace report
