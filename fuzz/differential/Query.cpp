// The differential fuzzer's queries: see Query.h.
#include "Query.h"

namespace difffuzz {

namespace {

void collect(Expr& e, std::vector<Expr*>& out) {
    out.push_back(&e);
    for (Expr& k : e.kids) collect(k, out);
}

std::string list(const std::vector<Expr>& items, bool aliased) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += ", ";
        s += render(items[i]);
        if (aliased) s += " C" + std::to_string(i + 1);
    }
    return s;
}

std::string render(const Select& s, bool aliased) {
    std::string out = "SELECT ";
    if (s.distinct) out += "DISTINCT ";
    out += list(s.items, aliased) + " FROM " + s.from;
    if (s.where) out += " WHERE " + render(*s.where);
    if (!s.groupBy.empty()) out += " GROUP BY " + list(s.groupBy, false);
    if (s.having) out += " HAVING " + render(*s.having);
    return out;
}

} // namespace

std::string render(const Expr& e) {
    std::string out = e.text.empty() ? std::string() : e.text[0];
    for (size_t i = 0; i < e.kids.size(); ++i) {
        out += render(e.kids[i]);
        if (i + 1 < e.text.size()) out += e.text[i + 1];
    }
    return out;
}

std::string render(const Query& q) {
    std::string out;
    for (size_t i = 0; i < q.terms.size(); ++i) {
        if (i) out += " " + q.ops[i - 1] + " ";
        out += render(q.terms[i], i == 0);
    }
    if (q.ordered && !q.terms.empty()) {
        out += " ORDER BY ";
        for (size_t c = 0; c < q.terms[0].items.size(); ++c) {
            if (c) out += ", ";
            out += std::to_string(c + 1) + (c < q.order.size() ? q.order[c] : std::string());
        }
    }
    return out;
}

std::vector<Expr*> expressions(Query& q) {
    std::vector<Expr*> out;
    for (Select& s : q.terms) {
        for (Expr& e : s.items) collect(e, out);
        if (s.where) collect(*s.where, out);
        for (Expr& e : s.groupBy) collect(e, out);
        if (s.having) collect(*s.having, out);
    }
    return out;
}

Expr literal(Type type, const std::string& text) {
    Expr e;
    e.type = type;
    e.text = {text};
    return e;
}

} // namespace difffuzz
