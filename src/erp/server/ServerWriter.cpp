// Writing the stand-in's rows on the server; see ServerWriter.h.
#include "erp/server/ServerWriter.h"
#include "erp/server/PgConnection.h"

#include "db/DateTime.h"
#include "db/Error.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace erp::server {
namespace {

constexpr qsizetype kCopyChunk = 1 << 20;

QByteArray number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QByteArray(text, int(end - text));
}

// '' is NULL, as on the embedded database.
Value text(const QString& value) {
    if (value.isEmpty()) return std::nullopt;
    return value.toUtf8();
}

Value optionalNumber(const std::optional<double>& value) {
    if (!value) return std::nullopt;
    return number(*value);
}

Value optionalTimestamp(const std::optional<double>& days) {
    if (!days) return std::nullopt;
    return timestampText(*days);
}

Value bytea(const QByteArray& value) {
    if (value.isNull()) return std::nullopt;
    return "\\x" + value.toHex();
}

// One field of a COPY row in text format; fields after the first begin with a tab.
void appendField(QByteArray& row, const Value& value, bool first = false) {
    if (!first) row += '\t';
    if (!value) {
        row += "\\N";
        return;
    }
    for (const char c : *value) {
        switch (c) {
        case '\\': row += "\\\\"; break;
        case '\t': row += "\\t"; break;
        case '\n': row += "\\n"; break;
        case '\r': row += "\\r"; break;
        default: row += c;
        }
    }
}

// Identity columns and their tables: after rows with explicit numbers, the next number
// the server gives is past the highest one.
const char* const kIdentities[][2] = {
    {"velso.etiqueta", "sequencial_etiqueta"},  {"velso_fis.empresa", "codigo_empresa"},
    {"velso_fis.contabilizacao_pendente", "chave"}, {"velso_mat.almoxarifado", "codigo_almoxarifado"},
    {"velso_ven.linha", "sequencial_linha"},     {"velso_ven.produto", "sequencial_produto"},
};

} // namespace

QByteArray timestampText(double days) {
    double whole = std::floor(days);
    qint64 seconds = std::llround((days - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    const QDate date = db::epochDate().addDays(qint64(whole));
    char text[40];
    const int size = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02lld:%02lld:%02lld", date.year(), date.month(),
                                   date.day(), seconds / 3600, seconds / 60 % 60, seconds % 60);
    return QByteArray(text, size);
}

ServerWriter::ServerWriter(Connection& connection) : m_connection(connection) {
    const Result products = m_connection.query(QStringLiteral(
        "SELECT sequencial_produto, codigo_produto, descricao, sequencial_linha, tipo_classificacao "
        "  FROM velso_ven.produto"));
    for (int row = 0; row < products.rows(); ++row)
        m_products.insert(int(products.integer(row, 0)),
                          ProductCopy{products.text(row, 1).toUtf8(), products.text(row, 2).toUtf8(),
                                      int(products.integer(row, 3)), products.text(row, 4).toUtf8()});
    const Result last = m_connection.query(QStringLiteral("SELECT coalesce(max(sequencial_etiqueta), 0) FROM velso.etiqueta"));
    m_nextBox = last.integer(0, 0) + 1;
}

ServerWriter::~ServerWriter() {
    if (m_copying) {
        PQputCopyEnd(m_connection.handle(), "abandoned");
        while (PGresult* result = PQgetResult(m_connection.handle())) PQclear(result);
    }
}

void ServerWriter::flushBoxes() {
    m_connection.copySend(m_buffer);
    m_buffer.clear();
}

void ServerWriter::endBoxes() {
    if (!m_copying) return;
    flushBoxes();
    m_copying = false;
    m_connection.copyEnd();
}

void ServerWriter::addCompany(const Company& company) {
    endBoxes();
    m_connection.query(QStringLiteral("INSERT INTO velso_fis.empresa (codigo_empresa, razao_social, logotipo) "
                                      "VALUES ($1, $2, $3::bytea)"),
                       {QByteArray::number(company.codigo), text(company.razaoSocial), bytea(company.logotipo)});
}

void ServerWriter::addWarehouse(const Warehouse& warehouse) {
    endBoxes();
    m_connection.query(QStringLiteral("INSERT INTO velso_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) "
                                      "VALUES ($1, $2, $3, $4)"),
                       {QByteArray::number(warehouse.codigo), QByteArray::number(warehouse.empresa),
                        text(warehouse.nome), QByteArray(warehouse.ativo ? "1" : "0")});
}

void ServerWriter::addLine(const ProductLine& line) {
    endBoxes();
    m_connection.query(QStringLiteral("INSERT INTO velso_ven.linha (sequencial_linha, codigo_linha, descricao) "
                                      "VALUES ($1, $2, $3)"),
                       {QByteArray::number(line.sequencial), QByteArray::number(line.codigo), text(line.descricao)});
}

void ServerWriter::addProduct(const Product& product) {
    endBoxes();
    const QByteArray codigo = QByteArray::number(product.codigo);
    m_connection.query(QStringLiteral("INSERT INTO velso_ven.produto (sequencial_produto, codigo_produto, descricao, "
                                      "  sequencial_linha, tipo_classificacao, dias_validade) "
                                      "VALUES ($1, $2, $3, $4, $5, $6)"),
                       {QByteArray::number(product.sequencial), codigo, text(product.descricao),
                        QByteArray::number(product.sequencialLinha), text(product.tipoClassificacao),
                        QByteArray::number(product.diasValidade)});
    m_products.insert(product.sequencial, ProductCopy{codigo, product.descricao.toUtf8(), product.sequencialLinha,
                                                      product.tipoClassificacao.toUtf8()});
}

qint64 ServerWriter::addBox(const Box& box) {
    const auto product = m_products.constFind(box.produto);
    if (product == m_products.constEnd())
        throw db::Error(QStringLiteral("Unknown product %1 for a box.").arg(box.produto));
    if (!m_copying) {
        m_connection.copyStart(QStringLiteral(
            "COPY velso.etiqueta (sequencial_etiqueta, codigo_almoxarifado, sequencial_linha, sequencial_produto, "
            "  codigo_produto, descricao_produto, peso, data_producao, data_validade, tipo_classificacao, tipo, "
            "  liberado_saida, cancelado, expedido, data_baixa) FROM STDIN"));
        m_copying = true;
    }
    const auto orNull = [](const QByteArray& value) { return value.isEmpty() ? Value() : Value(value); };
    const qint64 sequencial = m_nextBox++;
    QByteArray row;
    appendField(row, QByteArray::number(sequencial), /*first=*/true);
    appendField(row, QByteArray::number(box.almoxarifado));
    appendField(row, QByteArray::number(product->sequencialLinha));
    appendField(row, QByteArray::number(box.produto));
    appendField(row, orNull(product->codigo));
    appendField(row, orNull(product->descricao));
    appendField(row, number(box.peso));
    appendField(row, timestampText(box.dataProducao));
    appendField(row, optionalTimestamp(box.dataValidade));
    appendField(row, box.tipoClassificacao.isEmpty() ? orNull(product->tipoClassificacao) : text(box.tipoClassificacao));
    appendField(row, text(box.tipo));
    appendField(row, QByteArray(box.liberadoSaida ? "1" : "0"));
    appendField(row, QByteArray(box.cancelado ? "1" : "0"));
    appendField(row, QByteArray(box.expedido ? "1" : "0"));
    appendField(row, optionalTimestamp(box.dataBaixa));
    m_buffer += row;
    m_buffer += '\n';
    if (m_buffer.size() >= kCopyChunk) flushBoxes();
    return sequencial;
}

void ServerWriter::addPendingAccountingItem(const PendingAccountingItem& item) {
    endBoxes();
    m_connection.query(QStringLiteral("INSERT INTO velso_fis.contabilizacao_pendente (chave, codigo_empresa, data, especie, "
                                      "  documento, conta_debito, conta_credito, valor) "
                                      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"),
                       {QByteArray::number(item.chave), QByteArray::number(item.empresa), timestampText(item.data),
                        text(item.especie), text(item.documento), text(item.contaDebito), text(item.contaCredito),
                        optionalNumber(item.valor)});
}

void ServerWriter::addBand(const Band& band) {
    endBoxes();
    m_connection.query(QStringLiteral("INSERT INTO velso_ven.param_rel_idade_estoque (numero_coluna, descricao, "
                                      "  valor_inicial, valor_final) VALUES ($1, $2, $3, $4)"),
                       {band.numeroColuna ? Value(QByteArray::number(*band.numeroColuna)) : Value(),
                        text(band.descricao), number(band.valorInicial), number(band.valorFinal)});
}

void ServerWriter::commit(bool analyze) {
    endBoxes();
    for (const auto& [table, column] : kIdentities)
        m_connection.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%2), 0) + 1, false) "
                                         "  FROM %1")
                              .arg(QLatin1String(table), QLatin1String(column)));
    if (analyze)
        m_connection.exec(QStringLiteral("ANALYZE velso.etiqueta, velso_fis.empresa, velso_fis.contabilizacao_pendente, "
                                         "velso_mat.almoxarifado, velso_ven.linha, velso_ven.produto"));
}

} // namespace erp::server
