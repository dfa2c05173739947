// The driver extension of the stand-in; see ErpExtension.h.
#include "erp/ErpExtension.h"
#include "erp/Accounts.h"
#include "erp/PackageRoutines.h"

#include "db/Error.h"
#include "db/sqlite/SqliteDriver.h"

namespace erp {

std::shared_ptr<session::State> ErpExtension::find(sqlite3* db) const {
    const auto it = m_sessions.find(db);
    return it == m_sessions.end() ? nullptr : it->second;
}

session::State& ErpExtension::state(sqlite3* db) const {
    const auto found = find(db);
    if (!found) throw db::Error(QStringLiteral("ORA-20001: Sessão do banco de dados não inicializada."), 20001);
    return *found;
}

void ErpExtension::connectionOpened(sqlite3* db, const QString&, db::dialect::RoutineSet& routines) {
    auto state = std::make_shared<session::State>();
    m_sessions[db] = state;
    registerPackageRoutines(db, state, routines);
}

void ErpExtension::connectionClosing(sqlite3* db) { m_sessions.erase(db); }

QString ErpExtension::login(sqlite3* db, const QString& user, const QString& password) {
    session::State& session = state(db);
    const QString name = checkLogin(db, user, password);
    session.user = name;
    return name;
}

void ErpExtension::enableRole(sqlite3* db, const QString&, const QString& role, const QString& password) {
    // The session's own record of who logged in decides, not the name passed along.
    session::State& session = state(db);
    checkRole(db, session.user, role, password);
    const QString name = role.trimmed().toUpper();
    if (!session.roles.contains(name)) session.roles << name;
}

std::shared_ptr<session::State> sessionState(db::Connection& connection) {
    const auto extension = std::dynamic_pointer_cast<ErpExtension>(db::sqlite::extensionOf(connection));
    return extension ? extension->find(db::sqlite::nativeHandle(connection)) : nullptr;
}

void install(db::Owner owner) { db::sqlite::setExtension(std::make_shared<ErpExtension>(), owner); }

} // namespace erp
