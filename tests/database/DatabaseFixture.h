// A fresh stand-in database in a temporary folder with two companies (1 with a logo,
// 12 without) and the role VELSO_USER (copied for each test from one made per process:
// role passwords are slow to derive), a connection of the "host" on it, and a data module
// whose Database1 would log in as the schema owner with the role's password.
#pragma once

#include "database/U_Datamodule_Library.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace database::testing {

inline const QString kRolePassword = QStringLiteral("senha da role; 'x'");

class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on a connection of the stand-in's own (not Database1);
    // returns the first column of the first row, null when none.
    QVariant native(const QString& sql, const QVariantList& args = {}) const;
    // State of Database1's session in the stand-in's packages.
    std::optional<double> sessionCompany() const;
    QStringList sessionRoles() const;
    bool sessionNls() const;

    // Attaches the host's connection to Database1, as DBSync does.
    void adoptHostConnection();

    const QString& folder() const { return m_folder; }
    const QString& hostFolder() const { return m_hostFolder; }
    TDataModule_Library& module() { return *m_module; }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_hostFolder;
    std::unique_ptr<db::Connection> m_hostConnection;
    db::ConnectionHandle m_hostHandle = nullptr;
    std::unique_ptr<TDataModule_Library> m_module;
};

} // namespace database::testing
