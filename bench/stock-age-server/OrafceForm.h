// The stock age statement as the report sends it, run by PostgreSQL with the Oracle
// compatibility functions (the orafce extension): the yardstick of a plant that moves the
// ERP's database to a server and keeps its statements.
#pragma once

#include <QString>

namespace db {
class Params;
}

namespace bench {

// `oracleText` with the few edits the server still needs beside the extension's functions:
// each bind as a literal of its value in `params` (psql has no binds), SYSDATE called as
// the extension's function, and TRUNC of a date cast back to the extension's DATE (the
// extension gives a timestamp there, whose differences are intervals instead of days).
// Throws std::runtime_error when the text holds none of the expected spots.
QString orafceForm(const QString& oracleText, const db::Params& params);

// The psql commands that put the extension's functions first, before the form runs.
QString orafceSearchPath();

} // namespace bench
