// The stock age statement on a hand-made plant, on the embedded database and on the
// server: every filter and band case against the reference computation, hand-checked
// figures for the cases that matter most, the header texts, the row order and the
// result's shape.
#include "StockAgeFixture.h"

#include "db/DateTime.h"

#include <QSet>

using namespace reports;
using namespace reports::testing;

namespace {

// Runs each test against a plant built box by box, so that expected figures can be added up by
// hand from the list in SetUp. A test opens the statement with run(filters) and then reads the
// outcome with rows(), or field by field from the query that run returns. The rows belong to the
// latest run, so a test that changes a filter has to run and read again.
class StockAgeStatement : public StockAgeFixture, public ::testing::WithParamInterface<BackEnd> {
protected:
    // GetParam() can be used this early because GoogleTest sets the parameter before it constructs
    // the fixture.
    StockAgeStatement() : StockAgeFixture(GetParam()) {}
    void SetUp() override {
        StockAgeFixture::SetUp();
        // Each entry gives product key, warehouse, weight, age in days and expiry in days from
        // today (0.5 is noon), then status letter, released, cancelled and shipped. The first
        // number is the key, while the tests look rows up by code: keys 5, 6, 7, 8, 9 and 10 are
        // codes 12, 9, 101, 30, 40 and 50. So key 9 is Sebo, but code 9 is Picanha. Many expected
        // figures are sums over this list, so a new or changed box shifts several tests.
        addBoxes({
            {6, 1, 10, 0, 30.0},                                  // made today, far from expiry
            {6, 1, 20, 0, 3.0},                                   // made today, about to expire
            {6, 1, 12, 5, -1.0},                                  // expired, band 1
            {6, 3, 15, 20, 40.0},                                 // band 2
            {6, 1, 13, 6, std::nullopt, QStringLiteral("G")},     // 'G' not released: counted
            {6, 1, 11, 5, std::nullopt, QStringLiteral("G"), true},          // 'G' released: left out
            {6, 1, 9, 7, 10.0, QStringLiteral("N"), false, false, true},     // shipped
            {6, 1, 9, 7, 10.0, QStringLiteral("N"), false, true, false},     // cancelled
            {6, 1, 7, 66, -1.0},                                  // expired, band 6
            {5, 1, 25, 70, -10.0},                                // expired, band 6
            {5, 1, 18, 30, 0.0},                                  // expires today at 00:00
            {5, 1, 22, 30, 0.5},                                  // expires today at noon
            {5, 1, 16, 10000, -5000.0},                           // expired, older than every band
            {5, 1, 5, 40, std::nullopt},                          // no expiry date
            {7, 1, 14, 3, 2.0},                                   // Miúdos, band 1
            {7, 1, 14, 0, -1.0},                                  // Miúdos made today, already expired
            {8, 2, 80, 12, 1.0},                                  // Tendal of company 100
            {9, 1, 30, 50, 100.0},                                // Sub-Produto, band 5
            {10, 1, 10, 5, 10.0},                                 // another classification: never
        });
    }

    // The row of a product code in the open query's result.
    const ReferenceRow* rowOf(const std::vector<ReferenceRow>& rows, int codigoProduto) {
        // Gives null when no row has the code, which is how tests check that a product is absent.
        // The result points into the vector passed in, so callers copy the row or use it within
        // the same expression.
        for (const ReferenceRow& r : rows)
            if (r.codigoProduto == codigoProduto) return &r;
        return nullptr;
    }

    QString text(const char* field) {
        return run(m_filtros).fieldByName(QString::fromLatin1(field)).asString();
    }

    // Read by text() only; the other tests pass their filters straight to run().
    FiltrosIdadeEstoque m_filtros;
};

// Starts from the default filters, so that a case states only what differs from them.
FiltrosIdadeEstoque with(const std::function<void(FiltrosIdadeEstoque&)>& change) {
    FiltrosIdadeEstoque f;
    change(f);
    return f;
}

struct ScenarioCase {
    const char* name;
    FiltrosIdadeEstoque filtros;
};

// The line filter takes a key and the product filter a code: line key 2 is the line printed as 10,
// while product 12 is Alcatra's own code. In the overlapping case a box of 20 days fits both 1 -
// 30 and 10 - 80, so statement and reference must agree on which band gets it.
const ScenarioCase kScenarios[] = {
    {"defaults", {}},
    {"expired listed", with([](auto& f) { f.listarVencidas = true; })},
    {"Miúdos not ticked", with([](auto& f) { f.miudo = false; })},
    {"Tendal and Desossa only", with([](auto& f) { f.miudo = false; f.subProduto = false; })},
    {"about to expire within 0 days", with([](auto& f) { f.diasVencer = 0; })},
    {"about to expire within 40 days", with([](auto& f) { f.diasVencer = 40; })},
    {"band 1 missing", with([](auto& f) { f.faixas[0].reset(); })},
    {"band 3 missing", with([](auto& f) { f.faixas[2].reset(); })},
    {"band 3 missing, band 1 from day 0", with([](auto& f) { f.faixas[2].reset(); f.faixas[0] = FaixaDias{0, 15}; })},
    {"overlapping bands", with([](auto& f) { f.faixas[0] = FaixaDias{1, 30}; f.faixas[1] = FaixaDias{10, 80}; })},
    {"company 1", with([](auto& f) { f.codigoEmpresa = 1; })},
    {"company 100", with([](auto& f) { f.codigoEmpresa = 100; })},
    {"warehouse 3", with([](auto& f) { f.almoxarifado = 3; })},
    {"line key 1", with([](auto& f) { f.linha = 1; })},
    {"product 12", with([](auto& f) { f.produto = 12; })},
    {"product 12 listed", with([](auto& f) { f.produto = 12; f.listarVencidas = true; })},
    {"unknown product", with([](auto& f) { f.produto = 999; })},
};

} // namespace

// Proves agreement only; the tests below pin figures worked out by hand, which would also expose
// an error that statement and reference share.
TEST_P(StockAgeStatement, MatchesTheReferenceInEveryScenario) {
    for (const ScenarioCase& c : kScenarios) {
        SCOPED_TRACE(c.name);
        run(c.filtros);
        expectSameRows(rows(), computeReference(facts(), c.filtros, kToday));
    }
}

// Totals are the boxes found in bands less all expired ones. For Picanha the bands hold 12 + 15 +
// 13 + 7 = 47 kg, and taking off the expired 12 + 7 leaves 28. The weight-days of 900 still
// include both expired boxes, although the weight they are divided by does not.
TEST_P(StockAgeStatement, ExpiredBoxesLeaveBandsAndTotalsUnlessListed) {
    run({});
    auto picanha = *rowOf(rows(), 9);
    // The released 'G', shipped and cancelled boxes are 5 and 7 days old and would fall in this
    // band too, so a count of 1 also shows that they are left out.
    EXPECT_EQ(picanha.caixas[0], 1);            // the 'G' box; the expired one is out
    EXPECT_EQ(picanha.peso[0], 13);
    EXPECT_EQ(picanha.caixas[1], 1);
    EXPECT_EQ(picanha.caixas[5], 0);
    EXPECT_EQ(picanha.totalCaixas, 2);          // 4 in bands - 2 expired
    EXPECT_EQ(picanha.totalPeso, 28);
    EXPECT_EQ(picanha.caixasVencidas, 0);
    EXPECT_EQ(picanha.caixasAVencer, 1);        // made today, expiring in 3 days
    EXPECT_EQ(picanha.pesoAVencer, 20);
    EXPECT_EQ(picanha.pesoDiasProducao, 900);   // 5x12 + 20x15 + 6x13 + 66x7
    EXPECT_DOUBLE_EQ(picanha.mediaDias, 32.14); // 900 / 28

    // Listing puts the 12 kg box back in band 1 (12 + 13 = 25) and the 7 kg box back in band 6,
    // and nothing is taken off the totals.
    run(with([](auto& f) { f.listarVencidas = true; }));
    picanha = *rowOf(rows(), 9);
    EXPECT_EQ(picanha.caixas[0], 2);
    EXPECT_EQ(picanha.peso[0], 25);
    EXPECT_EQ(picanha.caixas[5], 1);
    EXPECT_EQ(picanha.totalCaixas, 4);
    EXPECT_EQ(picanha.totalPeso, 47);
    EXPECT_EQ(picanha.caixasVencidas, 2);
    EXPECT_EQ(picanha.pesoVencidas, 19);

    // Unlisted, an expired box in no band still comes off the totals.
    run({});
    const auto alcatra = *rowOf(rows(), 12);
    EXPECT_EQ(alcatra.totalCaixas, 4 - 2);      // bands 3, 3, 4, 6 less the two expired
    // 70 kg in bands less 41 expired gives 29. The 25 kg box cancels itself out, but the 16 kg box
    // was never added, so it lowers the total.
    EXPECT_EQ(alcatra.totalPeso, 18 + 22 + 5 + 25 - 25 - 16);
}

// A row of zero weight shows 0 in all three averages, even the line's, although Sebo in the same
// line shows (1500 + 42) / 30 = 51.4.
TEST_P(StockAgeStatement, AveragesAreZeroWhenTheRowWeighsNothing) {
    run({});
    const auto all = rows();
    const auto figado = *rowOf(all, 101);       // 14 kg in band 1, 14 kg expired made today
    EXPECT_EQ(figado.totalPeso, 0);
    EXPECT_EQ(figado.mediaDias, 0);
    EXPECT_EQ(figado.mediaDiasLinha, 0);
    EXPECT_EQ(figado.mediaDiasGeral, 0);
    const auto sebo = *rowOf(all, 40);          // same line, positive weight
    EXPECT_DOUBLE_EQ(sebo.mediaDias, 50);
    EXPECT_DOUBLE_EQ(sebo.mediaDiasLinha, std::round((50 * 30 + 3 * 14) / 30.0 * 100) / 100);
}

// The default band 1 starts at day 1, so age 0 fits no band. A missing band is bound as 0 - 0 and
// thus catches age 0, unless a lower band already covers it.
TEST_P(StockAgeStatement, BoxesMadeTodayFallInNoDefaultBandButInAMissingOne) {
    run({});
    auto picanha = *rowOf(rows(), 9);
    double inBands = 0;
    for (double c : picanha.caixas) inBands += c;
    EXPECT_EQ(inBands, 2);                      // neither box made today

    run(with([](auto& f) { f.faixas[2].reset(); }));
    picanha = *rowOf(rows(), 9);
    EXPECT_EQ(picanha.caixas[2], 2);            // band 3's parameters are 0 - 0: age 0
    EXPECT_EQ(picanha.peso[2], 30);

    run(with([](auto& f) { f.faixas[2].reset(); f.faixas[0] = FaixaDias{0, 15}; }));
    picanha = *rowOf(rows(), 9);
    EXPECT_EQ(picanha.caixas[2], 0);            // the lower band already holds age 0
    EXPECT_EQ(picanha.caixas[0], 3);
}

// With 0 days only the 18 kg box expiring at 00:00 counts; the one expiring at noon is half a day
// too late. The default of 5 days takes both.
TEST_P(StockAgeStatement, AboutToExpireWithZeroDaysIsExpiryTodayAtMidnight) {
    run(with([](auto& f) { f.diasVencer = 0; }));
    EXPECT_EQ(rowOf(rows(), 12)->caixasAVencer, 1);
    EXPECT_EQ(rowOf(rows(), 12)->pesoAVencer, 18);
    run({});
    EXPECT_EQ(rowOf(rows(), 12)->caixasAVencer, 2);
}

// Both boxes of product 101 are Miúdos, so its whole row goes when that kind is off, while the
// Tendal product 30 stays.
TEST_P(StockAgeStatement, KindsAndReleaseDecideWhichBoxesCount) {
    run(with([](auto& f) { f.miudo = false; }));
    EXPECT_EQ(rowOf(rows(), 101), nullptr);
    EXPECT_NE(rowOf(rows(), 30), nullptr);

    run(with([](auto& f) { f.tendal = f.desossa = f.miudo = f.subProduto = false; }));
    EXPECT_TRUE(rows().empty());

    run({});
    EXPECT_EQ(rowOf(rows(), 50), nullptr);      // classification outside the four kinds
}

// Compared as text, 12 would come before 9 and 101 before 40, so this order holds only if codes
// are sorted as numbers.
TEST_P(StockAgeStatement, RowsComeByLineCodeThenProductCodeAsNumbers) {
    run({});
    std::vector<int> order;
    for (const auto& r : rows()) order.push_back(r.codigoProduto);
    EXPECT_EQ(order, (std::vector<int>{9, 12, 30, 40, 101}));
}

// The company number has room for two digits, so 1 prints as 01 and 100 as ###.
TEST_P(StockAgeStatement, HeaderTexts) {
    struct Case { const char* name; std::function<void(FiltrosIdadeEstoque&)> change; const char* field; QString expected; };
    const Case cases[] = {
        {"all companies", [](auto&) {}, "P_EMPRESA", QStringLiteral("<Todas>")},
        {"company 1", [](auto& f) { f.codigoEmpresa = 1; }, "P_EMPRESA",
         QStringLiteral("( 01) - Frigorífico São João Ltda.")},
        {"company above 99", [](auto& f) { f.codigoEmpresa = 100; }, "P_EMPRESA", QStringLiteral("(###) - Empresa Cem S.A.")},
        {"all warehouses", [](auto&) {}, "P_ALMOXARIFADO", QStringLiteral("<Todos>")},
        {"warehouse 3", [](auto& f) { f.almoxarifado = 3; }, "P_ALMOXARIFADO", QStringLiteral("3 - Túnel")},
        {"all lines", [](auto&) {}, "P_LINHA", QStringLiteral("<Todas>")},
        {"line key 2", [](auto& f) { f.linha = 2; }, "P_LINHA", QStringLiteral("10- Bovinos")},
        {"days to expire", [](auto&) {}, "P_DIAS_VENCER", QStringLiteral("A 5 dias de Vencer")},
        {"zero days to expire", [](auto& f) { f.diasVencer = 0; }, "P_DIAS_VENCER", QStringLiteral("A 0 dias de Vencer")},
        {"line text", [](auto&) {}, "DESCRICAO_LINHA", QStringLiteral("10- Bovinos")},
        {"database user", [](auto&) {}, "USUARIO", sessionUser()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the filters so that a case does not inherit the change made by the one before.
        m_filtros = {};
        c.change(m_filtros);
        EXPECT_EQ(text(c.field), c.expected);
    }
    db::Query& q = run({});
    const double stock = q.fieldByName(QStringLiteral("P_DATA_ESTOQUE")).asDateTime().days;
    // Dates are counted in days, so this allows a difference of ten seconds.
    EXPECT_NEAR(stock, kSysdate, 10.0 / 86400);
}

// The column order is checked, but parameters are compared as a set, in which neither order nor
// repetition counts.
TEST_P(StockAgeStatement, ResultHasTheColumnsAndParametersInOrder) {
    db::Query& q = run({});
    EXPECT_EQ(q.fieldNames(), ColunasRelatorioIdadeEstoque());
    // Pins the number itself, since the check above would still pass if the statement and the list
    // changed together.
    EXPECT_EQ(ColunasRelatorioIdadeEstoque().size(), 34);
    QSet<QString> params;
    for (int i = 0; i < q.params().count(); ++i) params.insert(q.params()[i].name().toUpper());
    const QStringList& expected = ParametrosRelatorioIdadeEstoque();
    EXPECT_EQ(params, QSet<QString>(expected.begin(), expected.end()));
    EXPECT_TRUE(params.contains(QStringLiteral("DIAS_INCIAL_01")));
    for (int i = 0; i < q.params().count(); ++i)
        EXPECT_EQ(q.params()[i].dataType(), db::FieldType::Float) << q.params()[i].name().toStdString();
}

// Runs every test of the suite once per database, with backEndName supplying the suffix that tells
// the two apart in the test names.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, StockAgeStatement, ::testing::Values(BackEnd::Embedded, BackEnd::Server), backEndName);
