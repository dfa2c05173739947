// The session table module: see SessionTable.h. The virtual table forwards every read
// and write to its store, temp."<schema>.<table>", created with the declared columns on
// first use; the store's column types, affinities and constraints apply as declared.
#include "db/sqlite/SessionTable.h"

#include "db/Error.h"

#include <sqlite3.h>

#include <QByteArrayList>

#include <memory>

namespace db::sqlite {
namespace {

const char* const kModule = "velso_session_table";

QByteArray quoted(const QByteArray& name) {
    QByteArray s = name;
    return '"' + s.replace('"', "\"\"") + '"';
}

struct Table : sqlite3_vtab {
    sqlite3* db = nullptr;
    QByteArray store;           // temp."schema.table"
    QByteArray columns;         // the declared column definitions
    int columnCount = 0;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* remove = nullptr;

    ~Table() {
        sqlite3_free(zErrMsg);
        sqlite3_finalize(insert);
        sqlite3_finalize(update);
        sqlite3_finalize(remove);
    }

    // Keeps SQLite's text of the last failure for the statement that reached the table.
    int failed(int rc) {
        sqlite3_free(zErrMsg);
        zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }

    int prepare(const QByteArray& sql, sqlite3_stmt** stmt) {
        const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        return rc == SQLITE_OK ? rc : failed(rc);
    }

    // Creates the store when this connection has none yet, and the statements that write it.
    int ready() {
        if (insert) return SQLITE_OK;
        const QByteArray create = "CREATE TEMP TABLE IF NOT EXISTS " + store + " (" + columns + ")";
        if (const int rc = sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return failed(rc);
        sqlite3_stmt* names = nullptr;
        if (const int rc = prepare("SELECT * FROM " + store, &names); rc != SQLITE_OK) return rc;
        QByteArrayList columnNames, values, assignments;
        for (int i = 0; i < columnCount; ++i) {
            const QByteArray name = quoted(sqlite3_column_name(names, i));
            columnNames << name;
            values << "?" + QByteArray::number(i + 2);
            assignments << name + " = ?" + QByteArray::number(i + 2);
        }
        sqlite3_finalize(names);
        int rc = prepare("INSERT INTO " + store + " (rowid, " + columnNames.join(", ") + ") VALUES (?1, " +
                             values.join(", ") + ")", &insert);
        if (rc == SQLITE_OK)
            rc = prepare("UPDATE " + store + " SET rowid = ?1, " + assignments.join(", ") + " WHERE rowid = ?" +
                             QByteArray::number(columnCount + 2), &update);
        if (rc == SQLITE_OK) rc = prepare("DELETE FROM " + store + " WHERE rowid = ?1", &remove);
        if (rc != SQLITE_OK) {
            for (sqlite3_stmt** stmt : {&insert, &update, &remove}) {
                sqlite3_finalize(*stmt);
                *stmt = nullptr;
            }
        }
        return rc;
    }

    int run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        rc = rc == SQLITE_DONE ? SQLITE_OK : failed(sqlite3_extended_errcode(db));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }
};

struct Cursor : sqlite3_vtab_cursor {
    sqlite3_stmt* rows = nullptr;
    bool atEnd = true;
};

Table* tableOf(sqlite3_vtab* vtab) { return static_cast<Table*>(vtab); }
Cursor* cursorOf(sqlite3_vtab_cursor* cursor) { return static_cast<Cursor*>(cursor); }

// argv: module, schema, table, then one column definition each.
int connect(sqlite3* db, void*, int argc, const char* const* argv, sqlite3_vtab** out, char** error) {
    auto table = std::make_unique<Table>();
    table->db = db;
    table->store = "temp." + quoted(QByteArray(argv[1]) + '.' + argv[2]);
    QByteArrayList columns;
    for (int i = 3; i < argc; ++i) columns << QByteArray(argv[i]).trimmed();
    table->columns = columns.join(", ");
    table->columnCount = int(columns.size());
    const QByteArray declaration = "CREATE TABLE x (" + table->columns + ")";
    if (const int rc = sqlite3_declare_vtab(db, declaration.constData()); rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    *out = table.release();
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab) {
    delete tableOf(vtab);
    return SQLITE_OK;
}

int destroy(sqlite3_vtab* vtab) {
    const QByteArray drop = "DROP TABLE IF EXISTS " + tableOf(vtab)->store;
    sqlite3_exec(tableOf(vtab)->db, drop.constData(), nullptr, nullptr, nullptr);
    return disconnect(vtab);
}

// Every read is a scan of the session's own rows; SQLite applies the conditions.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    info->estimatedCost = 1000.0;
    info->estimatedRows = 1000;
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    *out = new Cursor;
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor* cursor) {
    sqlite3_finalize(cursorOf(cursor)->rows);
    delete cursorOf(cursor);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* base) {
    Cursor* cursor = cursorOf(base);
    const int rc = sqlite3_step(cursor->rows);
    cursor->atEnd = rc != SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : tableOf(base->pVtab)->failed(rc);
}

int filter(sqlite3_vtab_cursor* base, int, const char*, int, sqlite3_value**) {
    Cursor* cursor = cursorOf(base);
    Table* table = tableOf(base->pVtab);
    if (const int rc = table->ready(); rc != SQLITE_OK) return rc;
    if (cursor->rows) sqlite3_reset(cursor->rows);
    else if (const int rc = table->prepare("SELECT rowid, * FROM " + table->store, &cursor->rows); rc != SQLITE_OK)
        return rc;
    return next(base);
}

int eof(sqlite3_vtab_cursor* cursor) { return cursorOf(cursor)->atEnd ? 1 : 0; }

int column(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int i) {
    sqlite3_result_value(ctx, sqlite3_column_value(cursorOf(cursor)->rows, i + 1));
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* out) {
    *out = sqlite3_column_int64(cursorOf(cursor)->rows, 0);
    return SQLITE_OK;
}

// argc 1: delete argv[0]; argv[0] NULL: insert; else update the row argv[0] to argv[1..].
int update(sqlite3_vtab* vtab, int argc, sqlite3_value** argv, sqlite3_int64* newRowid) {
    Table* table = tableOf(vtab);
    if (const int rc = table->ready(); rc != SQLITE_OK) return rc;
    if (argc == 1) {
        sqlite3_bind_value(table->remove, 1, argv[0]);
        return table->run(table->remove);
    }
    const bool inserting = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    sqlite3_stmt* stmt = inserting ? table->insert : table->update;
    for (int i = 1; i < argc; ++i) sqlite3_bind_value(stmt, i, argv[i]);
    if (!inserting) sqlite3_bind_value(stmt, argc, argv[0]);
    const int rc = table->run(stmt);
    if (rc == SQLITE_OK && inserting) *newRowid = sqlite3_last_insert_rowid(table->db);
    return rc;
}

const sqlite3_module kSessionModule = {
    /* iVersion */ 1,
    /* xCreate */ connect,
    /* xConnect */ connect,
    /* xBestIndex */ bestIndex,
    /* xDisconnect */ disconnect,
    /* xDestroy */ destroy,
    /* xOpen */ openCursor,
    /* xClose */ closeCursor,
    /* xFilter */ filter,
    /* xNext */ next,
    /* xEof */ eof,
    /* xColumn */ column,
    /* xRowid */ rowid,
    /* xUpdate */ update,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

} // namespace

QString sessionTableStatement(const QString& table, const QString& columns) {
    return QStringLiteral("CREATE VIRTUAL TABLE %1 USING %2(%3)").arg(table, QLatin1String(kModule), columns);
}

void registerSessionTables(sqlite3* db) {
    if (sqlite3_create_module_v2(db, kModule, &kSessionModule, nullptr, nullptr) != SQLITE_OK)
        throw Error(QStringLiteral("Cannot register the session tables: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace db::sqlite
