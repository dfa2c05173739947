// The typed tree of one statement of the Oracle dialect, as the parser builds it and the
// back ends read it. Nodes live in one array and name their children by index, so a
// statement's tree costs memory in proportion to its tokens. Chains of operators of one
// precedence level (a + b - c || d, a AND b AND c) are one node with many operands, so a
// long chain adds width, not depth.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace db::dialect {

// Oracle's types of an expression. Null is the type of the NULL literal (and of ''),
// which takes the type its context gives; Unknown is what the front end cannot tell
// (a bind, a routine, a column it cannot resolve).
enum class Type : std::uint8_t { Unknown, Null, Number, Text, Date };

enum class Kind : std::uint8_t {
    // expressions
    Number,      // text: as written
    String,      // text: the content ('' is a Null node)
    Null,
    Bind,        // text: the name upper case
    Name,        // parts: the dotted name's parts as Oracle names them; quoted: which were quoted
    Star,        // parts: the qualifier (t.*), empty for *
    Clock,       // text: SYSDATE or USER
    Routine,     // text: the routine's dotted name; kids: arguments
    Signed,      // text: the prefix signs as written ("-", "--", "+-"); kids: operand
    Chain,       // kids: operands; ops: the operator before each operand after the first
    Compare,     // text: = <> < > <= >= ; kids: left, right
    IsNull,      // negated: IS NOT NULL; kids: operand
    Like,        // kids: operand, pattern [, escape]
    Between,     // kids: operand, low, high
    In,          // kids: operand, then the list's items or one Subquery
    Exists,      // kids: Subquery
    Not,         // text: the NOTs as a count; kids: operand
    And,         // kids: operands
    Or,          // kids: operands
    Call,        // text: the function's name upper case; kids: arguments, then an Over
                 // node when windowed; distinct: DISTINCT argument; star: f(*)
    Over,        // kids: PARTITION BY expressions (count in `count`), then Order nodes;
                 // text: a frame clause as written, if any
    Case,        // simple: CASE operand WHEN ...; kids: [operand], when, then, ..., [else];
                 // hasElse: the last kid is the ELSE
    Cast,        // text: the target type as written; kids: operand
    Subquery,    // kids: a Query
    // queries
    Query,       // kids: With (or -1), the body (Select or Compound), OrderBy (or -1),
                 // the FETCH FIRST row count (or -1), the OFFSET (or -1);
                 // text: a FOR UPDATE clause as written, if any
    With,        // kids: Cte nodes
    Cte,         // text: the name; parts: its column names; kids: Query
    Compound,    // kids: terms (Select or Subquery); ops: UNION, UNION ALL, INTERSECT, MINUS
    Select,      // distinct; kids: Items, From (or -1), Where (or -1), GroupBy (or -1), Having (or -1)
    Items,       // kids: Item or Star nodes
    Item,        // text: the alias as Oracle names it, empty when none; quoted: alias quoted;
                 // kids: expression; first/last: its tokens (its heading when unaliased)
    From,        // kids: sources (Table, Derived, Join)
    Table,       // parts: the dotted name; text: the alias (Oracle's name), empty when none
    Derived,     // text: the alias; kids: Subquery
    Join,        // text: the join's keywords as SQL (LEFT JOIN, ...); kids: left, right,
                 // then an ON condition or a Using node
    Using,       // parts: the columns
    Where, GroupBy, Having,   // kids: the condition, or the grouping expressions
    OrderBy,     // kids: Order nodes
    Order,       // text: ASC/DESC and NULLS FIRST/LAST as written (upper case); kids: expression
    // statements
    Insert,      // kids: Table, Columns (or -1), then Values rows or a Query
    Columns,     // parts: column names
    Values,      // kids: expressions
    Update,      // kids: Table, Set nodes..., Where (or -1) last
    Set,         // parts: the column; kids: value
    Delete,      // kids: Table, Where (or -1)
    Raw,         // statements passed through token by token (DDL): first/last tokens
};

struct Node {
    Kind kind = Kind::Null;
    Type type = Type::Unknown;
    bool negated = false;       // NOT LIKE, NOT IN, NOT BETWEEN, IS NOT NULL
    bool distinct = false;
    bool star = false;
    bool simple = false;
    bool hasElse = false;
    int count = 0;
    int first = 0;              // the node's first and last token
    int last = 0;
    QString text;
    QStringList parts;
    std::vector<bool> quoted;   // per part (Name, Table) or the alias (Item: one flag)
    QStringList ops;
    std::vector<int> kids;      // child node indexes; -1 for an absent optional clause
};

struct Tree {
    std::vector<Node> nodes;
    int root = -1;

    const Node& at(int i) const { return nodes[size_t(i)]; }
    Node& at(int i) { return nodes[size_t(i)]; }
    int add(Kind kind, int firstToken) {
        Node n;
        n.kind = kind;
        n.first = n.last = firstToken;
        nodes.push_back(std::move(n));
        return int(nodes.size()) - 1;
    }
};

// A literal (NULL, a number, a text) or a signed one: what a GROUP BY holds as a value
// where the back ends' own SQL reads a position or refuses it.
inline bool isConstant(const Tree& tree, int n) {
    const Node& node = tree.at(n);
    switch (node.kind) {
    case Kind::Number: case Kind::String: case Kind::Null: return true;
    case Kind::Signed: return isConstant(tree, node.kids[0]);
    default: return false;
    }
}

// NVL or COALESCE with two arguments or more.
inline bool isNvlCall(const Node& n) {
    return n.kind == Kind::Call && (n.text == QLatin1String("NVL") || n.text == QLatin1String("COALESCE"))
        && n.kids.size() >= 2;
}

// The arguments of NVLs and COALESCEs nested in `call`, in any argument and however deep,
// in order: NVL(NVL(a, b), NVL(c, d)) is COALESCE(a, b, c, d). `nested` counts the calls
// inside `call`.
inline std::vector<int> nvlArguments(const Tree& tree, const Node& call, int* nested = nullptr) {
    std::vector<int> args;
    std::vector<int> pending(call.kids.rbegin(), call.kids.rend());
    while (!pending.empty()) {
        const int k = pending.back();
        pending.pop_back();
        const Node& kid = tree.at(k);
        if (isNvlCall(kid)) {
            pending.insert(pending.end(), kid.kids.rbegin(), kid.kids.rend());
            if (nested) ++*nested;
        } else {
            args.push_back(k);
        }
    }
    return args;
}

// Whether an NVL, unlike COALESCE, must evaluate every argument: Oracle's NVL does, so an
// error in a later argument is raised even after a value that is not NULL. True when an
// argument after the first (of the NVLs nested in `call`) can raise one, being more than a
// literal, a column, a bind or the clock, or a text that a number's NVL makes a number,
// and no COALESCE is nested, whose arguments stop at the first value.
inline bool nvlEvaluatesAll(const Tree& tree, const Node& call) {
    if (call.text != QLatin1String("NVL")) return false;
    bool mayRaise = false;
    bool first = true;
    std::vector<int> pending(call.kids.rbegin(), call.kids.rend());
    while (!pending.empty()) {
        const Node& kid = tree.at(pending.back());
        pending.pop_back();
        if (isNvlCall(kid)) {
            if (kid.text != QLatin1String("NVL")) return false;
            pending.insert(pending.end(), kid.kids.rbegin(), kid.kids.rend());
            continue;
        }
        const bool converted = call.type == Type::Number && kid.type == Type::Text;
        switch (kid.kind) {
        case Kind::Number: case Kind::String: case Kind::Null: case Kind::Bind: case Kind::Name: case Kind::Clock:
            mayRaise = mayRaise || (converted && !first);
            break;
        default: mayRaise = mayRaise || !first;
        }
        first = false;
    }
    return mayRaise;
}

} // namespace db::dialect
