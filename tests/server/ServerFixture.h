// A fresh database on the tests' server for each test, worked on as the server's
// superuser (the stand-in's creation makes roles), with the stand-in created on it when
// asked, and helpers to read single values over libpq.
#pragma once

#include "TestServer.h"

#include "erp/server/PgConnection.h"
#include "erp/server/ServerDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace erp::testing {

// The first column of the first row as text; empty for NULL or no row.
inline QString scalar(server::Connection& connection, const QString& sql, const std::vector<server::Value>& params = {}) {
    const server::Result result = connection.query(sql, params);
    return result.rows() > 0 ? result.text(0, 0) : QString();
}

class ServerFixture : public ::testing::Test {
protected:
    // The test's database as the superuser, or as `user` (a login role's lower-case name).
    QString uri(const QString& user = {}) const { return m_database.uriFor(user); }
    static QString password() { return testserver::password(); }

    // Creates the stand-in (with `fill`'s rows) on the test's database.
    void create(const std::function<void(RowWriter&)>& fill = {}) const { server::createDatabase(uri(), fill, password()); }
    // A new session as the superuser.
    std::unique_ptr<server::Connection> connect() const { return std::make_unique<server::Connection>(uri(), password()); }

private:
    // The databases' owner; every test process sets the same password.
    testserver::Database m_database{QStringLiteral("velso_erp_owner"), QStringLiteral("velso-erp-owner")};
};

} // namespace erp::testing
