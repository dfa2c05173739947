// Reading and comparing the report's numbers; see StockAgeTotals.h.
#include "StockAgeTotals.h"

#include "db/Query.h"
#include "reports/Q_Relatorio.h"

#include <algorithm>
#include <cmath>

namespace bench {

ProductTotals totalsOf(const std::function<double(const QString& column)>& num) {
    ProductTotals t;
    t.sequencialLinha = num(QStringLiteral("SEQUENCIAL_LINHA"));
    t.codigoLinha = num(QStringLiteral("CODIGO_LINHA"));
    t.sequencialProduto = num(QStringLiteral("SEQUENCIAL_PRODUTO"));
    t.codigoProduto = num(QStringLiteral("CODIGO_PRODUTO"));
    for (int n = 0; n < 6; ++n) {
        t.caixas[n] = num(QStringLiteral("CAIXAS_") + QLatin1String(reports::SufixosFaixas[n]));
        t.peso[n] = num(QStringLiteral("PESO_") + QLatin1String(reports::SufixosFaixas[n]));
    }
    t.totalCaixas = num(QStringLiteral("TOTAL_CAIXAS"));
    t.totalPeso = num(QStringLiteral("TOTAL_PESO"));
    t.caixasVencidas = num(QStringLiteral("CAIXAS_VENCIDAS"));
    t.pesoVencidas = num(QStringLiteral("PESO_VENCIDAS"));
    t.caixasAVencer = num(QStringLiteral("CAIXAS_A_VENCER"));
    t.pesoAVencer = num(QStringLiteral("PESO_A_VENCER"));
    t.pesoDiasProducao = num(QStringLiteral("PESO_DIAS_PRODUCAO"));
    t.mediaDias = num(QStringLiteral("MEDIA_DIAS"));
    t.mediaDiasGeral = num(QStringLiteral("MEDIA_DIAS_GERAL"));
    t.mediaDiasLinha = num(QStringLiteral("MEDIA_DIAS_LINHA"));
    return t;
}

std::vector<ProductTotals> readTotals(db::Query& q) {
    std::vector<ProductTotals> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back(totalsOf([&q](const QString& name) { return q.fieldByName(name).asFloat(); }));
    return rows;
}

QStringList compareTotals(const std::vector<ProductTotals>& a, const std::vector<ProductTotals>& b,
                          const char* aName, const char* bName) {
    if (a.size() != b.size()) return {QStringLiteral("row count %1 vs %2").arg(a.size()).arg(b.size())};
    QStringList differences;
    const auto check = [&](const char* name, double x, double y, size_t row) {
        if (std::fabs(x - y) > 1e-6 * std::max(1.0, std::fabs(y)))
            differences << QStringLiteral("%1 of row %2: %3 %4, %5 %6").arg(QLatin1String(name)).arg(row)
                               .arg(QLatin1String(aName)).arg(x, 0, 'g', 15).arg(QLatin1String(bName)).arg(y, 0, 'g', 15);
    };
    for (size_t i = 0; i < a.size(); ++i) {
        check("SEQUENCIAL_LINHA", a[i].sequencialLinha, b[i].sequencialLinha, i);
        check("CODIGO_LINHA", a[i].codigoLinha, b[i].codigoLinha, i);
        check("SEQUENCIAL_PRODUTO", a[i].sequencialProduto, b[i].sequencialProduto, i);
        check("CODIGO_PRODUTO", a[i].codigoProduto, b[i].codigoProduto, i);
        for (int n = 0; n < 6; ++n) {
            check("CAIXAS band", a[i].caixas[n], b[i].caixas[n], i);
            check("PESO band", a[i].peso[n], b[i].peso[n], i);
        }
        check("TOTAL_CAIXAS", a[i].totalCaixas, b[i].totalCaixas, i);
        check("TOTAL_PESO", a[i].totalPeso, b[i].totalPeso, i);
        check("CAIXAS_VENCIDAS", a[i].caixasVencidas, b[i].caixasVencidas, i);
        check("PESO_VENCIDAS", a[i].pesoVencidas, b[i].pesoVencidas, i);
        check("CAIXAS_A_VENCER", a[i].caixasAVencer, b[i].caixasAVencer, i);
        check("PESO_A_VENCER", a[i].pesoAVencer, b[i].pesoAVencer, i);
        check("PESO_DIAS_PRODUCAO", a[i].pesoDiasProducao, b[i].pesoDiasProducao, i);
        check("MEDIA_DIAS", a[i].mediaDias, b[i].mediaDias, i);
        check("MEDIA_DIAS_GERAL", a[i].mediaDiasGeral, b[i].mediaDiasGeral, i);
        check("MEDIA_DIAS_LINHA", a[i].mediaDiasLinha, b[i].mediaDiasLinha, i);
    }
    return differences;
}

} // namespace bench
