// A fresh database on the test server for each test, with the stand-in created on it
// when asked, and helpers to read single values over libpq.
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
    // Creates the stand-in (with `fill`'s rows) on the test's database.
    void create(const std::function<void(RowWriter&)>& fill = {}) {
        server::createDatabase(m_database.uri(), fill, m_database.password());
    }
    // A new session as the superuser.
    std::unique_ptr<server::Connection> connect() const {
        return std::make_unique<server::Connection>(m_database.uri(), m_database.password());
    }
    const testserver::TestServer::Database& database() const { return m_database; }

private:
    testserver::TestServer::Database m_database;
};

} // namespace erp::testing
