// Masking of passwords: see Secrets.h.
#include "db/Secrets.h"

#include "db/dialect/Tokenizer.h"

#include <QRegularExpression>

namespace db {

namespace {

const QString kMask = QStringLiteral("***");

QString maskIdentifiedBy(const QString& text) {
    try {
        const std::vector<dialect::Token> t = dialect::tokenize(text);
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i].isWord("IDENTIFIED") && t[i + 1].isWord("BY")) return text.left(t[i + 1].pos + 2) + u' ' + kMask;
        }
        return text;
    } catch (const Error&) {
        const qsizetype at = text.indexOf(QLatin1String("IDENTIFIED"), 0, Qt::CaseInsensitive);
        return at < 0 ? text : text.left(at) + QStringLiteral("IDENTIFIED BY ") + kMask;
    }
}

QString maskWords(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets) {
        if (secret.isEmpty()) continue;
        const QRegularExpression re(QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(secret)),
                                    QRegularExpression::UseUnicodePropertiesOption);
        text.replace(re, kMask);
    }
    return text;
}

} // namespace

QString maskSecrets(const QString& text, const QStringList& secrets) {
    if (text.isEmpty()) return text;
    return maskWords(maskIdentifiedBy(text), secrets);
}

Error maskSecrets(const Error& error, const QStringList& secrets) {
    return Error(maskSecrets(error.message(), secrets), error.nativeCode(), maskSecrets(error.statement(), secrets),
                 error.driverCode(), maskSecrets(error.driverMessage(), secrets));
}

} // namespace db
