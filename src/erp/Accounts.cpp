// Users, roles and company rights; see Accounts.h.
#include "erp/Accounts.h"
#include "erp/NativeDb.h"
#include "erp/Passwords.h"

#include "db/Error.h"
#include "db/dialect/RoleCommand.h"

namespace erp {
namespace {

QString normalName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (!db::dialect::isPlainIdentifier(trimmed))
        throw db::Error(QStringLiteral("ORA-00922: missing or invalid option"), 922);
    return trimmed.toUpper();
}

void requirePassword(const QString& password) {
    if (password.isEmpty()) throw db::Error(QStringLiteral("ORA-00988: missing or invalid password(s)"), 988);
}

bool exists(sqlite3* db, const char* table, const QString& name) {
    native::Statement query(db, QStringLiteral("SELECT 1 FROM velso.%1 WHERE NOME = ?1").arg(QLatin1String(table)));
    return query.bindText(1, name).step();
}

void requireFreeName(sqlite3* db, const QString& name, bool forRole) {
    if (exists(db, "USUARIO", name) || exists(db, "PAPEL", name)) {
        if (forRole)
            throw db::Error(QStringLiteral("ORA-01921: role name '%1' conflicts with another user or role name").arg(name), 1921);
        throw db::Error(QStringLiteral("ORA-01920: user name '%1' conflicts with another user or role name").arg(name), 1920);
    }
}

void requireUser(sqlite3* db, const QString& user) {
    if (!exists(db, "USUARIO", user))
        throw db::Error(QStringLiteral("ORA-01918: user '%1' does not exist").arg(user), 1918);
}

void insertDigest(sqlite3* db, const char* table, const QString& name, const QString& password) {
    const passwords::Digest digest = passwords::make(password);
    native::Statement insert(db, QStringLiteral("INSERT INTO velso.%1 (NOME, SALT, HASH_SENHA, ITERACOES) VALUES (?1, ?2, ?3, ?4)")
                                     .arg(QLatin1String(table)));
    insert.bindText(1, name).bindBlob(2, digest.salt).bindBlob(3, digest.hash).bindInt(4, digest.iterations).run();
}

// The stored digest of a user or role; false when there is none.
bool readDigest(sqlite3* db, const char* table, const QString& name, passwords::Digest& digest) {
    native::Statement query(db, QStringLiteral("SELECT SALT, HASH_SENHA, ITERACOES FROM velso.%1 WHERE NOME = ?1")
                                    .arg(QLatin1String(table)));
    if (!query.bindText(1, name).step()) return false;
    digest = passwords::Digest{query.columnBlob(0), query.columnBlob(1), int(query.columnInt(2))};
    return true;
}

// A user or a role with the digest of its password; user and role names share one namespace.
void createAccount(const QString& folder, const QString& account, const QString& password, bool isRole) {
    const QString name = normalName(account);
    requirePassword(password);
    native::Connection connection(folder);
    requireFreeName(connection.handle(), name, isRole);
    insertDigest(connection.handle(), isRole ? "PAPEL" : "USUARIO", name, password);
}

[[noreturn]] void refuseLogin() {
    throw db::Error(QStringLiteral("ORA-01017: invalid username/password; logon denied"), 1017);
}

} // namespace

void createUser(const QString& folder, const QString& user, const QString& password) {
    createAccount(folder, user, password, false);
}

void createRole(const QString& folder, const QString& role, const QString& password) {
    createAccount(folder, role, password, true);
}

void grantRole(const QString& folder, const QString& role, const QString& user) {
    const QString roleName = normalName(role);
    const QString userName = normalName(user);
    native::Connection connection(folder);
    if (!exists(connection.handle(), "PAPEL", roleName))
        throw db::Error(QStringLiteral("ORA-01919: role '%1' does not exist").arg(roleName), 1919);
    requireUser(connection.handle(), userName);
    native::Statement insert(connection.handle(),
                             QStringLiteral("INSERT OR IGNORE INTO velso.USUARIO_PAPEL (USUARIO, PAPEL) VALUES (?1, ?2)"));
    insert.bindText(1, userName).bindText(2, roleName).run();
}

void grantCompany(const QString& folder, const QString& user, int company) {
    const QString userName = normalName(user);
    native::Connection connection(folder);
    requireUser(connection.handle(), userName);
    native::Statement insert(connection.handle(),
                             QStringLiteral("INSERT OR IGNORE INTO velso.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?1, ?2)"));
    insert.bindText(1, userName).bindInt(2, company).run();
}

void grantAllCompanies(const QString& folder, const QString& user) {
    const QString userName = normalName(user);
    native::Connection connection(folder);
    requireUser(connection.handle(), userName);
    native::Statement insert(connection.handle(), QStringLiteral(
        "INSERT OR IGNORE INTO velso.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
        "SELECT ?1, CODIGO_EMPRESA FROM velso_fis.EMPRESA"));
    insert.bindText(1, userName).run();
}

QString checkLogin(sqlite3* db, const QString& user, const QString& password) {
    const QString name = user.trimmed().toUpper();
    passwords::Digest digest;
    if (name.isEmpty() || !readDigest(db, "USUARIO", name, digest)) {
        passwords::burn(password);
        refuseLogin();
    }
    if (!passwords::verify(password, digest)) refuseLogin();
    return name;
}

void checkRole(sqlite3* db, const QString& sessionUser, const QString& role, const QString& password) {
    const QString roleName = role.trimmed().toUpper();
    const auto notGranted = [&] {
        return db::Error(QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(roleName), 1924);
    };
    passwords::Digest digest;
    if (!readDigest(db, "PAPEL", roleName, digest)) throw notGranted();
    if (!sessionUser.isEmpty()) {
        native::Statement granted(db, QStringLiteral("SELECT 1 FROM velso.USUARIO_PAPEL WHERE USUARIO = ?1 AND PAPEL = ?2"));
        if (!granted.bindText(1, sessionUser.toUpper()).bindText(2, roleName).step()) throw notGranted();
    }
    if (!passwords::verify(password, digest))
        throw db::Error(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(roleName), 1979);
}

} // namespace erp
