// Translation of one statement of the Oracle dialect into what the SQLite driver runs:
// a SQLite statement, the steps of an anonymous block, or a session command (SET ROLE,
// COMMIT, ROLLBACK, LOCK TABLE). The translation also tells how to name and type the
// result columns (quoted names kept as written, names of date expressions typed DateTime).
#pragma once

#include "db/oracle/Routines.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace db::oracle {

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
    QSet<QString> dateColumns;      // result names whose expression is a date (SYSDATE ...)
    QSet<QString> keptNames;        // result names to keep as written (quoted, generated)
};

// Translates without a cache; calls of the routines in `routines` become calls of their
// functions. Throws db::Error with an Oracle text (no statement set).
Translation translateStatement(const QString& oracleText, const RoutineSet& routines = {});

// The translations of one connection, keyed by the statement text, made with that
// connection's routines; a routine declared later drops what was made before it.
// Statements that carry a password (SET ROLE ... IDENTIFIED BY) are never kept.
class TranslationCache {
public:
    explicit TranslationCache(const RoutineSet& routines) : m_routines(routines) {}
    std::shared_ptr<const Translation> translate(const QString& oracleText);

private:
    const RoutineSet& m_routines;
    QHash<QString, std::shared_ptr<const Translation>> m_entries;
    quint64 m_generation = 0;
};

} // namespace db::oracle
