// Thin RAII helpers over libpq for the stand-in's own work on a PostgreSQL server
// (creating the database's objects, writing its data, administering its accounts).
// Every failure becomes a db::Error carrying the server's text (and the number of an
// "ORA-nnnnn: ..." text the stand-in raised); nothing here knows the
// Oracle dialect. Values travel as text, parameters as $1, $2, ...
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace erp::server {

// A parameter's text; nullopt is NULL.
using Value = std::optional<QByteArray>;

class Result {
public:
    explicit Result(pg_result* result);
    ~Result();
    Result(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;    // empty for NULL
    qint64 integer(int row, int column) const;
    pg_result* get() const { return m_result; }

private:
    pg_result* m_result;
};

class Connection {
public:
    // `uri` is a libpq connection string or URI. An empty `password` leaves it to libpq's
    // usual sources (PGPASSWORD, the password file, the service file). Throws db::Error
    // whose text never holds the password.
    explicit Connection(const QString& uri, const QString& password = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs statements without parameters (several, separated by ';').
    void exec(const QString& sql);
    // Runs one statement with parameters and returns its rows.
    Result query(const QString& sql, const std::vector<Value>& params = {});

    // COPY ... FROM STDIN: start it, send its rows in text format, end it.
    void copyStart(const QString& copyStatement);
    void copySend(const QByteArray& data);
    void copyEnd();

    // The identifier or literal quoted for a statement's text.
    QString identifier(const QString& name);
    QString literal(const QString& value);
    // The SCRAM verifier of `password` for `role`, computed here: the clear text never
    // reaches the server, its logs or an error text.
    QString passwordVerifier(const QString& role, const QString& password);

    pg_conn* handle() const { return m_conn; }

private:
    [[noreturn]] void fail(const QString& what, const QString& statement = {});
    pg_conn* m_conn = nullptr;
};

// Runs its body in one transaction: commits in commit(), rolls back when destroyed first.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    void commit();

private:
    Connection& m_connection;
    bool m_open = true;
};

} // namespace erp::server
