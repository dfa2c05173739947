// A fresh stand-in database in a temporary folder with two companies (1 with a logo,
// 12 without) and the role VELSO_USER (copied for each test from one made per process:
// role passwords are slow to derive), and a connection of the "host" on it, registered
// with the session while the test runs. The fixtures of the data module and of the test
// host build on it.
#pragma once

#include "db/Driver.h"
#include "db/Session.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace erp::testing {

// The password of the role VELSO_USER in the stand-in database.
inline const QString kRolePassword = QStringLiteral("senha da role; 'x'");

class StandInFixture : public ::testing::Test {
protected:
    // Pins the Brazilian locale, installs the stand-in's extension, copies the database
    // into folder() and opens and registers the host's connection on it.
    void SetUp() override;
    // Unregisters and closes the host's connection, unpins the locale; a fixture built
    // on this one calls it last, after releasing what uses the connection.
    void TearDown() override;

    const QString& folder() const { return m_folder; }
    db::ConnectionHandle hostHandle() const { return m_hostHandle; }

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<db::Connection> m_hostConnection;
    db::ConnectionHandle m_hostHandle = nullptr;
};

} // namespace erp::testing
