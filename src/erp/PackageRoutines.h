// The ERP's package routines as SQL functions of one connection: each routine name
// (VELSO.PKG_VELSO.SET_EMPRESA, velso.pkg_erro.mensagem_erro, ...) is declared to the
// Oracle dialect and implemented as the SQLite function the dialect calls for it.
// Procedures return NULL. Failures raise "ORA-20nnn: ..." texts.
#pragma once

#include "erp/SessionState.h"

#include "db/dialect/Routines.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace erp {

// Dotted names of every routine, as the statements spell them (upper case).
QStringList packageRoutineNames();

// Declares every routine in the connection's `routines` and registers its function on
// `db`, bound to the connection's package state.
void registerPackageRoutines(sqlite3* db, const std::shared_ptr<session::State>& state,
                             db::dialect::RoutineSet& routines);

// What VELSO.PKG_ERRO.MENSAGEM_ERRO returns for a raw error text: the message kept in
// VELSO.MENSAGEM_ERRO for its ORA code or for a fragment it contains; for an application
// error (ORA-20000..20999) the text after its code; else "Erro no banco de dados: " and
// the first line. A text without an ORA code comes back as it is (trimmed).
QString errorMessageFor(sqlite3* db, const QString& raw);

// VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL: records into INCONSISTENCIA_CONTABILIZACAO one
// row per problem of the pending accounting items of `company` (every company when
// none), replacing what was recorded for it; reset deletes those rows. Returns rows.
int recordAccountingInconsistencies(sqlite3* db, std::optional<double> company);
int resetAccountingInconsistencies(sqlite3* db, std::optional<double> company);
int countAccountingInconsistencies(sqlite3* db, std::optional<double> company);

// The kinds of problem that package finds in a pending item P: a condition and the SQL
// text expression of its message, in SQL that the embedded database and the server both
// run, one listing row each, in this order.
struct AccountingRule {
    const char* condition;
    const char* description;
};
const std::vector<AccountingRule>& accountingRules();

// VERIFICA_CONTABILIZACAO's refusal while `problems` (a count, or a placeholder for it)
// pending items have problems.
QString accountingCheckMessage(const QString& problems);

} // namespace erp
