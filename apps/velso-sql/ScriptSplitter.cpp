// The script splitter; see ScriptSplitter.h. One pass over the characters with a small
// lexical state (quotes and comments), the words of the current statement for block
// depth (BEGIN and CASE open, END closes unless it ends an IF or a LOOP), and the
// current line for the '/' and ';' rules.
#include "ScriptSplitter.h"

namespace velsosql {
namespace {

class Splitter {
public:
    QStringList run(const QString& script) {
        for (qsizetype i = 0; i < script.size(); ++i) step(script, i);
        endWord();
        endLine();
        finish(false);
        return m_statements;
    }

private:
    enum class Lex { Code, SingleQuote, DoubleQuote, LineComment, BlockComment };

    void step(const QString& s, qsizetype& i) {
        const QChar c = s[i];
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        if (c == QLatin1Char('\n')) {
            endWord();
            if (m_lex == Lex::LineComment) m_lex = Lex::Code;
            endLine();
            return;
        }
        m_line += c;
        switch (m_lex) {
        case Lex::SingleQuote:
            if (c == QLatin1Char('\'')) m_lex = Lex::Code;    // '' re-enters at once: still text
            return;
        case Lex::DoubleQuote:
            if (c == QLatin1Char('"')) m_lex = Lex::Code;
            return;
        case Lex::LineComment:
            return;
        case Lex::BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                m_line += next;
                ++i;
                m_lex = Lex::Code;
            }
            return;
        case Lex::Code:
            break;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')) {
            m_word += c;
            return;
        }
        endWord();
        if (c == QLatin1Char('\'')) m_lex = Lex::SingleQuote;
        else if (c == QLatin1Char('"')) m_lex = Lex::DoubleQuote;
        else if (c == QLatin1Char('-') && next == QLatin1Char('-')) m_lex = Lex::LineComment;
        else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            m_line += next;
            ++i;
            m_lex = Lex::BlockComment;
        }
        if (!c.isSpace()) m_lastCodeChar = c, m_lastCodeInLine = true;
        if (c == QLatin1Char(';')) m_semicolonClosesBlock = m_isBlock && m_depth == 0 && m_blockOpened;
    }

    void endWord() {
        if (m_word.isEmpty()) return;
        const QString word = m_word.toUpper();
        m_word.clear();
        if (m_firstWord.isEmpty()) {
            m_firstWord = word;
            m_isBlock = word == QLatin1String("BEGIN") || word == QLatin1String("DECLARE");
        }
        m_lastCodeInLine = true;
        m_lastCodeChar = QChar();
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

    void endLine() {
        const QString line = m_line;
        m_line.clear();
        const bool endsWithSemicolon = m_lex == Lex::Code && m_lastCodeInLine && m_lastCodeChar == QLatin1Char(';');
        m_lastCodeInLine = false;
        m_lastCodeChar = QChar();
        if (m_lex == Lex::Code && line.trimmed() == QLatin1String("/")) {
            finish(false);
            return;
        }
        m_current += line + QLatin1Char('\n');
        if (!endsWithSemicolon) return;
        if (!m_isBlock) finish(true);
        else if (m_semicolonClosesBlock) finish(false);
    }

    // Ends the current statement; `dropSemicolon` removes its final ';'.
    void finish(bool dropSemicolon) {
        QString text = m_current.trimmed();
        if (dropSemicolon && text.endsWith(QLatin1Char(';'))) text.chop(1);
        text = text.trimmed();
        if (!text.isEmpty()) m_statements << text;
        m_current.clear();
        m_firstWord.clear();
        m_isBlock = m_blockOpened = m_semicolonClosesBlock = m_afterEnd = false;
        m_depth = 0;
    }

    QStringList m_statements;
    QString m_current, m_line, m_word, m_firstWord;
    Lex m_lex = Lex::Code;
    QChar m_lastCodeChar;
    bool m_lastCodeInLine = false;
    bool m_isBlock = false, m_blockOpened = false, m_semicolonClosesBlock = false, m_afterEnd = false;
    int m_depth = 0;
};

} // namespace

QStringList splitScript(const QString& script) { return Splitter().run(script); }

} // namespace velsosql
