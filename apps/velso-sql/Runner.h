// What velso-sql does with a parsed command line: create a database folder (with demo
// data), add a user, and run scripts on one connection, printing results as CSV.
// Every failure is thrown (db::Error or std::runtime_error) for main to report.
#pragma once

#include "CommandLine.h"

#include <QTextStream>

namespace velsosql {

void initFolder(const CommandLine& line, QTextStream& err);
void addUser(const CommandLine& line);
void runScripts(const CommandLine& line, QTextStream& out);

} // namespace velsosql
