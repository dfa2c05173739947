// Binds the layer's named parameters to a prepared statement: names match without
// regard to case, every occurrence of :X is one parameter, a missing one binds NULL.
// '' binds NULL; whole numbers bind as INTEGER (so that SQLite compares them with text
// columns as Oracle does); dates bind as REAL day counts. The reserved names of the
// session's clock and user take the values stamped for this execution.
#pragma once

#include "db/Driver.h"
#include "db/sqlite/Functions.h"

#include <sqlite3.h>

namespace db::sqlite {

class Binder {
public:
    Binder(const std::vector<BoundParam>& params, const sqlite::SessionState& session);
    void bind(sqlite3_stmt* stmt) const;

private:
    std::vector<std::pair<QByteArray, const BoundParam*>> m_params;   // upper-case UTF-8 name
    const sqlite::SessionState& m_session;
};

} // namespace db::sqlite
