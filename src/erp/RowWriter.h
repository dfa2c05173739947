// The rows the stand-in's data are made of, and the one interface that writes them:
// the embedded database folder's DataWriter and the server's ServerWriter both take the
// same rows, so one generator (the demo data) and the test fixtures feed either. Dates
// are day counts since 1899-12-30 (db::DateTime).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace erp {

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

class RowWriter {
public:
    virtual ~RowWriter() = default;

    virtual void addCompany(const Company& company) = 0;
    virtual void addWarehouse(const Warehouse& warehouse) = 0;
    virtual void addLine(const ProductLine& line) = 0;
    virtual void addProduct(const Product& product) = 0;
    // Returns SEQUENCIAL_ETIQUETA; throws db::Error for a product not written before.
    virtual qint64 addBox(const Box& box) = 0;
    virtual void addPendingAccountingItem(const PendingAccountingItem& item) = 0;
    virtual void addBand(const Band& band) = 0;

    // Ends the writing: the rows are stored, and with `analyze` the planner's statistics
    // are refreshed once they are.
    virtual void commit(bool analyze = false) = 0;
};

} // namespace erp
