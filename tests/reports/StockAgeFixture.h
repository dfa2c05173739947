// A small hand-made plant for the stock age statement: two companies (codes 1 and 100),
// two warehouses, two product lines whose keys run against their codes, products of
// every kind, and boxes written with ages and expiry dates relative to a fixed server
// date. Runs the statement through the data access layer on the embedded driver.
#pragma once

#include "StockAgeReference.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace reports::testing {

// 2024-03-15 12:00 as a day count: the server's clock during these tests.
constexpr double kSysdate = 45366.5;
constexpr double kToday = 45366;

struct BoxSpec {
    int produto = 0;                       // SEQUENCIAL_PRODUTO
    int almoxarifado = 1;
    double peso = 10;
    int idade = 0;                         // days since manufacture
    std::optional<double> validade;        // expiry, days from today's 00:00
    QString tipo = QStringLiteral("N");
    bool liberado = false, cancelado = false, expedido = false;
};

class StockAgeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the boxes (after the master data) and remembers their facts.
    void addBoxes(const std::vector<BoxSpec>& boxes);
    // Writes the fixed master data only; SetUp calls it.
    void writeMasterData();

    // Opens the statement with the filters; the query stays open for reading.
    db::Query& run(const FiltrosIdadeEstoque& filtros);
    // The rows of the open query in the reference's shape.
    std::vector<ReferenceRow> rows();
    static std::vector<ReferenceRow> rowsOf(db::Query& query);

    const QString& folder() const { return m_folder; }
    const std::vector<BoxFacts>& facts() const { return m_facts; }
    void setFacts(std::vector<BoxFacts> facts) { m_facts = std::move(facts); }

    bool m_handMadeMasterData = true;    // false: the test writes all data itself

private:
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Query> m_query;
    std::vector<BoxFacts> m_facts;
};

// Every number of the statement's rows equals the reference's.
void expectSameRows(const std::vector<ReferenceRow>& actual, const std::vector<ReferenceRow>& expected);

} // namespace reports::testing
