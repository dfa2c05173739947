// The server's text from the dialect's tree: see PgEmitter.h. Expressions and functions
// are in PgExpressions.cpp; this file writes the statements and queries around them.
#include "db/postgres/PgEmitterState.h"

#include "db/dialect/Parser.h"

#include <utility>

namespace db::postgres {

using dialect::Kind;
using dialect::Node;
using dialect::Token;
using dialect::TokenKind;
using dialect::Type;

QString routineFunction(const QString& dottedName) {
    QStringList parts = dottedName.toLower().split(u'.');
    if (parts.size() < 2) return parts.join(u'.');
    const QString schema = parts.takeFirst();
    return schema + u'.' + parts.join(QLatin1String("__"));
}

QString PgEmitter::identifier(const QString& name, bool quotedName) {
    // a quoted name in capitals is the same name unquoted; the server folds to lower case
    static const QRegularExpression plain(QStringLiteral("^[A-Z_][A-Z0-9_$#]*$"));
    if (!quotedName || plain.match(name).hasMatch()) {
        if (name.contains(u'$') || name.contains(u'#')) return u'"' + name.toLower() + u'"';
        return name;
    }
    QString s = name;
    return u'"' + s.replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString PgEmitter::nameText(const QStringList& parts, const std::vector<bool>& quotedParts) {
    QString out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i) out += u'.';
        out += identifier(parts[i], size_t(i) < quotedParts.size() && quotedParts[size_t(i)]);
    }
    return out;
}

// Aliases hold the name as Oracle names it: upper case unless it was quoted.
QString PgEmitter::alias(const QString& name) {
    return identifier(name, !(name == name.toUpper() && !name.isEmpty() && name[0].isLetter()));
}

QString PgEmitter::quotedHeading(const QString& heading) {
    QString s = heading;
    return u'"' + s.replace(u'"', QLatin1String("\"\"")) + u'"';
}

void PgEmitter::list(const std::vector<int>& kids, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (at(kids[i]).kind == Kind::Over) continue;
        if (i > from) m_out += QLatin1String(", ");
        write(kids[i]);
    }
}

void PgEmitter::writeStatementNode(int n) {
    const Node& node = at(n);
    switch (node.kind) {
    case Kind::Query: return query(node);
    case Kind::Compound: return compound(node);
    case Kind::Select: return select(node);
    case Kind::Items: return list(node.kids, 0, node.kids.size());
    case Kind::Item: return item(node);
    case Kind::From: return list(node.kids, 0, node.kids.size());
    case Kind::Table: return table(node);
    case Kind::Derived:
        subquery(at(node.kids[0]), true);
        m_out += QLatin1String(" AS ") + (node.text.isEmpty() ? QStringLiteral("ora_derived_%1").arg(++m_derived) : alias(node.text));
        return;
    case Kind::Join: return join(node);
    case Kind::Where: m_out += QLatin1String(" WHERE "); return write(node.kids[0]);
    case Kind::Having: m_out += QLatin1String(" HAVING "); return write(node.kids[0]);
    case Kind::GroupBy:
        // Oracle groups by a constant as by any value; the server reads a bare number as a
        // position in the select list and refuses other constants
        m_out += QLatin1String(" GROUP BY ");
        for (size_t i = 0; i < node.kids.size(); ++i) {
            if (i) m_out += QLatin1String(", ");
            if (!dialect::isConstant(m_tree, node.kids[i])) {
                write(node.kids[i]);
                continue;
            }
            m_out += QLatin1String("CAST(");
            write(node.kids[i]);
            m_out += QLatin1String(" AS TEXT)");
        }
        return;
    case Kind::OrderBy:
        // the server, as Oracle, sorts NULLs as the largest value
        m_out += QLatin1String(" ORDER BY ");
        return list(node.kids, 0, node.kids.size());
    case Kind::Order:
        // a position is a column's, never a value
        if (at(node.kids[0]).kind == Kind::Number) m_out += at(node.kids[0]).text;
        else write(node.kids[0]);
        if (!node.text.isEmpty()) m_out += u' ' + node.text;
        return;
    case Kind::Insert: return insert(node);
    case Kind::Update: return update(node);
    case Kind::Delete:
        m_out += QLatin1String("DELETE FROM ");
        write(node.kids[0]);
        if (node.kids[1] >= 0) write(node.kids[1]);
        return;
    default:
        return;
    }
}

void PgEmitter::table(const Node& node) {
    const bool dual = (node.parts.size() == 1 && node.parts[0] == QLatin1String("DUAL"))
                   || (node.parts.size() == 2 && node.parts[0] == QLatin1String("SYS") && node.parts[1] == QLatin1String("DUAL"));
    if (dual) {
        m_out += QLatin1String("(SELECT CAST('X' AS VARCHAR(1)) AS DUMMY) AS ");
        m_out += node.text.isEmpty() ? QStringLiteral("DUAL") : alias(node.text);
        return;
    }
    m_out += nameText(node.parts, node.quoted);
    if (!node.text.isEmpty()) m_out += u' ' + alias(node.text);
}

// A bracketed query. `named`: whether its columns' names are seen (a derived table's or a
// set operation member's are, a scalar, IN or EXISTS subquery's are not); unseen headings
// are not written, which keeps the text linear in a deep nesting of subqueries.
void PgEmitter::subquery(const Node& node, bool named) {
    const bool outer = std::exchange(m_queryUnnamed, !named);
    m_out += u'(';
    write(node.kids[0]);
    m_out += u')';
    m_queryUnnamed = outer;
}

void PgEmitter::query(const Node& node) {
    const bool unnamed = std::exchange(m_queryUnnamed, false);
    if (node.kids[0] >= 0) {
        m_out += QLatin1String("WITH ");
        const std::vector<int>& ctes = at(node.kids[0]).kids;
        for (size_t i = 0; i < ctes.size(); ++i) {
            const Node& c = at(ctes[i]);
            if (i) m_out += QLatin1String(", ");
            m_out += alias(c.text);
            if (!c.parts.isEmpty()) m_out += u'(' + c.parts.join(QLatin1String(", ")) + u')';
            m_out += QLatin1String(" AS (");
            write(c.kids[0]);
            m_out += QLatin1String(") ");
        }
    }
    m_queryUnnamed = unnamed;
    write(node.kids[1]);
    m_queryUnnamed = false;
    if (node.kids[2] >= 0) {
        const bool outerGrouped = std::exchange(m_grouped, grouped(at(node.kids[1])));
        write(node.kids[2]);
        m_grouped = outerGrouped;
    }
    if (node.kids[3] >= 0) {
        m_out += QLatin1String(" LIMIT ");
        write(node.kids[3]);
    }
    if (node.kids[4] >= 0) {
        m_out += QLatin1String(" OFFSET ");
        write(node.kids[4]);
    }
    // FOR UPDATE [OF ...] [NOWAIT | WAIT n]: the server locks every table read; a wait
    // of n seconds is the session's own lock wait
    if (node.text.contains(QLatin1String("UPDATE")))
        m_out += node.text.contains(QLatin1String("NOWAIT")) ? QLatin1String(" FOR UPDATE NOWAIT") : QLatin1String(" FOR UPDATE");
}

// A select with a GROUP BY (its ORDER BY sorts groups too).
bool PgEmitter::grouped(const Node& node) const {
    if (node.kind != Kind::Select) return false;
    for (size_t i = 2; i < node.kids.size(); ++i)
        if (node.kids[i] >= 0 && at(node.kids[i]).kind == Kind::GroupBy) return true;
    return false;
}

// The type of each column of a set operation: the first member's that says one.
std::vector<Type> PgEmitter::memberTypes(const Node& node) const {
    std::vector<Type> types;
    for (int kid : node.kids) {
        const Node& member = at(kid);
        if (member.kind != Kind::Select) continue;
        const std::vector<int>& items = at(member.kids[0]).kids;
        if (types.size() < items.size()) types.resize(items.size(), Type::Unknown);
        for (size_t j = 0; j < items.size(); ++j) {
            const Node& item = at(items[j]);
            const Type t = item.kind == Kind::Item ? at(item.kids[0]).type : Type::Unknown;
            if (types[j] == Type::Unknown && t != Type::Null) types[j] = t;
        }
    }
    return types;
}

void PgEmitter::compound(const Node& node) {
    const bool unnamed = m_queryUnnamed;
    const std::vector<Type> types = memberTypes(node);
    for (size_t i = 0; i < node.kids.size(); ++i) {
        m_queryUnnamed = unnamed;
        if (i) {
            const QString& op = node.ops[qsizetype(i - 1)];
            m_out += u' ' + (op == QLatin1String("MINUS") ? QStringLiteral("EXCEPT") : op) + u' ';
        }
        if (at(node.kids[i]).kind == Kind::Select) m_memberTypes = types;
        if (at(node.kids[i]).kind == Kind::Subquery) subquery(at(node.kids[i]), true);
        else write(node.kids[i]);
        m_memberTypes.clear();
    }
}

void PgEmitter::select(const Node& node) {
    m_out += node.distinct ? QLatin1String("SELECT DISTINCT ") : QLatin1String("SELECT ");
    const bool outerItems = std::exchange(m_itemsUnnamed, std::exchange(m_queryUnnamed, false));
    // a member of a set operation: a column that is always NULL takes the other members'
    // type, as Oracle allows and the server does not (it reads such a column as text)
    const std::vector<Type> types = std::exchange(m_memberTypes, {});
    const bool outerGrouped = std::exchange(m_grouped, grouped(node));
    const std::vector<int>& items = at(node.kids[0]).kids;
    for (size_t j = 0; j < items.size(); ++j) {
        if (j) m_out += QLatin1String(", ");
        if (at(items[j]).kind == Kind::Item) item(at(items[j]), j < types.size() ? types[j] : Type::Unknown);
        else write(items[j]);
    }
    m_itemsUnnamed = outerItems;
    if (node.kids[1] >= 0) {
        m_out += QLatin1String(" FROM ");
        write(node.kids[1]);
    }
    for (size_t i = 2; i < node.kids.size(); ++i)
        if (node.kids[i] >= 0) write(node.kids[i]);
    m_grouped = outerGrouped;
}

void PgEmitter::item(const Node& node, Type columnType) {
    const bool unnamed = m_itemsUnnamed;
    const int e = node.kids[0];
    if (columnType != Type::Unknown && at(e).type == Type::Null) valueAs(e, columnType);
    else write(e);
    if (!node.text.isEmpty()) {
        const bool q = !node.quoted.empty() && node.quoted[0];
        m_out += QLatin1String(" AS ") + (q ? quotedHeading(node.text) : identifier(node.text, false));
    } else if (at(e).kind != Kind::Name && !unnamed) {
        m_out += QLatin1String(" AS ") + quotedHeading(dialect::headingText(m_tokens, node.first, node.last));
    }
}

void PgEmitter::join(const Node& node) {
    write(node.kids[0]);
    m_out += u' ' + node.text + u' ';
    write(node.kids[1]);
    if (node.kids.size() < 3) return;
    const Node& how = at(node.kids[2]);
    if (how.kind == Kind::Using) {
        m_out += QLatin1String(" USING (") + how.parts.join(QLatin1String(", ")) + u')';
        return;
    }
    m_out += QLatin1String(" ON ");
    write(node.kids[2]);
}

void PgEmitter::insert(const Node& node) {
    m_out += QLatin1String("INSERT INTO ");
    const Node& target = at(node.kids[0]);
    m_out += nameText(target.parts, target.quoted);
    if (!target.text.isEmpty()) m_out += QLatin1String(" AS ") + alias(target.text);
    if (node.kids[1] >= 0) m_out += QLatin1String(" (") + at(node.kids[1]).parts.join(QLatin1String(", ")) + u')';
    for (size_t i = 2; i < node.kids.size(); ++i) {
        if (at(node.kids[i]).kind == Kind::Query) {
            m_out += u' ';
            write(node.kids[i]);
            continue;
        }
        m_out += i == 2 ? QLatin1String(" VALUES (") : QLatin1String(", (");
        list(at(node.kids[i]).kids, 0, at(node.kids[i]).kids.size());
        m_out += u')';
    }
}

void PgEmitter::update(const Node& node) {
    m_out += QLatin1String("UPDATE ");
    const Node& target = at(node.kids[0]);
    m_out += nameText(target.parts, target.quoted);
    if (!target.text.isEmpty()) m_out += QLatin1String(" AS ") + alias(target.text);
    m_out += QLatin1String(" SET ");
    for (size_t i = 1; i + 1 < node.kids.size(); ++i) {
        const Node& set = at(node.kids[i]);
        if (i > 1) m_out += QLatin1String(", ");
        // the server names the column alone: a qualifier would be read as a composite field
        m_out += identifier(set.parts.last(), !set.quoted.empty() && set.quoted.back()) + QLatin1String(" = ");
        write(set.kids[0]);
    }
    if (node.kids.back() >= 0) write(node.kids.back());
}

Emitted emitStatement(const dialect::Statement& statement, EmitOptions options) {
    PgEmitter e(statement, options);
    e.write(statement.tree.root);
    return {e.takeText(), e.binds()};
}

namespace {

QString rawWord(const std::vector<Token>& t, size_t i) {
    const Token& k = t[i];
    const bool call = i + 1 < t.size() && t[i + 1].isOp("(");
    const bool qualified = (i > 0 && t[i - 1].isOp(".")) || (i + 1 < t.size() && t[i + 1].isOp("."));
    if (!qualified) {
        // the dialect's column types, sized or not
        if (k.isWord("VARCHAR2") || k.isWord("NVARCHAR2")) return QStringLiteral("VARCHAR");
        if (k.isWord("NUMBER")) return QStringLiteral("NUMERIC");
        if (k.isWord("CLOB")) return QStringLiteral("TEXT");
        if (k.isWord("BLOB") || k.isWord("RAW")) return QStringLiteral("BYTEA");
        if (k.isWord("DATE") && !(i + 1 < t.size() && t[i + 1].kind == TokenKind::String)) return QStringLiteral("TIMESTAMP(0)");
    }
    if (!call && !qualified) {
        if (k.isWord("USER")) return QStringLiteral("UPPER(SESSION_USER)");
        if (k.isWord("SYSDATE") || k.isWord("SYSTIMESTAMP") || k.isWord("CURRENT_DATE"))
            return QStringLiteral("DATE_TRUNC('second', LOCALTIMESTAMP)");
    }
    if (call && k.isWord("NVL")) return QStringLiteral("COALESCE");
    if (k.isWord("MINUS")) return QStringLiteral("EXCEPT");
    return k.text.toUpper();
}

} // namespace

QString emitRaw(const std::vector<Token>& t) {
    QString out;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.spaceBefore && !out.isEmpty() && !out.endsWith(u'(') && !k.isOp(")")) out += u' ';
        if (k.kind == TokenKind::Word) out += rawWord(t, i);
        else if (k.kind == TokenKind::String && k.text.isEmpty()) out += QLatin1String("NULL");
        else if (k.isOp("^=")) out += QLatin1String("<>");
        else out += dialect::tokenSql(k);
    }
    return out;
}

} // namespace db::postgres
