// The differential fuzzer's runner: one statement on both back ends, the two answers
// compared by Oracle's rules (values, NULLs, column types, the error number when both
// refuse).
#pragma once

#include "db/Driver.h"

#include <string>

namespace difffuzz {

// One back end's answer: its rows, or the Oracle error it gave.
struct Answer {
    bool refused = false;
    int code = 0;
    std::string message;
    db::ResultSet result;
};

Answer ask(db::Connection& connection, const std::string& statement);

// How two answers differ. Agreeing answers have an empty kind.
// Numbers that differ only beyond 15 significant digits (directly, or written in a text)
// agree, with `precision` set: the embedded back end computes in binary doubles,
// the server in decimals, and a double holds 15 digits.
struct Difference {
    std::string kind;     // "one refused", "error number", "columns", "types", "rows", "values"
    std::string detail;
    bool precision = false;
    bool agree() const { return kind.empty(); }
};

// `ordered`: the statement orders its rows completely, so order counts; else the rows
// are compared as multisets.
Difference compare(const Answer& embedded, const Answer& server, bool ordered);

// An answer as text for a findings file: the error, or the columns with their types and
// the rows.
std::string describe(const Answer& answer);

} // namespace difffuzz
