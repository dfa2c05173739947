// CSV formatting; see CsvOutput.h.
#include "CsvOutput.h"

#include <QDateTime>
#include <charconv>
#include <cmath>

namespace velsosql {

QString csvField(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (QChar c : text) quote = quote || special.contains(c);
    if (!quote) return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString numberText(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    if (value == std::trunc(value)) {
        if (std::fabs(value) < 9e18) return QString::number(qint64(value));
        return QString::number(value, 'f', 0);
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString valueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return numberText(value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt: return value.toString();
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd'T'00:00:00"));
    case QMetaType::QByteArray: return QString::fromLatin1(value.toByteArray().toHex());
    default: return value.toString();
    }
}

QString csvTable(const QStringList& columns, const std::vector<std::vector<QVariant>>& rows) {
    static const QString lineEnd = QStringLiteral("\r\n");
    QStringList header;
    for (const QString& c : columns) header << csvField(c);
    QString out = header.join(QLatin1Char(',')) + lineEnd;
    for (const auto& row : rows) {
        QStringList fields;
        for (const QVariant& v : row) fields << csvField(valueText(v));
        out += fields.join(QLatin1Char(',')) + lineEnd;
    }
    return out;
}

QString alignedTable(const QStringList& columns, const std::vector<std::vector<QVariant>>& rows) {
    std::vector<qsizetype> widths;
    for (const QString& c : columns) widths.push_back(c.size());
    std::vector<std::vector<QString>> texts;
    for (const auto& row : rows) {
        std::vector<QString> line;
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            line.push_back(valueText(row[c]));
            widths[c] = std::max(widths[c], line.back().size());
        }
        texts.push_back(std::move(line));
    }
    auto isNumber = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::LongLong ||
               t == QMetaType::Int || t == QMetaType::ULongLong || t == QMetaType::UInt;
    };
    auto formatLine = [&](const std::vector<QString>& line, const std::vector<QVariant>* values) {
        QString out;
        for (size_t c = 0; c < line.size(); ++c) {
            if (c > 0) out += QStringLiteral("  ");
            const bool right = values && isNumber((*values)[c]);
            out += right ? line[c].rightJustified(widths[c]) : line[c].leftJustified(widths[c]);
        }
        while (out.endsWith(QLatin1Char(' '))) out.chop(1);
        return out + QLatin1Char('\n');
    };
    QString out = formatLine(std::vector<QString>(columns.begin(), columns.end()), nullptr);
    for (size_t r = 0; r < rows.size(); ++r) out += formatLine(texts[r], &rows[r]);
    return out;
}

} // namespace velsosql
