// The one tokenizer of the Oracle dialect's statement text: words, quoted identifiers,
// string literals ('' escapes), numbers, bind names (:NAME, :1), operators, and on request
// comments. Whitespace is dropped; a token remembers where it stands in the text and
// whether blank space came before it, so the translation keeps the statement readable.
// Everything that reads the dialect's text works on these tokens, never on the raw text,
// so a '--' or ':x' inside a literal is never touched: the translator, the query's scan
// for parameters, the SQL tool's script splitter, the statements edited at comment markers.
#pragma once

#include <QString>
#include <vector>

namespace db::dialect {

enum class TokenKind { Word, QuotedIdent, String, Number, Bind, Op, Group, Comment };

struct Token {
    TokenKind kind = TokenKind::Op;
    QString text;          // Word: as written; QuotedIdent/String: the content without quotes;
                           // Bind: the name without the colon; Op: the operator
                           // Comment: as written, with its markers
    int pos = 0;           // offset of the token in the statement text
    int length = 0;        // characters of the statement text it covers
    bool spaceBefore = false;
    bool unterminated = false;   // a literal, identifier or comment that the text ends inside

    bool isWord(const char* upper) const;      // a Word equal to `upper` regardless of case
    bool isOp(const char* op) const { return kind == TokenKind::Op && text == QLatin1String(op); }
};

struct TokenizeOptions {
    bool keepComments = false;   // comments as Comment tokens instead of blank space
    bool tolerant = false;       // an unterminated literal or identifier becomes a token
                                 // running to the end of the text (unterminated set)
};

// Throws db::Error unless tolerant: ORA-01756 unterminated literal, ORA-01740 missing double
// quote, ORA-01742 unterminated comment, ORA-00911 a control character outside a literal.
// Tolerant, an unterminated comment runs to the end of the text.
std::vector<Token> tokenize(const QString& text, TokenizeOptions options = {});

// The text of one token as SQL again (quotes and colon restored).
QString tokenSql(const Token& t);

} // namespace db::dialect
