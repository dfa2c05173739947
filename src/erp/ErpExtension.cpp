// The driver extension of the stand-in; see ErpExtension.h.
#include "erp/ErpExtension.h"
#include "erp/Accounts.h"
#include "erp/PackageRoutines.h"

#include "db/Error.h"

namespace erp {

session::State& ErpExtension::state(sqlite3* db) const {
    const auto it = m_sessions.find(db);
    if (it == m_sessions.end())
        throw db::Error(QStringLiteral("ORA-20001: Sessão do banco de dados não inicializada."), 20001);
    return *it->second;
}

void ErpExtension::connectionOpened(sqlite3* db, const QString&, db::oracle::RoutineSet& routines) {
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

void install(db::Owner owner) { db::sqlite::setExtension(std::make_shared<ErpExtension>(), owner); }

} // namespace erp
