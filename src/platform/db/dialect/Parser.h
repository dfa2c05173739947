// The parser of the Oracle dialect's queries and DML into a Tree (Tree.h), with Oracle's
// grammar and precedence, lowest first:
//   OR;  AND;  NOT;  comparisons, IS NULL, LIKE, BETWEEN, IN, EXISTS;
//   binary + - and || (one level, left to right);  * /;  unary + -.
// Errors are db::Error with Oracle's text (ORA-00936 missing expression, ORA-00907
// missing right parenthesis, ORA-00933 SQL command not properly ended, ...). The parser
// recurses once per nesting level; the caller bounds the nesting first (Depth.h).
#pragma once

#include "db/dialect/Routines.h"
#include "db/dialect/Tokenizer.h"
#include "db/dialect/Tree.h"

namespace db::dialect {

class Parser {
public:
    // `tokens` without the statement's trailing ';' or '/'.
    Parser(const std::vector<Token>& tokens, const RoutineSet& routines, Tree& tree);

    int query();              // WITH ..., set operations, ORDER BY, FOR UPDATE
    int insert();
    int update();
    int deleteRows();
    int routineCall();        // name[.name][(args)] of a block: a query selecting it
    int lockedTable();        // the table of LOCK TABLE
    void expectEnd();         // ORA-00933 when tokens are left

    bool atEnd() const { return m_i >= m_t.size(); }

private:
    // token access
    const Token* peek(size_t ahead = 0) const;
    bool word(const char* upper, size_t ahead = 0) const;
    bool op(const char* o, size_t ahead = 0) const;
    bool acceptWord(const char* upper);
    bool acceptOp(const char* o);
    void expectWord(const char* upper);
    void expectOp(const char* o);
    void expectClose();
    [[noreturn]] void missingExpression() const;
    int node(Kind kind);
    void close(int n) { m_tree.at(n).last = int(m_i) - 1; }
    // After the kid is built: building it may move the nodes.
    void addKid(int n, int kid) { m_tree.at(n).kids.push_back(kid); }
    void setKid(int n, int kid) { m_tree.at(n).kids = {kid}; }

    // queries
    int with();
    int compound();
    int queryTerm();
    int select();
    int items();
    int item();
    int from();
    int source();
    int tableName(Kind kind);
    int aliasedTable();       // a Table node and its alias, if any
    int whereClause();        // a Where node, or -1 when no WHERE follows
    bool aliasFollows() const;
    QString alias(bool& quoted);
    int orderBy();
    int orderItem();
    int subquery();           // after "(": a query and its ")"
    bool querySoon() const;   // SELECT or WITH (or a parenthesised one) comes next
    void numberLiteralsOfSetOperation(int compound);

    // expressions
    int logical(Kind kind, const char* keyword, int (Parser::*operand)());
    int condition();          // OR
    int conjunction();        // AND
    int negation();           // NOT
    int predicate();
    int chain();              // + - ||
    int term();               // * /
    int signedOperand();      // unary + -
    int primary();
    int parenthesised();
    int caseExpression();
    int cast();
    void skipToClose();
    int nameOrCall();
    int call(const QString& name, int firstToken);
    int over();
    int inList(int in);      // after IN: the list or the subquery of an In node
    void arguments(int n);
    QStringList nameChain(std::vector<bool>& quoted);

    const std::vector<Token>& m_t;
    // For each token, the first token at or after it that is not "(": looking past a run
    // of brackets costs nothing, however deep the brackets nest.
    std::vector<size_t> m_pastBrackets;
    const RoutineSet& m_routines;
    Tree& m_tree;
    size_t m_i = 0;
};

// Words that never name a column, a table or an alias.
bool isReservedWord(const Token& t);

// Oracle's name of an unaliased expression: its text upper case without blanks.
QString headingText(const std::vector<Token>& tokens, int first, int last);

} // namespace db::dialect
