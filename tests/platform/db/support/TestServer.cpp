// The tests' database server: see TestServer.h.
#include "TestServer.h"

#include <QFile>
#include <QUrl>
#include <QRandomGenerator>
#include <QUuid>
#include <libpq-fe.h>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace testserver {

namespace {

QString readServerFile(const char* name) {
    QFile f(QStringLiteral(VELSO_TEST_SERVER_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no test server: run ctest, which starts one (or scripts/test-server start " VELSO_TEST_SERVER_DIR ")");
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString withDatabase(const QString& base, const QString& user, const QString& database) {
    QUrl url(base);
    url.setUserName(user);
    url.setPath(u'/' + database);
    return url.toString();
}

void runOn(const QString& uri, const QString& pw, const QString& sql) {
    const QByteArray u = uri.toUtf8(), p = pw.toUtf8();
    const char* keys[] = {"dbname", "password", nullptr};
    const char* values[] = {u.constData(), p.constData(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 1);
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string m = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("test server: " + m);
    }
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType s = PQresultStatus(r);
    const std::string m = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error("test server: " + m);
}

QString literal(const QString& s) {
    QString t = s;
    return u'\'' + t.replace(u'\'', QLatin1String("''")) + u'\'';
}

} // namespace

QString uri() { return readServerFile("uri"); }
QString password() { return readServerFile("password"); }
QString superuser() { return QUrl(uri()).userName(); }

Database::Database(const QString& owner, const QString& ownerPassword)
    : m_name(QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16)),
      m_owner(owner.toLower()), m_ownerPassword(ownerPassword) {
    const QString admin = testserver::uri();
    // test processes run side by side: two may make or change the same role at once
    const QString role = QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = %1) THEN CREATE ROLE %2 LOGIN; END IF; END $$;"
                                        "ALTER ROLE %2 PASSWORD %3").arg(literal(m_owner), m_owner, literal(ownerPassword));
    // ("tuple concurrently updated"): tried again after a pause that grows, so that a
    // crowd of them under a loaded machine does not collide every time
    for (int attempt = 1;; ++attempt) {
        try {
            runOn(admin, password(), role);
            break;
        } catch (const std::runtime_error&) {
            if (attempt == 20) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt * 10 + QRandomGenerator::global()->bounded(20)));
        }
    }
    runOn(admin, password(), QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(m_name, m_owner));
    m_uri = withDatabase(admin, m_owner, m_name);
}

Database::~Database() {
    try {
        runOn(testserver::uri(), password(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (const std::exception&) {
        // the server is gone: its folder goes with it
    }
}

QString Database::uriFor(const QString& user) const {
    return withDatabase(testserver::uri(), user.isEmpty() ? superuser() : user, m_name);
}

void Database::runAsOwner(const QString& sql) const { runOn(m_uri, m_ownerPassword, sql); }

} // namespace testserver
