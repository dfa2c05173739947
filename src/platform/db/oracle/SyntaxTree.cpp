// Parenthesis tree of the Oracle dialect's tokens: see SyntaxTree.h.
#include "db/oracle/SyntaxTree.h"

#include "db/Error.h"

namespace db::oracle {

namespace {

[[noreturn]] void missingParenthesis(bool right) {
    if (right) throw Error(QStringLiteral("ORA-00907: missing right parenthesis"), 907);
    throw Error(QStringLiteral("ORA-00933: SQL command not properly ended"), 933);
}

void emitInto(const Nodes& nodes, QString& out) {
    for (const Node& n : nodes) {
        if (n.tok.spaceBefore && !out.isEmpty() && !out.endsWith(u'(')) out += u' ';
        if (n.isGroup()) {
            out += u'(';
            emitInto(n.kids, out);
            out += u')';
        } else if (n.is(TokenKind::Word)) {
            out += n.tok.text.toUpper();
        } else {
            out += tokenSql(n.tok);
        }
    }
}

void headingInto(const Nodes& nodes, size_t from, size_t to, QString& out) {
    for (size_t i = from; i < to; ++i) {
        const Node& n = nodes[i];
        if (n.isGroup()) {
            out += u'(';
            headingInto(n.kids, 0, n.kids.size(), out);
            out += u')';
        } else if (n.is(TokenKind::Word) || n.is(TokenKind::Bind)) {
            out += tokenSql(n.tok).toUpper();
        } else {
            out += tokenSql(n.tok);
        }
    }
}

} // namespace

Nodes buildTree(const std::vector<Token>& tokens) {
    std::vector<Nodes> stack(1);
    std::vector<Token> opens;
    for (const Token& t : tokens) {
        if (t.isOp("(")) {
            opens.push_back(t);
            stack.emplace_back();
        } else if (t.isOp(")")) {
            if (opens.empty()) missingParenthesis(false);
            Node g;
            g.tok = opens.back();
            g.tok.kind = TokenKind::Group;
            g.kids = std::move(stack.back());
            opens.pop_back();
            stack.pop_back();
            stack.back().push_back(std::move(g));
        } else {
            stack.back().push_back(Node{t, {}});
        }
    }
    if (!opens.empty()) missingParenthesis(true);
    return std::move(stack.front());
}

QString emitSql(const Nodes& nodes) {
    QString out;
    emitInto(nodes, out);
    return out;
}

QString headingText(const Nodes& nodes, size_t from, size_t to) {
    QString out;
    headingInto(nodes, from, to, out);
    return out;
}

Node makeToken(TokenKind kind, const QString& text, bool space) {
    Node n;
    n.tok.kind = kind;
    n.tok.text = text;
    n.tok.spaceBefore = space;
    return n;
}

Node makeWord(const QString& text, bool space) { return makeToken(TokenKind::Word, text, space); }
Node makeOp(const QString& text, bool space) { return makeToken(TokenKind::Op, text, space); }

Node makeGroup(Nodes kids, bool space) {
    Node n = makeToken(TokenKind::Group, QStringLiteral("("), space);
    n.kids = std::move(kids);
    return n;
}

std::vector<Nodes> splitAtCommas(const Nodes& nodes) {
    std::vector<Nodes> parts(1);
    for (const Node& n : nodes) {
        if (n.isOp(",")) parts.emplace_back();
        else parts.back().push_back(n);
    }
    if (parts.size() == 1 && parts.front().empty()) parts.clear();
    return parts;
}

} // namespace db::oracle
