// Writing master data and boxes; see DataWriter.h.
#include "erp/DataWriter.h"
#include "erp/NativeDb.h"

#include "db/Error.h"

namespace erp {
namespace {

void bindOptional(native::Statement& statement, int index, const std::optional<double>& value) {
    if (value) statement.bindDouble(index, *value);
    else statement.bindNull(index);
}

} // namespace

DataWriter::DataWriter(const QString& folder, bool bulk)
    : m_connection(std::make_unique<native::Connection>(folder)) {
    sqlite3* db = m_connection->handle();
    if (bulk) {
        for (const char* schema : {"velso", "velso_fis", "velso_mat", "velso_ven"})
            native::exec(db, QStringLiteral("PRAGMA %1.journal_mode=MEMORY; PRAGMA %1.synchronous=OFF;"
                                            "PRAGMA %1.cache_size=-65536;").arg(QLatin1String(schema)));
    }
    native::Statement products(db, QStringLiteral(
        "SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, TIPO_CLASSIFICACAO "
        "  FROM velso_ven.PRODUTO"));
    while (products.step())
        m_products.insert(int(products.columnInt(0)),
                          ProductCopy{products.columnText(1).toUtf8(), products.columnText(2).toUtf8(),
                                      int(products.columnInt(3)), products.columnText(4).toUtf8()});
    m_transaction = std::make_unique<native::Transaction>(db);
    m_insertBox = std::make_unique<native::Statement>(db, QStringLiteral(
        "INSERT INTO velso.ETIQUETA (CODIGO_ALMOXARIFADO, SEQUENCIAL_LINHA, SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, "
        "  DESCRICAO_PRODUTO, PESO, DATA_PRODUCAO, DATA_VALIDADE, TIPO_CLASSIFICACAO, TIPO, LIBERADO_SAIDA, "
        "  CANCELADO, EXPEDIDO, DATA_BAIXA) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"));
}

DataWriter::~DataWriter() {
    m_insertBox.reset();        // statements end before the transaction and the connection
    m_transaction.reset();
}

void DataWriter::addCompany(const Company& company) {
    native::Statement insert(m_connection->handle(), QStringLiteral(
        "INSERT INTO velso_fis.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (?1, ?2, ?3)"));
    insert.bindInt(1, company.codigo).bindText(2, company.razaoSocial).bindBlob(3, company.logotipo).run();
}

void DataWriter::addWarehouse(const Warehouse& warehouse) {
    native::Statement insert(m_connection->handle(), QStringLiteral(
        "INSERT INTO velso_mat.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME, ATIVO) VALUES (?1, ?2, ?3, ?4)"));
    insert.bindInt(1, warehouse.codigo).bindInt(2, warehouse.empresa).bindText(3, warehouse.nome)
        .bindInt(4, warehouse.ativo ? 1 : 0).run();
}

void DataWriter::addLine(const ProductLine& line) {
    native::Statement insert(m_connection->handle(), QStringLiteral(
        "INSERT INTO velso_ven.LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (?1, ?2, ?3)"));
    insert.bindInt(1, line.sequencial).bindText(2, QString::number(line.codigo)).bindText(3, line.descricao).run();
}

void DataWriter::addProduct(const Product& product) {
    const QString codigo = QString::number(product.codigo);
    native::Statement insert(m_connection->handle(), QStringLiteral(
        "INSERT INTO velso_ven.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, "
        "  TIPO_CLASSIFICACAO, DIAS_VALIDADE) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    insert.bindInt(1, product.sequencial).bindText(2, codigo).bindText(3, product.descricao)
        .bindInt(4, product.sequencialLinha).bindText(5, product.tipoClassificacao)
        .bindInt(6, product.diasValidade).run();
    m_products.insert(product.sequencial, ProductCopy{codigo.toUtf8(), product.descricao.toUtf8(),
                                                      product.sequencialLinha, product.tipoClassificacao.toUtf8()});
}

qint64 DataWriter::addBox(const Box& box) {
    if (!m_insertBox) throw db::Error(QStringLiteral("The data writer has already committed."));
    const auto product = m_products.constFind(box.produto);
    if (product == m_products.constEnd())
        throw db::Error(QStringLiteral("Unknown product %1 for a box.").arg(box.produto));
    const QByteArray classification = box.tipoClassificacao.isEmpty() ? product->tipoClassificacao
                                                                       : box.tipoClassificacao.toUtf8();
    const QByteArray tipo = box.tipo.toUtf8();
    native::Statement& insert = *m_insertBox;
    insert.bindInt(1, box.almoxarifado).bindInt(2, product->sequencialLinha).bindInt(3, box.produto)
        .bindUtf8(4, product->codigo).bindUtf8(5, product->descricao).bindDouble(6, box.peso)
        .bindDouble(7, box.dataProducao);
    bindOptional(insert, 8, box.dataValidade);
    insert.bindUtf8(9, classification).bindUtf8(10, tipo).bindInt(11, box.liberadoSaida ? 1 : 0)
        .bindInt(12, box.cancelado ? 1 : 0).bindInt(13, box.expedido ? 1 : 0);
    bindOptional(insert, 14, box.dataBaixa);
    insert.run();
    return sqlite3_last_insert_rowid(m_connection->handle());
}

void DataWriter::addPendingAccountingItem(const PendingAccountingItem& item) {
    native::Statement insert(m_connection->handle(), QStringLiteral(
        "INSERT INTO velso_fis.CONTABILIZACAO_PENDENTE (CHAVE, CODIGO_EMPRESA, DATA, ESPECIE, DOCUMENTO, "
        "  CONTA_DEBITO, CONTA_CREDITO, VALOR) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    insert.bindInt(1, item.chave).bindInt(2, item.empresa).bindDouble(3, item.data).bindText(4, item.especie)
        .bindText(5, item.documento).bindText(6, item.contaDebito).bindText(7, item.contaCredito);
    bindOptional(insert, 8, item.valor);
    insert.run();
}

void DataWriter::addBand(const Band& band) {
    native::Statement insert(m_connection->handle(), QStringLiteral(
        "INSERT INTO velso_ven.PARAM_REL_IDADE_ESTOQUE (NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL) "
        "VALUES (?1, ?2, ?3, ?4)"));
    if (band.numeroColuna) insert.bindInt(1, *band.numeroColuna);
    else insert.bindNull(1);
    insert.bindText(2, band.descricao).bindDouble(3, band.valorInicial).bindDouble(4, band.valorFinal).run();
}

void DataWriter::commit(bool analyze) {
    m_insertBox.reset();
    m_transaction->commit();
    if (analyze) native::exec(m_connection->handle(), QStringLiteral("ANALYZE"));
}

} // namespace erp
