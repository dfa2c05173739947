// Deterministic demo data of a meat plant: companies (with and without logo),
// warehouses (active and inactive), product lines and products, and labelled boxes in
// stock plus shipped, cancelled and written-off ones. The same seed and day give the
// same data.
#pragma once

#include <QDate>
#include <QString>

namespace erp {

class RowWriter;

struct DemoOptions {
    qint64 boxesInStock = 20000;   // boxes neither cancelled, shipped nor written off
    quint64 seed = 1;
    QDate today;                   // the plant's "today"; invalid: the current date
};

struct DemoSummary {
    int companies = 0, warehouses = 0, lines = 0, products = 0;
    qint64 boxesInStock = 0, boxesShipped = 0, boxesCancelled = 0, boxesWrittenOff = 0;
    int pendingAccountingItems = 0;
};

// Writes the demo data into a database folder made by createDatabase (empty of data).
// Throws db::Error.
DemoSummary fillDemoData(const QString& folder, const DemoOptions& options);

// Writes the same rows into any writer on an empty database, then commits it (with
// statistics). Throws db::Error.
DemoSummary writeDemoData(RowWriter& writer, const DemoOptions& options);

} // namespace erp
