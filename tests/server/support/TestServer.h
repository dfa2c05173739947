// The throwaway PostgreSQL server that CTest's test_server fixture starts for the tests
// that name it in FIXTURES_REQUIRED (scripts/test-server, into <build>/test-server), and
// a fresh database on it for each test.
#pragma once

#include <QString>

namespace testserver {

// The running test server. Throws std::runtime_error("no test server: run ctest, which
// starts one") when the fixture's folder holds none (VELSO_TEST_SERVER_DIR overrides
// the folder).
class TestServer {
public:
    static const TestServer& instance();

    // The superuser's URI (without password) to the database `postgres`, and its password.
    const QString& uri() const { return m_uri; }
    const QString& password() const { return m_password; }
    // The same server and user, database `name`.
    QString uriFor(const QString& name) const;

    // A new empty database with a unique name, dropped (with whatever sessions are still
    // on it) when the object ends. Throws std::runtime_error when it cannot be made.
    class Database {
    public:
        Database();
        ~Database();
        Database(const Database&) = delete;
        Database& operator=(const Database&) = delete;

        const QString& name() const { return m_name; }
        QString uri() const { return instance().uriFor(m_name); }
        const QString& password() const { return instance().password(); }

    private:
        QString m_name;
    };

private:
    TestServer(QString uri, QString password) : m_uri(std::move(uri)), m_password(std::move(password)) {}
    QString m_uri;
    QString m_password;
};

} // namespace testserver
