// The stock age statement as a PostgreSQL developer writes it for the report's default
// filters (every company, warehouse, line and product; all four kinds; expired boxes out
// of the bands; 5 days to expiry; the six default bands): the reference the back end's
// translation is measured against.
#pragma once

#include <QString>

namespace bench {

QString handWrittenStockAge();

} // namespace bench
