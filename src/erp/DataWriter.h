// Writes ERP master data and labelled boxes into a database folder through a connection
// of its own, in one transaction, with prepared statements: the demo generator and the
// test fixtures both use it.
#pragma once

#include "erp/RowWriter.h"

#include <QHash>
#include <memory>

namespace erp {

namespace native { class Connection; class Statement; class Transaction; }

class DataWriter : public RowWriter {
public:
    // Opens the folder's schema files. With `bulk`, durability is traded for speed
    // (no journal sync) for the length of the writer: for generating data only.
    explicit DataWriter(const QString& folder, bool bulk = false);
    ~DataWriter() override;   // rolls back unless commit() ran
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;

    void addCompany(const Company& company) override;
    void addWarehouse(const Warehouse& warehouse) override;
    void addLine(const ProductLine& line) override;
    void addProduct(const Product& product) override;
    qint64 addBox(const Box& box) override;
    void addPendingAccountingItem(const PendingAccountingItem& item) override;
    void addBand(const Band& band) override;

    // Commits, then refreshes the planner's statistics when asked.
    void commit(bool analyze = false) override;

private:
    struct ProductCopy {
        QByteArray codigo;
        QByteArray descricao;
        int sequencialLinha = 0;
        QByteArray tipoClassificacao;
    };
    std::unique_ptr<native::Connection> m_connection;
    std::unique_ptr<native::Transaction> m_transaction;
    std::unique_ptr<native::Statement> m_insertBox;
    QHash<int, ProductCopy> m_products;
};

} // namespace erp
