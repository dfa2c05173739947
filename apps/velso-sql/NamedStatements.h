// The system's own statements that velso-sql can print (--print-statement), so that
// scripts run them exactly as the library does.
#pragma once

#include <QString>

namespace velsosql {

// The statement's text followed by its parameters as comment lines. Throws UsageError
// for an unknown name.
QString namedStatement(const QString& name);

} // namespace velsosql
