// The reference computation; see StockAgeReference.h. Written from the report's rules,
// not from the statement: filter each box, find its band, and accumulate per product.
#include "StockAgeReference.h"

#include <cmath>

namespace reports::testing {
namespace {

// Computes the expected report rows in memory from a list of boxes. A first pass drops the boxes
// the filters exclude and adds the others to a row per line code and product code, with helper
// sums kept under the same key. A second pass turns these sums into totals and gathers weights per
// line and overall. The averages come last, because they need the totals of all rows.
bool kindWanted(const BoxFacts& b, const FiltrosIdadeEstoque& f) {
    // A classification outside these four, such as the fixture's EMB, is left out whatever the
    // filters say.
    return (b.tipoClassificacao == QLatin1String("CCO") && f.tendal) ||
           (b.tipoClassificacao == QLatin1String("CSO") && f.desossa) ||
           (b.tipoClassificacao == QLatin1String("MIU") && f.miudo) ||
           (b.tipoClassificacao == QLatin1String("SUB") && f.subProduto);
}

// Zero in a company, line, warehouse or product filter means no restriction. The line filter is
// compared with the line's key, the product filter with the product's code. Boxes of tipo G are
// left out once liberadoSaida is set.
bool taken(const BoxFacts& b, const FiltrosIdadeEstoque& f) {
    return !b.cancelado && !b.expedido && (f.codigoEmpresa == 0 || b.empresa == f.codigoEmpresa) &&
           (f.linha == 0 || b.sequencialLinha == f.linha) && (f.almoxarifado == 0 || b.almoxarifado == f.almoxarifado) &&
           kindWanted(b, f) && (b.tipo != QLatin1String("G") || !b.liberadoSaida) &&
           (f.produto == 0 || b.codigoProduto == f.produto);
}

// Band index 0..5, or -1. A band that is not stored covers day 0 only.
int bandOf(double age, const FaixasDias& faixas) {
    // Both ends belong to the band and the first match wins, so where bands overlap the lower
    // index takes the box.
    for (int n = 0; n < 6; ++n) {
        const FaixaDias range = faixas[size_t(n)].value_or(FaixaDias{0, 0});
        if (age >= range.valorInicial && age <= range.valorFinal) return n;
    }
    return -1;
}

// std::round takes halves away from zero, so 2.125 gives 2.13.
double round2(double x) { return std::round(x * 100.0) / 100.0; }

struct Sums {
    double inBandCaixas = 0, inBandPeso = 0, vencidasCaixas = 0, vencidasPeso = 0;
};

} // namespace

std::vector<ReferenceRow> computeReference(const std::vector<BoxFacts>& boxes, const FiltrosIdadeEstoque& f,
                                           double today) {
    std::map<std::pair<int, int>, ReferenceRow> rows;   // (line code, product code)
    std::map<std::pair<int, int>, Sums> sums;
    for (const BoxFacts& b : boxes) {
        if (!taken(b, f)) continue;
        const auto key = std::make_pair(b.codigoLinha, b.codigoProduto);
        ReferenceRow& row = rows[key];
        Sums& s = sums[key];
        row.sequencialLinha = b.sequencialLinha;
        row.codigoLinha = b.codigoLinha;
        row.descricaoLinha = QStringLiteral("%1- %2").arg(b.codigoLinha).arg(b.descricaoLinha);
        row.sequencialProduto = b.sequencialProduto;
        row.codigoProduto = b.codigoProduto;
        row.descricaoProduto = b.descricaoProduto;

        // The time of day is dropped: a box made at 45356.375 is 10 days old when today is 45366.
        const double age = today - std::floor(b.dataProducao);
        const bool expired = b.dataValidade && *b.dataValidade < today;
        // Both limits count. With today 45366 and diasVencer 5, expiry dates from 45366 to 45371
        // qualify, so a box is never both expired and expiring.
        const bool expiring = b.dataValidade && *b.dataValidade >= today && *b.dataValidade <= today + f.diasVencer;
        const int band = bandOf(age, f.faixas);
        if (band >= 0) {
            // Without listarVencidas an expired box adds nothing to its band, but it still goes
            // into the in-band sums, from which the expired sums are taken off later.
            const bool out = expired && !f.listarVencidas;
            row.caixas[band] += out ? 0 : 1;
            row.peso[band] += out ? 0 : b.peso;
            s.inBandCaixas += 1;
            s.inBandPeso += b.peso;
        }
        // Does not depend on the band: expired boxes are summed here even when their age fits
        // none.
        if (expired) {
            s.vencidasCaixas += 1;
            s.vencidasPeso += b.peso;
        }
        if (expiring) {
            row.caixasAVencer += 1;
            row.pesoAVencer += b.peso;
        }
        // Weights the age by the box's weight: 10 at 20 days adds 200. This takes in each box that
        // passed the filters, expired or not.
        row.pesoDiasProducao += age * b.peso;
    }

    std::vector<ReferenceRow> result;
    std::map<int, std::pair<double, double>> perLine;   // line key -> (weight x days, total weight)
    double allDays = 0, allWeight = 0;
    for (auto& [key, row] : rows) {
        const Sums& s = sums[key];
        // Without listarVencidas an expired box inside a band counts once in each sum and cancels
        // out, which agrees with the band columns above.
        row.totalCaixas = s.inBandCaixas - (f.listarVencidas ? 0 : s.vencidasCaixas);
        row.totalPeso = s.inBandPeso - (f.listarVencidas ? 0 : s.vencidasPeso);
        row.caixasVencidas = f.listarVencidas ? s.vencidasCaixas : 0;
        row.pesoVencidas = f.listarVencidas ? s.vencidasPeso : 0;
        perLine[row.sequencialLinha].first += row.pesoDiasProducao;
        perLine[row.sequencialLinha].second += row.totalPeso;
        allDays += row.pesoDiasProducao;
        allWeight += row.totalPeso;
        result.push_back(row);
    }
    for (ReferenceRow& row : result) {
        // A row without positive weight keeps its averages at 0 and is not divided.
        if (row.totalPeso <= 0) continue;
        const auto& line = perLine[row.sequencialLinha];
        // Boxes of 10 at 20 days and 30 at 4 days give (200 + 120) / 40 = 8, not the plain mean of
        // 12.
        row.mediaDias = round2(row.pesoDiasProducao / row.totalPeso);
        row.mediaDiasGeral = round2(allDays / allWeight);
        row.mediaDiasLinha = round2(line.first / line.second);
    }
    return result;   // the map's order is line code, then product code
}

} // namespace reports::testing
