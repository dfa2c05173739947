// Oracle's rule for a grouped query: see Grouping.h.
#include "db/dialect/Grouping.h"

#include "db/Error.h"

#include <QHash>

namespace db::dialect {

namespace {

size_t combine(size_t seed, size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

} // namespace

// A structural hash: two grouping expressions written alike hash alike. A column hashes by
// its own name, not its qualifier, so that E and A.E meet (a rare false match only lets a
// statement through to the database, which decides).
size_t GroupingCheck::hashOf(int n) {
    size_t& memo = m_hash[size_t(n)];
    if (memo) return memo;
    const Node& node = m_tree.at(n);
    size_t h = combine(0x51ed27, size_t(node.kind));
    if (node.kind == Kind::Name) {
        h = combine(h, qHash(node.parts.isEmpty() ? QString() : node.parts.last()));
    } else {
        h = combine(h, qHash(node.text));
        h = combine(h, qHash(node.parts.join(u'.')));
        h = combine(h, qHash(node.ops.join(u' ')));
        h = combine(h, size_t(node.negated) | size_t(node.distinct) << 1 | size_t(node.star) << 2);
        for (int k : node.kids) h = combine(h, k < 0 ? 1 : hashOf(k));
    }
    return memo = h ? h : 1;
}

bool GroupingCheck::isAggregate(int n) const {
    // Oracle's aggregates, those no back end of ours knows included: a grouped query
    // calling one is left to the database, never refused here
    static const QSet<QString> aggregates = {
        QStringLiteral("COUNT"),       QStringLiteral("SUM"),        QStringLiteral("AVG"),
        QStringLiteral("MIN"),         QStringLiteral("MAX"),        QStringLiteral("STDDEV"),
        QStringLiteral("VARIANCE"),    QStringLiteral("STDDEV_POP"), QStringLiteral("STDDEV_SAMP"),
        QStringLiteral("VAR_POP"),     QStringLiteral("VAR_SAMP"),   QStringLiteral("MEDIAN"),
        QStringLiteral("LISTAGG"),     QStringLiteral("COLLECT"),    QStringLiteral("CORR"),
        QStringLiteral("COVAR_POP"),   QStringLiteral("COVAR_SAMP"), QStringLiteral("REGR_SLOPE"),
        QStringLiteral("REGR_INTERCEPT"), QStringLiteral("REGR_COUNT"), QStringLiteral("REGR_R2"),
        QStringLiteral("PERCENTILE_CONT"), QStringLiteral("PERCENTILE_DISC"), QStringLiteral("APPROX_COUNT_DISTINCT")};
    const Node& node = m_tree.at(n);
    if (node.kind != Kind::Call || !aggregates.contains(node.text)) return false;
    return node.kids.empty() || node.kids.back() < 0 || m_tree.at(node.kids.back()).kind != Kind::Over;
}

bool GroupingCheck::containsAggregate(int n) const {
    if (n < 0) return false;
    const Node& node = m_tree.at(n);
    if (node.kind == Kind::Subquery || node.kind == Kind::Exists) return false;
    if (isAggregate(n)) return true;
    for (int k : node.kids)
        if (containsAggregate(k)) return true;
    return false;
}

bool GroupingCheck::grouped(int n) {
    if (n < 0) return true;
    if (m_keys.contains(hashOf(n))) return true;
    const Node& node = m_tree.at(n);
    switch (node.kind) {
    case Kind::Number: case Kind::String: case Kind::Null: case Kind::Bind: case Kind::Clock: return true;
    case Kind::Name: return false;
    case Kind::Subquery: case Kind::Exists: case Kind::Star: return true;
    default: break;
    }
    if (isAggregate(n)) return true;
    for (int k : node.kids)
        if (!grouped(k)) return false;
    return true;
}

void GroupingCheck::check(int select) {
    const std::vector<int>& kids = m_tree.at(select).kids;
    const int items = kids[0], groupBy = kids[3], having = kids[4];
    bool aggregated = having >= 0;
    for (int item : m_tree.at(items).kids) aggregated = aggregated || containsAggregate(item);
    if (groupBy < 0 && !aggregated) return;
    m_keys.clear();
    if (groupBy >= 0)
        for (int key : m_tree.at(groupBy).kids) m_keys.insert(hashOf(key));
    const auto refuse = [&] {
        if (groupBy >= 0) throw Error(QStringLiteral("ORA-00979: not a GROUP BY expression"), 979);
        throw Error(QStringLiteral("ORA-00937: not a single-group group function"), 937);
    };
    for (int item : m_tree.at(items).kids) {
        const Node& it = m_tree.at(item);
        if (it.kind == Kind::Item && !grouped(it.kids[0])) refuse();
    }
    if (having >= 0 && !grouped(m_tree.at(having).kids[0])) refuse();
}

} // namespace db::dialect
