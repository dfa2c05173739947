// The hand-written stock age pass; see StockAgePass.h.
#include "StockAgePass.h"

#include "db/DateTime.h"

#include <cmath>

namespace bench {
namespace {

enum Column { Linha, Produto, Codigo, Descricao, Peso, Producao, Validade, Almoxarifado, Cancelado, Expedido,
              Classificacao, Tipo, Liberado };

struct Accumulator {
    ProductTotals row;
    double inBandCaixas = 0, inBandPeso = 0, vencidasCaixas = 0, vencidasPeso = 0;
};

bool kindWanted(const QString& kind, const reports::FiltrosIdadeEstoque& f) {
    if (kind.size() != 3) return false;
    if (kind == QLatin1String("CCO")) return f.tendal;
    if (kind == QLatin1String("CSO")) return f.desossa;
    if (kind == QLatin1String("MIU")) return f.miudo;
    if (kind == QLatin1String("SUB")) return f.subProduto;
    return false;
}

double round2(double x) { return std::round(x * 100.0) / 100.0; }

// A date as the layer holds it (a date-time, or a number for an untyped column) as a day count.
double days(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return db::DateTime::fromQDateTime(v.toDateTime()).days;
    return v.toDouble();
}

} // namespace

QString scanStatement() {
    return QStringLiteral(
        "SELECT V.SEQUENCIAL_LINHA, V.SEQUENCIAL_PRODUTO, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO, V.PESO, "
        "V.DATA_PRODUCAO, V.DATA_VALIDADE, V.CODIGO_ALMOXARIFADO, V.CANCELADO, V.EXPEDIDO, V.TIPO_CLASSIFICACAO, "
        "V.TIPO, V.LIBERADO_SAIDA FROM VELSO.V_POSICAO_ETIQUETA V");
}

std::vector<ProductTotals> computeStockAge(const std::vector<std::vector<QVariant>>& rows, const MasterData& master,
                                           const reports::FiltrosIdadeEstoque& f, double today) {
    double ranges[6][2];
    for (int n = 0; n < 6; ++n) {
        const auto range = f.faixas[size_t(n)].value_or(reports::FaixaDias{0, 0});
        ranges[n][0] = range.valorInicial;
        ranges[n][1] = range.valorFinal;
    }
    std::map<std::pair<double, double>, Accumulator> products;   // (line code, product code)
    for (const auto& r : rows) {
        if (r[Cancelado].toDouble() != 0 || r[Expedido].toDouble() != 0) continue;
        const int warehouse = int(r[Almoxarifado].toDouble());
        const int line = int(r[Linha].toDouble());
        if (f.almoxarifado != 0 && warehouse != f.almoxarifado) continue;
        if (f.linha != 0 && line != f.linha) continue;
        if (f.codigoEmpresa != 0 && master.companyOfWarehouse.value(warehouse) != f.codigoEmpresa) continue;
        if (!kindWanted(r[Classificacao].toString(), f)) continue;
        if (r[Tipo].toString() == QLatin1String("G") && r[Liberado].toDouble() != 0) continue;
        const double code = r[Codigo].toDouble();
        if (f.produto != 0 && code != f.produto) continue;
        const auto lineData = master.lines.value(line);
        if (!master.companyOfWarehouse.contains(warehouse) || !master.lines.contains(line)) continue;

        Accumulator& a = products[{lineData.first, code}];
        a.row.sequencialLinha = line;
        a.row.codigoLinha = lineData.first;
        a.row.sequencialProduto = r[Produto].toDouble();
        a.row.codigoProduto = code;
        const double peso = r[Peso].isNull() ? 0.0 : r[Peso].toDouble();
        const double age = today - std::floor(days(r[Producao]));
        const bool hasExpiry = !r[Validade].isNull();
        const double expiry = hasExpiry ? days(r[Validade]) : 0;
        const bool expired = hasExpiry && expiry < today;
        int band = -1;
        for (int n = 0; n < 6 && band < 0; ++n)
            if (age >= ranges[n][0] && age <= ranges[n][1]) band = n;
        if (band >= 0) {
            const bool out = expired && !f.listarVencidas;
            a.row.caixas[band] += out ? 0 : 1;
            a.row.peso[band] += out ? 0 : peso;
            a.inBandCaixas += 1;
            a.inBandPeso += peso;
        }
        if (expired) {
            a.vencidasCaixas += 1;
            a.vencidasPeso += peso;
        }
        if (hasExpiry && expiry >= today && expiry <= today + f.diasVencer) {
            a.row.caixasAVencer += 1;
            a.row.pesoAVencer += peso;
        }
        a.row.pesoDiasProducao += age * peso;
    }

    std::vector<ProductTotals> result;
    std::map<double, std::pair<double, double>> perLine;
    double allDays = 0, allWeight = 0;
    for (auto& [key, a] : products) {
        ProductTotals& t = a.row;
        t.totalCaixas = a.inBandCaixas - (f.listarVencidas ? 0 : a.vencidasCaixas);
        t.totalPeso = a.inBandPeso - (f.listarVencidas ? 0 : a.vencidasPeso);
        t.caixasVencidas = f.listarVencidas ? a.vencidasCaixas : 0;
        t.pesoVencidas = f.listarVencidas ? a.vencidasPeso : 0;
        perLine[t.sequencialLinha].first += t.pesoDiasProducao;
        perLine[t.sequencialLinha].second += t.totalPeso;
        allDays += t.pesoDiasProducao;
        allWeight += t.totalPeso;
        result.push_back(t);
    }
    for (ProductTotals& t : result) {
        if (t.totalPeso <= 0) continue;
        t.mediaDias = round2(t.pesoDiasProducao / t.totalPeso);
        t.mediaDiasGeral = round2(allDays / allWeight);
        t.mediaDiasLinha = round2(perLine[t.sequencialLinha].first / perLine[t.sequencialLinha].second);
    }
    return result;
}

} // namespace bench
