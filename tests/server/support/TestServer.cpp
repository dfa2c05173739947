// The test server's folder and the per-test databases; see TestServer.h.
#include "TestServer.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <libpq-fe.h>

#include <stdexcept>

namespace testserver {
namespace {

QString folder() {
    const QString overridden = qEnvironmentVariable("VELSO_TEST_SERVER_DIR");
    return overridden.isEmpty() ? QStringLiteral(VELSO_TEST_SERVER_DIR) : overridden;
}

QString readLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no test server: run ctest, which starts one (" + path.toStdString() + " is missing)");
    return QString::fromUtf8(file.readLine()).trimmed();
}

// Runs one statement as the superuser on the database `postgres`.
void administer(const QString& statement) {
    const TestServer& server = TestServer::instance();
    const QByteArray uri = server.uri().toUtf8(), password = server.password().toUtf8();
    const char* keywords[] = {"dbname", "password", nullptr};
    const char* values[] = {uri.constData(), password.constData(), nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    std::string failure;
    if (PQstatus(conn) != CONNECTION_OK) {
        failure = std::string("cannot reach the test server: ") + PQerrorMessage(conn);
    } else {
        PGresult* result = PQexec(conn, statement.toUtf8().constData());
        if (PQresultStatus(result) != PGRES_COMMAND_OK) failure = PQresultErrorMessage(result);
        PQclear(result);
    }
    PQfinish(conn);
    if (!failure.empty()) throw std::runtime_error(statement.toStdString() + ": " + failure);
}

} // namespace

const TestServer& TestServer::instance() {
    static const TestServer server(readLine(folder() + QStringLiteral("/uri")),
                                   readLine(folder() + QStringLiteral("/password")));
    return server;
}

QString TestServer::uriFor(const QString& name) const {
    const qsizetype slash = m_uri.lastIndexOf(QLatin1Char('/'));
    return m_uri.left(slash + 1) + name;
}

TestServer::Database::Database() {
    static QAtomicInteger<int> counter;
    m_name = QStringLiteral("velso_test_%1_%2_%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1))
                 .arg(QRandomGenerator::global()->generate() % 1000000);
    administer(QStringLiteral("CREATE DATABASE %1").arg(m_name));
}

TestServer::Database::~Database() {
    try {
        administer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {             // the server is gone: the fixture's cleanup removes it all
    }
}

} // namespace testserver
