// The stock age sheet: its layout as cells; see XlsxExport.h. XlsxWriter.cpp writes it.
#include "XlsxExport.h"

#include "reports/Q_Relatorio.h"
#include "reports/StockAgeChart.h"
#include "reports/StockAgeRows.h"

#include "querypipeline/QueryPipeline.h"

namespace velsoreport {
namespace {

// Columns: A product, B description, C..N six bands (boxes, weight), O..Q total (boxes,
// weight, average days), R..S expired, T..U about to expire.
constexpr int kColTotal = 14, kColDias = 16, kColVencidos = 17, kColAVencer = 19, kLastCol = 20;
constexpr int kTitulo1 = 8, kTitulo2 = 9;

// The eighteen summed columns with their sheet columns.
struct Coluna { QString field; int col; bool caixas; };
std::vector<Coluna> colunas() {
    std::vector<Coluna> c;
    for (int n = 0; n < 6; ++n) {
        c.push_back({QStringLiteral("CAIXAS_") + QLatin1String(reports::SufixosFaixas[n]), 2 + 2 * n, true});
        c.push_back({QStringLiteral("PESO_") + QLatin1String(reports::SufixosFaixas[n]), 3 + 2 * n, false});
    }
    const char* rest[6] = {"TOTAL_CAIXAS", "TOTAL_PESO", "CAIXAS_VENCIDAS", "PESO_VENCIDAS", "CAIXAS_A_VENCER", "PESO_A_VENCER"};
    const int cols[6] = {kColTotal, kColTotal + 1, kColVencidos, kColVencidos + 1, kColAVencer, kColAVencer + 1};
    for (int i = 0; i < 6; ++i) c.push_back({QLatin1String(rest[i]), cols[i], i % 2 == 0});
    return c;
}

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
double number(const QVariant& v) { return isNull(v) ? 0.0 : v.toDouble(); }

// A code held as text ("12") goes in as a number; other texts stay texts.
QVariant codigo(const QVariant& v) {
    bool ok = false;
    const double n = v.toString().toDouble(&ok);
    return ok ? QVariant(n) : v;
}

class Montagem {
public:
    explicit Montagem(Planilha& p) : m_p(p) {}
    void put(int row, int col, const QVariant& value, Estilo estilo = Estilo::Texto, int mergeTo = -1) {
        m_p.celulas.push_back({row, col, value, estilo, mergeTo});
    }

    void cabecalho(report::DataPipeline& rows, const XlsxContext& c);
    void corpo(report::DataPipeline& rows);

private:
    void totais(int row, const std::vector<double>& sums, const QVariant& media, const QString& rotulo);
    Planilha& m_p;
    const std::vector<Coluna> m_colunas = colunas();
};

void Montagem::cabecalho(report::DataPipeline& rows, const XlsxContext& c) {
    const bool any = !rows.eof();
    const auto field = [&](const char* name) { return any ? rows.value(QLatin1String(name)) : QVariant(); };
    put(0, 0, QStringLiteral("Idade do Estoque"), Estilo::Titulo);
    put(0, kLastCol, c.configuracao.codigoRelatorio, Estilo::Negrito);
    put(1, 0, QStringLiteral("Estoque em:"), Estilo::Rotulo);
    put(1, 1, field("P_DATA_ESTOQUE"), Estilo::DataHora);
    const char* const filtros[3][2] = {{"Empresa:", "P_EMPRESA"}, {"Almoxarifado:", "P_ALMOXARIFADO"}, {"Linha Produto:", "P_LINHA"}};
    for (int i = 0; i < 3; ++i) {
        put(2 + i, 0, QString::fromUtf8(filtros[i][0]), Estilo::Rotulo);
        put(2 + i, 1, field(filtros[i][1]));
    }
    put(5, 0, QStringLiteral("Produto:"), Estilo::Rotulo);
    put(5, 1, reports::EcoProduto(c.cabecalho.produto, c.cabecalho.produtoDescricao));
    put(6, 0, QStringLiteral("Listar Etiquetas Vencidas"), Estilo::Rotulo);
    put(6, 1, c.cabecalho.listarVencidas ? QStringLiteral("Sim") : QString::fromUtf8("Não"));

    const QString base = reports::BaseIdade(field("P_DATA_ESTOQUE").toDateTime());
    if (!base.isEmpty()) put(kTitulo1 - 1, 0, base, Estilo::Nota);

    m_p.primeiraLinhaTitulos = kTitulo1;
    put(kTitulo1, 0, {}, Estilo::Titulo1, 1);
    put(kTitulo2, 0, QStringLiteral("Produto"), Estilo::Titulo2);
    put(kTitulo2, 1, QString::fromUtf8("Descrição"), Estilo::Titulo1);
    for (int n = 0; n < 6; ++n) {
        const QString legenda = reports::LegendaFaixa(c.cabecalho.descricoesFaixas[size_t(n)]);
        put(kTitulo1, 2 + 2 * n, legenda, Estilo::Titulo1, 3 + 2 * n);
        put(kTitulo2, 2 + 2 * n, legenda.isEmpty() ? QVariant() : QStringLiteral("Cx"), Estilo::Titulo2);
        put(kTitulo2, 3 + 2 * n, legenda.isEmpty() ? QVariant() : QStringLiteral("Kg"), Estilo::Titulo2);
    }
    put(kTitulo1, kColTotal, QStringLiteral("Total"), Estilo::Titulo1, kColDias);
    put(kTitulo1, kColVencidos, QStringLiteral("Vencidos"), Estilo::Titulo1, kColVencidos + 1);
    put(kTitulo1, kColAVencer, field("P_DIAS_VENCER"), Estilo::Titulo1, kColAVencer + 1);
    for (int col : {kColTotal, kColVencidos, kColAVencer}) {
        put(kTitulo2, col, QStringLiteral("Cx"), Estilo::Titulo2);
        put(kTitulo2, col + 1, QStringLiteral("Kg"), Estilo::Titulo2);
    }
    put(kTitulo2, kColDias, QStringLiteral("Dias"), Estilo::Titulo2);

    const QString usuario = field("USUARIO").toString();
    const auto escapar = [](QString s) { return s.replace(QLatin1Char('&'), QLatin1String("&&")); };
    m_p.rodape = QStringLiteral("&L%1&C%2 %3&R%4 %5   Pag.: &P")
                     .arg(escapar(c.configuracao.tituloProduto), QString::fromUtf8("Usuário:"), escapar(usuario),
                          QString::fromUtf8("Emissão:"), c.emissao.toString(QStringLiteral("dd/MM/yyyy")));
}

// A subtotal or total row: the sums and the average, bold under a rule.
void Montagem::totais(int row, const std::vector<double>& sums, const QVariant& media, const QString& rotulo) {
    put(row, 0, rotulo.isEmpty() ? QVariant() : QVariant(rotulo), Estilo::Total);
    put(row, 1, {}, Estilo::Total);
    for (size_t i = 0; i < m_colunas.size(); ++i)
        put(row, m_colunas[i].col, sums[i], m_colunas[i].caixas ? Estilo::CaixasTotal : Estilo::PesoTotal);
    put(row, kColDias, isNull(media) ? QVariant() : QVariant(media.toDouble()), Estilo::PesoTotal);
}

void Montagem::corpo(report::DataPipeline& rows) {
    int row = kTitulo2 + 1;
    std::vector<double> linha(m_colunas.size(), 0.0), geral(m_colunas.size(), 0.0);
    QVariant mediaLinha, mediaGeral, codigoLinha;
    bool primeira = true;
    for (; !rows.eof(); rows.next()) {
        const QVariant codigoAtual = rows.value(QStringLiteral("CODIGO_LINHA"));
        if (primeira || codigoAtual != codigoLinha) {
            if (!primeira) {
                totais(row++, linha, mediaLinha, {});
                std::fill(linha.begin(), linha.end(), 0.0);
            }
            put(row, 0, QStringLiteral("Linha Produto:"));
            put(row++, 1, rows.value(QStringLiteral("DESCRICAO_LINHA")), Estilo::Negrito);
            codigoLinha = codigoAtual;
            primeira = false;
        }
        put(row, 0, codigo(rows.value(QStringLiteral("CODIGO_PRODUTO"))));
        put(row, 1, rows.value(QStringLiteral("DESCRICAO_PRODUTO")));
        for (size_t i = 0; i < m_colunas.size(); ++i) {
            const double v = number(rows.value(m_colunas[i].field));
            put(row, m_colunas[i].col, v, m_colunas[i].caixas ? Estilo::Caixas : Estilo::Peso);
            linha[i] += v;
            geral[i] += v;
        }
        const QVariant media = rows.value(QStringLiteral("MEDIA_DIAS"));
        put(row, kColDias, isNull(media) ? QVariant() : QVariant(media.toDouble()), Estilo::Peso);
        ++row;
        mediaLinha = rows.value(QStringLiteral("MEDIA_DIAS_LINHA"));
        mediaGeral = rows.value(QStringLiteral("MEDIA_DIAS_GERAL"));
    }
    if (primeira) return;
    totais(row++, linha, mediaLinha, {});
    totais(row + 1, geral, mediaGeral, QStringLiteral("Total"));
}

// The chart sheet over the lines that the rows summed into.
PlanilhaGrafico planilhaGrafico(const reports::GraficoIdadeEstoque& grafico, const XlsxContext& c) {
    PlanilhaGrafico g;
    const auto put = [&g](int row, int col, const QVariant& value, Estilo estilo) { g.celulas.push_back({row, col, value, estilo, -1}); };
    put(0, 0, reports::TituloGrafico, Estilo::Titulo);
    put(1, 0, reports::BaseIdade(grafico.dataEstoque()), Estilo::Nota);
    g.linhaTitulos = 3;
    const int faixas = PlanilhaGrafico::kColunaFaixas, total = faixas + 6;
    put(g.linhaTitulos, 0, QStringLiteral("Linha Produto"), Estilo::Titulo1);
    for (int n = 0; n < 6; ++n) {
        put(g.linhaTitulos, faixas + n, reports::LegendaFaixa(c.cabecalho.descricoesFaixas[size_t(n)]), Estilo::Titulo1);
        g.cores[size_t(n)] = reports::CorFaixa(n);
    }
    put(g.linhaTitulos, total, QStringLiteral("Total"), Estilo::Titulo1);
    put(g.linhaTitulos, total + 1, QStringLiteral("Vencidos"), Estilo::Titulo1);
    put(g.linhaTitulos, total + 2, grafico.legendaAVencer(), Estilo::Titulo1);
    g.primeiraLinha = g.linhaTitulos + 1;
    int row = g.primeiraLinha;
    for (const reports::LinhaGrafico& l : grafico.linhas()) {
        put(row, 0, l.descricao, Estilo::Texto);
        for (int n = 0; n < 6; ++n) put(row, faixas + n, l.pesos[size_t(n)], Estilo::Peso);
        put(row, total, l.total, Estilo::Peso);
        put(row, total + 1, l.vencidos, Estilo::Peso);
        put(row, total + 2, l.aVencer, Estilo::Peso);
        ++row;
    }
    g.ultimaLinha = row - 1;
    return g;
}

} // namespace

const Celula* Planilha::at(int row, int col) const {
    for (const Celula& c : celulas)
        if (c.row == row && c.col == col) return &c;
    return nullptr;
}

Planilha montarPlanilha(report::DataPipeline& linhas, const XlsxContext& context) {
    Planilha p;
    reports::StockAgeRows rows(linhas);
    rows.first();
    Montagem m(p);
    m.cabecalho(rows, context);
    m.corpo(rows);
    if (context.grafico && !rows.grafico().linhas().empty()) p.grafico = planilhaGrafico(rows.grafico(), context);
    return p;
}

void writeXlsx(db::Query& query, const XlsxContext& context, files::Output& out) {
    report::QueryPipeline source(query);
    gravarXlsx(montarPlanilha(source, context), out);
}

} // namespace velsoreport
