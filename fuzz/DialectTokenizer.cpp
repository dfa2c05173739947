// The dialect's tokenizer on any text, strict and tolerant, with and without comments.
// Strict, it either refuses the text with a db::Error or gives tokens that cover their
// own text, in order, and that read back the same when written again with tokenSql;
// tolerant, it never refuses.
#include "FuzzInput.h"

#include "db/Error.h"
#include "db/dialect/Tokenizer.h"

#include <QStringList>

using db::dialect::Token;
using db::dialect::TokenKind;
using db::dialect::TokenizeOptions;

namespace {

QString describe(const std::vector<Token>& tokens) {
    QString out;
    for (const Token& t : tokens) out += QString::number(int(t.kind)) + u':' + t.text + u'\n';
    return out;
}

void checkPositions(const QString& text, const std::vector<Token>& tokens) {
    int end = 0;
    for (const Token& t : tokens) {
        FUZZ_CHECK(t.pos >= end && t.length > 0 && t.pos + t.length <= text.size(), describe(tokens));
        end = t.pos + t.length;
    }
}

// The tokens written again, one a line (a line comment ends at its line), read the same.
void checkRoundTrip(const std::vector<Token>& tokens, TokenizeOptions options) {
    QStringList lines;
    for (const Token& t : tokens) lines << db::dialect::tokenSql(t);
    const QString again = lines.join(u'\n');
    std::vector<Token> reread;
    try {
        reread = db::dialect::tokenize(again, options);
    } catch (const db::Error& e) {
        fuzzing::fail("tokens written again are refused", e.message() + u'\n' + again);
    }
    bool same = reread.size() == tokens.size();
    for (size_t i = 0; same && i < tokens.size(); ++i)
        same = reread[i].kind == tokens[i].kind && reread[i].text == tokens[i].text;
    FUZZ_CHECK(same, describe(tokens) + QStringLiteral("--- written again:\n") + again + QStringLiteral("\n---\n") + describe(reread));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool keepComments : {false, true}) {
        const TokenizeOptions strict{.keepComments = keepComments, .tolerant = false};
        try {
            const std::vector<Token> tokens = db::dialect::tokenize(text, strict);
            checkPositions(text, tokens);
            checkRoundTrip(tokens, strict);
        } catch (const db::Error&) {
        }
        const TokenizeOptions tolerant{.keepComments = keepComments, .tolerant = true};
        std::vector<Token> tokens;
        try {
            tokens = db::dialect::tokenize(text, tolerant);
        } catch (const db::Error& e) {
            fuzzing::fail("the tolerant tokenizer refused a text", e.message());
        }
        checkPositions(text, tokens);
        for (const Token& t : tokens) (void)db::dialect::tokenSql(t);
    }
    return 0;
}
