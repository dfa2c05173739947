// Named-parameter scan over statement text with a small tokenizer.
#include "db/SqlText.h"

namespace db {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Position just after the token that starts at i when it is text to skip (literal,
// quoted identifier, comment); i itself when it is not.
qsizetype skipOpaque(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // '' inside a literal (and "" inside an identifier) is the quote itself: the loop
        // simply closes and reopens, which skips the same text.
        const qsizetype end = s.indexOf(c, i + 1);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i + 2);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

} // namespace

QStringList parameterNames(const QString& sql) {
    QStringList names;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipOpaque(sql, i);
        if (skipped != i) { i = skipped; continue; }
        if (sql[i] != QLatin1Char(':')) { ++i; continue; }
        qsizetype end = i + 1;
        while (end < n && isNameChar(sql[end])) ++end;
        if (end > i + 1) {
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
        }
        i = end;   // ":=" and a lone ':' leave no name
    }
    return names;
}

} // namespace db
