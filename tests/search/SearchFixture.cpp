// The search tests' database and error collection.
#include "SearchFixture.h"

#include "SchemaFile.h"

#include "db/Values.h"
#include "format/FormatSettings.h"
#include "ui/Application.h"

namespace searchtest {

namespace {
const char* kDdl = R"(
CREATE TABLE PRODUTOS (CODIGO NUMBER, DESCRICAO VARCHAR2(60), GRUPO VARCHAR2(20), ATIVO NUMBER);
INSERT INTO PRODUTOS VALUES (1, 'PICANHA BOVINA', 'BOVINO', 1);
INSERT INTO PRODUTOS VALUES (2, 'ALCATRA BOVINA', 'BOVINO', 1);
INSERT INTO PRODUTOS VALUES (3, 'CORAÇÃO DE FRANGO', 'AVES', 0);
INSERT INTO PRODUTOS VALUES (4, 'COXA DE FRANGO', 'AVES', 1);
INSERT INTO PRODUTOS VALUES (5, 'FÍGADO BOVINO', 'MIÚDOS', 0);
INSERT INTO PRODUTOS VALUES (6, 'PERNIL SUÍNO 50%', 'SUINO', 1);
INSERT INTO PRODUTOS VALUES (7, 'LOMBO_SUINO', 'SUINO', 1);
)";
} // namespace

void SearchFixture::SetUp() {
    formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ASSERT_TRUE(m_dir.isValid());
    for (const char* schema : {"velso", "velso_fis", "velso_mat", "velso_ven"})
        dbtest::createSchemaFile(m_dir.path(), schema, QByteArray(schema) == "velso" ? kDdl : "");
    m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"));
    m_database->setParams(db::ParamList({QStringLiteral("SERVER NAME=") + m_dir.path()}));
    ui::Application::instance().setOnException(
        [this](QObject*, const std::exception& error) { m_errors << ui::errorText(error); });
}

void SearchFixture::TearDown() {
    ui::Application::instance().setOnException({});
    m_database.reset();
    formatting::pinLocale(std::nullopt);
}

int SearchFixture::productCount() {
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(QStringLiteral("SELECT COUNT(*) FROM velso.produtos"));
    query.open();
    return int(query.field(0).asInteger());
}

QStringList SearchFixture::column(db::Query& query, int index) {
    QStringList values;
    if (!query.active()) return values;
    for (int row = 0; row < query.recordCount(); ++row) values << db::values::toText(query.valueAt(row, index));
    return values;
}

} // namespace searchtest
