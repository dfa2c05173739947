// The tests' database server (started by CTest's test_server fixture, or by
// scripts/test-server): its address and superuser, and throwaway databases on it.
#pragma once

#include <QString>

namespace testserver {

// The server's URI (no password) and its superuser's password. Fails the calling test
// with one clear line when no server runs.
QString uri();
QString password();
// The superuser's name, as the URI gives it.
QString superuser();

// A fresh database owned by a login role (made if missing, its password set), dropped
// with everything in it when this goes.
class Database {
public:
    Database(const QString& owner, const QString& ownerPassword);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The database's URI for its owner (no password).
    const QString& uri() const { return m_uri; }
    // The database's URI for the server's superuser, or for another login `user`.
    QString uriFor(const QString& user = {}) const;
    const QString& name() const { return m_name; }
    // Runs SQL (several statements allowed) as the owner; throws std::runtime_error.
    void runAsOwner(const QString& sql) const;

private:
    QString m_name, m_owner, m_ownerPassword, m_uri;
};

} // namespace testserver
