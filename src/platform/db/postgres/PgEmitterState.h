// The emitter of the server back end, shared by its two source files: PgEmitter.cpp
// (statements, queries) and PgExpressions.cpp (expressions, functions).
#pragma once

#include "db/postgres/PgEmitter.h"
#include "db/postgres/PgFolding.h"

#include <QRegularExpression>

#include <functional>
#include <initializer_list>

namespace db::postgres {

// A wrapper written around a value already written: its opening goes in front.
struct Wrap {
    QString open, close;
};

class PgEmitter {
public:
    PgEmitter(const dialect::Statement& statement, EmitOptions options)
        : m_tree(statement.tree), m_tokens(statement.tokens), m_sessionNumbers(options.sessionNumbers),
          m_literalsAtRunTime(options.literalsAtRunTime), m_folds(statement.tree, options.literalsAtRunTime) {}

    void write(int n);
    QString takeText() { return std::move(m_out); }
    const QStringList& binds() const { return m_binds; }

    static QString identifier(const QString& name, bool quotedName);
    static QString nameText(const QStringList& parts, const std::vector<bool>& quotedParts);
    static QString alias(const QString& name);
    static QString quotedHeading(const QString& heading);

private:
    const dialect::Node& at(int i) const { return m_tree.at(i); }

    // statements and queries (PgEmitter.cpp)
    void writeStatementNode(int n);
    void list(const std::vector<int>& kids, size_t from, size_t to);
    void table(const dialect::Node& node);
    void subquery(const dialect::Node& node, bool named);
    void query(const dialect::Node& node);
    void compound(const dialect::Node& node);
    std::vector<dialect::Type> memberTypes(const dialect::Node& node) const;
    void select(const dialect::Node& node);
    bool grouped(const dialect::Node& node) const;
    void item(const dialect::Node& node, dialect::Type columnType = dialect::Type::Unknown);
    void join(const dialect::Node& node);
    void insert(const dialect::Node& node);
    void update(const dialect::Node& node);

    // expressions (PgExpressions.cpp)
    void writeNode(int n);
    Wrap barrier(int n) const;
    void bind(const QString& name);
    void operand(int n, bool tight = false);
    void typed(int n, const Wrap& w);
    void asNumber(int n);
    void asText(int n);
    void asDate(int n);
    void arithmeticOperand(int n, bool tight);
    void dayCount(int n);
    bool hugeDayCount(int n);
    bool givenDayCount(int n) const;
    bool fractionLiteral(int n) const;
    QString secondsOpen() const;
    QString secondsClose() const;
    bool isLeaf(int n) const;
    bool wideLiteral(int n) const;
    bool storedNumber(int n) const;
    QString captured(const std::function<void()>& write);
    bool once(std::initializer_list<size_t> args, const dialect::Node& call) const;
    const dialect::Node& unsignedNode(int n) const;
    void valueAs(int n, dialect::Type type);
    void nullTested(int n);
    dialect::Type commonType(const std::vector<int>& kids) const;
    void comparedOperand(int n, dialect::Type common);
    void condition(const dialect::Node& node);
    void chain(int n);
    void call(const dialect::Node& node);
    void over(const dialect::Node& node);
    void caseExpression(const dialect::Node& node);
    void decode(const dialect::Node& node);
    void coalesce(const std::vector<int>& args, bool evaluateAll);
    void average(const dialect::Node& node, size_t argc);
    bool daysBetweenTruncs(int left, int right);

    const dialect::Tree& m_tree;
    const std::vector<dialect::Token>& m_tokens;
    const bool m_sessionNumbers;
    const bool m_literalsAtRunTime;
    const FoldBarriers m_folds;
    QString m_out;
    QStringList m_binds;
    int m_derived = 0;
    bool m_queryUnnamed = false;   // the query about to be written: its headings are unseen
    bool m_itemsUnnamed = false;   // the select list being written: its headings are unseen
    bool m_grouped = false;        // the select being written has a GROUP BY
    std::vector<dialect::Type> m_memberTypes;   // the set operation's column types, for its member about to be written
};

} // namespace db::postgres
