// A small hand-made plant for the stock age statement: two companies (codes 1 and 100),
// two warehouses, two product lines whose keys run against their codes, products of
// every kind, and boxes written with ages and expiry dates relative to a fixed server
// date. Runs the statement through the data access layer, on the embedded database or,
// for a fixture made with BackEnd::Server, on a fresh database of the tests' server.
#pragma once

#include "StockAgeReference.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

namespace erp {
class RowWriter;
}
namespace testserver {
class Database;
}

namespace reports::testing {

enum class BackEnd { Embedded, Server };
std::string backEndName(const ::testing::TestParamInfo<BackEnd>& info);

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
    explicit StockAgeFixture(BackEnd backEnd = BackEnd::Embedded);
    ~StockAgeFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Writes the boxes (after the master data) and remembers their facts.
    void addBoxes(const std::vector<BoxSpec>& boxes);
    void addBoxes(erp::RowWriter& writer, const std::vector<BoxSpec>& boxes);
    // Writes the fixed master data only; SetUp calls it.
    static void writeMasterData(erp::RowWriter& writer);
    // The user the statement's session logs in as, as USER gives it.
    QString sessionUser() const;

    // Opens the statement with the filters; the query stays open for reading.
    db::Query& run(const FiltrosIdadeEstoque& filtros);
    // The rows of the open query in the reference's shape.
    std::vector<ReferenceRow> rows();
    static std::vector<ReferenceRow> rowsOf(db::Query& query);

    // Frees the fixture's "Data_Base" so that code under test can register its own.
    void releaseDataBase() {
        m_query.reset();
        m_database.reset();
    }

    const QString& folder() const { return m_folder; }   // the embedded database's
    const std::vector<BoxFacts>& facts() const { return m_facts; }
    void setFacts(std::vector<BoxFacts> facts) { m_facts = std::move(facts); }

    bool m_handMadeMasterData = true;    // false: the test writes all data itself

private:
    void write(const std::function<void(erp::RowWriter&)>& rows);

    BackEnd m_backEnd;
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<testserver::Database> m_server;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Query> m_query;
    std::vector<BoxFacts> m_facts;
};

// Every number of the statement's rows equals the reference's.
void expectSameRows(const std::vector<ReferenceRow>& actual, const std::vector<ReferenceRow>& expected);

} // namespace reports::testing
