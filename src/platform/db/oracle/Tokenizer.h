// Tokenizer of the Oracle dialect's statement text: words, quoted identifiers, string
// literals ('' escapes), numbers, bind names (:NAME, :1), operators. Comments and
// whitespace are dropped; a token remembers whether blank space came before it, so the
// translation keeps the statement readable. Translation works on these tokens only,
// never on the raw text, so a '--' or ':x' inside a literal is never touched.
#pragma once

#include <QString>
#include <vector>

namespace db::oracle {

enum class TokenKind { Word, QuotedIdent, String, Number, Bind, Op, Group };

struct Token {
    TokenKind kind = TokenKind::Op;
    QString text;          // Word: as written; QuotedIdent/String: the content without quotes;
                           // Bind: the name without the colon; Op: the operator
    int pos = 0;           // offset of the token in the statement text
    bool spaceBefore = false;

    bool isWord(const char* upper) const;      // a Word equal to `upper` regardless of case
    bool isOp(const char* op) const { return kind == TokenKind::Op && text == QLatin1String(op); }
};

// Throws db::Error (ORA-01756 unterminated literal, ORA-01740 missing double quote).
std::vector<Token> tokenize(const QString& text);

// The text of one token as SQL again (quotes and colon restored).
QString tokenSql(const Token& t);

} // namespace db::oracle
