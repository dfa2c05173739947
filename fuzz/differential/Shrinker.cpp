// The differential fuzzer's shrinker and findings: see Shrinker.h.
#include "Shrinker.h"

#include <QDir>
#include <fstream>
#include <stdexcept>

namespace difffuzz {

namespace {

// The plain literals a subtree of a type may become.
std::vector<Expr> plainValues(Type type) {
    switch (type) {
    case Type::Number: return {literal(type, "1"), literal(type, "0"), literal(type, "NULL")};
    case Type::Text: return {literal(type, "'a'"), literal(type, "NULL")};
    case Type::Date: return {literal(type, "TO_DATE('2024-01-01', 'YYYY-MM-DD')"), literal(type, "TO_DATE(NULL)")};
    default: return {literal(type, "1 = 1"), literal(type, "1 = 0")};
    }
}

// The queries one step smaller than `q`, the largest steps first.
std::vector<Query> smaller(const Query& q) {
    std::vector<Query> out;
    if (q.terms.size() > 1)
        for (size_t t = 0; t < q.terms.size(); ++t) {
            Query v = q;
            v.terms = {q.terms[t]};
            v.ops.clear();
            out.push_back(std::move(v));
        }
    const size_t columns = q.terms[0].items.size();
    for (size_t c = 0; columns > 1 && c < columns; ++c) {
        Query v = q;
        for (Select& s : v.terms) s.items.erase(s.items.begin() + long(c));
        if (c < v.order.size()) v.order.erase(v.order.begin() + long(c));
        out.push_back(std::move(v));
    }
    for (size_t t = 0; t < q.terms.size(); ++t) {
        const Select& s = q.terms[t];
        auto variant = [&](auto change) {
            Query v = q;
            change(v.terms[t]);
            out.push_back(std::move(v));
        };
        if (s.where) variant([](Select& x) { x.where.reset(); });
        if (s.having) variant([](Select& x) { x.having.reset(); });
        if (s.distinct) variant([](Select& x) { x.distinct = false; });
        for (size_t g = 0; g < s.groupBy.size(); ++g)
            variant([g](Select& x) { x.groupBy.erase(x.groupBy.begin() + long(g)); });
    }
    for (size_t c = 0; c < q.order.size(); ++c)
        if (!q.order[c].empty()) {
            Query v = q;
            v.order[c].clear();
            out.push_back(std::move(v));
        }
    Query copy = q;
    const std::vector<Expr*> nodes = expressions(copy);
    for (size_t k = 0; k < nodes.size(); ++k) {
        const Expr& e = *nodes[k];
        std::vector<Expr> replacements;
        if (e.hoistable)
            for (const Expr& kid : e.kids)
                if (kid.type == e.type) replacements.push_back(kid);
        const std::string own = render(e);
        for (Expr& p : plainValues(e.type))
            if (render(p) != own) replacements.push_back(std::move(p));
        for (Expr& r : replacements) {
            Query v = q;
            *expressions(v)[k] = std::move(r);
            out.push_back(std::move(v));
        }
    }
    return out;
}

} // namespace

Difference check(BackEnds& backEnds, const Query& query, Answer* embedded, Answer* server) {
    const std::string sql = render(query);
    Answer e = ask(backEnds.embedded(), sql);
    Answer s = ask(backEnds.server(), sql);
    Difference d = compare(e, s, query.ordered);
    if (embedded) *embedded = std::move(e);
    if (server) *server = std::move(s);
    return d;
}

Finding shrink(BackEnds& backEnds, const Query& query, const Difference& difference) {
    Finding f;
    f.original = render(query);
    f.minimal = query;
    f.rows = allRows();
    f.difference = difference;
    auto stillDisagrees = [&](const Query& q) {
        const Difference d = check(backEnds, q);
        if (d.kind != difference.kind) return false;
        f.difference = d;
        return true;
    };
    // each accepted step makes the query smaller, so this ends; the bound keeps it short
    int budget = 3000;
    for (bool progress = true; progress && budget > 0;) {
        progress = false;
        for (const Query& v : smaller(f.minimal)) {
            if (--budget <= 0) break;
            if (render(v).size() >= render(f.minimal).size() && v.terms.size() == f.minimal.terms.size()) continue;
            if (stillDisagrees(v)) {
                f.minimal = v;
                progress = true;
                break;
            }
        }
    }
    for (size_t t = 0; t < f.rows.size(); ++t)
        for (size_t r = 0; r < f.rows[t].size(); ++r) {
            f.rows[t][r] = false;
            backEnds.load(f.rows);
            if (!stillDisagrees(f.minimal)) f.rows[t][r] = true;
        }
    backEnds.load(f.rows);
    f.difference = check(backEnds, f.minimal, &f.embedded, &f.server);
    backEnds.load(allRows());
    return f;
}

std::string writeFinding(const std::string& folder, const Finding& f, std::uint64_t seed, long index) {
    if (!QDir().mkpath(QString::fromStdString(folder))) throw std::runtime_error("cannot make the folder " + folder);
    const std::string path = folder + "/seed" + std::to_string(seed) + "-query" + std::to_string(index) + ".txt";
    std::ofstream out(path);
    out << "-- " << f.difference.kind << ": " << f.difference.detail << "\n"
        << render(f.minimal) << "\n\n-- rows of the fixture kept:\n";
    const std::vector<Table>& tables = fixtureTables();
    for (size_t t = 0; t < tables.size(); ++t)
        for (size_t r = 0; r < tables[t].rows.size(); ++r) {
            if (!f.rows[t][r]) continue;
            out << "--   " << tables[t].name << ":";
            for (const std::string& v : tables[t].rows[r]) out << " " << v;
            out << "\n";
        }
    out << "\n-- embedded:\n" << describe(f.embedded) << "\n-- server:\n" << describe(f.server)
        << "\n-- original query (seed " << seed << ", query " << index << "):\n" << f.original << "\n";
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

} // namespace difffuzz
