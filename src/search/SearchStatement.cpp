// Statement lines of the search dialogs: quoting, conditions and the edits at the markers.
#include "search/SearchStatement.h"

#include <stdexcept>

namespace search {

namespace {
bool isBlankOrControl(QChar c) { return c.unicode() <= 32 || c.category() == QChar::Other_Control; }

const QStringList& comparisons() {
    static const QStringList list{QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                  QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    return list;
}

int markerLine(const db::SqlLines& lines, const QString& marker) {
    const int at = lines.lastIndexContaining(marker);
    return at < 0 ? 0 : at;
}
} // namespace

QString quoteIdentifier(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QStringList baseLines(const QString& sql, const QString& alias) {
    if (alias.isEmpty())
        return {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), kWhereMarker, kOrderMarker};
    return {QStringLiteral("SELECT %1.* FROM (").arg(alias), sql, QStringLiteral(") %1").arg(alias),
            kWhereMarker, kOrderMarker};
}

QString trimmedValue(const QString& value) {
    qsizetype begin = 0, end = value.size();
    while (begin < end && isBlankOrControl(value.at(begin))) ++begin;
    while (end > begin && isBlankOrControl(value.at(end - 1))) --end;
    return value.mid(begin, end - begin);
}

Condition predicate(const QString& operador, const QString& value) {
    const QString v = trimmedValue(value);
    const QString bind = QLatin1Char(':') + kValueParam;
    if (operador == QLatin1String("Iniciado")) return {QStringLiteral("LIKE ") + bind, v + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado")) return {QStringLiteral("LIKE ") + bind, QLatin1Char('%') + v};
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + bind, QLatin1Char('%') + v + QLatin1Char('%')};
    // Only the listed operators reach the statement text.
    if (!comparisons().contains(operador))
        throw std::invalid_argument("unknown search operator: " + operador.toStdString());
    return {operador + QLatin1Char(' ') + bind, v};
}

QString columnExpression(const QString& column, CaseMode mode) {
    const QString quoted = quoteIdentifier(column);
    switch (mode) {
    case CaseMode::Upper: return QStringLiteral("UPPER(%1)").arg(quoted);
    case CaseMode::Lower: return QStringLiteral("LOWER(%1)").arg(quoted);
    case CaseMode::Exact: break;
    }
    return quoted;
}

QString caseValue(const QString& value, CaseMode mode) {
    switch (mode) {
    case CaseMode::Upper: return value.toUpper();
    case CaseMode::Lower: return value.toLower();
    case CaseMode::Exact: break;
    }
    return value;
}

void replaceCondition(db::SqlLines& lines, const QString& whereLine) {
    const int w = markerLine(lines, kWhereMarker);
    const int o = markerLine(lines, kOrderMarker);
    if (o > w) lines.remove(w, o - w);
    lines.insert(w, kWhereMarker);
    lines.insert(w + 1, whereLine);
}

void replaceOrder(db::SqlLines& lines, const QString& orderLine) {
    const int o = markerLine(lines, kOrderMarker);
    if (o < lines.count()) lines.remove(o, lines.count() - o);
    lines.add(kOrderMarker);
    lines.add(orderLine);
}

} // namespace search
