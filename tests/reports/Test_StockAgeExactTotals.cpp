// The stock age statement's weights are exact decimal sums: the totals are the weights'
// decimal sum, and the same boxes written in another order give the same numbers, bit for
// bit, in every column.
#include "StockAgeFixture.h"

#include <cstring>

using namespace reports;
using namespace reports::testing;

namespace {

class StockAgeExactTotals : public StockAgeFixture, public ::testing::WithParamInterface<BackEnd> {
protected:
    StockAgeExactTotals() : StockAgeFixture(GetParam()) {}
};

const double kWeights[] = {0.1, 0.2, 0.3, 12.34, 95221.1, 6326944.63, 0.07};

TEST_P(StockAgeExactTotals, WeightsSumExactlyWhateverTheOrderOfTheBoxes) {
    std::vector<BoxSpec> alcatra, picanha;
    int age = 3;
    for (double weight : kWeights) {
        alcatra.push_back({5, 1, weight, age, 30.0});
        age = age == 3 ? 20 : 3;   // two bands, two ages
    }
    for (auto it = std::rbegin(alcatra); it != std::rend(alcatra); ++it) {
        picanha.push_back(*it);
        picanha.back().produto = 6;
    }
    addBoxes(alcatra);
    addBoxes(picanha);
    for (bool listed : {false, true}) {
        FiltrosIdadeEstoque filtros;
        filtros.listarVencidas = listed;
        run(filtros);
        const std::vector<ReferenceRow> all = rows();
        ASSERT_EQ(all.size(), 2u);
        const ReferenceRow& a = all[0].codigoProduto == 12 ? all[0] : all[1];
        const ReferenceRow& p = all[0].codigoProduto == 9 ? all[0] : all[1];
        EXPECT_EQ(a.totalPeso, 6422178.74);                  // 0.1 + 0.2 + 0.3 + ... as decimals
        EXPECT_EQ(a.peso[0], 95221.57);                      // 0.1 + 0.3 + 95221.1 + 0.07, 3 days old
        EXPECT_EQ(a.peso[1], 6326957.17);                    // 0.2 + 12.34 + 6326944.63, 20 days old
        const double* aNumbers[] = {&a.totalPeso, &a.peso[0], &a.peso[1], &a.pesoAVencer, &a.pesoDiasProducao,
                                    &a.mediaDias, &a.mediaDiasLinha, &a.mediaDiasGeral};
        const double* pNumbers[] = {&p.totalPeso, &p.peso[0], &p.peso[1], &p.pesoAVencer, &p.pesoDiasProducao,
                                    &p.mediaDias, &p.mediaDiasLinha, &p.mediaDiasGeral};
        for (size_t i = 0; i < std::size(aNumbers); ++i)
            EXPECT_EQ(std::memcmp(aNumbers[i], pNumbers[i], sizeof(double)), 0) << i << ": " << *aNumbers[i] << " " << *pNumbers[i];
    }
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, StockAgeExactTotals, ::testing::Values(BackEnd::Embedded, BackEnd::Server), backEndName);

} // namespace
