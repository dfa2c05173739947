// VELSO.PKG_ERRO.MENSAGEM_ERRO: user messages for raw error texts; see PackageRoutines.h.
#include "erp/NativeDb.h"
#include "erp/PackageRoutines.h"

#include <QRegularExpression>

namespace erp {
namespace {

QString firstLine(const QString& text) {
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) return line.trimmed();
    return {};
}

QString messageByCode(sqlite3* db, int code) {
    native::Statement query(db, QStringLiteral(
        "SELECT MENSAGEM FROM velso.MENSAGEM_ERRO WHERE CODIGO_ORA = ?1 ORDER BY SEQUENCIAL LIMIT 1"));
    return query.bindInt(1, code).step() ? query.columnText(0) : QString();
}

QString messageByFragment(sqlite3* db, const QString& raw) {
    native::Statement query(db, QStringLiteral(
        "SELECT MENSAGEM FROM velso.MENSAGEM_ERRO "
        " WHERE FRAGMENTO IS NOT NULL AND instr(?1, FRAGMENTO) > 0 ORDER BY SEQUENCIAL LIMIT 1"));
    return query.bindText(1, raw).step() ? query.columnText(0) : QString();
}

} // namespace

QString errorMessageFor(sqlite3* db, const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return QStringLiteral("Erro não identificado.");

    static const QRegularExpression oraCode(QStringLiteral("ORA-(\\d{5}):?\\s*([^\r\n]*)"));
    const QRegularExpressionMatch match = oraCode.match(text);
    const int code = match.hasMatch() ? match.captured(1).toInt() : -1;

    if (code >= 0) {
        const QString known = messageByCode(db, code);
        if (!known.isEmpty()) return known;
    }
    const QString byFragment = messageByFragment(db, text);
    if (!byFragment.isEmpty()) return byFragment;
    if (code >= 20000 && code <= 20999 && !match.captured(2).trimmed().isEmpty())
        return match.captured(2).trimmed();
    if (code >= 0) return QStringLiteral("Erro no banco de dados: ") + firstLine(text);
    return text;
}

} // namespace erp
