// Oracle's types over a statement's tree: see Statement.h. Columns take the types their
// tables declare (through the catalogue) or that their derived table's select list gives;
// functions and operators take Oracle's rules.
#include "db/dialect/Statement.h"

#include "db/dialect/Grouping.h"
#include "db/dialect/Parser.h"
#include "db/Error.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace db::dialect {

Type declaredType(const QString& declared) {
    const QString d = declared.trimmed().toUpper();
    if (d.startsWith(QLatin1String("DATE")) || d.startsWith(QLatin1String("TIMESTAMP"))) return Type::Date;
    static const char* const texts[] = {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "CLOB", "TEXT", "LONG"};
    for (const char* t : texts)
        if (d.startsWith(QLatin1String(t))) return Type::Text;
    static const char* const numbers[] = {"NUMBER", "INT", "FLOAT", "REAL", "DECIMAL", "NUMERIC", "DOUBLE", "SMALLINT", "BINARY_"};
    for (const char* n : numbers)
        if (d.startsWith(QLatin1String(n))) return Type::Number;
    return Type::Unknown;
}

namespace {

enum class Rule { Number, Text, Date, FirstArgument, DateOrNumber, FirstResultOfNvl, SecondArgument, DecodeResult };

// Result types of the dialect's functions.
const QHash<QString, Rule>& functionRules() {
    static const QHash<QString, Rule> rules = [] {
        QHash<QString, Rule> r;
        for (const char* f : {"COUNT", "SUM", "AVG", "LENGTH", "INSTR", "MOD", "ABS", "CEIL", "FLOOR", "TO_NUMBER",
                              "SIGN", "POWER", "SQRT", "ROW_NUMBER", "RANK", "DENSE_RANK", "MONTHS_BETWEEN",
                              "STDDEV", "VARIANCE", "ASCII", "EXP", "LN", "LOG"})
            r.insert(QString::fromLatin1(f), Rule::Number);
        for (const char* f : {"TO_CHAR", "SUBSTR", "UPPER", "LOWER", "TRIM", "LTRIM", "RTRIM", "LPAD", "RPAD",
                              "REPLACE", "CONCAT", "INITCAP", "CHR", "TRANSLATE"})
            r.insert(QString::fromLatin1(f), Rule::Text);
        for (const char* f : {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"}) r.insert(QString::fromLatin1(f), Rule::Date);
        for (const char* f : {"MIN", "MAX", "GREATEST", "LEAST", "FIRST_VALUE", "LAST_VALUE", "LAG", "LEAD"})
            r.insert(QString::fromLatin1(f), Rule::FirstArgument);
        r.insert(QStringLiteral("TRUNC"), Rule::DateOrNumber);
        r.insert(QStringLiteral("ROUND"), Rule::DateOrNumber);
        r.insert(QStringLiteral("NVL"), Rule::FirstResultOfNvl);
        r.insert(QStringLiteral("COALESCE"), Rule::FirstResultOfNvl);
        r.insert(QStringLiteral("NVL2"), Rule::SecondArgument);
        r.insert(QStringLiteral("DECODE"), Rule::DecodeResult);
        return r;
    }();
    return rules;
}

bool known(Type t) { return t != Type::Unknown && t != Type::Null; }

// The first type that says something, in order.
Type firstKnown(std::initializer_list<Type> types) {
    Type result = Type::Unknown;
    for (Type t : types) {
        if (known(t)) return t;
        if (t == Type::Null) result = Type::Null;
    }
    return result;
}

[[noreturn]] void dateWhereNumberIs() {
    throw Error(QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE"), 932);
}

// date + n and n + date are dates, date - n is a date, date - date a number of days; a
// date multiplied, divided, added to a date or taken from a number is Oracle's error.
Type arithmetic(Type left, const QString& op, Type right) {
    if (op == QLatin1String("||")) return Type::Text;
    if (op == QLatin1String("*") || op == QLatin1String("/")) {
        if (left == Type::Date || right == Type::Date) dateWhereNumberIs();
        return Type::Number;
    }
    if (op == QLatin1String("+") && left == Type::Date && right == Type::Date)
        throw Error(QStringLiteral("ORA-00975: date + date not allowed"), 975);
    if (op == QLatin1String("-") && left == Type::Number && right == Type::Date) dateWhereNumberIs();
    if (op == QLatin1String("+") && (left == Type::Date) != (right == Type::Date)) return Type::Date;
    if (op == QLatin1String("-") && left == Type::Date && right != Type::Date)
        return right == Type::Unknown ? Type::Unknown : Type::Date;
    return Type::Number;
}

struct Source {
    QString name;                    // the alias, or the table's own name
    QStringList qualified;           // schema.table as written, for schema.table.column
    std::vector<Column> columns;
};

struct Scope {
    std::vector<Source> sources;
    const Scope* outer = nullptr;
};

class Typer {
public:
    Typer(Tree& tree, const std::vector<Token>& tokens, const Catalog& catalog)
        : m_tree(tree), m_tokens(tokens), m_catalog(catalog) {}

    std::vector<ResultColumn> statement(int root) {
        const Node& n = m_tree.at(root);
        switch (n.kind) {
        case Kind::Query: return query(root, nullptr);
        case Kind::Insert: insert(root); return {};
        case Kind::Update:
        case Kind::Delete: dml(root); return {};
        default: return {};
        }
    }

private:
    Node& at(int i) { return m_tree.at(i); }

    // `named`: whether the result's column names are wanted. A scalar, IN or EXISTS
    // subquery's are not, and skipping their headings keeps deep nesting linear.
    std::vector<ResultColumn> query(int q, const Scope* outer, bool named = true) {
        const size_t ctes = m_ctes.size();
        const int with = at(q).kids[0];
        if (with >= 0) {
            for (int cte : at(with).kids) {
                std::vector<ResultColumn> cols = query(at(cte).kids[0], outer);
                Source s;
                s.name = at(cte).text;
                for (qsizetype i = 0; i < qsizetype(cols.size()); ++i)
                    s.columns.push_back({i < at(cte).parts.size() ? at(cte).parts[i] : cols[size_t(i)].name, cols[size_t(i)].type, cols[size_t(i)].kept});
                m_ctes.push_back(std::move(s));
            }
        }
        std::vector<ResultColumn> out = body(at(q).kids[1], outer, named);
        if (at(q).kids[2] >= 0) {
            // ORDER BY sees the select list's names and the first term's sources
            Scope scope;
            scope.outer = outer;
            Source list;
            for (const ResultColumn& c : out) list.columns.push_back({c.name, c.type, c.kept});
            scope.sources.push_back(std::move(list));
            int first = at(q).kids[1];
            while (at(first).kind == Kind::Compound) first = at(first).kids[0];
            Scope inner;
            if (at(first).kind == Kind::Select) {
                inner = sourcesOf(first, outer);
                for (Source& s : inner.sources) scope.sources.push_back(std::move(s));
            }
            for (int o : at(at(q).kids[2]).kids) expr(at(o).kids[0], scope);
        }
        for (int k : {at(q).kids[3], at(q).kids[4]})
            if (k >= 0) expr(k, Scope{});
        m_ctes.resize(ctes);
        return out;
    }

    std::vector<ResultColumn> body(int b, const Scope* outer, bool named) {
        switch (at(b).kind) {
        case Kind::Select: return select(b, outer, named);
        case Kind::Subquery: return query(at(b).kids[0], outer, named);
        case Kind::Compound: {
            std::vector<ResultColumn> out;
            for (int term : at(b).kids) {
                std::vector<ResultColumn> cols = body(term, outer, named);
                if (out.empty()) {
                    out = std::move(cols);
                    continue;
                }
                for (size_t i = 0; i < out.size() && i < cols.size(); ++i)
                    out[i].type = firstKnown({out[i].type, cols[i].type});
            }
            return out;
        }
        default: return {};
        }
    }

    Scope sourcesOf(int select, const Scope* outer) {
        Scope scope;
        scope.outer = outer;
        const int from = at(select).kids[1];
        if (from >= 0)
            for (int s : at(from).kids) addSource(s, scope, outer);
        return scope;
    }

    void addSource(int s, Scope& scope, const Scope* outer) {
        Node& n = at(s);
        if (n.kind == Kind::Join) {
            addSource(n.kids[0], scope, outer);
            addSource(n.kids[1], scope, outer);
            if (n.kids.size() > 2 && at(n.kids[2]).kind != Kind::Using) expr(n.kids[2], scope);
            return;
        }
        Source src;
        if (n.kind == Kind::Derived) {
            for (const ResultColumn& c : query(at(n.kids[0]).kids[0], outer)) src.columns.push_back({c.name, c.type, c.kept});
            src.name = n.text;
        } else {
            src.qualified = n.parts;
            src.name = n.text.isEmpty() ? n.parts.last() : n.text;
            const Source* cte = n.parts.size() == 1 ? findCte(n.parts[0]) : nullptr;
            src.columns = cte ? cte->columns : m_catalog.columns(n.parts);
        }
        scope.sources.push_back(std::move(src));
    }

    const Source* findCte(const QString& name) const {
        for (auto it = m_ctes.rbegin(); it != m_ctes.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    std::vector<ResultColumn> select(int sel, const Scope* outer, bool named) {
        Scope scope = sourcesOf(sel, outer);
        const std::vector<int>& kids = at(sel).kids;
        for (int clause : {kids[2], kids[3], kids[4]})
            if (clause >= 0)
                for (int e : at(clause).kids) expr(e, scope);
        std::vector<ResultColumn> out;
        for (int item : at(kids[0]).kids) {
            if (at(item).kind == Kind::Star) {
                star(item, scope, out);
                continue;
            }
            const int e = at(item).kids[0];
            const Type type = expr(e, scope);
            ResultColumn c;
            c.type = type;
            const Node& it = at(item);
            if (!it.text.isEmpty()) {
                c.name = it.text;
                c.kept = !it.quoted.empty() && it.quoted[0];
            } else if (at(e).kind == Kind::Name) {
                c.name = at(e).parts.last();
                c.kept = at(e).quoted.back();
            } else if (named) {
                c.name = headingText(m_tokens, it.first, it.last);
                c.kept = true;
            }
            out.push_back(std::move(c));
        }
        if (!m_grouping) m_grouping.emplace(m_tree);
        m_grouping->check(sel);
        return out;
    }

    void star(int item, const Scope& scope, std::vector<ResultColumn>& out) {
        const QStringList& qualifier = at(item).parts;
        for (const Source& s : scope.sources) {
            if (!qualifier.isEmpty() && !(s.name == qualifier.last())) continue;
            for (const Column& c : s.columns) out.push_back({c.name, c.type, c.kept});
        }
    }

    void insert(int ins) {
        const std::vector<int> kids = at(ins).kids;
        Scope scope;
        for (size_t i = 2; i < kids.size(); ++i) {
            if (at(kids[i]).kind == Kind::Query) query(kids[i], nullptr);
            else
                for (int e : std::vector<int>(at(kids[i]).kids)) expr(e, scope);
        }
    }

    void dml(int stmt) {
        Scope scope;
        addSource(at(stmt).kids[0], scope, nullptr);
        for (size_t i = 1; i < at(stmt).kids.size(); ++i) {
            const int k = at(stmt).kids[i];
            if (k < 0) continue;
            for (int e : at(k).kids) expr(e, scope);
        }
    }

    Type column(const Node& n, const Scope& scope) {
        const QString& name = n.parts.last();
        if (n.parts.size() == 1 && (name == QLatin1String("ROWNUM") || name == QLatin1String("LEVEL"))) return Type::Number;
        const QStringList qualifier = n.parts.mid(0, n.parts.size() - 1);
        for (const Scope* s = &scope; s; s = s->outer) {
            for (const Source& src : s->sources) {
                if (!qualifier.isEmpty()) {
                    const bool byName = qualifier.size() == 1 && src.name == qualifier[0];
                    const bool byTable = qualifier == src.qualified;
                    if (!byName && !byTable) continue;
                }
                for (const Column& c : src.columns)
                    if (c.name == name) return c.type;
            }
        }
        return Type::Unknown;
    }

    Type call(int c, const Scope& scope) {
        std::vector<Type> args;
        for (int k : at(c).kids) {
            if (at(k).kind == Kind::Over) {
                for (int o : at(k).kids) expr(at(o).kind == Kind::Order ? at(o).kids[0] : o, scope);
                continue;
            }
            args.push_back(expr(k, scope));
        }
        static const QSet<QString> ofNumbers = {
            QStringLiteral("SUM"),  QStringLiteral("AVG"),   QStringLiteral("MOD"),    QStringLiteral("ABS"),
            QStringLiteral("CEIL"), QStringLiteral("FLOOR"), QStringLiteral("SIGN"),   QStringLiteral("POWER"),
            QStringLiteral("SQRT"), QStringLiteral("EXP"),   QStringLiteral("LN"),     QStringLiteral("LOG"),
            QStringLiteral("STDDEV"), QStringLiteral("VARIANCE")};
        if (ofNumbers.contains(at(c).text) && std::find(args.begin(), args.end(), Type::Date) != args.end())
            dateWhereNumberIs();
        const auto it = functionRules().constFind(at(c).text);
        if (it == functionRules().cend()) return Type::Unknown;
        auto arg = [&](size_t i) { return i < args.size() ? args[i] : Type::Unknown; };
        switch (*it) {
        case Rule::Number: return Type::Number;
        case Rule::Text: return Type::Text;
        case Rule::Date: return Type::Date;
        // of a NULL: MIN(NULL), GREATEST(NULL, 1) and LAG(NULL) are always NULL
        case Rule::FirstArgument: return arg(0);
        // TRUNC and ROUND of anything but a date (a NULL, a text) are Oracle's NUMBER ones
        case Rule::DateOrNumber: return arg(0) == Type::Date || arg(0) == Type::Unknown ? arg(0) : Type::Number;
        case Rule::FirstResultOfNvl: {
            Type t = Type::Null;
            for (Type a : args)
                if ((t = firstKnown({t, a})) != Type::Null && t != Type::Unknown) break;
            return t;
        }
        // NVL2: its second argument's type; after a NULL there, the third's (as DECODE's
        // results take the first known one), so that it is always NULL only when both are
        case Rule::SecondArgument: return arg(1) == Type::Null ? arg(2) : arg(1);
        case Rule::DecodeResult: {
            // DECODE(expr, search, result, ..., [default]): the first result's type
            Type t = Type::Null;
            for (size_t i = 2; i < args.size(); i += 2) t = firstKnown({t, args[i]});
            if (args.size() % 2 == 0 && args.size() >= 4) t = firstKnown({t, args.back()});
            return t;
        }
        }
        return Type::Unknown;
    }

    Type expr(int e, const Scope& scope) {
        Node& n = at(e);
        Type t = n.type;
        switch (n.kind) {
        case Kind::Number: case Kind::String: case Kind::Null: case Kind::Clock:
            return n.type;
        case Kind::Bind:
            n.type = m_catalog.bindType(n.text);
            return n.type;
        case Kind::Name: t = column(n, scope); break;
        case Kind::Signed:
            if (expr(n.kids[0], scope) == Type::Date && n.text.count(u'-') % 2 == 1) dateWhereNumberIs();
            t = Type::Number;
            break;
        case Kind::Chain: {
            t = expr(n.kids[0], scope);
            for (size_t i = 1; i < n.kids.size(); ++i) {
                const Type right = expr(at(e).kids[i], scope);
                t = arithmetic(t, at(e).ops[qsizetype(i - 1)], right);
            }
            break;
        }
        case Kind::Call: t = call(e, scope); break;
        case Kind::Case: {
            const Node& c = at(e);
            const size_t start = c.simple ? 1 : 0;
            const std::vector<int> kids = c.kids;
            t = Type::Null;
            for (size_t i = 0; i < kids.size(); ++i) {
                const Type k = expr(kids[i], scope);
                const bool isResult = (i >= start && (i - start) % 2 == 1) || (c.hasElse && i + 1 == kids.size());
                if (isResult) t = firstKnown({t, k});
            }
            break;
        }
        case Kind::Cast: expr(n.kids[0], scope); t = declaredType(n.text); break;
        case Kind::Subquery: {
            const std::vector<ResultColumn> cols = query(n.kids[0], &scope, false);
            t = cols.empty() ? Type::Unknown : cols[0].type;
            break;
        }
        case Kind::Routine:
            for (int k : std::vector<int>(n.kids)) expr(k, scope);
            t = Type::Unknown;
            break;
        default:
            // conditions: their operands get their types; the condition itself has none
            for (int k : std::vector<int>(n.kids)) expr(k, scope);
            t = Type::Unknown;
            break;
        }
        at(e).type = t;
        return t;
    }

    Tree& m_tree;
    const std::vector<Token>& m_tokens;
    std::optional<GroupingCheck> m_grouping;
    const Catalog& m_catalog;
    std::vector<Source> m_ctes;
};

} // namespace

std::vector<ResultColumn> typeTree(Tree& tree, const std::vector<Token>& tokens, const Catalog& catalog) {
    if (tree.root < 0) return {};
    return Typer(tree, tokens, catalog).statement(tree.root);
}

} // namespace db::dialect
