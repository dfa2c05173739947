// The embedded back end's translation of one statement of the Oracle dialect: the
// front end reads it (dialect/Statement.h), and the emitter writes what SQLite runs: a
// statement, the steps of an anonymous block, or a session command (SET ROLE, COMMIT,
// ROLLBACK, LOCK TABLE). The translation also tells how to name and type the result
// columns: quoted names kept as written, and the columns whose Oracle type is DATE.
#pragma once

#include "db/Driver.h"
#include "db/dialect/Catalog.h"
#include "db/dialect/Routines.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace db::sqlite {

// Reserved bind names: the driver binds the session's clock and user to them, once per
// execution, so SYSDATE is one value for the whole statement and costs nothing per row.
inline constexpr const char* sysdateBind = "SYS$DATE";
inline constexpr const char* userBind = "SYS$USER";

enum class StepKind { Sql, Commit, Rollback, Nothing };

struct Step {
    StepKind kind = StepKind::Nothing;
    QString sql;
};

struct Translation {
    enum class Kind { Sql, Block, SetRole, Commit, Rollback, LockTable, Nothing };
    Kind kind = Kind::Nothing;
    QString sql;                    // Kind::Sql: the SQLite text; Kind::LockTable: a
                                    // statement that writes nothing to the table's file
    std::vector<Step> steps;        // Kind::Block: in order
    QString role;                   // Kind::SetRole
    QString rolePassword;           // Kind::SetRole; never cached, never shown
    QHash<QString, FieldType> columnTypes;   // result names and the types Oracle gives them,
                                             // for columns whose values cannot tell (NULL, no rows)
    QSet<QString> keptNames;        // result names to keep as written (quoted, generated)
    bool changesSchema = false;     // DDL: what was learnt of the catalogue is stale after it
    bool noWait = false;            // Kind::LockTable: refused at once when another session writes
};

// Translates without a cache; calls of the routines in `routines` become calls of their
// functions; column types come from `catalog`. Throws db::Error with an Oracle text (no
// statement set).
Translation translateStatement(const QString& oracleText, const dialect::RoutineSet& routines = {},
                               const dialect::Catalog& catalog = dialect::NoCatalog());

// The translations of one connection, keyed by the statement text, made with that
// connection's routines and catalogue; a routine declared later, or a change of the
// schema, drops what was made before it. Statements that carry a password (SET ROLE ...
// IDENTIFIED BY) are never kept.
class TranslationCache {
public:
    TranslationCache(const dialect::RoutineSet& routines, const dialect::Catalog& catalog)
        : m_routines(routines), m_catalog(catalog) {}
    std::shared_ptr<const Translation> translate(const QString& oracleText);
    void clear() { m_entries.clear(); }

private:
    const dialect::RoutineSet& m_routines;
    const dialect::Catalog& m_catalog;
    QHash<QString, std::shared_ptr<const Translation>> m_entries;
    quint64 m_generation = 0;
};

} // namespace db::sqlite
