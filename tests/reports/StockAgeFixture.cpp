// The stock age fixture; see StockAgeFixture.h.
#include "StockAgeFixture.h"

#include "TestServer.h"

#include "erp/DataWriter.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/server/PgConnection.h"
#include "erp/server/ServerDatabase.h"
#include "erp/server/ServerWriter.h"

#include "db/DateTime.h"
#include "db/ServerClock.h"
#include "db/ZeroDivisor.h"
#include "db/sqlite/SqliteExtension.h"

namespace reports::testing {
namespace {

// Fills a fresh test database with companies, warehouses, lines, products and boxes, and reads the
// stock age statement back as rows. SetUp fixes the clock and registers the embedded or the server
// database as Data_Base, the name under which run opens its query. addBoxes writes each box and
// also keeps its joined facts in memory, so expected rows can be computed without the database and
// compared through expectSameRows. The constant tables feed both sides, so a change in them
// reaches the database and the facts together.
struct ProductFacts {
    int sequencial, codigo, linha;
    const char* descricao;
    const char* classificacao;
};

// Line keys 2 (code 10) and 1 (code 20); product codes 9 < 12 < 101 as numbers, not as text.
const ProductFacts kProducts[] = {
    {5, 12, 2, "Alcatra Bov. Resf.", "CSO"}, {6, 9, 2, "Picanha Bov. Resf.", "CSO"},
    {7, 101, 1, "Fígado Bov.", "MIU"},       {8, 30, 2, "Quarto Traseiro", "CCO"},
    {9, 40, 1, "Sebo Industrial", "SUB"},    {10, 50, 1, "Linguiça Toscana", "EMB"},
};

struct LineFacts { int sequencial, codigo; const char* descricao; };
// By code Bovinos comes first, by key Miúdos would, so ordering on the wrong column shows up in
// the rows.
const LineFacts kLines[] = {{2, 10, "Bovinos"}, {1, 20, "Miúdos e Sub-Produtos"}};

struct WarehouseFacts { int codigo, empresa; const char* nome; };
// Warehouse 2 is the only one of company 100, so a box reaches that company only through
// almoxarifado 2.
const WarehouseFacts kWarehouses[] = {{1, 1, "Câmara Fria 01"}, {2, 100, "Câmara Cem"}, {3, 1, "Túnel"}};

} // namespace

// GoogleTest adds this to the test name, where only letters, digits and underscores are allowed.
std::string backEndName(const ::testing::TestParamInfo<BackEnd>& info) {
    return info.param == BackEnd::Server ? "server" : "embedded";
}

StockAgeFixture::StockAgeFixture(BackEnd backEnd) : m_backEnd(backEnd) {}
StockAgeFixture::~StockAgeFixture() = default;

void StockAgeFixture::SetUp() {
    // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test body but still calls
    // TearDown.
    ASSERT_TRUE(m_dir.isValid());
    erp::install();
    // Ages and expiry depend on the current date, so the clock is fixed before any database
    // exists.
    db::setFixedClockDays(kSysdate);
    // Shared by both back ends. The flag is read when the lambda runs, during SetUp, so a test
    // that writes all its data itself must clear it earlier, for example in its constructor.
    const auto master = [this](erp::RowWriter& writer) {
        if (m_handMadeMasterData) writeMasterData(writer);
    };
    if (m_backEnd == BackEnd::Server) {
        m_server = std::make_unique<testserver::Database>(QStringLiteral("velso_stock_age_owner"), QStringLiteral("velso-stock-age-owner"));
        // The server database gets its master data as part of its creation, while the embedded one
        // is created first and filled through write.
        erp::server::createDatabase(m_server->uriFor(), master, testserver::password());
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("POSTGRESQL"));
        m_database->params().setValue(QStringLiteral("SERVER NAME"), m_server->uriFor());
        m_database->params().setValue(QStringLiteral("USER NAME"), testserver::superuser());
        m_database->params().setValue(QStringLiteral("PASSWORD"), testserver::password());
        return;
    }
    // Must be set before write, which opens its DataWriter on this folder. On the server back end
    // it stays empty.
    m_folder = m_dir.filePath(QStringLiteral("db"));
    erp::createDatabase(m_folder);
    write(master);
    m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
    m_database->params().setValue(QStringLiteral("SERVER NAME"), m_folder);
}

void StockAgeFixture::TearDown() {
    // Goes from user to used: the query runs on the database, which in turn points at the
    // server's. Resetting an empty pointer does nothing, so this also works after releaseDataBase
    // or a SetUp that stopped early.
    m_query.reset();
    m_database.reset();
    m_server.reset();
    db::setFixedClockDays(std::nullopt);
}

// The server session logs in as the superuser set in SetUp, given here in upper case; the embedded
// back end has one fixed name.
QString StockAgeFixture::sessionUser() const {
    return m_backEnd == BackEnd::Server ? testserver::superuser().toUpper() : QStringLiteral("VELSO");
}

// Opens a new writer for each call and commits only after the callback has returned. If the
// callback throws, commit is not reached.
void StockAgeFixture::write(const std::function<void(erp::RowWriter&)>& rows) {
    if (m_backEnd == BackEnd::Server) {
        erp::server::Connection connection(m_server->uriFor(), testserver::password());
        erp::server::ServerWriter writer(connection);
        rows(writer);
        writer.commit();
        return;
    }
    erp::DataWriter writer(m_folder);
    rows(writer);
    writer.commit();
}

void StockAgeFixture::writeMasterData(erp::RowWriter& writer) {
    // Rows that others refer to come first: companies before the warehouses that name them, lines
    // before their products.
    writer.addCompany({1, QStringLiteral("Frigorífico São João Ltda."), {}});
    writer.addCompany({100, QStringLiteral("Empresa Cem S.A."), {}});
    for (const auto& w : kWarehouses) writer.addWarehouse({w.codigo, w.empresa, QString::fromUtf8(w.nome), true});
    for (const auto& l : kLines) writer.addLine({l.sequencial, l.codigo, QString::fromUtf8(l.descricao)});
    for (const auto& p : kProducts)
        writer.addProduct({p.sequencial, p.codigo, QString::fromUtf8(p.descricao), p.linha,
                           QString::fromLatin1(p.classificacao), 30});
}

void StockAgeFixture::addBoxes(const std::vector<BoxSpec>& boxes) {
    // One writer, and so one commit, serves the whole list.
    write([&](erp::RowWriter& writer) { addBoxes(writer, boxes); });
}

// For callers that already hold a writer; committing is left to them. Facts are appended, so
// several calls add up in m_facts.
void StockAgeFixture::addBoxes(erp::RowWriter& writer, const std::vector<BoxSpec>& boxes) {
    for (const BoxSpec& given : boxes) {
        erp::Box box;
        box.produto = given.produto;
        box.almoxarifado = given.almoxarifado;
        box.peso = given.peso;
        // With idade 10 this is 45366 - 10 + 0.375 = 45356.375. The reference drops the time of
        // day, so the age is still exactly 10 days.
        box.dataProducao = kToday - given.idade + 0.375;        // made at 09:00
        // Counted from midnight: 0 gives 45366, which is not yet expired, and -1 gives 45365,
        // which is. Without validade the box has no expiry date at all.
        if (given.validade) box.dataValidade = kToday + *given.validade;
        box.tipo = given.tipo;
        box.liberadoSaida = given.liberado;
        box.cancelado = given.cancelado;
        box.expedido = given.expedido;
        writer.addBox(box);

        // The result is used directly, so given.produto must be a sequencial from kProducts, not a
        // product code: 7 finds the product with code 101.
        const auto& product = *std::find_if(std::begin(kProducts), std::end(kProducts),
                                            [&](const ProductFacts& p) { return p.sequencial == given.produto; });
        // Follows the product's line key: product 7 has linha 1, which is the line with code 20.
        const auto& line = *std::find_if(std::begin(kLines), std::end(kLines),
                                         [&](const LineFacts& l) { return l.sequencial == product.linha; });
        // A BoxSpec names no company; it comes from the warehouse, so almoxarifado 2 gives company
        // 100.
        const auto& warehouse = *std::find_if(std::begin(kWarehouses), std::end(kWarehouses),
                                              [&](const WarehouseFacts& w) { return w.codigo == given.almoxarifado; });
        BoxFacts f;
        f.empresa = warehouse.empresa;
        f.almoxarifado = given.almoxarifado;
        f.sequencialLinha = line.sequencial;
        f.codigoLinha = line.codigo;
        f.descricaoLinha = QString::fromUtf8(line.descricao);
        f.sequencialProduto = product.sequencial;
        f.codigoProduto = product.codigo;
        f.descricaoProduto = QString::fromUtf8(product.descricao);
        f.peso = given.peso;
        f.dataProducao = box.dataProducao;
        f.dataValidade = box.dataValidade;
        f.tipoClassificacao = QString::fromLatin1(product.classificacao);
        f.tipo = given.tipo;
        f.liberadoSaida = given.liberado;
        f.cancelado = given.cancelado;
        f.expedido = given.expedido;
        m_facts.push_back(f);
    }
}

db::Query& StockAgeFixture::run(const FiltrosIdadeEstoque& filtros) {
    // Replaces the query of an earlier run, so a reference returned by that run is no longer
    // valid.
    m_query = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    // The text is set first, then the filters are bound to it, and only then is the query opened.
    m_query->sql().setLines(StatementRelatorioIdadeEstoque());
    BindRelatorioIdadeEstoque(*m_query, filtros);
    // Must be created before open. It lasts until this method returns, so it covers the opening
    // but not the later reading in rowsOf.
    const db::ZeroDivisorGivesNull blankAverages;   // as the report's run opens it
    m_query->open();
    return *m_query;
}

// Needs a run before it, because m_query is empty until then.
std::vector<ReferenceRow> StockAgeFixture::rows() { return rowsOf(*m_query); }

std::vector<ReferenceRow> StockAgeFixture::rowsOf(db::Query& q) {
    static const char* const suffixes[6] = {"01A15", "16A25", "26A35", "36A45", "46A65", "66A"};
    std::vector<ReferenceRow> result;
    const auto number = [&](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asFloat(); };
    // Starting with first makes the result independent of where the cursor stood, so the rows can
    // be read more than once.
    for (q.first(); !q.eof(); q.next()) {
        ReferenceRow r;
        r.sequencialLinha = int(number("SEQUENCIAL_LINHA"));
        r.codigoLinha = int(number("CODIGO_LINHA"));
        r.descricaoLinha = q.fieldByName(QStringLiteral("DESCRICAO_LINHA")).asString();
        r.sequencialProduto = int(number("SEQUENCIAL_PRODUTO"));
        r.codigoProduto = int(number("CODIGO_PRODUTO"));
        r.descricaoProduto = q.fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).asString();
        for (int n = 0; n < 6; ++n) {
            // Index n pairs a band with its column suffix: n = 0 reads CAIXAS_01A15 and
            // PESO_01A15.
            r.caixas[n] = q.fieldByName(QStringLiteral("CAIXAS_") + QLatin1String(suffixes[n])).asFloat();
            r.peso[n] = q.fieldByName(QStringLiteral("PESO_") + QLatin1String(suffixes[n])).asFloat();
        }
        r.totalCaixas = number("TOTAL_CAIXAS");
        r.totalPeso = number("TOTAL_PESO");
        r.caixasVencidas = number("CAIXAS_VENCIDAS");
        r.pesoVencidas = number("PESO_VENCIDAS");
        r.caixasAVencer = number("CAIXAS_A_VENCER");
        r.pesoAVencer = number("PESO_A_VENCER");
        r.pesoDiasProducao = number("PESO_DIAS_PRODUCAO");
        r.mediaDias = number("MEDIA_DIAS");
        r.mediaDiasGeral = number("MEDIA_DIAS_GERAL");
        r.mediaDiasLinha = number("MEDIA_DIAS_LINHA");
        result.push_back(r);
    }
    return result;
}

void expectSameRows(const std::vector<ReferenceRow>& actual, const std::vector<ReferenceRow>& expected) {
    // Stops here when the counts differ, because the loop uses the same index for both vectors.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        const ReferenceRow& a = actual[i];
        const ReferenceRow& e = expected[i];
        // Adds the row and product to each failure message below, since the checks themselves name
        // only the field.
        SCOPED_TRACE("row " + std::to_string(i) + ", product " + std::to_string(e.codigoProduto));
        EXPECT_EQ(a.sequencialLinha, e.sequencialLinha);
        EXPECT_EQ(a.codigoLinha, e.codigoLinha);
        EXPECT_EQ(a.descricaoLinha, e.descricaoLinha);
        EXPECT_EQ(a.sequencialProduto, e.sequencialProduto);
        EXPECT_EQ(a.codigoProduto, e.codigoProduto);
        EXPECT_EQ(a.descricaoProduto, e.descricaoProduto);
        for (int n = 0; n < 6; ++n) {
            // Box counts are whole numbers and must match exactly. Weights are sums of fractions
            // whose last digits can depend on the order of adding, so they get a small tolerance.
            EXPECT_EQ(a.caixas[n], e.caixas[n]) << "band " << n + 1;
            EXPECT_NEAR(a.peso[n], e.peso[n], 1e-6) << "band " << n + 1;
        }
        EXPECT_EQ(a.totalCaixas, e.totalCaixas);
        EXPECT_NEAR(a.totalPeso, e.totalPeso, 1e-6);
        EXPECT_EQ(a.caixasVencidas, e.caixasVencidas);
        EXPECT_NEAR(a.pesoVencidas, e.pesoVencidas, 1e-6);
        EXPECT_EQ(a.caixasAVencer, e.caixasAVencer);
        EXPECT_NEAR(a.pesoAVencer, e.pesoAVencer, 1e-6);
        EXPECT_NEAR(a.pesoDiasProducao, e.pesoDiasProducao, 1e-6);
        // The reference rounds averages to two decimals, so this tolerance admits only the same
        // rounded value: 12.34 against 12.35 fails.
        EXPECT_NEAR(a.mediaDias, e.mediaDias, 1e-9);
        EXPECT_NEAR(a.mediaDiasGeral, e.mediaDiasGeral, 1e-9);
        EXPECT_NEAR(a.mediaDiasLinha, e.mediaDiasLinha, 1e-9);
    }
}

} // namespace reports::testing
