// Test helpers shared by the database tests: schema files written with SQLite directly,
// and readable QString values in failure messages.
#pragma once

#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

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
