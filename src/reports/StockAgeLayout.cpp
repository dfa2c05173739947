// The stock age report's layout object: its rows, its two print-time handlers and the
// header rules; the bands themselves are built in StockAgeLayoutBands.cpp.
#include "reports/StockAgeLayout.h"

#include "reports/StockAgeLayoutBands.h"

#include "report/QueryPipeline.h"

namespace reports {

// The report's view of the rows. Every field reads through, except the line's and the
// report's average age: the statement gives them only on rows whose own total weight is
// positive (0 elsewhere), and the subtotal and total lines print them from the last row.
// Here each row carries the average of the latest row of its line (of the report) that
// has one, so the last row always shows it; none in the line (report): no value (blank).
class StockAgeLayout::Rows : public report::DataPipeline {
public:
    explicit Rows(report::DataPipeline& linhas) : m_linhas(linhas) {}

    QStringList fieldNames() const override { return m_linhas.fieldNames(); }
    int rowCount() const override { return m_linhas.rowCount(); }
    void first() override {
        m_linhas.first();
        m_mediaGeral = QVariant();
        m_temLinha = false;
        carregar();
    }
    void next() override {
        m_linhas.next();
        carregar();
    }
    bool eof() const override { return m_linhas.eof(); }
    QVariant value(const QString& field) const override {
        if (field.compare(QLatin1String("MEDIA_DIAS_LINHA"), Qt::CaseInsensitive) == 0) return m_mediaLinha;
        if (field.compare(QLatin1String("MEDIA_DIAS_GERAL"), Qt::CaseInsensitive) == 0) return m_mediaGeral;
        return m_linhas.value(field);
    }

private:
    void carregar() {
        if (m_linhas.eof()) return;
        const QVariant linha = m_linhas.value(QStringLiteral("CODIGO_LINHA"));
        if (!m_temLinha || linha != m_linha) {
            m_linha = linha;
            m_temLinha = true;
            m_mediaLinha = QVariant();
        }
        const QVariant peso = m_linhas.value(QStringLiteral("TOTAL_PESO"));
        if (peso.isValid() && !peso.isNull() && peso.toDouble() > 0) {
            m_mediaLinha = m_linhas.value(QStringLiteral("MEDIA_DIAS_LINHA"));
            m_mediaGeral = m_linhas.value(QStringLiteral("MEDIA_DIAS_GERAL"));
        }
    }

    report::DataPipeline& m_linhas;
    QVariant m_linha;
    bool m_temLinha = false;
    QVariant m_mediaLinha;
    QVariant m_mediaGeral;
};

StockAgeLayout::StockAgeLayout(db::Query& Q_Relatorio, ConfiguracaoIdadeEstoque configuracao)
    : StockAgeLayout(std::make_unique<report::QueryPipeline>(Q_Relatorio), nullptr, std::move(configuracao)) {}

StockAgeLayout::StockAgeLayout(report::DataPipeline& linhas, ConfiguracaoIdadeEstoque configuracao)
    : StockAgeLayout(nullptr, &linhas, std::move(configuracao)) {}

StockAgeLayout::StockAgeLayout(std::unique_ptr<report::DataPipeline> adaptador, report::DataPipeline* linhas,
                               ConfiguracaoIdadeEstoque configuracao)
    : m_source(std::move(adaptador)),
      m_rows(std::make_unique<Rows>(linhas ? *linhas : *m_source)),
      m_report(std::make_unique<report::Report>()) {
    layout::construirRelatorio(*m_report, configuracao);
    m_report->setPipeline(m_rows.get());
    m_report->setBeforePrint([this] { ppRelatorioBeforePrint(); });
    m_report->pageHeader().setBeforePrint([this] { ppHeaderBand1BeforePrint(); });
}

StockAgeLayout::~StockAgeLayout() = default;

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

QString LegendaFaixa(const std::optional<QString>& descricao) {
    return descricao ? *descricao : QStringLiteral("-");
}

QString EcoProduto(const QString& produto, const QString& descricao) {
    if (produto == QLatin1String("0")) return QStringLiteral("<Todos>");
    return produto + QStringLiteral(" - ") + descricao;
}

} // namespace reports
