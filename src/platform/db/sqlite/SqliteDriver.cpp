// The embedded SQLite driver and its public entry points: see SqliteDriver.h.
#include "db/sqlite/SqliteDriver.h"

#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/SqliteExtension.h"

namespace db::sqlite {

std::unique_ptr<Connection> SqliteDriver::connect(const ParamLookup& params) {
    const QString user = params(QStringLiteral("USER NAME")).trimmed();
    return openFolder(params(QStringLiteral("SERVER NAME")).trimmed(), user, user.isEmpty() ? QString() : params(QStringLiteral("PASSWORD")));
}

std::unique_ptr<Connection> openFolder(const QString& folder) { return SqliteConnection::open(folder); }

std::unique_ptr<Connection> openFolder(const QString& folder, const QString& user, const QString& password) {
    auto c = SqliteConnection::open(folder);
    if (!user.isEmpty()) c->login(user, password);
    return c;
}

sqlite3* nativeHandle(Connection& connection) {
    auto* c = dynamic_cast<SqliteConnection*>(&connection);
    return c ? c->handle() : nullptr;
}

std::shared_ptr<SqliteExtension> extensionOf(Connection& connection) {
    auto* c = dynamic_cast<SqliteConnection*>(&connection);
    return c ? c->extension() : nullptr;
}

namespace {

// The embedded back end answers to the names the library's and the host's databases use.
const bool registered = [] {
    registerBackEnd({{QStringLiteral("ORACLE"), QStringLiteral("SQLITE")},
                     [] { return std::unique_ptr<Driver>(new SqliteDriver); },
                     [](Owner owner) { resetSettings(owner); }});
    return true;
}();

} // namespace

} // namespace db::sqlite
