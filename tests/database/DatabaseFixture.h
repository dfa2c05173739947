// The stand-in database with the host's connection on it (see StandInFixture.h), and a
// data module whose Database1 would log in as the schema owner with the role's password.
#pragma once

#include "StandInFixture.h"

#include "database/U_Datamodule_Library.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace database::testing {

using erp::testing::kRolePassword;

class DatabaseFixture : public erp::testing::StandInFixture {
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

    const QString& hostFolder() const { return m_hostFolder; }
    TDataModule_Library& module() { return *m_module; }

    QString m_hostFolder;
    std::unique_ptr<TDataModule_Library> m_module;
};

} // namespace database::testing
