// Writes ERP master data and labelled boxes into a database folder through a connection
// of its own, in one transaction, with prepared statements: the demo generator and the
// test fixtures both use it. Dates are day counts since 1899-12-30 (db::DateTime).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace erp {

namespace native { class Connection; class Statement; class Transaction; }

struct Company {
    int codigo = 0;
    QString razaoSocial;
    QByteArray logotipo;        // Windows bitmap; empty: no logo (NULL)
};

struct Warehouse {
    int codigo = 0;
    int empresa = 0;
    QString nome;
    bool ativo = true;
};

struct ProductLine {
    int sequencial = 0;
    int codigo = 0;
    QString descricao;
};

struct Product {
    int sequencial = 0;
    int codigo = 0;             // stored as the text of a whole number
    QString descricao;
    int sequencialLinha = 0;
    QString tipoClassificacao;  // 'CCO' Tendal, 'CSO' Desossa, 'MIU' Miúdos, 'SUB' Sub-Produto, or other
    int diasValidade = 0;       // shelf life in days
};

// One labelled box. Product code, description and line are copied from the product,
// as printed on the label; the classification defaults to the product's.
struct Box {
    int almoxarifado = 0;
    int produto = 0;                          // SEQUENCIAL_PRODUTO of a product already written
    double peso = 0.0;
    double dataProducao = 0.0;
    std::optional<double> dataValidade;
    QString tipoClassificacao;                // empty: the product's
    QString tipo = QStringLiteral("N");       // 'G' boxes count as stock only until released
    bool liberadoSaida = false;
    bool cancelado = false;
    bool expedido = false;
    std::optional<double> dataBaixa;          // written off: no longer in the stock position
};

struct PendingAccountingItem {
    int chave = 0;
    int empresa = 0;
    double data = 0.0;
    QString especie;
    QString documento;
    QString contaDebito;        // empty: not given
    QString contaCredito;
    std::optional<double> valor;
};

struct Band {
    std::optional<int> numeroColuna;
    QString descricao;
    double valorInicial = 0;
    double valorFinal = 0;
};

class DataWriter {
public:
    // Opens the folder's schema files. With `bulk`, durability is traded for speed
    // (no journal sync) for the length of the writer: for generating data only.
    explicit DataWriter(const QString& folder, bool bulk = false);
    ~DataWriter();   // rolls back unless commit() ran
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;

    void addCompany(const Company& company);
    void addWarehouse(const Warehouse& warehouse);
    void addLine(const ProductLine& line);
    void addProduct(const Product& product);
    qint64 addBox(const Box& box);            // returns SEQUENCIAL_ETIQUETA; throws for an unknown product
    void addPendingAccountingItem(const PendingAccountingItem& item);
    void addBand(const Band& band);

    // Commits, then refreshes the planner's statistics when asked.
    void commit(bool analyze = false);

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
