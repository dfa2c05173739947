// Q_Relatorio, the stock age report's query: one statement that aggregates the labelled
// boxes in stock into one row per product line and product, with boxes and weight per
// manufacturing-day band, totals, expired and about-to-expire quantities, weighted
// average ages and the header texts. The statement is Oracle SQL, held as lines.
#pragma once

#include <QStringList>
#include <array>
#include <optional>

namespace db { class Query; }

namespace reports {

// The statement, line by line.
QStringList StatementRelatorioIdadeEstoque();

// Band n (from 1) fills the result columns CAIXAS_<suffix> and PESO_<suffix> with the n-th
// suffix, named after the default bands whatever the stored bands are.
inline constexpr const char* SufixosFaixas[6] = {"01A15", "16A25", "26A35", "36A45", "46A65", "66A"};

// Its parameters (all floating-point), and its result columns in order.
const QStringList& ParametrosRelatorioIdadeEstoque();
const QStringList& ColunasRelatorioIdadeEstoque();

// A band of days since manufacture, both ends inclusive.
struct FaixaDias {
    double valorInicial = 0;
    double valorFinal = 0;
};
using FaixasDias = std::array<std::optional<FaixaDias>, 6>;   // band n at index n-1; none: not stored

// The six default bands: 1-15, 16-25, 26-35, 36-45, 46-65, 66-9999.
FaixasDias FaixasPadrao();

// What the window's filters give the statement. Codes 0 mean "all"; `linha` is the
// line's SEQUENCIAL_LINHA (0: all lines), `produto` the product code (0: all).
struct FiltrosIdadeEstoque {
    double codigoEmpresa = 0;
    double almoxarifado = 0;
    double linha = 0;
    double produto = 0;
    double diasVencer = 5;
    bool tendal = true, desossa = true, miudo = true, subProduto = true;
    bool listarVencidas = false;
    FaixasDias faixas = FaixasPadrao();
};

// Binds every parameter of a query holding the statement: filters, then all band
// parameters to 0, then the bands that exist, as floating-point numbers.
void BindRelatorioIdadeEstoque(db::Query& query, const FiltrosIdadeEstoque& filtros);

} // namespace reports
