// The driver extension of the stand-in; see ErpExtension.h.
#include "erp/ErpExtension.h"
#include "erp/Accounts.h"
#include "erp/PackageRoutines.h"
#include "erp/SessionState.h"

#include "db/Error.h"

namespace erp {
namespace {

std::shared_ptr<session::State> requireState(sqlite3* db) {
    auto state = session::find(db);
    if (!state) throw db::Error(QStringLiteral("ORA-20001: Sessão do banco de dados não inicializada."), 20001);
    return state;
}

} // namespace

void ErpExtension::connectionOpened(sqlite3* db, const QString&) {
    registerPackageRoutines(db, session::open(db));
}

QString ErpExtension::login(sqlite3* db, const QString& user, const QString& password) {
    const QString name = checkLogin(db, user, password);
    requireState(db)->user = name;
    return name;
}

void ErpExtension::enableRole(sqlite3* db, const QString&, const QString& role, const QString& password) {
    // The session's own record of who logged in decides, not the name passed along.
    const auto state = requireState(db);
    checkRole(db, state->user, role, password);
    const QString name = role.trimmed().toUpper();
    if (!state->roles.contains(name)) state->roles << name;
}

void install() { db::sqlite::setExtension(std::make_shared<ErpExtension>()); }

} // namespace erp
