// The boxes behind a cell of the stock age report, on generated demo stock: for every
// band, the expired and the about-to-expire cell of every product and every line
// subtotal, under both settings of "Listar Etiquetas Vencidas" and several filter sets,
// the list counts and weighs exactly what the report's cell shows, oldest box first.
// Also the cell's link as the layout writes it and reads back.
#include "StockAgeFixture.h"

#include "erp/DemoData.h"

#include "db/DateTime.h"
#include "reports/Q_EtiquetasFaixa.h"

#include <functional>
#include <map>

using namespace reports;
using namespace reports::testing;

namespace {

struct Lista {
    int caixas = 0;
    double peso = 0;
};

class StockAgeBoxes : public StockAgeFixture {
protected:
    StockAgeBoxes() { m_handMadeMasterData = false; }

    void SetUp() override {
        StockAgeFixture::SetUp();
        erp::fillDemoData(folder(), {1500, 23, db::DateTime{kToday}.toQDateTime().date()});
    }

    // Opens the cell's list; checks that it runs oldest first (production date, then label).
    Lista listar(const FiltrosIdadeEstoque& filtros, const CelulaIdadeEstoque& celula) {
        db::Query q(QStringLiteral("Data_Base"));
        q.sql().setLines(StatementEtiquetasFaixa());
        BindEtiquetasFaixa(q, filtros, celula);
        q.open();
        EXPECT_EQ(q.fieldNames(), ColunasEtiquetasFaixa());
        Lista lista;
        double dataAnterior = -1e9, etiquetaAnterior = -1;
        for (q.first(); !q.eof(); q.next()) {
            const double data = q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime().days;
            const double etiqueta = q.fieldByName(QStringLiteral("SEQUENCIAL_ETIQUETA")).asFloat();
            EXPECT_TRUE(data > dataAnterior || (data == dataAnterior && etiqueta > etiquetaAnterior))
                << "box " << etiqueta << " out of order";
            dataAnterior = data;
            etiquetaAnterior = etiqueta;
            ++lista.caixas;
            lista.peso += q.fieldByName(QStringLiteral("PESO")).asFloat();
        }
        return lista;
    }
};

// What one cell of a row (or of a line's subtotal) shows, by cell.
struct Figuras {
    double caixas = 0, peso = 0;
};
using Celulas = std::map<std::pair<CelulaIdadeEstoque::Tipo, int>, Figuras>;

Celulas celulasDe(const ReferenceRow& r) {
    using T = CelulaIdadeEstoque::Tipo;
    Celulas c;
    for (int n = 0; n < 6; ++n) c[{T::Faixa, n + 1}] = {r.caixas[n], r.peso[n]};
    c[{T::Vencidas, 0}] = {r.caixasVencidas, r.pesoVencidas};
    c[{T::AVencer, 0}] = {r.caixasAVencer, r.pesoAVencer};
    return c;
}

TEST_F(StockAgeBoxes, EveryCellListsTheBoxesItShows) {
    struct Case { const char* name; std::function<void(FiltrosIdadeEstoque&)> change; };
    const Case cases[] = {
        {"defaults", [](auto&) {}},
        {"15 days to expire, warehouse 2", [](auto& f) { f.diasVencer = 15; f.almoxarifado = 2; }},
        {"company 2 without Miúdos and Tendal", [](auto& f) { f.codigoEmpresa = 2; f.miudo = false; f.tendal = false; }},
        // Overlapping bands: a box falls in the first band that holds its age; band 5 unstored.
        {"bands 0-7, 5-30, 31-60, 20-9999, -, 61-9999", [](auto& f) {
             f.faixas = {FaixaDias{0, 7}, FaixaDias{5, 30}, FaixaDias{31, 60}, FaixaDias{20, 9999}, std::nullopt,
                         FaixaDias{61, 9999}};
         }},
    };
    using T = CelulaIdadeEstoque::Tipo;
    int celulasComCaixas = 0;
    for (const Case& c : cases)
        for (const bool vencidas : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (vencidas ? ", expired listed" : ", expired left out"));
            FiltrosIdadeEstoque filtros;
            c.change(filtros);
            filtros.listarVencidas = vencidas;
            run(filtros);
            const std::vector<ReferenceRow> linhas = rows();
            ASSERT_GT(linhas.size(), 5u);

            std::map<int, Celulas> subtotais;   // by SEQUENCIAL_LINHA
            for (const ReferenceRow& r : linhas) {
                for (const auto& [chave, figuras] : celulasDe(r)) {
                    Figuras& s = subtotais[r.sequencialLinha][chave];
                    s.caixas += figuras.caixas;
                    s.peso += figuras.peso;
                    if (chave.first == T::Faixa && !filtros.faixas[size_t(chave.second - 1)]) continue;
                    SCOPED_TRACE(QStringLiteral("product %1, cell %2/%3").arg(r.codigoProduto).arg(int(chave.first)).arg(chave.second).toStdString());
                    const Lista lista = listar(filtros, {chave.first, chave.second, double(r.sequencialLinha),
                                                         double(r.codigoProduto), double(r.sequencialProduto)});
                    EXPECT_EQ(lista.caixas, figuras.caixas);
                    EXPECT_NEAR(lista.peso, figuras.peso, 1e-6);
                    celulasComCaixas += lista.caixas > 0;
                }
            }
            for (const auto& [linha, celulas] : subtotais)
                for (const auto& [chave, figuras] : celulas) {
                    if (chave.first == T::Faixa && !filtros.faixas[size_t(chave.second - 1)]) continue;
                    SCOPED_TRACE(QStringLiteral("line %1 subtotal, cell %2/%3").arg(linha).arg(int(chave.first)).arg(chave.second).toStdString());
                    const Lista lista = listar(filtros, {chave.first, chave.second, double(linha), 0, 0});
                    EXPECT_EQ(lista.caixas, figuras.caixas);
                    EXPECT_NEAR(lista.peso, figuras.peso, 1e-6);
                }
        }
    EXPECT_GT(celulasComCaixas, 200);   // the cases list boxes, not empty cells
}

// A product filter on the report narrows a line subtotal's list to that product.
TEST_F(StockAgeBoxes, ALineSubtotalKeepsTheReportsProductFilter) {
    run(FiltrosIdadeEstoque{});
    const std::vector<ReferenceRow> todas = rows();
    ASSERT_FALSE(todas.empty());
    const ReferenceRow& alvo = todas.front();
    FiltrosIdadeEstoque filtros;
    filtros.produto = alvo.codigoProduto;
    const Lista lista = listar(filtros, {CelulaIdadeEstoque::Tipo::AVencer, 0, double(alvo.sequencialLinha), 0, 0});
    EXPECT_EQ(lista.caixas, alvo.caixasAVencer);
}

TEST_F(StockAgeBoxes, AnUnstoredBandIsRefused) {
    FiltrosIdadeEstoque filtros;
    filtros.faixas[2] = std::nullopt;
    db::Query q(QStringLiteral("Data_Base"));
    q.sql().setLines(StatementEtiquetasFaixa());
    for (const int faixa : {0, 3, 7})
        EXPECT_THROW(BindEtiquetasFaixa(q, filtros, {CelulaIdadeEstoque::Tipo::Faixa, faixa, 1, 0, 0}), std::invalid_argument)
            << faixa;
}

TEST(StockAgeCellLink, ReadsBackWhatTheLayoutWrites) {
    using T = CelulaIdadeEstoque::Tipo;
    const CelulaIdadeEstoque celulas[] = {{T::Faixa, 6, 12, 1001, 77}, {T::Vencidas, 1, 3, 0, 0}, {T::AVencer, 1, 4, 2002, 9}};
    for (const CelulaIdadeEstoque& c : celulas) EXPECT_EQ(CelulaIdadeEstoque::fromLink(c.link()), c) << c.link().toStdString();

    // The layout's patterns: which columns list boxes.
    EXPECT_EQ(ModeloLinkColuna(QStringLiteral("PESO_26A35"), true),
              "etiquetas:faixa=3;linha={SEQUENCIAL_LINHA};produto={CODIGO_PRODUTO};seqproduto={SEQUENCIAL_PRODUTO}");
    EXPECT_EQ(ModeloLinkColuna(QStringLiteral("CAIXAS_A_VENCER"), false), "etiquetas:avencer=1;linha={SEQUENCIAL_LINHA};produto=0;seqproduto=0");
    EXPECT_TRUE(ModeloLinkColuna(QStringLiteral("TOTAL_PESO"), true).isEmpty());
    EXPECT_TRUE(ModeloLinkColuna(QStringLiteral("MEDIA_DIAS"), true).isEmpty());

    // A row whose key is null, a foreign link and a text without a cell read as nothing.
    for (const char* link : {"etiquetas:faixa=2;linha=;produto=1;seqproduto=1", "https://example.org/", "etiquetas:linha=3",
                             "etiquetas:faixa=x;linha=1"})
        EXPECT_FALSE(CelulaIdadeEstoque::fromLink(QString::fromLatin1(link))) << link;
}

} // namespace
