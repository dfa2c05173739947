// The server back end's translation of one statement of the Oracle dialect: the front end
// reads it with the types of this execution's binds (the server's text depends on them),
// and the emitter writes what the server runs: a statement, the steps of an anonymous
// block, or a session command. Translations are kept per connection, keyed by the text
// and the binds' types.
#pragma once

#include "db/dialect/Catalog.h"
#include "db/dialect/Routines.h"
#include "db/postgres/PgEmitter.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

namespace db::postgres {

struct SqlText {
    QString sql;
    QStringList binds;              // upper-case names of $1, $2, ...
};

struct Translation {
    enum class Kind { Sql, Block, SetRole, Commit, Rollback, LockTable, Nothing };
    enum class StepKind { Sql, Commit, Rollback, Nothing };
    struct Step {
        StepKind kind = StepKind::Nothing;
        SqlText text;
    };
    Kind kind = Kind::Nothing;
    SqlText text;                   // Sql, LockTable
    std::vector<Step> steps;        // Block
    QString role;                   // SetRole
    QString rolePassword;           // SetRole; never cached, never shown
    QSet<QString> keptNames;        // result names to keep as written
    QStringList names;              // the result's names as Oracle gives them, where known
    bool changesSchema = false;     // DDL
    bool query = false;             // a query (Sql): it changes nothing, and may run again
};

// A catalogue that adds the types of this execution's binds to another's tables.
class BindTypedCatalog : public dialect::Catalog {
public:
    BindTypedCatalog(const dialect::Catalog& tables, QHash<QString, dialect::Type> binds)
        : m_tables(tables), m_binds(std::move(binds)) {}
    std::vector<dialect::Column> columns(const QStringList& table) const override { return m_tables.columns(table); }
    dialect::Type bindType(const QString& name) const override { return m_binds.value(name, dialect::Type::Unknown); }
    // A key of the binds' types, for caching what depends on them.
    QString signature() const;

private:
    const dialect::Catalog& m_tables;
    QHash<QString, dialect::Type> m_binds;
};

// Throws db::Error with an Oracle text (no statement set).
Translation translateStatement(const QString& oracleText, const dialect::RoutineSet& routines, const BindTypedCatalog& catalog,
                               EmitOptions options = {});

class TranslationCache {
public:
    std::shared_ptr<const Translation> translate(const QString& oracleText, const dialect::RoutineSet& routines,
                                                 const BindTypedCatalog& catalog);
    void clear() { m_entries.clear(); }
    // Whether the session has the number functions; set once, before the first statement.
    void setSessionNumbers(bool exact) { m_sessionNumbers = exact; }
    bool sessionNumbers() const { return m_sessionNumbers; }

private:
    QHash<QString, std::shared_ptr<const Translation>> m_entries;
    bool m_sessionNumbers = true;
    quint64 m_generation = 0;
};

} // namespace db::postgres
