// CSV of the stock age rows; see CsvExport.h.
#include "CsvExport.h"

#include "reports/Q_Relatorio.h"

#include "db/Query.h"

#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace velsoreport {
namespace {

QString quoted(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    for (QChar c : text)
        if (special.contains(c)) return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return text;
}

// Fifteen significant digits (what a double holds of a decimal: sums of weights lose the
// binary noise), never in exponent form.
QString number(double v) {
    if (!std::isfinite(v)) return QString::number(v);
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    char buffer[400];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    if (std::find(buffer, r.ptr, 'e') != r.ptr) r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

void put(QIODevice& out, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    if (out.write(bytes) != bytes.size()) throw std::runtime_error(("CSV: " + out.errorString()).toStdString());
}

} // namespace

QString csvValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: return number(value.toDouble());
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd'T'00:00:00"));
    default: return value.toString();
    }
}

void writeCsv(db::Query& query, QIODevice& out) { writeCsv(query, out, reports::ColunasRelatorioIdadeEstoque()); }

void writeCsv(db::Query& query, QIODevice& out, const QStringList& columns) {
    QStringList fields;
    for (const QString& c : columns) fields << quoted(c);
    put(out, fields.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
    std::vector<db::Field*> cells;
    for (const QString& c : columns) cells.push_back(&query.fieldByName(c));
    for (query.first(); !query.eof(); query.next()) {
        fields.clear();
        for (db::Field* f : cells) fields << quoted(csvValue(f->value()));
        put(out, fields.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
    }
}

} // namespace velsoreport
