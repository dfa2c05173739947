// The server back end's translation: see PgTranslator.h.
#include "db/postgres/PgTranslator.h"

#include "db/ZeroDivisor.h"
#include "db/dialect/Depth.h"
#include "db/dialect/Statement.h"
#include "db/postgres/PgEmitterState.h"

#include <algorithm>

namespace db::postgres {

namespace {

using dialect::Statement;

SqlText sqlOf(const Statement& s, EmitOptions options) {
    const Emitted e = emitStatement(s, options);
    return {e.sql, e.binds};
}

// LOCK TABLE name IN mode MODE [NOWAIT]: the server knows Oracle's modes; without
// NOWAIT the wait is the session's own lock wait.
SqlText lockStatement(const Statement& s) {
    const dialect::Node& table = s.tree.at(s.tree.root);
    QString sql = QStringLiteral("LOCK TABLE ") + PgEmitter::nameText(table.parts, table.quoted) + QStringLiteral(" IN ")
                + s.lockMode + QStringLiteral(" MODE");
    if (s.lockNoWait) sql += QStringLiteral(" NOWAIT");
    return {sql, {}};
}

Translation translate(const Statement& s, EmitOptions options) {
    Translation tr;
    switch (s.kind) {
    case Statement::Kind::Query:
    case Statement::Kind::Dml:
        tr.kind = Translation::Kind::Sql;
        tr.text = sqlOf(s, options);
        tr.query = s.kind == Statement::Kind::Query;
        for (const dialect::ResultColumn& c : s.columns) {
            if (c.kept) tr.keptNames.insert(c.name);
            tr.names << c.name;
        }
        break;
    case Statement::Kind::Raw:
        tr.kind = Translation::Kind::Sql;
        tr.text = {emitRaw(s.tokens), {}};
        tr.changesSchema = true;
        break;
    case Statement::Kind::Block:
        tr.kind = Translation::Kind::Block;
        for (const Statement& step : s.steps) {
            using K = Translation::StepKind;
            switch (step.kind) {
            case Statement::Kind::Commit: tr.steps.push_back({K::Commit, {}}); break;
            case Statement::Kind::Rollback: tr.steps.push_back({K::Rollback, {}}); break;
            case Statement::Kind::Nothing: tr.steps.push_back({K::Nothing, {}}); break;
            default: tr.steps.push_back({K::Sql, sqlOf(step, options)}); break;
            }
        }
        break;
    case Statement::Kind::SetRole:
        tr.kind = Translation::Kind::SetRole;
        tr.role = s.role;
        tr.rolePassword = s.rolePassword;
        break;
    case Statement::Kind::Commit: tr.kind = Translation::Kind::Commit; break;
    case Statement::Kind::Rollback: tr.kind = Translation::Kind::Rollback; break;
    case Statement::Kind::LockTable:
        tr.kind = Translation::Kind::LockTable;
        tr.text = lockStatement(s);
        break;
    case Statement::Kind::Nothing: break;
    }
    return tr;
}

} // namespace

QString BindTypedCatalog::signature() const {
    QStringList parts;
    for (auto it = m_binds.cbegin(); it != m_binds.cend(); ++it)
        parts << it.key() + u'=' + QString::number(int(it.value()));
    std::sort(parts.begin(), parts.end());
    return parts.join(u',');
}

Translation translateStatement(const QString& oracleText, const dialect::RoutineSet& routines, const BindTypedCatalog& catalog,
                               EmitOptions options) {
    std::vector<dialect::Token> tokens = dialect::tokenize(oracleText);
    Translation tr;
    dialect::runWithStackFor(dialect::nestingDepth(tokens), [&] {
        tr = translate(dialect::parseTokens(std::move(tokens), routines, catalog), options);
    });
    return tr;
}

std::shared_ptr<const Translation> TranslationCache::translate(const QString& oracleText, const dialect::RoutineSet& routines,
                                                               const BindTypedCatalog& catalog) {
    if (routines.generation() != m_generation) {
        m_entries.clear();
        m_generation = routines.generation();
    }
    // a division by zero is written for the caller's choice: an error, or NULL
    const QString key = catalog.signature() + QChar(0x1f) + QChar(zeroDivisorGivesNull() ? u'z' : u'e') + oracleText;
    if (auto it = m_entries.constFind(key); it != m_entries.cend()) return *it;
    auto tr = std::make_shared<const Translation>(translateStatement(oracleText, routines, catalog, {m_sessionNumbers, false}));
    if (tr->kind == Translation::Kind::SetRole || tr->changesSchema) return tr;
    if (m_entries.size() >= 1000) m_entries.clear();
    m_entries.insert(key, tr);
    return tr;
}

} // namespace db::postgres
