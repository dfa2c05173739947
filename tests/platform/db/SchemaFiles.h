// Test helpers shared by the database tests: schema files written with SQLite directly
// (SchemaFile.h, also used by the search tests), and readable QString values in failure
// messages.
#pragma once

#include "SchemaFile.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
