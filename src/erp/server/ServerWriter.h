// Writes the stand-in's rows into its schemas on a PostgreSQL server: master data with
// plain statements, boxes streamed with COPY (a million load in seconds). It takes the
// caller's connection and leaves the transaction to the caller (createDatabase runs the
// whole creation in one); commit() ends the rows and moves each identity column past the
// numbers written.
#pragma once

#include "erp/RowWriter.h"

#include <QHash>

namespace erp::server {

class Connection;

class ServerWriter : public RowWriter {
public:
    explicit ServerWriter(Connection& connection);
    ~ServerWriter() override;   // a COPY still open is abandoned: its boxes are not stored
    ServerWriter(const ServerWriter&) = delete;
    ServerWriter& operator=(const ServerWriter&) = delete;

    void addCompany(const Company& company) override;
    void addWarehouse(const Warehouse& warehouse) override;
    void addLine(const ProductLine& line) override;
    void addProduct(const Product& product) override;
    qint64 addBox(const Box& box) override;
    void addPendingAccountingItem(const PendingAccountingItem& item) override;
    void addBand(const Band& band) override;
    void commit(bool analyze = false) override;

private:
    struct ProductCopy {
        QByteArray codigo;
        QByteArray descricao;
        int sequencialLinha = 0;
        QByteArray tipoClassificacao;
    };
    void endBoxes();            // sends what is buffered and ends the COPY
    void flushBoxes();

    Connection& m_connection;
    QHash<int, ProductCopy> m_products;
    qint64 m_nextBox = 1;
    bool m_copying = false;
    QByteArray m_buffer;        // COPY rows not sent yet
};

// A day count since 1899-12-30 as the server's timestamp text, to the second.
QByteArray timestampText(double days);

} // namespace erp::server
