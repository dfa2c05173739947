// One session of the embedded driver: a SQLite handle with the schema files attached,
// running statements of the Oracle dialect (translated and cached) with named binds.
// The package routines, the translations made with them and the extension that
// registered them belong to the connection and end with it.
#pragma once

#include "db/Driver.h"
#include "db/sqlite/Functions.h"
#include "db/sqlite/SchemaCatalog.h"
#include "db/sqlite/Translator.h"
#include "db/sqlite/SqliteExtension.h"
#include "db/sqlite/StatementCache.h"

#include <sqlite3.h>

namespace db::sqlite {

class SqliteConnection : public Connection {
public:
    // Opens `folder` as the schema owner. Throws db::Error (ORA-12154).
    static std::unique_ptr<SqliteConnection> open(const QString& folder);
    ~SqliteConnection() override;

    // Logs in through the installed extension; throws ORA-01017 when refused or when no
    // extension is installed.
    void login(const QString& user, const QString& password);

    ResultSet execute(const QString& statement, const std::vector<BoundParam>& params) override;
    QString userName() const override { return m_user; }
    sqlite3* handle() const { return m_db; }
    const std::shared_ptr<SqliteExtension>& extension() const { return m_extension; }

private:
    SqliteConnection(sqlite3* db, const QString& folder);
    void setUser(const QString& user);

    ResultSet run(const sqlite::Translation& tr, const QString& statement, const std::vector<BoundParam>& params);
    ResultSet runSql(const QString& sql, const sqlite::Translation& tr, const std::vector<BoundParam>& params,
                     const QString& statement);
    ResultSet runBlock(const sqlite::Translation& tr, const std::vector<BoundParam>& params, const QString& statement);
    void setRole(const sqlite::Translation& tr, const QString& statement);
    void lockTable(const sqlite::Translation& tr, const QString& statement);
    void endTransaction(const char* command, const QString& statement);
    void exec(const char* sql, const QString& statement);

    sqlite3* m_db;
    QString m_folder;
    QString m_user;
    sqlite::SessionState m_session;
    std::shared_ptr<SqliteExtension> m_extension;
    dialect::RoutineSet m_routines;
    SchemaCatalog m_catalog{m_db};
    TranslationCache m_translations{m_routines, m_catalog};
    StatementCache m_statements;
};

} // namespace db::sqlite
