// Text widths, line heights and word wrap in millimetres.
#include "report/TextMeasure.h"

#include "report/Units.h"

namespace report {

namespace {
// A little slack so that a text measured to fit exactly is not cut by rounding.
constexpr double kSlackMm = 0.01;
}

TextMeasure::Entry& TextMeasure::entry(const FontSpec& font) {
    if (m_last < m_cache.size() && m_cache[m_last].font.sameFace(font)) return m_cache[m_last];
    for (m_last = 0; m_last < m_cache.size(); ++m_last)
        if (m_cache[m_last].font.sameFace(font)) return m_cache[m_last];
    auto metrics = std::make_unique<QFontMetricsF>(font.toQFont());
    const double height = units::logicalToMm(metrics->height());
    m_cache.push_back({font, std::move(metrics), height, std::vector<double>(256, -1.0)});
    m_last = m_cache.size() - 1;
    return m_cache.back();
}

double TextMeasure::widthMm(const FontSpec& font, const QString& text) {
    return units::logicalToMm(entry(font).metrics->horizontalAdvance(text));
}

double TextMeasure::lineHeightMm(const FontSpec& font) { return entry(font).lineHeightMm; }

double TextMeasure::quickAdvance(Entry& e, const QString& text) {
    double sum = 0.0;
    for (const QChar c : text) {
        if (c.unicode() > 255) return -1.0;
        double& advance = e.latin1[c.unicode()];
        if (advance < 0) advance = e.metrics->horizontalAdvance(c);
        sum += advance;
    }
    return sum;
}

QString TextMeasure::fit(const FontSpec& font, const QString& text, double width) {
    Entry& e = entry(font);
    const QFontMetricsF& fm = *e.metrics;
    const double limit = units::mmToLogical(width + kSlackMm);
    const double quick = quickAdvance(e, text);
    if (quick >= 0 && quick <= limit * 0.98) return text;
    if (fm.horizontalAdvance(text) <= limit) return text;
    // Binary search on the length: advances grow with the prefix.
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid)) <= limit) lo = mid; else hi = mid - 1;
    }
    return text.left(lo);
}

QStringList TextMeasure::wrap(const FontSpec& font, const QString& text, double width) {
    QStringList lines;
    if (text.isEmpty()) return lines;
    const QFontMetricsF& fm = *entry(font).metrics;
    const double limit = units::mmToLogical(width + kSlackMm);
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normal.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= limit) { line = candidate; continue; }
            if (!line.isEmpty()) lines << line;
            line = word;
            // A word wider than the box is cut between characters.
            while (fm.horizontalAdvance(line) > limit && line.size() > 1) {
                const QString head = fit(font, line, width);
                const QString piece = head.isEmpty() ? line.left(1) : head;
                lines << piece;
                line = line.mid(piece.size());
            }
        }
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace report
