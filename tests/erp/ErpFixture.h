// A fresh stand-in database in a temporary folder for each test, and helpers to read
// single values over a connection of the stand-in's own.
#pragma once

#include "erp/ErpDatabase.h"
#include "erp/NativeDb.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace erp::testing {

class ErpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("db"));
        createDatabase(m_folder);
    }
    const QString& folder() const { return m_folder; }

    // The first column of the first row (null QVariant when there is no row).
    static QVariant scalar(sqlite3* db, const QString& sql, const QVariantList& args = {}) {
        native::Statement statement(db, sql);
        for (int i = 0; i < args.size(); ++i) statement.bind(i + 1, args[i]);
        return statement.step() ? statement.value(0) : QVariant();
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

} // namespace erp::testing
