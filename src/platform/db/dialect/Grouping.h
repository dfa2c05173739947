// Oracle's rule for a grouped query, checked by the front end so that every back end
// refuses what Oracle refuses (SQLite would answer with any row's value instead).
#pragma once

#include "db/dialect/Tree.h"

#include <QSet>

#include <vector>

namespace db::dialect {

// A query is grouped when it has a GROUP BY, a HAVING, or an aggregate (without OVER) in
// its select list. Then every select item and the HAVING condition must be built from the
// grouping expressions, aggregates, constants and binds: ORA-00979 with a GROUP BY,
// ORA-00937 without. Subqueries and * are left to the database.
class GroupingCheck {
public:
    explicit GroupingCheck(const Tree& tree) : m_tree(tree), m_hash(tree.nodes.size(), 0) {}

    // Throws db::Error when the Select node `select` breaks the rule.
    void check(int select);

private:
    size_t hashOf(int n);
    bool isAggregate(int n) const;
    bool containsAggregate(int n) const;
    bool grouped(int n);

    const Tree& m_tree;
    std::vector<size_t> m_hash;   // per node, 0 until computed
    QSet<size_t> m_keys;
};

} // namespace db::dialect
