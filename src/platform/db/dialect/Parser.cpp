// Queries and DML of the Oracle dialect: see Parser.h. Expressions are in ParserExpressions.cpp.
#include "db/dialect/Parser.h"

#include "db/Error.h"
#include "db/dialect/NumberText.h"

#include <QSet>

namespace db::dialect {

namespace {

bool isName(const Token* t) { return t && (t->kind == TokenKind::Word || t->kind == TokenKind::QuotedIdent); }

bool isSetOperator(const Token* t) {
    return t && (t->isWord("UNION") || t->isWord("INTERSECT") || t->isWord("MINUS") || t->isWord("EXCEPT"));
}

// A text literal written exactly as a number is written ('0', '12', '-3'; not '007').
bool isNumberText(const QString& text) {
    if (text.isEmpty()) return false;
    const QByteArray utf8 = text.toUtf8();
    double value = 0;
    return parseNumber(utf8.constData(), int(utf8.size()), value) && numberText(value) == utf8.toStdString();
}

} // namespace

bool isReservedWord(const Token& t) {
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"), QStringLiteral("ON"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"),
        QStringLiteral("BY"), QStringLiteral("AS"), QStringLiteral("IS"), QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"), QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("ESCAPE"),
        QStringLiteral("EXISTS"), QStringLiteral("INTO"), QStringLiteral("VALUES"), QStringLiteral("SET"),
        QStringLiteral("CASE"), QStringLiteral("NULL"), QStringLiteral("ASC"), QStringLiteral("DESC"),
        QStringLiteral("MINUS"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("OVER"),
        QStringLiteral("PARTITION"), QStringLiteral("JOIN"), QStringLiteral("USING"), QStringLiteral("WITH"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("INNER"),
        QStringLiteral("CROSS"), QStringLiteral("NATURAL"), QStringLiteral("OUTER"), QStringLiteral("FOR"),
        QStringLiteral("START"), QStringLiteral("CONNECT"), QStringLiteral("NULLS"), QStringLiteral("FETCH"),
        QStringLiteral("OFFSET"),
    };
    return t.kind == TokenKind::Word && words.contains(t.text.toUpper());
}

QString headingText(const std::vector<Token>& tokens, int first, int last) {
    QString out;
    for (int i = first; i <= last; ++i) {
        const Token& t = tokens[size_t(i)];
        out += t.kind == TokenKind::Word || t.kind == TokenKind::Bind ? tokenSql(t).toUpper() : tokenSql(t);
    }
    return out;
}

Parser::Parser(const std::vector<Token>& tokens, const RoutineSet& routines, Tree& tree)
    : m_t(tokens), m_pastBrackets(tokens.size() + 1), m_routines(routines), m_tree(tree) {
    m_pastBrackets[tokens.size()] = tokens.size();
    for (size_t i = tokens.size(); i-- > 0;)
        m_pastBrackets[i] = tokens[i].isOp("(") ? m_pastBrackets[i + 1] : i;
}

// ---- token access ---------------------------------------------------------------------

const Token* Parser::peek(size_t ahead) const { return m_i + ahead < m_t.size() ? &m_t[m_i + ahead] : nullptr; }

bool Parser::word(const char* upper, size_t ahead) const {
    const Token* t = peek(ahead);
    return t && t->isWord(upper);
}

bool Parser::op(const char* o, size_t ahead) const {
    const Token* t = peek(ahead);
    return t && t->isOp(o);
}

bool Parser::acceptWord(const char* upper) {
    if (!word(upper)) return false;
    ++m_i;
    return true;
}

bool Parser::acceptOp(const char* o) {
    if (!op(o)) return false;
    ++m_i;
    return true;
}

void Parser::expectWord(const char* upper) {
    if (acceptWord(upper)) return;
    // Oracle's own complaint for each keyword that a statement leaves out
    static const struct { const char* word; const char* message; int code; } missing[] = {
        {"FROM", "ORA-00923: FROM keyword not found where expected", 923},
        {"INTO", "ORA-00925: missing INTO keyword", 925},
        {"SET", "ORA-00971: missing SET keyword", 971},
        {"BY", "ORA-00924: missing BY keyword", 924},
        {"THEN", "ORA-00905: missing keyword", 905},
        {"END", "ORA-00905: missing keyword", 905},
        {"AND", "ORA-00905: missing keyword", 905},
    };
    for (const auto& m : missing)
        if (QLatin1String(m.word) == QLatin1String(upper)) throw Error(QString::fromLatin1(m.message), m.code);
    throw Error(QStringLiteral("ORA-00905: missing keyword"), 905);
}

void Parser::expectOp(const char* o) {
    if (acceptOp(o)) return;
    if (QLatin1String(o) == QLatin1String("(")) throw Error(QStringLiteral("ORA-00906: missing left parenthesis"), 906);
    if (QLatin1String(o) == QLatin1String(")")) expectClose();
    if (QLatin1String(o) == QLatin1String("=")) throw Error(QStringLiteral("ORA-00927: missing equal sign"), 927);
    missingExpression();
}

void Parser::expectClose() {
    if (acceptOp(")")) return;
    throw Error(QStringLiteral("ORA-00907: missing right parenthesis"), 907);
}

void Parser::missingExpression() const { throw Error(QStringLiteral("ORA-00936: missing expression"), 936); }

void Parser::expectEnd() {
    if (atEnd()) return;
    throw Error(QStringLiteral("ORA-00933: SQL command not properly ended"), 933);
}

int Parser::node(Kind kind) { return m_tree.add(kind, int(std::min(m_i, m_t.empty() ? 0 : m_t.size() - 1))); }

QStringList Parser::nameChain(std::vector<bool>& quoted) {
    QStringList parts;
    for (;;) {
        const Token& t = m_t[m_i++];
        const bool q = t.kind == TokenKind::QuotedIdent;
        parts << (q ? t.text : t.text.toUpper());
        quoted.push_back(q);
        if (!(op(".") && isName(peek(1)))) break;
        ++m_i;
    }
    return parts;
}

// ---- queries --------------------------------------------------------------------------

bool Parser::querySoon() const {
    const size_t here = std::min(m_i, m_t.size());
    const size_t k = m_pastBrackets[here] - here;
    return word("SELECT", k) || word("WITH", k);
}

int Parser::query() {
    const int n = node(Kind::Query);
    const int w = word("WITH") ? with() : -1;
    const int body = compound();
    int order = -1;
    if (word("ORDER") && word("BY", 1)) order = orderBy();
    // [OFFSET m ROWS] [FETCH FIRST n ROWS ONLY]
    int offset = -1, fetch = -1;
    if (acceptWord("OFFSET")) {
        offset = chain();
        if (!acceptWord("ROWS") && !acceptWord("ROW")) throw Error(QStringLiteral("ORA-00905: missing keyword"), 905);
    }
    if (acceptWord("FETCH")) {
        if (!acceptWord("FIRST") && !acceptWord("NEXT")) throw Error(QStringLiteral("ORA-00905: missing keyword"), 905);
        fetch = chain();
        if ((!acceptWord("ROWS") && !acceptWord("ROW")) || !acceptWord("ONLY"))
            throw Error(QStringLiteral("ORA-00905: missing keyword"), 905);
    }
    m_tree.at(n).kids = {w, body, order, fetch, offset};
    if (word("FOR") && word("UPDATE", 1)) {
        // Locks rows in Oracle; the back ends lock what they lock per table, so the clause
        // is read and kept as written.
        const int from = int(m_i);
        while (!atEnd() && !op(")")) ++m_i;
        m_tree.at(n).text = headingText(m_t, from, int(m_i) - 1);
    }
    close(n);
    return n;
}

int Parser::with() {
    const int n = node(Kind::With);
    expectWord("WITH");
    do {
        if (!isName(peek())) missingExpression();
        const int c = node(Kind::Cte);
        std::vector<bool> q;
        const QStringList name = nameChain(q);
        m_tree.at(c).text = name.join(u'.');
        if (acceptOp("(")) {
            QStringList columns;
            do {
                if (!isName(peek())) missingExpression();
                std::vector<bool> cq;
                columns << nameChain(cq).join(u'.');
            } while (acceptOp(","));
            expectClose();
            m_tree.at(c).parts = columns;
        }
        expectWord("AS");
        expectOp("(");
        const int q2 = query();
        expectClose();
        m_tree.at(c).kids = {q2};
        close(c);
        addKid(n, c);
    } while (acceptOp(","));
    close(n);
    return n;
}

int Parser::compound() {
    const int first = queryTerm();
    if (!isSetOperator(peek())) return first;
    const int n = node(Kind::Compound);
    m_tree.at(n).first = m_tree.at(first).first;
    std::vector<int> terms{first};
    QStringList ops;
    while (isSetOperator(peek())) {
        QString o = m_t[m_i++].text.toUpper();
        if (o == QLatin1String("EXCEPT")) o = QStringLiteral("MINUS");
        if (o == QLatin1String("UNION") && acceptWord("ALL")) o = QStringLiteral("UNION ALL");
        ops << o;
        terms.push_back(queryTerm());
    }
    m_tree.at(n).kids = std::move(terms);
    m_tree.at(n).ops = ops;
    close(n);
    numberLiteralsOfSetOperation(n);
    return n;
}

// Oracle gives every column of a set operation one type. The stand-in keeps codes that
// the ERP writes as text (and compares with numbers) as numbers, so a branch that adds
// such a code as a text literal ('0' for "all") would leave the embedded database with
// two storage classes in one column: numbers sort before any text, and the column's type
// would follow whichever row comes first. Literals written exactly as numbers therefore
// stand as numbers in the select lists of a set operation; other texts stay texts, and so
// do the literals of a column where a member writes a text that is no number ('a').
void Parser::numberLiteralsOfSetOperation(int compound) {
    // a column where a member writes a text literal that is no number stays text
    std::vector<bool> text;
    for (int term : m_tree.at(compound).kids) {
        if (m_tree.at(term).kind != Kind::Select) continue;
        const std::vector<int>& items = m_tree.at(m_tree.at(term).kids[0]).kids;
        if (text.size() < items.size()) text.resize(items.size(), false);
        for (size_t i = 0; i < items.size(); ++i) {
            if (m_tree.at(items[i]).kind != Kind::Item) continue;
            const Node& e = m_tree.at(m_tree.at(items[i]).kids[0]);
            text[i] = text[i] || (e.kind == Kind::String && !isNumberText(e.text));
        }
    }
    for (int term : m_tree.at(compound).kids) {
        if (m_tree.at(term).kind != Kind::Select) continue;
        const std::vector<int>& items = m_tree.at(m_tree.at(term).kids[0]).kids;
        for (size_t i = 0; i < items.size(); ++i) {
            if (m_tree.at(items[i]).kind != Kind::Item || text[i]) continue;
            Node& e = m_tree.at(m_tree.at(items[i]).kids[0]);
            if (e.kind == Kind::String && isNumberText(e.text)) e.kind = Kind::Number;
        }
    }
}

int Parser::queryTerm() {
    if (op("(")) {
        ++m_i;
        return subquery();
    }
    if (!word("SELECT")) missingExpression();
    return select();
}

int Parser::subquery() {
    const int n = node(Kind::Subquery);
    m_tree.at(n).first = int(m_i) - 1;
    const int q = query();
    expectClose();
    m_tree.at(n).kids = {q};
    close(n);
    return n;
}

int Parser::select() {
    const int n = node(Kind::Select);
    expectWord("SELECT");
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) m_tree.at(n).distinct = true;
    else acceptWord("ALL");
    const int list = items();
    int fromList = -1, where = -1, group = -1, having = -1;
    if (acceptWord("FROM")) fromList = from();
    else throw Error(QStringLiteral("ORA-00923: FROM keyword not found where expected"), 923);
    where = whereClause();
    for (int round = 0; round < 2; ++round) {
        if (group < 0 && word("GROUP")) {
            group = node(Kind::GroupBy);
            ++m_i;
            expectWord("BY");
            do addKid(group, chain());
            while (acceptOp(","));
            close(group);
        }
        if (having < 0 && word("HAVING")) {
            having = node(Kind::Having);
            ++m_i;
            setKid(having, condition());
            close(having);
        }
    }
    m_tree.at(n).kids = {list, fromList, where, group, having};
    close(n);
    return n;
}

int Parser::items() {
    const int n = node(Kind::Items);
    do addKid(n, item());
    while (acceptOp(","));
    close(n);
    return n;
}

int Parser::item() {
    if (acceptOp("*")) {
        const int s = node(Kind::Star);
        m_tree.at(s).first = int(m_i) - 1;
        return s;
    }
    // t.* and schema.t.*
    size_t k = 0;
    while (isName(peek(k)) && op(".", k + 1)) k += 2;
    if (k > 0 && op("*", k)) {
        const int s = node(Kind::Star);
        for (size_t j = 0; j < k; j += 2) {
            const Token& t = m_t[m_i + j];
            m_tree.at(s).parts << (t.kind == TokenKind::QuotedIdent ? t.text : t.text.toUpper());
            m_tree.at(s).quoted.push_back(t.kind == TokenKind::QuotedIdent);
        }
        m_i += k + 1;
        close(s);
        return s;
    }
    const int n = node(Kind::Item);
    const int e = condition();
    m_tree.at(n).kids = {e};
    m_tree.at(n).first = m_tree.at(e).first;
    m_tree.at(n).last = int(m_i) - 1;
    const bool as = acceptWord("AS");
    if (as || aliasFollows()) {
        bool quoted = false;
        m_tree.at(n).text = alias(quoted);
        m_tree.at(n).quoted = {quoted};
    }
    return n;
}

bool Parser::aliasFollows() const {
    const Token* t = peek();
    if (!t) return false;
    if (t->kind == TokenKind::QuotedIdent) return true;
    return t->kind == TokenKind::Word && !isReservedWord(*t);
}

QString Parser::alias(bool& quoted) {
    const Token* t = peek();
    if (!isName(t)) missingExpression();
    ++m_i;
    quoted = t->kind == TokenKind::QuotedIdent;
    return quoted ? t->text : t->text.toUpper();
}

int Parser::from() {
    const int n = node(Kind::From);
    do addKid(n, source());
    while (acceptOp(","));
    close(n);
    return n;
}

int Parser::tableName(Kind kind) {
    if (!isName(peek())) throw Error(QStringLiteral("ORA-00903: invalid table name"), 903);
    const int n = node(kind);
    std::vector<bool> quoted;
    const QStringList parts = nameChain(quoted);
    m_tree.at(n).parts = parts;
    m_tree.at(n).quoted = std::move(quoted);
    return n;
}

int Parser::source() {
    int left;
    if (op("(") && querySoon()) {
        left = node(Kind::Derived);
        ++m_i;
        const int sub = subquery();
        m_tree.at(left).kids = {sub};
    } else {
        left = tableName(Kind::Table);
    }
    if (aliasFollows()) {
        bool quoted = false;
        m_tree.at(left).text = alias(quoted);
    }
    close(left);
    for (;;) {
        QString keywords;
        static const char* const kinds[] = {"INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL"};
        for (const char* k : kinds) {
            if (word(k)) {
                keywords = m_t[m_i++].text.toUpper() + u' ';
                if (acceptWord("OUTER")) keywords += QStringLiteral("OUTER ");
                break;
            }
        }
        if (!word("JOIN")) {
            if (!keywords.isEmpty()) throw Error(QStringLiteral("ORA-00905: missing keyword"), 905);
            return left;
        }
        ++m_i;
        const int j = node(Kind::Join);
        m_tree.at(j).first = m_tree.at(left).first;
        m_tree.at(j).text = keywords + QStringLiteral("JOIN");
        int right;
        if (op("(") && querySoon()) {
            right = node(Kind::Derived);
            ++m_i;
            setKid(right, subquery());
        } else {
            right = tableName(Kind::Table);
        }
        if (aliasFollows()) {
            bool quoted = false;
            m_tree.at(right).text = alias(quoted);
        }
        close(right);
        std::vector<int> kids{left, right};
        if (acceptWord("ON")) {
            kids.push_back(condition());
        } else if (acceptWord("USING")) {
            const int u = node(Kind::Using);
            expectOp("(");
            do {
                if (!isName(peek())) missingExpression();
                std::vector<bool> q;
                m_tree.at(u).parts << nameChain(q).join(u'.');
            } while (acceptOp(","));
            expectClose();
            kids.push_back(u);
        }
        m_tree.at(j).kids = std::move(kids);
        close(j);
        left = j;
    }
}

int Parser::orderBy() {
    const int n = node(Kind::OrderBy);
    m_i += 2;
    do addKid(n, orderItem());
    while (acceptOp(","));
    close(n);
    return n;
}

int Parser::orderItem() {
    const int n = node(Kind::Order);
    setKid(n, chain());
    QStringList words;
    if (word("ASC") || word("DESC")) words << m_t[m_i++].text.toUpper();
    if (word("NULLS") && (word("FIRST", 1) || word("LAST", 1))) {
        words << QStringLiteral("NULLS") << m_t[m_i + 1].text.toUpper();
        m_i += 2;
    }
    m_tree.at(n).text = words.join(u' ');
    close(n);
    return n;
}

// ---- DML ------------------------------------------------------------------------------

int Parser::aliasedTable() {
    const int table = tableName(Kind::Table);
    if (aliasFollows()) {
        bool quoted = false;
        m_tree.at(table).text = alias(quoted);
    }
    close(table);
    return table;
}

int Parser::whereClause() {
    if (!word("WHERE")) return -1;
    const int where = node(Kind::Where);
    ++m_i;
    setKid(where, condition());
    close(where);
    return where;
}

int Parser::insert() {
    const int n = node(Kind::Insert);
    expectWord("INSERT");
    expectWord("INTO");
    const int table = aliasedTable();
    int columns = -1;
    if (op("(") && !querySoon()) {
        columns = node(Kind::Columns);
        ++m_i;
        do {
            if (!isName(peek())) missingExpression();
            std::vector<bool> q;
            m_tree.at(columns).parts << nameChain(q).last();
        } while (acceptOp(","));
        expectClose();
        close(columns);
    }
    std::vector<int> kids{table, columns};
    if (acceptWord("VALUES")) {
        // one row, as Oracle writes it, or several, as the embedded database also takes
        do {
            const int row = node(Kind::Values);
            expectOp("(");
            do addKid(row, condition());
            while (acceptOp(","));
            expectClose();
            close(row);
            kids.push_back(row);
        } while (acceptOp(","));
    } else if (querySoon()) {
        kids.push_back(query());
    } else {
        throw Error(QStringLiteral("ORA-00926: missing VALUES keyword"), 926);
    }
    m_tree.at(n).kids = std::move(kids);
    close(n);
    return n;
}

int Parser::update() {
    const int n = node(Kind::Update);
    expectWord("UPDATE");
    const int table = aliasedTable();
    expectWord("SET");
    std::vector<int> kids{table};
    do {
        if (!isName(peek())) missingExpression();
        const int s = node(Kind::Set);
        std::vector<bool> q;
        m_tree.at(s).parts = nameChain(q);
        m_tree.at(s).quoted = std::move(q);
        expectOp("=");
        setKid(s, condition());
        close(s);
        kids.push_back(s);
    } while (acceptOp(","));
    const int where = whereClause();
    kids.push_back(where);
    m_tree.at(n).kids = std::move(kids);
    close(n);
    return n;
}

int Parser::deleteRows() {
    const int n = node(Kind::Delete);
    expectWord("DELETE");
    acceptWord("FROM");
    const int table = aliasedTable();
    const int where = whereClause();
    m_tree.at(n).kids = {table, where};
    close(n);
    return n;
}

int Parser::lockedTable() {
    const int n = tableName(Kind::Table);
    close(n);
    return n;
}

int Parser::routineCall() {
    const int q = node(Kind::Query);
    const int s = node(Kind::Select);
    const int list = node(Kind::Items);
    const int item = node(Kind::Item);
    // the routine must be one the connection declared, named in full
    const size_t start = m_i;
    std::vector<bool> quoted;
    const QString name = nameChain(quoted).join(u'.');
    m_i = start;
    if (!m_routines.contains(name))
        throw Error(QStringLiteral("ORA-06550: line 1, column %1:\nPLS-00201: identifier '%2' must be declared")
                        .arg(m_t[start].pos + 1).arg(name), 6550);
    const int e = primary();
    m_tree.at(item).kids = {e};
    m_tree.at(item).first = m_tree.at(e).first;
    m_tree.at(item).last = int(m_i) - 1;
    m_tree.at(list).kids = {item};
    m_tree.at(s).kids = {list, -1, -1, -1, -1};
    m_tree.at(q).kids = {-1, s, -1, -1, -1};
    return q;
}

} // namespace db::dialect
