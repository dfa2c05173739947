// The report "Relação Inconsistências Contabilização": A4 portrait, a header with the
// company, the period and the column titles, one detail line per inconsistency whose
// description wraps and stretches the line, and a footer with the product title, the
// date and the page number. Positions are millimetres from the left margin and from
// the top of the band.
#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"

#include "querypipeline/QueryPipeline.h"
#include "report/Report.h"

using namespace report;

namespace {

constexpr double kLarguraLinha = 202.1;

Label& rotulo(Band& banda, const QString& nome, double esquerda, double topo, double largura, const QString& texto,
              double pt, bool italico = false) {
    return withArialFont(banda.add<Label>(nome, QRectF(esquerda, topo, largura, textHeightMm(pt)), texto), pt, false,
                         italico);
}

DataField& campo(Band& banda, const QString& field, double esquerda, double largura,
                 Qt::Alignment alinhamento = Qt::AlignLeft) {
    return withArialFont(
        banda.add<DataField>(QStringLiteral("ppDB") + field, QRectF(esquerda, 0.2, largura, textHeightMm(8)), field), 8,
        false, false, alinhamento);
}

void linha(Band& banda, const QString& nome, double topo) {
    banda.add<Line>(nome, QRectF(0, topo, kLarguraLinha, 0));
}

void cabecalho(Band& banda) {
    banda.setHeight(38.1);
    withArialFont(banda.add<Label>(QStringLiteral("ppLabel1"), QRectF(99.7, 11.4, 97.1, textHeightMm(14)),
                                   QStringLiteral("Relação Inconsistências Contabilização")),
                  14, true, false, Qt::AlignRight);
    linha(banda, QStringLiteral("ppLine1"), 18.3);
    rotulo(banda, QStringLiteral("ppLabel2"), 0.8, 20.6, 14.0, QStringLiteral("Empresa:"), 9, true);
    rotulo(banda, QStringLiteral("pplbEmpresa"), 15.6, 20.6, 113.2, QString(), 9, true);
    rotulo(banda, QStringLiteral("ppLabel3"), 2.1, 25.4, 13.0, QStringLiteral("Período:"), 9, true);
    rotulo(banda, QStringLiteral("pplbPeriodo"), 15.6, 25.4, 67.7, QString(), 9, true);
    linha(banda, QStringLiteral("ppLine2"), 32.8);
    const struct { const char* nome; const char* texto; double esquerda, largura; } titulos[] = {
        {"ppLabel4", "Empresa", 0.8, 12.0},  {"ppLabel5", "Data", 13.2, 16.9},     {"ppLabel6", "Chave", 40.2, 9.0},
        {"ppLabel7", "Espécie", 49.5, 36.0}, {"ppLabel8", "Documento", 86.5, 20.6}, {"ppLabel9", "Descrição", 108.0, 85.5},
    };
    for (const auto& t : titulos)
        rotulo(banda, QString::fromLatin1(t.nome), t.esquerda, 33.3, t.largura, QString::fromUtf8(t.texto), 8);
    linha(banda, QStringLiteral("ppLine3"), 37.3);
}

void detalhe(Band& banda) {
    banda.setHeight(3.7);
    campo(banda, QStringLiteral("CODIGO_EMPRESA"), 0.5, 11.1, Qt::AlignRight);
    campo(banda, QStringLiteral("DATA"), 13.2, 16.9);
    campo(banda, QStringLiteral("CHAVE"), 31.0, 17.5, Qt::AlignRight);
    campo(banda, QStringLiteral("ESPECIE"), 49.2, 36.0);
    campo(banda, QStringLiteral("DOCUMENTO"), 86.5, 20.6);
    // The whole description, wrapped at word boundaries; the line grows with it.
    withArialFont(banda.add<Memo>(QStringLiteral("ppDBMemo1"), QRectF(108.0, 0.2, 85.5, textHeightMm(8)),
                                  QStringLiteral("DESCRICAO_ERRO")),
                  8);
}

void rodape(Band& banda, const QString& tituloProduto) {
    banda.setHeight(5.0);
    linha(banda, QStringLiteral("ppLine4"), 0);
    rotulo(banda, QStringLiteral("ppLabel10"), 0, 0.8, 80.0, tituloProduto + QStringLiteral(" - RB"), 9);
    rotulo(banda, QStringLiteral("ppLabel11"), 138.4, 0.8, 15.0, QStringLiteral("Emissão:"), 9);
    auto& data = withArialFont(banda.add<SystemVariable>(QStringLiteral("ppSystemVariable1"),
                                                         QRectF(153.7, 0.8, 20.0, textHeightMm(9)),
                                                         SystemVariable::Kind::PrintDate),
                               9);
    data.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    rotulo(banda, QStringLiteral("ppLabel12"), 178.9, 0.8, 9.0, QStringLiteral("Pag.:"), 9);
    withArialFont(banda.add<SystemVariable>(QStringLiteral("ppSystemVariable2"), QRectF(186.9, 0.8, 10.0, textHeightMm(9)),
                                            SystemVariable::Kind::PageNumber),
                  9, false, false, Qt::AlignRight);
}

} // namespace

void TF_ProcessarContabilizacaoInconsistencia::CriarRelatorio() {
    Q_Relatorio = std::make_unique<QueryPipeline>(*Q_Inconsistencia);
    Relatorio = std::make_unique<Report>();
    Relatorio->setDocumentName(QStringLiteral("Relação Inconsistências Contabilização"));
    PageSetup& pagina = Relatorio->pageSetup();
    pagina.paper = QPageSize::A4;
    pagina.orientation = Orientation::Portrait;
    pagina.marginsMm = QMarginsF(6.35, 6.35, 6.35, 19.05);
    Relatorio->setPipeline(Q_Relatorio.get());
    cabecalho(Relatorio->pageHeader());
    detalhe(Relatorio->detail());
    rodape(Relatorio->pageFooter(), m_configuracao.tituloProduto);
    Relatorio->setBeforePrint([this] { RelatorioBeforePrint(this); });
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject*) {
    Relatorio->element<Label>(QStringLiteral("pplbEmpresa")).setCaption(sEmpresaContabil);
    Relatorio->element<Label>(QStringLiteral("pplbPeriodo")).setCaption(sPeriodoContabil);
}
