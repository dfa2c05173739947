// The statement on generated demo stock (thousands of boxes of every kind, status and
// age) against the reference computed from the same boxes read back raw.
#include "StockAgeFixture.h"

#include "erp/DemoData.h"
#include "erp/NativeDb.h"

#include "db/DateTime.h"

using namespace reports;
using namespace reports::testing;

namespace {

class StockAgeDemo : public StockAgeFixture {
protected:
    StockAgeDemo() { m_handMadeMasterData = false; }

    void SetUp() override {
        StockAgeFixture::SetUp();
        erp::fillDemoData(folder(), {4000, 11, db::DateTime{kToday}.toQDateTime().date()});
        setFacts(readFacts());
    }

    std::vector<BoxFacts> readFacts() const {
        erp::native::Connection connection(folder());
        erp::native::Statement boxes(connection.handle(), QStringLiteral(
            "SELECT A.CODIGO_EMPRESA, V.CODIGO_ALMOXARIFADO, V.SEQUENCIAL_LINHA, L.CODIGO_LINHA, L.DESCRICAO, "
            "       V.SEQUENCIAL_PRODUTO, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO, V.PESO, V.DATA_PRODUCAO, "
            "       V.DATA_VALIDADE, V.TIPO_CLASSIFICACAO, V.TIPO, V.LIBERADO_SAIDA, V.CANCELADO, V.EXPEDIDO "
            "  FROM velso.V_POSICAO_ETIQUETA V "
            "  JOIN velso_mat.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = V.CODIGO_ALMOXARIFADO "
            "  JOIN velso_ven.LINHA L ON L.SEQUENCIAL_LINHA = V.SEQUENCIAL_LINHA"));
        std::vector<BoxFacts> facts;
        while (boxes.step()) {
            BoxFacts f;
            f.empresa = int(boxes.columnInt(0));
            f.almoxarifado = int(boxes.columnInt(1));
            f.sequencialLinha = int(boxes.columnInt(2));
            f.codigoLinha = int(boxes.columnInt(3));
            f.descricaoLinha = boxes.columnText(4);
            f.sequencialProduto = int(boxes.columnInt(5));
            f.codigoProduto = int(boxes.columnInt(6));
            f.descricaoProduto = boxes.columnText(7);
            f.peso = boxes.columnDouble(8);
            f.dataProducao = boxes.columnDouble(9);
            if (!boxes.isNull(10)) f.dataValidade = boxes.columnDouble(10);
            f.tipoClassificacao = boxes.columnText(11);
            f.tipo = boxes.columnText(12);
            f.liberadoSaida = boxes.columnInt(13) != 0;
            f.cancelado = boxes.columnInt(14) != 0;
            f.expedido = boxes.columnInt(15) != 0;
            facts.push_back(f);
        }
        return facts;
    }
};

} // namespace

TEST_F(StockAgeDemo, MatchesTheReferenceOnGeneratedStock) {
    struct Case { const char* name; std::function<void(FiltrosIdadeEstoque&)> change; };
    const Case cases[] = {
        {"defaults", [](auto&) {}},
        {"expired listed, 15 days to expire", [](auto& f) { f.listarVencidas = true; f.diasVencer = 15; }},
        {"company 2 without Miúdos", [](auto& f) { f.codigoEmpresa = 2; f.miudo = false; }},
        {"bands 0-7, 8-30, 31-9999 only", [](auto& f) {
             f.faixas = {FaixaDias{0, 7}, FaixaDias{8, 30}, FaixaDias{31, 9999}, std::nullopt, std::nullopt, std::nullopt};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiltrosIdadeEstoque filtros;
        c.change(filtros);
        run(filtros);
        const auto actual = rows();
        EXPECT_GT(actual.size(), 20u);
        expectSameRows(actual, computeReference(facts(), filtros, kToday));
    }
}
