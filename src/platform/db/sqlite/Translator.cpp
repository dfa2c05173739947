// The embedded back end's translation: see Translator.h.
#include "db/sqlite/Translator.h"

#include "db/dialect/Depth.h"
#include "db/dialect/Statement.h"
#include "db/sqlite/Emitter.h"

namespace db::sqlite {

namespace {

using dialect::Statement;

void nameColumns(const Statement& s, Translation& tr) {
    for (const dialect::ResultColumn& c : s.columns) {
        if (c.kept) tr.keptNames.insert(c.name);
        switch (c.type) {
        case dialect::Type::Date: tr.columnTypes.insert(c.name, FieldType::DateTime); break;
        case dialect::Type::Number: tr.columnTypes.insert(c.name, FieldType::Float); break;
        case dialect::Type::Text: tr.columnTypes.insert(c.name, FieldType::String); break;
        default: break;
        }
    }
}

// LOCK TABLE name IN mode MODE: the lock is the write lock of the table's schema file,
// whatever the mode, taken by a delete that matches no row and held to the end of the
// transaction. The wait is the connection's busy wait, not NOWAIT or WAIT n.
QString lockStatement(const Statement& s) {
    const dialect::Node& table = s.tree.at(s.tree.root);
    QStringList parts;
    for (qsizetype i = 0; i < table.parts.size(); ++i)
        parts << (table.quoted[size_t(i)] ? u'"' + table.parts[i] + u'"' : table.parts[i]);
    return QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(parts.join(u'.'));
}

Translation translate(const Statement& s) {
    Translation tr;
    switch (s.kind) {
    case Statement::Kind::Query:
    case Statement::Kind::Dml:
        tr.kind = Translation::Kind::Sql;
        tr.sql = emitStatement(s);
        nameColumns(s, tr);
        break;
    case Statement::Kind::Raw:
        tr.kind = Translation::Kind::Sql;
        tr.sql = emitRaw(s.tokens);
        tr.changesSchema = true;
        break;
    case Statement::Kind::Block:
        tr.kind = Translation::Kind::Block;
        for (const Statement& step : s.steps) {
            switch (step.kind) {
            case Statement::Kind::Commit: tr.steps.push_back({StepKind::Commit, {}}); break;
            case Statement::Kind::Rollback: tr.steps.push_back({StepKind::Rollback, {}}); break;
            case Statement::Kind::Nothing: tr.steps.push_back({StepKind::Nothing, {}}); break;
            default: tr.steps.push_back({StepKind::Sql, emitStatement(step)}); break;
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
        tr.sql = lockStatement(s);
        tr.noWait = s.lockNoWait;
        break;
    case Statement::Kind::Nothing: break;
    }
    return tr;
}

} // namespace

Translation translateStatement(const QString& oracleText, const dialect::RoutineSet& routines,
                               const dialect::Catalog& catalog) {
    std::vector<dialect::Token> tokens = dialect::tokenize(oracleText);
    Translation tr;
    dialect::runWithStackFor(dialect::nestingDepth(tokens), [&] {
        tr = translate(dialect::parseTokens(std::move(tokens), routines, catalog));
    });
    return tr;
}

} // namespace db::sqlite
