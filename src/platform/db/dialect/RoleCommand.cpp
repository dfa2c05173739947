// Safe construction of the role command; see RoleCommand.h.
#include "db/dialect/RoleCommand.h"

#include "db/Error.h"

namespace db::dialect {
namespace {

constexpr int kMaxIdentifier = 30;

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool canBeQuotedIdentifier(const QString& text) {
    if (text.isEmpty() || text.size() > kMaxIdentifier) return false;
    for (const QChar c : text)
        if (c == u'"' || c.category() == QChar::Other_Control) return false;
    return true;
}

} // namespace

bool isPlainIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxIdentifier || !isAsciiLetter(name[0])) return false;
    for (const QChar c : name) {
        const bool ok = isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' || c == u'#';
        if (!ok) return false;
    }
    return true;
}

QString setRoleCommand(const QString& roleName, const QString& rolePassword) {
    if (!isPlainIdentifier(roleName))
        throw Error(QStringLiteral("ORA-01937: missing or invalid role name"), 1937);
    if (!canBeQuotedIdentifier(rolePassword))
        throw Error(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(roleName.toUpper()), 1979);
    return QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(roleName.toUpper(), rolePassword);
}

} // namespace db::dialect
