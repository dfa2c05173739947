// Tokens nested by parentheses: each "( ... )" becomes one Group node holding its inner
// nodes. The rewrites of the translator walk this tree level by level, so a primary such
// as f(x) or (a + b) is one or two nodes of its level.
#pragma once

#include "db/oracle/Tokenizer.h"

#include <vector>

namespace db::oracle {

struct Node {
    Token tok;                  // Group nodes: kind Group, position of "("
    std::vector<Node> kids;     // Group nodes: the nodes between the parentheses

    bool isGroup() const { return tok.kind == TokenKind::Group; }
    bool isWord(const char* upper) const { return tok.isWord(upper); }
    bool isOp(const char* op) const { return tok.isOp(op); }
    bool is(TokenKind k) const { return tok.kind == k; }
};

using Nodes = std::vector<Node>;

// A part of a dotted name: a word or a quoted identifier.
inline bool isNamePart(const Node& n) { return n.is(TokenKind::Word) || n.is(TokenKind::QuotedIdent); }

// Throws db::Error ORA-00907 on unbalanced parentheses.
Nodes buildTree(const std::vector<Token>& tokens);

// SQL text of a level; Words are written upper case.
QString emitSql(const Nodes& nodes);

// Oracle's name of an unaliased expression: its text upper case without blanks.
QString headingText(const Nodes& nodes, size_t from, size_t to);

Node makeWord(const QString& text, bool space = true);
Node makeOp(const QString& text, bool space = true);
Node makeToken(TokenKind kind, const QString& text, bool space = true);
Node makeGroup(Nodes kids, bool space = false);

// Splits a level at the top-level commas.
std::vector<Nodes> splitAtCommas(const Nodes& nodes);

} // namespace db::oracle
