// The stock age report's layout object: its rows, its two print-time handlers and the
// header rules; the bands themselves are built in StockAgeLayoutBands.cpp.
#include "reports/StockAgeLayout.h"

#include "reports/StockAgeLayoutBands.h"
#include "reports/StockAgeRows.h"

#include "querypipeline/QueryPipeline.h"
#include "report/BarChart.h"

namespace reports {

StockAgeLayout::StockAgeLayout(db::Query& Q_Relatorio, ConfiguracaoIdadeEstoque configuracao)
    : StockAgeLayout(std::make_unique<report::QueryPipeline>(Q_Relatorio), nullptr, std::move(configuracao)) {}

StockAgeLayout::StockAgeLayout(report::DataPipeline& linhas, ConfiguracaoIdadeEstoque configuracao)
    : StockAgeLayout(nullptr, &linhas, std::move(configuracao)) {}

StockAgeLayout::StockAgeLayout(std::unique_ptr<report::DataPipeline> adaptador, report::DataPipeline* linhas,
                               ConfiguracaoIdadeEstoque configuracao)
    : m_source(std::move(adaptador)),
      m_rows(std::make_unique<StockAgeRows>(linhas ? *linhas : *m_source)),
      m_report(std::make_unique<report::Report>()) {
    layout::construirRelatorio(*m_report, configuracao);
    layout::construirPaginaGrafico(*m_report);
    m_report->setPipeline(m_rows.get());
    m_report->setBeforePrint([this] { ppRelatorioBeforePrint(); });
    m_report->pageHeader().setBeforePrint([this] { ppHeaderBand1BeforePrint(); });
    m_report->closingPage().setBeforePrint([this] { ppGraficoBeforePrint(); });
}

StockAgeLayout::~StockAgeLayout() = default;

void StockAgeLayout::setFonteEco(FonteEco fonte) { m_rows->setFonteEco(std::move(fonte)); }

// Loads the session company's logo the first time only; whatever goes wrong leaves the
// report without a logo and says nothing.
void StockAgeLayout::ppRelatorioBeforePrint() {
    auto& imagem = m_report->element<report::Image>(QStringLiteral("ppImage1"));
    if (!imagem.isVisible() || imagem.tag() != 0) return;
    imagem.setTag(1);
    try {
        if (!m_logotipo) return;
        const QImage logotipo = m_logotipo();
        if (!logotipo.isNull()) imagem.setPicture(logotipo);
    } catch (...) {
        imagem.clearPicture();
    }
}

void StockAgeLayout::ppHeaderBand1BeforePrint() {
    const CabecalhoIdadeEstoque cabecalho = m_cabecalho ? m_cabecalho() : CabecalhoIdadeEstoque{};
    for (int n = 1; n <= 6; ++n) {
        const QString id = QStringLiteral("pplblDiasColuna%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString legenda = LegendaFaixa(cabecalho.descricoesFaixas[size_t(n - 1)]);
        m_report->element<report::Label>(id).setCaption(legenda);
        m_report->element<report::Label>(id + QStringLiteral("CX")).setCaption(legenda.isEmpty() ? QString() : QStringLiteral("Cx"));
        m_report->element<report::Label>(id + QStringLiteral("KG")).setCaption(legenda.isEmpty() ? QString() : QStringLiteral("Kg"));
    }
    m_report->element<report::CheckBox>(QStringLiteral("ppChkListaVencidos")).setChecked(cabecalho.listarVencidas);
    m_report->element<report::Label>(QStringLiteral("ppLabelP_PRODUTO"))
        .setCaption(EcoProduto(cabecalho.produto, cabecalho.produtoDescricao));
}

// The legend takes the band captions as the last page header printed them.
void StockAgeLayout::ppGraficoBeforePrint() {
    const GraficoIdadeEstoque& grafico = m_rows->grafico();
    m_report->closingPage().setVisible(m_grafico && !grafico.linhas().empty());
    if (!m_report->closingPage().isVisible()) return;
    std::array<QString, 6> legendas;
    for (int n = 1; n <= 6; ++n)
        legendas[size_t(n - 1)] =
            m_report->element<report::Label>(QStringLiteral("pplblDiasColuna%1").arg(n, 2, 10, QLatin1Char('0'))).caption();
    m_report->element<report::Label>(QStringLiteral("ppLblBaseIdade")).setCaption(BaseIdade(grafico.dataEstoque()));
    m_report->element<report::BarChart>(QStringLiteral("ppGrafico")).setData(DadosGrafico(grafico, legendas));
}

QString LegendaFaixa(const std::optional<QString>& descricao) {
    return descricao ? *descricao : QStringLiteral("-");
}

QString EcoProduto(const QString& produto, const QString& descricao) {
    if (produto == QLatin1String("0")) return QStringLiteral("<Todos>");
    return produto + QStringLiteral(" - ") + descricao;
}

} // namespace reports
