// Tokenizer of the Oracle dialect: see Tokenizer.h.
#include "db/dialect/Tokenizer.h"

#include "db/Error.h"

#include <utility>

namespace db::dialect {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

class Scanner {
public:
    Scanner(const QString& text, TokenizeOptions options) : m_text(text), m_n(int(text.size())), m_options(options) {}

    std::vector<Token> run() {
        while (m_i < m_n) {
            const int start = m_i;
            if (skipBlank()) { m_space = true; continue; }
            if (!skipComment()) { scanToken(); continue; }
            if (m_options.keepComments) push(TokenKind::Comment, m_text.mid(start, m_i - start), start);
            else m_space = true;
        }
        return std::move(m_out);
    }

private:
    QChar at(int i) const { return i < m_n ? m_text[i] : QChar(); }

    bool skipBlank() {
        if (!m_text[m_i].isSpace()) return false;
        ++m_i;
        return true;
    }

    bool skipComment() {
        const QChar c = m_text[m_i];
        if (c == u'-' && at(m_i + 1) == u'-') {
            while (m_i < m_n && m_text[m_i] != u'\n') ++m_i;
            return true;
        }
        if (c == u'/' && at(m_i + 1) == u'*') {
            const int end = int(m_text.indexOf(QLatin1String("*/"), m_i + 2));
            if (end < 0 && !m_options.tolerant)
                throw Error(QStringLiteral("ORA-01742: comment not properly terminated"), 1742);
            m_i = end < 0 ? m_n : end + 2;
            m_unterminated = end < 0;
            return true;
        }
        return false;
    }

    void push(TokenKind kind, QString text, int start) {
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        t.pos = start;
        t.length = m_i - start;
        t.spaceBefore = m_space;
        t.unterminated = std::exchange(m_unterminated, false);
        m_space = false;
        m_out.push_back(std::move(t));
    }

    // Quoted content with the quote doubled as its escape.
    QString quoted(QChar quote, const char* unterminated, int code) {
        QString content;
        ++m_i;
        for (;;) {
            if (m_i >= m_n) {
                if (!m_options.tolerant) throw Error(QString::fromLatin1(unterminated), code);
                m_unterminated = true;
                break;
            }
            const QChar c = m_text[m_i++];
            if (c != quote) { content += c; continue; }
            if (at(m_i) == quote) { content += quote; ++m_i; continue; }
            break;
        }
        return content;
    }

    bool previousEndsOperand() const {
        if (m_out.empty() || m_space) return false;
        const Token& p = m_out.back();
        return p.kind == TokenKind::Word || p.kind == TokenKind::QuotedIdent || p.isOp(")");
    }

    void scanNumber(int start) {
        while (at(m_i).isDigit()) ++m_i;
        if (at(m_i) == u'.' && at(m_i + 1) != u'.') {
            ++m_i;
            while (at(m_i).isDigit()) ++m_i;
        }
        if ((at(m_i) == u'e' || at(m_i) == u'E')
            && (at(m_i + 1).isDigit() || ((at(m_i + 1) == u'+' || at(m_i + 1) == u'-') && at(m_i + 2).isDigit()))) {
            m_i += 2;
            while (at(m_i).isDigit()) ++m_i;
        }
        push(TokenKind::Number, m_text.mid(start, m_i - start), start);
    }

    void scanToken() {
        const int start = m_i;
        const QChar c = m_text[m_i];
        if (c == u'\'') {
            push(TokenKind::String, quoted(u'\'', "ORA-01756: quoted string not properly terminated", 1756), start);
        } else if (c == u'"') {
            push(TokenKind::QuotedIdent, quoted(u'"', "ORA-01740: missing double quote in identifier", 1740), start);
        } else if (isWordStart(c)) {
            while (m_i < m_n && isWordChar(m_text[m_i])) ++m_i;
            push(TokenKind::Word, m_text.mid(start, m_i - start), start);
        } else if (c.isDigit() || (c == u'.' && at(m_i + 1).isDigit() && !previousEndsOperand())) {
            scanNumber(start);
        } else if (c == u':' && isWordChar(at(m_i + 1))) {
            ++m_i;
            while (m_i < m_n && isWordChar(m_text[m_i])) ++m_i;
            push(TokenKind::Bind, m_text.mid(start + 1, m_i - start - 1), start);
        } else {
            scanOperator(start);
        }
    }

    void scanOperator(int start) {
        // A control character (a NUL that a caller left in the text, say) is no part of the
        // statement: reading past it would run a statement the caller did not see whole.
        if (m_text[start].category() == QChar::Other_Control && !m_options.tolerant)
            throw Error(QStringLiteral("ORA-00911: invalid character"), 911);
        static const char* const twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**"};
        const QString two = m_text.mid(m_i, 2);
        for (const char* op : twoChar) {
            if (two == QLatin1String(op)) {
                m_i += 2;
                push(TokenKind::Op, two, start);
                return;
            }
        }
        ++m_i;
        push(TokenKind::Op, QString(m_text[start]), start);
    }

    const QString& m_text;
    const int m_n;
    const TokenizeOptions m_options;
    int m_i = 0;
    bool m_space = false;
    bool m_unterminated = false;   // of the token being scanned
    std::vector<Token> m_out;
};

} // namespace

bool Token::isWord(const char* upper) const {
    return kind == TokenKind::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

std::vector<Token> tokenize(const QString& text, TokenizeOptions options) { return Scanner(text, options).run(); }

QString tokenSql(const Token& t) {
    switch (t.kind) {
    case TokenKind::String: {
        QString s = t.text;
        return u'\'' + s.replace(u'\'', QLatin1String("''")) + u'\'';
    }
    case TokenKind::QuotedIdent: {
        QString s = t.text;
        return u'"' + s.replace(u'"', QLatin1String("\"\"")) + u'"';
    }
    case TokenKind::Bind: return u':' + t.text;
    default: return t.text;
    }
}

} // namespace db::dialect
