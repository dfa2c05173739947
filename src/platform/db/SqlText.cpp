// Named-parameter scan over statement text with the dialect's tokenizer, tolerant of text
// still being edited (an unclosed quote runs to the end, as the database would read it).
#include "db/SqlText.h"

#include "db/dialect/Tokenizer.h"

namespace db {

QStringList parameterNames(const QString& sql) {
    QStringList names;
    for (const dialect::Token& t : dialect::tokenize(sql, {.keepComments = false, .tolerant = true})) {
        if (t.kind == dialect::TokenKind::Bind && !names.contains(t.text, Qt::CaseInsensitive)) names.append(t.text);
    }
    return names;
}

} // namespace db
