// The embedded SQLite driver and its public entry points: see SqliteDriver.h.
#include "db/sqlite/SqliteDriver.h"

#include "db/sqlite/SqliteConnection.h"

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

} // namespace db::sqlite
