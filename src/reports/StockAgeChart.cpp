// The stock age chart's sums, colours and texts; see StockAgeChart.h.
#include "reports/StockAgeChart.h"

#include "reports/Q_Relatorio.h"

#include "report/Pipeline.h"

namespace reports {

namespace {
double numero(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }
}

void GraficoIdadeEstoque::limpar() {
    m_linhas.clear();
    m_dataEstoque = QDateTime();
    m_legendaAVencer.clear();
}

void GraficoIdadeEstoque::adicionar(const report::DataPipeline& linhas) {
    const auto valor = [&linhas](const QString& field) { return linhas.value(field); };
    if (m_linhas.empty()) {
        m_dataEstoque = valor(QStringLiteral("P_DATA_ESTOQUE")).toDateTime();
        m_legendaAVencer = valor(QStringLiteral("P_DIAS_VENCER")).toString();
    }
    const QVariant codigo = valor(QStringLiteral("CODIGO_LINHA"));
    if (m_linhas.empty() || m_linhas.back().codigo != codigo)
        m_linhas.push_back({codigo, valor(QStringLiteral("DESCRICAO_LINHA")).toString(), {}, 0, 0, 0});
    LinhaGrafico& l = m_linhas.back();
    for (size_t n = 0; n < l.pesos.size(); ++n) l.pesos[n] += numero(valor(QStringLiteral("PESO_") + QLatin1String(SufixosFaixas[n])));
    l.total += numero(valor(QStringLiteral("TOTAL_PESO")));
    l.vencidos += numero(valor(QStringLiteral("PESO_VENCIDAS")));
    l.aVencer += numero(valor(QStringLiteral("PESO_A_VENCER")));
}

QString BaseIdade(const QDateTime& dataEstoque) {
    if (!dataEstoque.isValid()) return {};
    return QString::fromUtf8("Idade = dias desde a fabricação, em ") + dataEstoque.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QColor CorFaixa(int n) {
    static const QColor cores[6] = {QColor(0xC7, 0xE9, 0xB4), QColor(0x7F, 0xCD, 0xBB), QColor(0x41, 0xB6, 0xC4),
                                    QColor(0x1D, 0x91, 0xC0), QColor(0x22, 0x5E, 0xA8), QColor(0x0C, 0x2C, 0x84)};
    return cores[n];
}
QColor CorVencidos() { return QColor(0xD7, 0x19, 0x1C); }
QColor CorAVencer() { return QColor(0xF2, 0x8E, 0x2B); }

report::ChartData DadosGrafico(const GraficoIdadeEstoque& grafico, const std::array<QString, 6>& legendas) {
    report::ChartData dados;
    for (int n = 0; n < 6; ++n) dados.series.push_back({legendas[size_t(n)], CorFaixa(n)});
    dados.marks = {{QStringLiteral("Vencidos"), CorVencidos()}, {grafico.legendaAVencer(), CorAVencer()}};
    for (const LinhaGrafico& l : grafico.linhas())
        dados.bars.push_back({l.descricao, std::vector<double>(l.pesos.begin(), l.pesos.end()), l.total, {l.vencidos, l.aVencer}});
    return dados;
}

} // namespace reports
