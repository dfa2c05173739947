// The box list's bands, element by element; see EtiquetasFaixaLayout.h.
#include "reports/EtiquetasFaixaLayout.h"

#include "db/Query.h"
#include "format/FormatSettings.h"
#include "querypipeline/QueryPipeline.h"

namespace reports {

using namespace report;

namespace {

constexpr double kLargura = 197.3;   // A4 portrait between the margins

struct ColunaLista {
    const char* field;
    const char* titulo;
    double esquerda;
    double largura;
    Qt::Alignment alinhamento;
    const char* formato;   // number pattern or date pattern
};

const ColunaLista kColunas[] = {
    {"SEQUENCIAL_ETIQUETA", "Etiqueta", 0, 30, Qt::AlignRight, "0"},
    {"CODIGO_ALMOXARIFADO", "Almoxarifado", 34, 24, Qt::AlignRight, "0"},
    {"DATA_PRODUCAO", "Produção", 64, 28, Qt::AlignLeft, "dd/mm/yyyy"},
    {"DATA_VALIDADE", "Validade", 96, 28, Qt::AlignLeft, "dd/mm/yyyy"},
    {"DIAS_PRODUCAO", "Idade (dias)", 128, 24, Qt::AlignRight, "#,0"},
    {"PESO", "Peso (kg)", 158, 30, Qt::AlignRight, "#,0.000"},
};

Label& rotulo(Band& banda, const QString& nome, const QRectF& caixa, const QString& texto, double pt, bool negrito,
              Qt::Alignment alinhamento = Qt::AlignLeft) {
    return withArialFont(banda.add<Label>(nome, caixa, texto), pt, negrito, false, alinhamento);
}

} // namespace

QString TotaisEtiquetas(int caixas, double peso) {
    return QStringLiteral("%1 etiqueta(s) - %2 kg")
        .arg(formatting::formatPattern(QStringLiteral("#,0"), caixas), formatting::formatPattern(QStringLiteral("#,0.000"), peso));
}

double PesoEtiquetas(const db::Query& Q_Etiquetas) {
    const int peso = int(Q_Etiquetas.fieldNames().indexOf(QStringLiteral("PESO")));
    double total = 0;
    for (int row = 0; row < Q_Etiquetas.recordCount(); ++row) total += Q_Etiquetas.valueAt(row, peso).toDouble();
    return total;
}

EtiquetasFaixaLayout::EtiquetasFaixaLayout(db::Query& Q_Etiquetas)
    : m_query(Q_Etiquetas), m_rows(std::make_unique<QueryPipeline>(Q_Etiquetas)), m_report(std::make_unique<Report>()) {
    Report& r = *m_report;
    r.setDocumentName(QStringLiteral("Etiquetas"));
    r.setTitle(QStringLiteral("EST04 - Etiquetas da Faixa"));
    r.setPipeline(m_rows.get());
    PageSetup& pagina = r.pageSetup();
    pagina.paper = QPageSize::A4;
    pagina.orientation = Orientation::Portrait;
    pagina.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);

    Band& h = r.pageHeader();
    h.setHeight(20);
    rotulo(h, QStringLiteral("ppLblTitulo"), QRectF(0, 0, kLargura, textHeightMm(12)), QStringLiteral("Etiquetas da Faixa"),
           12, true);
    rotulo(h, QStringLiteral("ppLblCelula"), QRectF(0, 6.5, kLargura, textHeightMm(8)), QString(), 8, false);
    for (const ColunaLista& c : kColunas)
        rotulo(h, QStringLiteral("ppLblCol") + QLatin1String(c.field), QRectF(c.esquerda, 14, c.largura, textHeightMm(8)),
               QString::fromUtf8(c.titulo), 8, true, c.alinhamento);
    h.add<Line>(QStringLiteral("ppLineCabecalho"), QRectF(0, 19, kLargura, 0));

    Band& d = r.detail();
    d.setHeight(4);
    for (const ColunaLista& c : kColunas) {
        auto& f = withArialFont(d.add<DataField>(QStringLiteral("ppDBText") + QLatin1String(c.field),
                                                 QRectF(c.esquerda, 0.3, c.largura, textHeightMm(8)), QLatin1String(c.field)),
                                8, false, false, c.alinhamento);
        const QString formato = QLatin1String(c.formato);
        if (formato.startsWith(QLatin1Char('d'))) f.setDateFormat(formato);
        else f.setDisplayFormat(formato);
    }

    Band& s = r.summary();
    s.setHeight(7);
    s.add<Line>(QStringLiteral("ppLineTotal"), QRectF(0, 0.5, kLargura, 0));
    Label& totais = rotulo(s, QStringLiteral("ppLblTotais"), QRectF(0, 1.5, kLargura, textHeightMm(9)), QString(), 9, true);
    s.setBeforePrint([this, &totais] {
        totais.setCaption(TotaisEtiquetas(m_query.recordCount(), PesoEtiquetas(m_query)));
    });

    Band& vazio = r.noData();
    vazio.setHeight(6);
    rotulo(vazio, QStringLiteral("ppLblSemEtiquetas"), QRectF(0, 1.5, kLargura, textHeightMm(9)),
           QString::fromUtf8("Nenhuma etiqueta nesta faixa."), 9, false);

    Band& rodape = r.pageFooter();
    rodape.setHeight(5);
    rodape.add<Line>(QStringLiteral("ppLineRodape"), QRectF(0, 0, kLargura, 0));
    withArialFont(rodape.add<SystemVariable>(QStringLiteral("ppSystemVariablePagina"), QRectF(150, 0.8, 47.3, textHeightMm(8)),
                                             SystemVariable::Kind::PageOfPages),
                  8, false, false, Qt::AlignRight);
}

EtiquetasFaixaLayout::~EtiquetasFaixaLayout() = default;

void EtiquetasFaixaLayout::setDescricao(const QString& descricao) {
    m_report->element<Label>(QStringLiteral("ppLblCelula")).setCaption(descricao);
}

} // namespace reports
