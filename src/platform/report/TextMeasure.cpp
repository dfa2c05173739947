// Text widths, line heights and word wrap in millimetres.
#include "TextMeasure.h"

#include "Units.h"

namespace report {

namespace {
QString key(const FontSpec& f) {
    return f.family + QLatin1Char('|') + QString::number(f.sizePt) + (f.bold ? QLatin1Char('b') : QLatin1Char('-'))
        + (f.italic ? QLatin1Char('i') : QLatin1Char('-'));
}
// A little slack so that a text measured to fit exactly is not cut by rounding.
constexpr double kSlackMm = 0.01;
}

const QFontMetricsF& TextMeasure::metrics(const FontSpec& font) {
    const QString k = key(font);
    auto it = m_cache.constFind(k);
    if (it == m_cache.constEnd()) it = m_cache.insert(k, std::make_shared<QFontMetricsF>(font.toQFont()));
    return **it;
}

double TextMeasure::widthMm(const FontSpec& font, const QString& text) {
    return units::logicalToMm(metrics(font).horizontalAdvance(text));
}

double TextMeasure::lineHeightMm(const FontSpec& font) {
    return units::logicalToMm(metrics(font).height());
}

QString TextMeasure::fit(const FontSpec& font, const QString& text, double width) {
    const QFontMetricsF& fm = metrics(font);
    const double limit = units::mmToLogical(width + kSlackMm);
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
    const QFontMetricsF& fm = metrics(font);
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
