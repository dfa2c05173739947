// The numbers of one row of the stock age report, read from the statement's query or from
// an equivalent, and the comparison that proves two ways of computing them agree.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Query;
}

namespace bench {

struct ProductTotals {
    double sequencialLinha = 0, codigoLinha = 0, sequencialProduto = 0, codigoProduto = 0;
    double caixas[6] = {}, peso[6] = {};
    double totalCaixas = 0, totalPeso = 0, caixasVencidas = 0, pesoVencidas = 0;
    double caixasAVencer = 0, pesoAVencer = 0, pesoDiasProducao = 0;
    double mediaDias = 0, mediaDiasGeral = 0, mediaDiasLinha = 0;
};

// One row's numbers, each read by its column name through `number`.
ProductTotals totalsOf(const std::function<double(const QString& column)>& number);
// Every row of an open query holding the report's columns, in its order.
std::vector<ProductTotals> readTotals(db::Query& query);

// One text per value that differs between `a` and `b` (relative tolerance 1e-6), labelled
// with `aName` and `bName`; empty when they agree row by row.
QStringList compareTotals(const std::vector<ProductTotals>& a, const std::vector<ProductTotals>& b,
                          const char* aName, const char* bName);

} // namespace bench
