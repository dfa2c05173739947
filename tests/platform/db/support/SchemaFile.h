// A schema file of the embedded database written with SQLite directly, for the tests that
// need tables before the database layer opens them.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace dbtest {

// Creates <folder>/<schema>.db and runs `ddl` on it with SQLite directly.
inline void createSchemaFile(const QString& folder, const QString& schema, const char* ddl) {
    sqlite3* handle = nullptr;
    const QByteArray path = QDir(folder).filePath(schema + ".db").toUtf8();
    ASSERT_EQ(sqlite3_open(path.constData(), &handle), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(handle, ddl, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

} // namespace dbtest
