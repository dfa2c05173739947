// Users, roles and company rights on a server; see ServerAccounts.h.
#include "erp/server/ServerAccounts.h"
#include "erp/server/PgConnection.h"

#include "db/Error.h"
#include "db/dialect/RoleCommand.h"

namespace erp::server {
namespace {

// bcrypt's cost: 2^8 rounds, kept in ITERACOES.
constexpr int kCost = 8;

QString normalName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (!db::dialect::isPlainIdentifier(trimmed))
        throw db::Error(QStringLiteral("ORA-00922: missing or invalid option"), 922);
    return trimmed.toUpper();
}

bool listed(Connection& connection, const char* table, const QString& name) {
    return connection.query(QStringLiteral("SELECT 1 FROM velso.%1 WHERE nome = $1").arg(QLatin1String(table)),
                            {name.toUtf8()}).rows() > 0;
}

bool serverRole(Connection& connection, const QString& name) {
    return connection.query(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {name.toLower().toUtf8()}).rows() > 0;
}

void requireUser(Connection& connection, const QString& user) {
    if (!listed(connection, "usuario", user))
        throw db::Error(QStringLiteral("ORA-01918: user '%1' does not exist").arg(user), 1918);
}

void createAccount(Connection& connection, const QString& account, const QString& password, bool isRole) {
    const QString name = normalName(account);
    if (password.isEmpty()) throw db::Error(QStringLiteral("ORA-00988: missing or invalid password(s)"), 988);
    Transaction transaction(connection);
    if (listed(connection, "usuario", name) || listed(connection, "papel", name) || serverRole(connection, name)) {
        if (isRole)
            throw db::Error(QStringLiteral("ORA-01921: role name '%1' conflicts with another user or role name").arg(name), 1921);
        throw db::Error(QStringLiteral("ORA-01920: user name '%1' conflicts with another user or role name").arg(name), 1920);
    }
    const QString serverName = name.toLower();
    connection.exec(QStringLiteral("CREATE ROLE %1 %2 PASSWORD %3")
                        .arg(connection.identifier(serverName), QLatin1String(isRole ? "NOLOGIN" : "LOGIN"),
                             connection.literal(connection.passwordVerifier(serverName, password))));
    connection.query(QStringLiteral("INSERT INTO velso.%1 (nome, salt, hash_senha, iteracoes) "
                                    "VALUES ($1, ''::bytea, convert_to(velso_pgcrypto.crypt($2, "
                                    "velso_pgcrypto.gen_salt('bf', %2)), 'UTF8'), %3)")
                         .arg(QLatin1String(isRole ? "papel" : "usuario")).arg(kCost).arg(1 << kCost),
                     {name.toUtf8(), password.toUtf8()});
    transaction.commit();
}

} // namespace

void createUser(Connection& connection, const QString& user, const QString& password) {
    createAccount(connection, user, password, false);
}

void createRole(Connection& connection, const QString& role, const QString& password) {
    createAccount(connection, role, password, true);
}

void grantRole(Connection& connection, const QString& role, const QString& user) {
    const QString roleName = normalName(role);
    const QString userName = normalName(user);
    Transaction transaction(connection);
    if (!listed(connection, "papel", roleName))
        throw db::Error(QStringLiteral("ORA-01919: role '%1' does not exist").arg(roleName), 1919);
    requireUser(connection, userName);
    connection.exec(QStringLiteral("GRANT %1 TO %2")
                        .arg(connection.identifier(roleName.toLower()), connection.identifier(userName.toLower())));
    connection.query(QStringLiteral("INSERT INTO velso.usuario_papel (usuario, papel) VALUES ($1, $2) ON CONFLICT DO NOTHING"),
                     {userName.toUtf8(), roleName.toUtf8()});
    transaction.commit();
}

void grantCompany(Connection& connection, const QString& user, int company) {
    const QString userName = normalName(user);
    Transaction transaction(connection);
    requireUser(connection, userName);
    connection.query(QStringLiteral("INSERT INTO velso.usuario_empresa (usuario, codigo_empresa) VALUES ($1, $2) "
                                    "ON CONFLICT DO NOTHING"),
                     {userName.toUtf8(), QByteArray::number(company)});
    transaction.commit();
}

void grantAllCompanies(Connection& connection, const QString& user) {
    const QString userName = normalName(user);
    Transaction transaction(connection);
    requireUser(connection, userName);
    connection.query(QStringLiteral("INSERT INTO velso.usuario_empresa (usuario, codigo_empresa) "
                                    "SELECT $1, codigo_empresa FROM velso_fis.empresa ON CONFLICT DO NOTHING"),
                     {userName.toUtf8()});
    transaction.commit();
}

} // namespace erp::server
