// The script splitter; see ScriptSplitter.h. It reads the script's tokens (the dialect's
// tokenizer, comments kept, tolerant of an unclosed quote) line by line: the words of the
// current statement give the block depth (BEGIN and CASE open, END closes unless it ends
// an IF or a LOOP), and the last token of a line, when no literal or comment runs on past
// it, gives the '/' and ';' rules.
#include "ScriptSplitter.h"

#include "db/dialect/Tokenizer.h"

#include <algorithm>

namespace velsosql {
namespace {

using db::dialect::Token;
using db::dialect::TokenKind;

class Splitter {
public:
    explicit Splitter(const QString& script)
        : m_script(script), m_tokens(db::dialect::tokenize(script, {.keepComments = true, .tolerant = true})) {}

    QStringList run() {
        qsizetype start = 0;
        for (;;) {
            qsizetype end = m_script.indexOf(QLatin1Char('\n'), start);
            if (end < 0) end = m_script.size();
            line(start, end);
            if (end == m_script.size()) break;
            start = end + 1;
        }
        finish(false);
        return m_statements;
    }

private:
    void line(qsizetype start, qsizetype end) {
        const Token* last = nullptr;
        while (m_next < m_tokens.size() && m_tokens[m_next].pos < end) {
            last = &m_tokens[m_next++];
            take(*last);
        }
        const bool inCode = m_reach <= end;   // no literal or comment runs on into the next line
        const QString text = m_script.mid(start, end - start);
        if (inCode && last && last->isOp("/") && text.trimmed() == QLatin1String("/")) {
            finish(false);
            return;
        }
        m_current += text + QLatin1Char('\n');
        if (!inCode || !last || !last->isOp(";")) return;
        if (!m_isBlock) finish(true);
        else if (m_semicolonClosesBlock) finish(false);
    }

    void take(const Token& t) {
        m_reach = std::max<qsizetype>(m_reach, t.pos + t.length);
        if (t.kind == TokenKind::Word || t.kind == TokenKind::Number) word(t.text.toUpper());
        else if (t.isOp(";")) m_semicolonClosesBlock = m_isBlock && m_depth == 0 && m_blockOpened;
    }

    void word(const QString& word) {
        if (!m_started) {
            m_started = true;
            m_isBlock = word == QLatin1String("BEGIN") || word == QLatin1String("DECLARE");
        }
        if (m_afterEnd) {                       // END IF / END LOOP close no BEGIN or CASE;
            m_afterEnd = false;                 // END CASE closes the CASE already counted
            if (word == QLatin1String("IF") || word == QLatin1String("LOOP")) ++m_depth;
            if (word == QLatin1String("CASE")) return;
        }
        if (word == QLatin1String("BEGIN") || word == QLatin1String("CASE")) {
            ++m_depth;
            m_blockOpened = true;
        } else if (word == QLatin1String("END")) {
            --m_depth;
            m_afterEnd = true;
        }
    }

    // Ends the current statement; `dropSemicolon` removes its final ';'.
    void finish(bool dropSemicolon) {
        QString text = m_current.trimmed();
        if (dropSemicolon && text.endsWith(QLatin1Char(';'))) text.chop(1);
        text = text.trimmed();
        if (!text.isEmpty()) m_statements << text;
        m_current.clear();
        m_started = m_isBlock = m_blockOpened = m_semicolonClosesBlock = m_afterEnd = false;
        m_depth = 0;
    }

    const QString& m_script;
    const std::vector<Token> m_tokens;
    size_t m_next = 0;          // the first token not yet taken
    qsizetype m_reach = 0;      // where the tokens taken so far end
    QStringList m_statements;
    QString m_current;
    bool m_started = false, m_isBlock = false, m_blockOpened = false, m_semicolonClosesBlock = false, m_afterEnd = false;
    int m_depth = 0;
};

} // namespace

QStringList splitScript(const QString& script) { return Splitter(script).run(); }

} // namespace velsosql
