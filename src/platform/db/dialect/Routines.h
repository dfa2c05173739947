// Package routines of the database as the Oracle dialect names them
// ("VELSO.PKG_VELSO.GET_EMPRESA", "velso.permissao_empresa"). Statements call them with or
// without parentheses; the translator rewrites each call of a routine that the connection
// declared to the SQLite function routineFunctionName(name), which the driver's extension
// registers on that same connection. Each connection has its own set: routines of one
// database never leak into another, and nothing of them outlives the connection.
#pragma once

#include <QSet>
#include <QString>

namespace db::dialect {

class RoutineSet {
public:
    // Declares a routine (any letter case; dotted schema[.package].routine). Idempotent.
    void add(const QString& dottedName);
    // True when the upper-case dotted name was declared.
    bool contains(const QString& upperDottedName) const { return m_names.contains(upperDottedName); }
    // Changes whenever a routine is declared; translations remember the value they saw.
    quint64 generation() const { return m_generation; }

private:
    QSet<QString> m_names;
    quint64 m_generation = 0;
};

// The SQLite function name of a routine: upper case, dots turned into "__",
// e.g. "VELSO__PKG_VELSO__GET_EMPRESA".
QString routineFunctionName(const QString& dottedName);

} // namespace db::dialect
