// The stock age statement for PostgreSQL with orafce: see OrafceForm.h.
#include "OrafceForm.h"

#include "db/Params.h"
#include "db/dialect/Tokenizer.h"

#include <algorithm>
#include <stdexcept>

namespace bench {

namespace {

using db::dialect::Token;
using db::dialect::TokenKind;

QString literal(const db::Param& p) {
    const QVariant& v = p.value();
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::UInt: case QMetaType::ULongLong:
        return v.toString();
    default: {
        QString text = v.toString();
        return u'\'' + text.replace(u'\'', QLatin1String("''")) + u'\'';
    }
    }
}

// The index of the ")" that closes the "(" at `open`, and whether a comma stands at the
// bracket's own depth (more than one argument).
int closing(const std::vector<Token>& t, size_t open, bool& comma) {
    int depth = 0;
    comma = false;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].isOp("(")) ++depth;
        else if (t[i].isOp(")") && --depth == 0) return int(i);
        else if (t[i].isOp(",") && depth == 1) comma = true;
    }
    throw std::runtime_error("unbalanced brackets in the stock age statement");
}

} // namespace

QString orafceForm(const QString& oracleText, const db::Params& params) {
    const std::vector<Token> t = db::dialect::tokenize(oracleText);
    // replacements at token positions, written from the end so that earlier offsets hold
    struct Edit {
        int pos, length;
        QString text;
    };
    std::vector<Edit> edits;
    int binds = 0, sysdates = 0, truncs = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == TokenKind::Bind) {
            const db::Param* p = params.findParam(t[i].text);
            if (!p) throw std::runtime_error("the stock age statement's bind " + t[i].text.toStdString() + " has no value");
            edits.push_back({t[i].pos, t[i].length, literal(*p)});
            ++binds;
        } else if (t[i].isWord("SYSDATE") && !(i + 1 < t.size() && t[i + 1].isOp("("))) {
            edits.push_back({t[i].pos, t[i].length, QStringLiteral("SYSDATE()")});
            ++sysdates;
        } else if (t[i].isWord("TRUNC") && i + 1 < t.size() && t[i + 1].isOp("(")) {
            bool comma = false;
            const int close = closing(t, i + 1, comma);
            if (comma) continue;   // TRUNC(x, model) is not a date's day here
            edits.push_back({t[i].pos, 0, QStringLiteral("CAST(")});
            edits.push_back({t[size_t(close)].pos + 1, 0, QStringLiteral(" AS oracle.date)")});
            ++truncs;
        }
    }
    if (binds == 0 || sysdates == 0 || truncs == 0)
        throw std::runtime_error("the stock age statement no longer has the binds, SYSDATE and TRUNC the orafce form edits");
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.pos > b.pos; });
    QString text = oracleText;
    for (const Edit& e : edits) text.replace(e.pos, e.length, e.text);
    return text;
}

QString orafceSearchPath() {
    return QStringLiteral("SET search_path = oracle, pg_catalog, public;\n");
}

} // namespace bench
