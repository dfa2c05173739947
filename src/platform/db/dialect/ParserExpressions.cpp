// Expressions and conditions of the Oracle dialect: see Parser.h.
#include "db/dialect/Parser.h"

#include "db/Error.h"

#include <cmath>

namespace db::dialect {

namespace {

bool isComparison(const Token* t) {
    if (!t || t->kind != TokenKind::Op) return false;
    static const char* const ops[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    for (const char* o : ops)
        if (t->isOp(o)) return true;
    return false;
}

bool isClock(const Token& t) {
    return t.isWord("SYSDATE") || t.isWord("SYSTIMESTAMP") || t.isWord("CURRENT_DATE") || t.isWord("LOCALTIMESTAMP");
}

// Oracle's NUMBER holds magnitudes below 1E126.
void checkNumberLiteral(const Token& t) {
    const QByteArray text = t.text.toLatin1();
    const double value = std::strtod(text.constData(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) >= 1e126)
        throw Error(QStringLiteral("ORA-01426: numeric overflow"), 1426);
}

} // namespace

// One level of AND or OR: its operands, one node for the whole run.
int Parser::logical(Kind kind, const char* keyword, int (Parser::*operand)()) {
    const int first = (this->*operand)();
    if (!word(keyword)) return first;
    const int n = node(kind);
    m_tree.at(n).first = m_tree.at(first).first;
    addKid(n, first);
    while (acceptWord(keyword)) addKid(n, (this->*operand)());
    close(n);
    return n;
}

int Parser::condition() { return logical(Kind::Or, "OR", &Parser::conjunction); }

int Parser::conjunction() { return logical(Kind::And, "AND", &Parser::negation); }

int Parser::negation() {
    if (!word("NOT")) return predicate();
    const int n = node(Kind::Not);
    while (acceptWord("NOT")) ++m_tree.at(n).count;
    setKid(n, predicate());
    close(n);
    return n;
}

int Parser::predicate() {
    if (word("EXISTS")) {
        const int n = node(Kind::Exists);
        ++m_i;
        expectOp("(");
        if (!querySoon()) missingExpression();
        setKid(n, subquery());
        close(n);
        return n;
    }
    const int left = chain();
    const int start = m_tree.at(left).first;
    auto make = [&](Kind kind, bool negated) {
        const int n = node(kind);
        m_tree.at(n).first = start;
        m_tree.at(n).negated = negated;
        m_tree.at(n).kids = {left};
        return n;
    };
    if (isComparison(peek())) {
        const int n = make(Kind::Compare, false);
        QString o = m_t[m_i++].text;
        if (o == QLatin1String("!=") || o == QLatin1String("^=")) o = QStringLiteral("<>");
        m_tree.at(n).text = o;
        if (word("ANY") || word("SOME") || word("ALL"))
            throw Error(QStringLiteral("ORA-00936: missing expression"), 936);
        addKid(n, chain());
        close(n);
        return n;
    }
    if (word("IS")) {
        ++m_i;
        const bool negated = acceptWord("NOT");
        if (!acceptWord("NULL")) throw Error(QStringLiteral("ORA-00908: missing NULL keyword"), 908);
        const int n = make(Kind::IsNull, negated);
        close(n);
        return n;
    }
    const bool negated = word("NOT") && (word("LIKE", 1) || word("BETWEEN", 1) || word("IN", 1));
    if (negated) ++m_i;
    if (acceptWord("LIKE")) {
        const int n = make(Kind::Like, negated);
        addKid(n, chain());
        if (acceptWord("ESCAPE")) addKid(n, chain());
        close(n);
        return n;
    }
    if (acceptWord("BETWEEN")) {
        const int n = make(Kind::Between, negated);
        addKid(n, chain());
        expectWord("AND");
        addKid(n, chain());
        close(n);
        return n;
    }
    if (acceptWord("IN")) return inList(make(Kind::In, negated));
    return left;
}

int Parser::inList(int n) {
    expectOp("(");
    if (querySoon()) {
        addKid(n, subquery());
    } else {
        do addKid(n, chain());
        while (acceptOp(","));
        expectClose();
    }
    close(n);
    return n;
}

int Parser::chain() {
    const int first = term();
    if (!(op("+") || op("-") || op("||"))) return first;
    const int n = node(Kind::Chain);
    m_tree.at(n).first = m_tree.at(first).first;
    addKid(n, first);
    while (op("+") || op("-") || op("||")) {
        m_tree.at(n).ops << m_t[m_i++].text;
        addKid(n, term());
    }
    close(n);
    return n;
}

int Parser::term() {
    const int first = signedOperand();
    if (!(op("*") || op("/"))) return first;
    const int n = node(Kind::Chain);
    m_tree.at(n).first = m_tree.at(first).first;
    addKid(n, first);
    while (op("*") || op("/")) {
        m_tree.at(n).ops << m_t[m_i++].text;
        addKid(n, signedOperand());
    }
    close(n);
    return n;
}

int Parser::signedOperand() {
    if (!(op("-") || op("+"))) return primary();
    const int n = node(Kind::Signed);
    while (op("-") || op("+")) m_tree.at(n).text += m_t[m_i++].text;
    setKid(n, primary());
    close(n);
    return n;
}

int Parser::primary() {
    const Token* t = peek();
    if (!t) missingExpression();
    switch (t->kind) {
    case TokenKind::Number: {
        checkNumberLiteral(*t);
        const int n = node(Kind::Number);
        m_tree.at(n).text = t->text;
        m_tree.at(n).type = Type::Number;
        ++m_i;
        return n;
    }
    case TokenKind::String: {
        const int n = node(t->text.isEmpty() ? Kind::Null : Kind::String);
        m_tree.at(n).text = t->text;
        m_tree.at(n).type = t->text.isEmpty() ? Type::Null : Type::Text;
        ++m_i;
        return n;
    }
    case TokenKind::Bind: {
        const int n = node(Kind::Bind);
        m_tree.at(n).text = t->text.toUpper();
        ++m_i;
        return n;
    }
    case TokenKind::Op:
        if (t->isOp("(")) return parenthesised();
        missingExpression();
    case TokenKind::Word:
    case TokenKind::QuotedIdent:
        return nameOrCall();
    default:
        missingExpression();
    }
}

int Parser::parenthesised() {
    const int open = int(m_i);
    ++m_i;
    if (querySoon()) return subquery();
    const int inner = condition();
    expectClose();
    // the brackets belong to the expression: its heading and its position include them
    m_tree.at(inner).first = std::min(m_tree.at(inner).first, open);
    m_tree.at(inner).last = int(m_i) - 1;
    return inner;
}

int Parser::caseExpression() {
    const int n = node(Kind::Case);
    ++m_i;
    if (!word("WHEN")) {
        m_tree.at(n).simple = true;
        addKid(n, chain());
    }
    if (!word("WHEN")) missingExpression();
    while (acceptWord("WHEN")) {
        addKid(n, condition());
        expectWord("THEN");
        addKid(n, condition());
    }
    if (acceptWord("ELSE")) {
        m_tree.at(n).hasElse = true;
        addKid(n, condition());
    }
    expectWord("END");
    close(n);
    return n;
}

// Passes over what a call keeps as written (a CAST's type, a window's frame): up to the
// ")" that closes the call, brackets inside included.
void Parser::skipToClose() {
    int depth = 0;
    while (!atEnd() && !(depth == 0 && op(")"))) {
        if (op("(")) ++depth;
        if (op(")")) --depth;
        ++m_i;
    }
}

int Parser::cast() {
    const int n = node(Kind::Cast);
    m_i += 2;
    setKid(n, condition());
    expectWord("AS");
    const int from = int(m_i);
    skipToClose();
    if (int(m_i) == from) missingExpression();
    QString type;
    for (int k = from; k < int(m_i); ++k) type += (m_t[size_t(k)].spaceBefore && k > from ? QStringLiteral(" ") : QString()) + tokenSql(m_t[size_t(k)]).toUpper();
    m_tree.at(n).text = type;
    expectClose();
    close(n);
    return n;
}

int Parser::nameOrCall() {
    const Token& t = m_t[m_i];
    if (t.kind == TokenKind::Word) {
        if (t.isWord("NULL")) {
            const int n = node(Kind::Null);
            m_tree.at(n).type = Type::Null;
            ++m_i;
            return n;
        }
        if (t.isWord("CASE")) return caseExpression();
        if (t.isWord("CAST") && op("(", 1)) return cast();
        if (!op("(", 1) && !op(".", 1)) {
            if (isClock(t) || t.isWord("USER")) {
                const int n = node(Kind::Clock);
                m_tree.at(n).text = t.isWord("USER") ? QStringLiteral("USER") : QStringLiteral("SYSDATE");
                m_tree.at(n).type = t.isWord("USER") ? Type::Text : Type::Date;
                ++m_i;
                return n;
            }
        }
        if (isReservedWord(t)) missingExpression();
    }
    const int firstToken = int(m_i);
    std::vector<bool> quoted;
    const QStringList parts = nameChain(quoted);
    if (parts.size() >= 2) {
        // schema.package.routine or schema.routine that the connection declared
        for (qsizetype take = std::min<qsizetype>(parts.size(), 3); take >= 2; --take) {
            const QString name = parts.mid(0, take).join(u'.');
            if (!m_routines.contains(name)) continue;
            if (take < parts.size()) break;
            const int n = node(Kind::Routine);
            m_tree.at(n).first = firstToken;
            m_tree.at(n).text = name;
            if (acceptOp("(")) arguments(n);
            close(n);
            return n;
        }
        if (op("(")) {
            QStringList names;
            for (const QString& p : parts) names << u'"' + p + u'"';
            throw Error(QStringLiteral("ORA-00904: %1: invalid identifier").arg(names.join(u'.')), 904);
        }
    } else if (op("(") && !quoted[0]) {
        return call(parts[0], firstToken);
    }
    const int n = node(Kind::Name);
    m_tree.at(n).first = firstToken;
    m_tree.at(n).parts = parts;
    m_tree.at(n).quoted = std::move(quoted);
    close(n);
    return n;
}

int Parser::call(const QString& name, int firstToken) {
    const int n = node(Kind::Call);
    m_tree.at(n).first = firstToken;
    m_tree.at(n).text = name;
    ++m_i;   // (
    if (acceptOp("*")) {
        m_tree.at(n).star = true;
        expectClose();
    } else {
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) m_tree.at(n).distinct = true;
        else acceptWord("ALL");
        arguments(n);
    }
    if (word("OVER") && op("(", 1)) addKid(n, over());
    close(n);
    return n;
}

void Parser::arguments(int n) {
    if (acceptOp(")")) return;
    do addKid(n, condition());
    while (acceptOp(","));
    expectClose();
}

int Parser::over() {
    const int n = node(Kind::Over);
    m_i += 2;
    if (word("PARTITION")) {
        ++m_i;
        expectWord("BY");
        do {
            addKid(n, chain());
            ++m_tree.at(n).count;
        } while (acceptOp(","));
    }
    if (word("ORDER") && word("BY", 1)) {
        m_i += 2;
        do addKid(n, orderItem());
        while (acceptOp(","));
    }
    if (word("ROWS") || word("RANGE")) {
        const int from = int(m_i);
        skipToClose();
        QStringList words;
        for (int k = from; k < int(m_i); ++k) words << tokenSql(m_t[size_t(k)]).toUpper();
        m_tree.at(n).text = words.join(u' ');
    }
    expectClose();
    close(n);
    return n;
}

} // namespace db::dialect
