// Masking of passwords in statement texts shown in errors: everything after
// IDENTIFIED BY becomes ***. Works on tokens; a text that does not tokenize is cut at
// the first IDENTIFIED regardless of what follows.
#include "db/Error.h"
#include "db/oracle/Tokenizer.h"
#include "db/oracle/Translator.h"

namespace db::oracle {

QString maskSecrets(const QString& text) {
    try {
        const std::vector<Token> t = tokenize(text);
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i].isWord("IDENTIFIED") && t[i + 1].isWord("BY"))
                return text.left(t[i + 1].pos + 2) + QStringLiteral(" ***");
        }
        return text;
    } catch (const Error&) {
        const qsizetype at = text.indexOf(QLatin1String("IDENTIFIED"), 0, Qt::CaseInsensitive);
        return at < 0 ? text : text.left(at) + QStringLiteral("IDENTIFIED BY ***");
    }
}

} // namespace db::oracle
