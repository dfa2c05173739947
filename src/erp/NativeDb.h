// Thin RAII helpers over the SQLite C API for the ERP stand-in's own work on the schema
// files (creation, demo data, package routines). Every failure becomes a db::Error
// carrying SQLite's text; nothing here knows the Oracle dialect.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace erp::native {

// Runs one or more statements without parameters. Throws db::Error.
void exec(sqlite3* db, const QString& sql);

// A prepared statement; bind by 1-based index, step, read columns. Resets for reuse.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QVariant& value);   // null QVariant binds NULL
    Statement& bindDouble(int index, double value);
    Statement& bindInt(int index, qint64 value);
    Statement& bindText(int index, const QString& value);
    Statement& bindBlob(int index, const QByteArray& value);
    Statement& bindNull(int index);
    // Binds UTF-8 bytes without copying: `value` must outlive the next step().
    Statement& bindUtf8(int index, const QByteArray& value);

    bool step();            // true while a row is available; throws on error
    void run();             // step to the end, then reset
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    double columnDouble(int column) const;
    qint64 columnInt(int column) const;
    QString columnText(int column) const;
    QByteArray columnBlob(int column) const;
    // The column as stored: qlonglong, double, QString, QByteArray, or null.
    QVariant value(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// A connection of the stand-in's own: `velso.db` as main plus the other schema files
// attached under their schema names, so that qualified names work as on the server. It
// is a session of its own: its session tables hold only the rows it wrote.
class Connection {
public:
    explicit Connection(const QString& folder);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Runs its body in one transaction: commits in commit(), rolls back when destroyed first.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    void commit();

private:
    sqlite3* m_db;
    bool m_open = true;
};

} // namespace erp::native
