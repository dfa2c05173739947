// The differential fuzzer as a regression test: a fixed seed's queries must get the same
// answer from the embedded back end and from the tests' server; and the runner itself
// must tell apart what Oracle tells apart.
#include "Generator.h"
#include "Shrinker.h"
#include "TestServer.h"

#include "erp/server/PgConnection.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace difffuzz;

namespace {

TEST(DifferentialFuzz, FixedSeedAgreesOnBothBackEnds) {
    BackEnds backEnds({testserver::uri(), testserver::password()});
    Generator generator(20261216);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        const Query q = generator.next();
        Answer e, s;
        const Difference d = check(backEnds, q, &e, &s);
        EXPECT_TRUE(d.agree()) << render(q) << "\n" << d.kind << ": " << d.detail;
        refused += e.refused && d.agree();
    }
    // the generator's queries are mostly valid
    EXPECT_LT(refused, 60);
}

Answer rows(std::vector<std::vector<QVariant>> values, db::FieldType type = db::FieldType::Float) {
    Answer a;
    a.result.columns = {{"C1", type}};
    a.result.rows = std::move(values);
    return a;
}

Answer refusal(int code) {
    Answer a;
    a.refused = true;
    a.code = code;
    a.message = "ORA-" + std::to_string(code);
    return a;
}

TEST(DifferentialFuzz, ComparesAsOracleTellsValuesApart) {
    const QDateTime noon(QDate(2024, 2, 29), QTime(12, 0, 0));
    const struct {
        const char* name;
        Answer embedded, server;
        bool ordered;
        const char* kind;
        bool precision;
    } cases[] = {
        {"same numbers", rows({{1.5}, {QVariant()}}), rows({{1.5}, {QVariant()}}), true, "", false},
        {"a double's last digits", rows({{0.30000000000000004}}), rows({{0.3}}), true, "", true},
        {"a number's text beyond 15 digits", rows({{QString("365.999988425926")}}, db::FieldType::String),
         rows({{QString("365.9999884259259259")}}, db::FieldType::String), true, "", true},
        {"the 15th digit", rows({{0.729166666666700}}), rows({{0.729166666666667}}), true, "values", false},
        {"either side of a tie at the 15th digit", rows({{-8.766249988425925}}), rows({{-8.7662499884259259}}), true, "", true},
        {"NULL is not zero", rows({{0.0}}), rows({{QVariant()}}), true, "values", false},
        {"dates to the second", rows({{noon}}, db::FieldType::DateTime), rows({{noon.addSecs(1)}}, db::FieldType::DateTime), true, "values", false},
        {"texts exactly", rows({{QString("1")}}, db::FieldType::String), rows({{QString("1 ")}}, db::FieldType::String), true, "values", false},
        {"column types", rows({{1.0}}), rows({{QString("1")}}, db::FieldType::String), true, "types", false},
        {"row order when ordered", rows({{1.0}, {2.0}}), rows({{2.0}, {1.0}}), true, "values", false},
        {"multisets when not", rows({{1.0}, {2.0}}), rows({{2.0}, {1.0}}), false, "", false},
        {"row counts", rows({{1.0}}), rows({{1.0}, {1.0}}), false, "rows", false},
        {"same error", refusal(1722), refusal(1722), true, "", false},
        {"other error", refusal(1722), refusal(1476), true, "error number", false},
        {"one refuses", refusal(1722), rows({{1.0}}), true, "one refused", false},
    };
    for (const auto& c : cases) {
        const Difference d = compare(c.embedded, c.server, c.ordered);
        EXPECT_EQ(d.kind, c.kind) << c.name;
        EXPECT_EQ(d.precision, c.precision) << c.name;
    }
}

// A disagreement shrinks to the part that causes it: here the server's FZ_B holds
// another N for K = 5 (a trigger changes it as it is loaded), so only what reads that row
// of FZ_B, and the row of FZ_A that meets it, can stay.
TEST(DifferentialFuzz, ShrinksToWhatDisagrees) {
    BackEnds backEnds({testserver::uri(), testserver::password()});
    ASSERT_NO_THROW(erp::server::Connection(backEnds.serverUri(), testserver::password())
                        .exec(QStringLiteral("CREATE FUNCTION velso.bump() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                             "IF NEW.k = 5 THEN NEW.n := NEW.n + 1; END IF; RETURN NEW; END $$;"
                                             "CREATE TRIGGER bump BEFORE INSERT ON velso.fz_b FOR EACH ROW EXECUTE FUNCTION velso.bump()")));
    backEnds.load(allRows());
    Generator::Scope a = tableScope(fixtureTables()[0]);
    Generator generator(7);
    Query q;
    Select s;
    s.from = "VELSO.FZ_A A";
    s.items = {generator.expr(Type::Text, 3, a),
               literal(Type::Number, "(SELECT MAX(B.N) FROM VELSO.FZ_B B WHERE B.K = A.ID)"),
               generator.expr(Type::Date, 3, a)};
    s.where = generator.expr(Type::Bool, 2, a);
    q.terms = {s};
    q.order = {"", "", ""};
    q.terms[0].where.reset();
    const Difference d = check(backEnds, q);
    ASSERT_EQ(d.kind, "values");
    const Finding f = shrink(backEnds, q, d);
    EXPECT_EQ(render(f.minimal), "SELECT (SELECT MAX(B.N) FROM VELSO.FZ_B B WHERE B.K = A.ID) C1 FROM VELSO.FZ_A A ORDER BY 1");
    EXPECT_EQ(f.difference.kind, "values");
    EXPECT_EQ(rowCount(f.rows), 2);
}

} // namespace
