// The stock age report's bands, element by element. Positions are millimetres from the
// left margin and from the top of the band; A4 landscape leaves 284.3 mm between margins.
#include "reports/StockAgeLayoutBands.h"

#include "reports/Q_EtiquetasFaixa.h"
#include "reports/Q_Relatorio.h"

namespace reports::layout {

using namespace report;

namespace {

constexpr double kLargura = 284.3;   // printable width
constexpr double kPasso = 24.34;     // pitch of the band columns
const QColor kCinza(230, 230, 230);
const QColor kCinzaCodigo(215, 215, 215);
const QString kFormatoCaixas = QStringLiteral("#,0;-#,0");
const QString kFormatoPeso = QStringLiteral("#,0.0;-#,0.0");
// What a text of the table keeps clear of the rule or the neighbour beside it.
constexpr double kFolga = 0.5;

QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

Label& rotulo(Band& banda, const QString& nome, double esquerda, double topo, double largura, const QString& texto,
              double pt, bool negrito = false, bool italico = false, Qt::Alignment alinhamento = Qt::AlignLeft) {
    return withArialFont(banda.add<Label>(nome, QRectF(esquerda, topo, largura, textHeightMm(pt)), texto), pt, negrito,
                         italico, alinhamento);
}

DataField& campo(Band& banda, const QString& nome, double esquerda, double topo, double largura, const QString& field,
                 double pt, bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft) {
    return withArialFont(banda.add<DataField>(nome, QRectF(esquerda, topo, largura, textHeightMm(pt)), field), pt,
                         negrito, false, alinhamento);
}

void linha(Band& banda, const QString& nome, double de, double ate, double topo) {
    banda.add<Line>(nome, QRectF(de, topo, ate - de, 0));
}

// Where a number column prints: left and width.
struct Coluna {
    QString field;
    double esquerda;
    double largura;
    QString formato;
};

// The eighteen number columns of the detail, in printing order.
const std::vector<Coluna>& colunas() {
    static const std::vector<Coluna> todas = [] {
        std::vector<Coluna> c;
        for (int n = 0; n < 6; ++n) {
            const QString sufixo = QLatin1String(reports::SufixosFaixas[n]);
            c.push_back({QStringLiteral("CAIXAS_") + sufixo, 55.6 + kPasso * n, 7.9, kFormatoCaixas});
            c.push_back({QStringLiteral("PESO_") + sufixo, 63.8 + kPasso * n, 14.8, kFormatoPeso});
        }
        c.push_back({QStringLiteral("TOTAL_CAIXAS"), 201.6, 7.9, kFormatoCaixas});
        c.push_back({QStringLiteral("TOTAL_PESO"), 210.1, 14.8, kFormatoPeso});
        c.push_back({QStringLiteral("CAIXAS_VENCIDAS"), 236.0, 7.9, kFormatoCaixas});
        c.push_back({QStringLiteral("PESO_VENCIDAS"), 244.5, 14.8, kFormatoPeso});
        c.push_back({QStringLiteral("CAIXAS_A_VENCER"), 260.6, 7.9, kFormatoCaixas});
        c.push_back({QStringLiteral("PESO_A_VENCER"), 269.1, 14.8, kFormatoPeso});
        return c;
    }();
    return todas;
}

constexpr double kMediaEsquerda = 225.4;
constexpr double kMediaLargura = 8.2;

// ---- page header ----------------------------------------------------------------------

void cabecalhoSuperior(Band& h, const ConfiguracaoIdadeEstoque& configuracao) {
    h.add<Image>(QStringLiteral("ppImage1"), QRectF(5.0, 0.5, 31.0, 16.4));
    rotulo(h, QStringLiteral("ppLblTitulo"), 233.6, 11.9, 49.7, QStringLiteral("Idade do Estoque"), 14, true, false,
           Qt::AlignRight);
    linha(h, QStringLiteral("ppLineTitulo"), 0, kLargura, 17.7);
    rotulo(h, QStringLiteral("ppLblEstoqueEm"), 226.5, 17.7, 28.0, QStringLiteral("Estoque em:"), 8, false, true,
           Qt::AlignRight);
    campo(h, QStringLiteral("ppDBTextP_DATA_ESTOQUE"), 256.4, 17.7, 26.2, QStringLiteral("P_DATA_ESTOQUE"), 8);

    struct Filtro { const char* nome; const char* rotulo; const char* field; double topo; };
    const Filtro filtros[] = {{"Empresa", "Empresa:", "P_EMPRESA", 18.5},
                              {"Almoxarifado", "Almoxarifado:", "P_ALMOXARIFADO", 22.5},
                              {"Linha", "Linha Produto:", "P_LINHA", 26.2}};
    for (const Filtro& f : filtros) {
        rotulo(h, QStringLiteral("ppLbl") + QLatin1String(f.nome), 0, f.topo, 27.8, QString::fromUtf8(f.rotulo), 8, false,
               true, Qt::AlignRight);
        campo(h, QStringLiteral("ppDBText") + QLatin1String(f.field), 28.8, f.topo, 90.5, QLatin1String(f.field), 8);
    }
    rotulo(h, QStringLiteral("ppLblProduto"), 0, 30.2, 27.8, QStringLiteral("Produto:"), 8, false, true, Qt::AlignRight);
    rotulo(h, QStringLiteral("ppLabelP_PRODUTO"), 28.8, 30.2, 185.2, QString(), 8);

    h.add<CheckBox>(QStringLiteral("ppChkListaVencidos"), QRectF(222.9, 29.8, 6.3, 5.0)).setColor(Qt::black);
    rotulo(h, QStringLiteral("ppLblListaVencidos"), 227.5, 30.3, 41.0, QStringLiteral("Listar Etiquetas Vencidas"), 8,
           false, true);
    h.add<Shape>(QStringLiteral("ppShapeCodigo"), QRectF(269.6, 30.2, 14.6, 5.0), kCinzaCodigo, false);
    rotulo(h, QStringLiteral("ppLblCodigo"), 269.6, 30.5, 14.6, configuracao.codigoRelatorio, 10, true, false,
           Qt::AlignHCenter);
    linha(h, QStringLiteral("ppLineFiltros"), 0, kLargura, 34.5);
}

// A heading box with its caption and the "Cx" / "Kg" sub-captions over two columns.
void caixaTitulo(Band& h, const QString& id, double esquerda, double largura, const QColor& fundo) {
    h.add<Shape>(QStringLiteral("ppShape") + id, QRectF(esquerda, 36.3, largura, 9.0), fundo, true);
}

void subtitulos(Band& h, const QString& prefixo, double esquerdaCx, double esquerdaKg) {
    rotulo(h, prefixo + QStringLiteral("CX"), esquerdaCx, 41.9, 7.9, QStringLiteral("Cx"), 7, true, false, Qt::AlignRight)
        .setInsetMm(kFolga);
    rotulo(h, prefixo + QStringLiteral("KG"), esquerdaKg, 41.9, 14.8, QStringLiteral("Kg"), 7, true, false, Qt::AlignRight)
        .setInsetMm(kFolga);
}

void cabecalhoColunas(Band& h) {
    rotulo(h, QStringLiteral("ppLblColProduto"), 0.8, 41.4, 10.1, QStringLiteral("Produto"), 8, false, false, Qt::AlignRight)
        .setInsetMm(kFolga);
    rotulo(h, QStringLiteral("ppLblColDescricao"), 11.1, 41.4, 43.1, QString::fromUtf8("Descrição"), 8).setInsetMm(kFolga);
    const double caixas[6] = {54.5, 78.9, 103.2, 127.6, 151.9, 176.2};
    for (int n = 0; n < 6; ++n) {
        const QString id = QStringLiteral("pplblDiasColuna") + doisDigitos(n + 1);
        caixaTitulo(h, QStringLiteral("Dias") + doisDigitos(n + 1), caixas[n], 24.6, QColor());
        rotulo(h, id, caixas[n], 37.1, 24.6, QStringLiteral("-"), 7, true, false, Qt::AlignHCenter);
        subtitulos(h, id, 55.6 + kPasso * n, 63.8 + kPasso * n);
    }
    caixaTitulo(h, QStringLiteral("Total"), 200.6, 33.6, kCinza);
    rotulo(h, QStringLiteral("ppLblTotal"), 200.6, 37.1, 33.6, QStringLiteral("Total"), 7, true, false, Qt::AlignHCenter);
    subtitulos(h, QStringLiteral("ppLblTotal"), 201.6, 210.1);
    rotulo(h, QStringLiteral("ppLblTotalDias"), kMediaEsquerda, 41.9, kMediaLargura, QStringLiteral("Dias"), 7, true,
           false, Qt::AlignRight)
        .setInsetMm(kFolga);
    caixaTitulo(h, QStringLiteral("Vencidos"), 235.0, 24.9, QColor());
    rotulo(h, QStringLiteral("ppLblVencidos"), 235.0, 37.1, 24.9, QStringLiteral("Vencidos"), 7, true, false,
           Qt::AlignHCenter);
    subtitulos(h, QStringLiteral("ppLblVencidos"), 236.0, 244.5);
    caixaTitulo(h, QStringLiteral("AVencer"), 259.6, 24.9, QColor());
    campo(h, QStringLiteral("ppDBTextP_DIAS_VENCER"), 259.6, 37.1, 24.9, QStringLiteral("P_DIAS_VENCER"), 6, true,
          Qt::AlignHCenter);
    subtitulos(h, QStringLiteral("ppLblAVencer"), 260.6, 269.1);
    linha(h, QStringLiteral("ppLineColunas1"), 0, 234.2, 40.8);
    linha(h, QStringLiteral("ppLineColunas2"), 235.2, 284.1, 40.8);
    linha(h, QStringLiteral("ppLineColunas3"), 0, 54.5, 45.1);
}

// ---- product lines, rows, totals ------------------------------------------------------

// The number columns of a subtotal or total line: sums over `grupo` (none: the report).
void somas(Band& banda, const QString& prefixo, double topo, const Group* grupo) {
    for (const Coluna& c : colunas()) {
        auto& s = banda.add<SumField>(prefixo + c.field, QRectF(c.esquerda, topo, c.largura, textHeightMm(7)), c.field, grupo);
        withArialFont(s, 7, true, false, Qt::AlignRight);
        s.setDisplayFormat(c.formato);
        s.setBlankWhenZero(true);
        s.setInsetMm(kFolga);
        if (grupo) s.setLink(ModeloLinkColuna(c.field, false));   // a line's boxes; the grand total lists none
    }
}

DataField& media(Band& banda, const QString& field, double topo, bool negrito) {
    auto& m = campo(banda, QStringLiteral("ppDBText") + field, kMediaEsquerda, topo, kMediaLargura, field, 7, negrito,
                    Qt::AlignRight);
    m.setDisplayFormat(kFormatoPeso);
    m.setBlankWhenZero(true);
    m.setInsetMm(kFolga);
    return m;
}

// Rules that divide the two halves of the table: left block and expired / to-expire block.
void linhasDivisao(Band& banda, const QString& prefixo, double topo) {
    linha(banda, prefixo + QStringLiteral("1"), 0, 234.4, topo);
    linha(banda, prefixo + QStringLiteral("2"), 235.2, 284.7, topo);
}

void grupoLinha(Report& r) {
    Group& g = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("CODIGO_LINHA"));
    g.setStartsNewPage(false);
    g.setOutline(true, QStringLiteral("DESCRICAO_LINHA"));

    Band& h = g.header();
    h.setHeight(7.1);
    rotulo(h, QStringLiteral("ppLblLinhaProduto"), 0, 2.6, 35.6, QStringLiteral("Linha Produto:"), 9, false, false,
           Qt::AlignRight);
    campo(h, QStringLiteral("ppDBTextDESCRICAO_LINHA"), 38.4, 2.6, 129.6, QStringLiteral("DESCRICAO_LINHA"), 9, true);
    linhasDivisao(h, QStringLiteral("ppLineGrupo"), 6.9);

    Band& f = g.footer();
    f.setHeight(8.2);
    linhasDivisao(f, QStringLiteral("ppLineSubtotal"), 0);
    f.add<Shape>(QStringLiteral("ppShapeSubtotal"), QRectF(201.1, 0, 33.6, 3.7), kCinza, false);
    somas(f, QStringLiteral("ppDBCalcLinha"), 0.8, &g);
    media(f, QStringLiteral("MEDIA_DIAS_LINHA"), 0.8, true);
}

void detalhe(Band& d) {
    d.setHeight(3.2);
    d.add<Shape>(QStringLiteral("ppShapeDetalhe"), QRectF(201.1, 0, 33.6, 3.2), kCinza, false).setStretchWithBand(true);
    campo(d, QStringLiteral("ppDBTextCODIGO_PRODUTO"), 0.3, 0.1, 10.8, QStringLiteral("CODIGO_PRODUTO"), 7, false,
          Qt::AlignRight)
        .setInsetMm(kFolga);
    campo(d, QStringLiteral("ppDBTextDESCRICAO_PRODUTO"), 11.4, 0.1, 43.1, QStringLiteral("DESCRICAO_PRODUTO"), 7)
        .setInsetMm(kFolga);
    for (const Coluna& c : colunas()) {
        auto& f = campo(d, QStringLiteral("ppDBText") + c.field, c.esquerda, 0.1, c.largura, c.field, 7, false, Qt::AlignRight);
        f.setDisplayFormat(c.formato);
        f.setBlankWhenZero(true);
        f.setInsetMm(kFolga);
        f.setLink(ModeloLinkColuna(c.field, true));
    }
    media(d, QStringLiteral("MEDIA_DIAS"), 0.1, false);
    const double regras[] = {0, 54.8, 79.1, 103.5, 127.8, 152.1, 176.5, 200.8, 234.4, 235.2, 259.8, 284.7};
    int i = 0;
    for (double x : regras)
        d.add<Line>(QStringLiteral("ppLineDetalhe%1").arg(++i), QRectF(x, 0, 0, 3.2), Line::Position::Left)
            .setStretchWithBand(true);
}

void sumario(Band& s) {
    s.setHeight(6.1);
    linha(s, QStringLiteral("ppLineTotal1"), 0, kLargura, 0);
    linha(s, QStringLiteral("ppLineTotal2"), 0, kLargura, 4.2);
    s.add<Shape>(QStringLiteral("ppShapeTotal"), QRectF(201.1, 0, 33.6, 5.0), kCinza, false);
    rotulo(s, QStringLiteral("ppLblTotalGeral"), 1.9, 0.8, 20.0, QStringLiteral("Total"), 7, true);
    somas(s, QStringLiteral("ppDBCalcGeral"), 0.8, nullptr);
    media(s, QStringLiteral("MEDIA_DIAS_GERAL"), 0.8, true);
}

// A run that finds no box: one line under the column headings.
void semDados(Band& b) {
    b.setHeight(6.0);
    rotulo(b, QStringLiteral("ppLblSemEtiquetas"), 1.9, 1.5, 200.0,
           QString::fromUtf8("Nenhuma etiqueta atende aos filtros informados."), 9, false, true);
}

void rodape(Band& f, const ConfiguracaoIdadeEstoque& configuracao) {
    f.setHeight(5.0);
    linha(f, QStringLiteral("ppLineRodape"), 0, kLargura, 0);
    rotulo(f, QStringLiteral("ppLblTituloProduto"), 0, 0.8, 43.9, configuracao.tituloProduto, 9);
    rotulo(f, QStringLiteral("ppLblUsuario"), 80.5, 0.8, 20.3, QString::fromUtf8("Usuário:"), 9, false, false, Qt::AlignRight);
    campo(f, QStringLiteral("ppDBTextUSUARIO"), 102.7, 0.8, 28.3, QStringLiteral("USUARIO"), 9);
    rotulo(f, QStringLiteral("ppLblEmissao"), 224.6, 0.8, 15.0, QString::fromUtf8("Emissão:"), 9);
    auto& data = withArialFont(f.add<SystemVariable>(QStringLiteral("ppSystemVariableData"),
                                                     QRectF(240.0, 0.8, 24.0, textHeightMm(9)), SystemVariable::Kind::PrintDate),
                               9);
    data.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    rotulo(f, QStringLiteral("ppLblPagina"), 265.1, 0.8, 8.0, QStringLiteral("Pag.:"), 9);
    withArialFont(f.add<SystemVariable>(QStringLiteral("ppSystemVariablePagina"), QRectF(273.2, 0.8, 10.0, textHeightMm(9)),
                                        SystemVariable::Kind::PageNumber),
                  9, false, false, Qt::AlignRight);
}

} // namespace

const QStringList& colunasNumericas() {
    static const QStringList nomes = [] {
        QStringList l;
        for (const Coluna& c : colunas()) l << c.field;
        return l;
    }();
    return nomes;
}

void construirRelatorio(Report& r, const ConfiguracaoIdadeEstoque& configuracao) {
    r.setDocumentName(QStringLiteral("Report"));
    r.setTitle(configuracao.codigoRelatorio + QString::fromUtf8(" - Relatório de Idade do Estoque"));
    PageSetup& pagina = r.pageSetup();
    pagina.paper = QPageSize::A4;
    pagina.orientation = Orientation::Landscape;
    pagina.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    pagina.bin = PaperBin::Default;

    Band& h = r.pageHeader();
    h.setHeight(46.3);
    cabecalhoSuperior(h, configuracao);
    cabecalhoColunas(h);
    grupoLinha(r);
    detalhe(r.detail());
    sumario(r.summary());
    semDados(r.noData());
    rodape(r.pageFooter(), configuracao);
}

} // namespace reports::layout
