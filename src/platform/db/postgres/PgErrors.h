// The server's errors as the Oracle errors the windows know: the SQLSTATE picks the
// Oracle number and text, and the server's own code and message stay beside them. An
// error that a routine raises with an Oracle text ("ORA-20001: ...") keeps that text.
#pragma once

#include "db/Error.h"

#include <libpq-fe.h>

namespace db::postgres {

// The error of a failed result.
Error resultError(const PGresult* result, const QString& statement);
// A failed connection attempt or a lost connection.
Error connectionError(const PGconn* conn, const QString& statement = {});

// The Oracle number and text for a SQLSTATE and the server's details (exposed for tests).
struct OracleText {
    int code = 0;
    QString text;
};
OracleText oracleTextFor(const QString& sqlState, const QString& message, const QString& constraint,
                         const QString& schema, const QString& table, const QString& column);

} // namespace db::postgres
