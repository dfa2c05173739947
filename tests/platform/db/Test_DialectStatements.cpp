// The library's own statements, word for word, run through the embedded driver against
// the small fixture schema: hand-over rows, company lookups, blocks of the session and
// the error window, the band query, a search dialog's statement, and the stock age query.
#include "DialectFixture.h"

#include "db/DateTime.h"
#include "db/ServerClock.h"

#include <QFile>

using namespace dialecttest;
using db::FieldType;

namespace {

class DialectStatements : public DialectFixture {
protected:
    static int column(const db::ResultSet& r, const QString& name) {
        for (size_t c = 0; c < r.columns.size(); ++c)
            if (r.columns[c].name == name) return int(c);
        ADD_FAILURE() << "no column " << name.toStdString();
        return 0;
    }
    static QVariant at(const db::ResultSet& r, size_t row, const QString& name) {
        return r.rows.at(row).at(size_t(column(r, name)));
    }
    static QStringList names(const db::ResultSet& r) {
        QStringList out;
        for (const db::ColumnInfo& c : r.columns) out << c.name;
        return out;
    }
};

TEST_F(DialectStatements, HandOverRowsAreReadAndDeleted) {
    const db::ResultSet r = run("select * from velso.velso_session where name like '*BDE*%' order by n_value");
    EXPECT_EQ(names(r), QStringList({"NAME", "N_VALUE", "C_VALUE"}));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0], QVariant(QString("*BDE*USER NAME")));
    EXPECT_EQ(r.rows[1][2], QVariant(QString("2")));
    EXPECT_EQ(int(r.columns[1].type), int(FieldType::Float));
    EXPECT_EQ(run("delete velso.velso_session where name like '*BDE*%'").rowsAffected, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM velso.velso_session"), QVariant(2.0));   // other rows and the lower-case marker stay
}

TEST_F(DialectStatements, CompanyLookupsAndContext) {
    const db::ResultSet name = run("select RAZAO_SOCIAL NOME from VELSO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
                                   {param("empresa", 1.0, FieldType::Float)});
    EXPECT_EQ(names(name), QStringList({"NOME"}));
    EXPECT_EQ(name.rows.at(0).at(0), QVariant(QString("Frigorífico Sul")));

    run("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); END;", {param("empresa", 123.0, FieldType::Float)});
    EXPECT_EQ(scalar("select VELSO.PKG_VELSO.Get_Empresa EMPRESA from dual"), QVariant(123.0));
    const db::ResultSet logo = run("SELECT LOGOTIPO FROM VELSO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = VELSO.PKG_VELSO.GET_EMPRESA");
    ASSERT_EQ(logo.rows.size(), 1u);
    EXPECT_EQ(int(logo.columns[0].type), int(FieldType::Blob));
    EXPECT_FALSE(logo.rows[0][0].isValid());
}

TEST_F(DialectStatements, SingleValueLookupWithTextKeyAndCondition) {
    EXPECT_EQ(scalar("SELECT SEQUENCIAL_LINHA FROM VELSO_VEN.LINHA WHERE CODIGO_LINHA = :1",
                     {param("1", QString("2"), FieldType::String)}),
              QVariant(20.0));
    EXPECT_EQ(scalar("SELECT NOME FROM VELSO_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = :1\nAND (CODIGO_EMPRESA = 1)",
                     {param("1", QString("7"), FieldType::String)}),
              QVariant(QString("Camara Fria")));
}

TEST_F(DialectStatements, ProductLookupWithLineAsText) {
    const QString sql = " Select p.descricao from velso_ven.produto p , velso_ven.linha l \n"
                        "   where l.codigo_linha  = decode(:codigo_linha,0,codigo_linha,:codigo_linha) \n"
                        "     and p.codigo_produto  = :codigo_produto  and l.sequencial_linha = p.sequencial_linha ";
    EXPECT_EQ(scalar(sql, {param("codigo_produto", 200.0, FieldType::Float), param("codigo_linha", QString("0"), FieldType::String)}),
              QVariant(QString("Lombo")));
    EXPECT_TRUE(run(sql, {param("codigo_produto", 200.0, FieldType::Float), param("codigo_linha", QString("1"), FieldType::String)})
                    .rows.empty());
}

TEST_F(DialectStatements, BandQueryNumbersBandsByTheirFirstDay) {
    const db::ResultSet r = run("SELECT tmp.*\n"
                                "  FROM (SELECT pp.descricao,\n"
                                "               pp.valor_inicial,\n"
                                "               pp.valor_final,\n"
                                "               nvl(numero_coluna, row_number() over(ORDER BY pp.valor_inicial)) linha\n"
                                "          FROM velso_ven.param_rel_idade_estoque pp) tmp\n"
                                " ORDER BY tmp.linha ASC");
    EXPECT_EQ(names(r), QStringList({"DESCRICAO", "VALOR_INICIAL", "VALOR_FINAL", "LINHA"}));
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0][0], QVariant(QString("1 - 15")));
    EXPECT_EQ(r.rows[0][3], QVariant(1.0));
    EXPECT_EQ(r.rows[1][3], QVariant(2.0));
    EXPECT_EQ(r.rows[2][3], QVariant(6.0));
    EXPECT_EQ(int(r.columns[3].type), int(FieldType::Float));
}

// A column of a set operation has one type. A code kept as a number and the '0' that a
// lookup adds for "all" are both numbers: code 0 sorts first, and the column is a number
// column whichever row comes first (the search dialog wraps the statement and may order
// by another column). Texts not written as numbers ('007') stay texts.
TEST_F(DialectStatements, SetOperationColumnsHaveOneType) {
    const QString lookup = "SELECT codigo_produto \"Código\", descricao \"Descrição\" FROM velso_ven.produto "
                           "UNION SELECT '0', '<Todos>' FROM dual ORDER BY \"Código\"";
    const QString wrapped = "SELECT * FROM (\n" + lookup + "\n) T\n/* Clausula WHERE */\n/* Clausula ORDER BY */\n";
    struct Case { const char* name; QString sql; std::vector<QVariant> codes; };
    const Case cases[] = {
        {"ordered by code", lookup, {0.0, 100.0, 200.0}},
        {"wrapped, ordered by code", wrapped + "ORDER BY \"Código\"", {0.0, 100.0, 200.0}},
        {"wrapped, ordered by description", wrapped + "ORDER BY \"Descrição\"", {0.0, 200.0, 100.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const db::ResultSet r = run(c.sql);
        ASSERT_EQ(r.rows.size(), c.codes.size());
        for (size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(r.rows[i][0], c.codes[i]) << i;
        EXPECT_EQ(int(r.columns[0].type), int(FieldType::Float));
    }
    const db::ResultSet texts = run("SELECT descricao D FROM velso_ven.produto UNION SELECT '007' FROM dual ORDER BY 1");
    ASSERT_EQ(texts.rows.size(), 3u);
    EXPECT_EQ(texts.rows[0][0], QVariant(QStringLiteral("007")));
    EXPECT_EQ(int(texts.columns[0].type), int(FieldType::String));
}

TEST_F(DialectStatements, SearchDialogStatementWithMarkersAndQuotedOrder) {
    const QString base = "SELECT * FROM (\nselect codigo_almoxarifado, nome, ativo from velso_mat.almoxarifado\n) T\n"
                         "/* Clausula WHERE */\nWHERE UPPER(NOME) LIKE :WordSearch\n/* Clausula ORDER BY */\n";
    const db::ResultSet r = run(base + "ORDER BY \"NOME\"", {param("WordSearch", QString("%FRIA%"), FieldType::String)});
    EXPECT_EQ(names(r), QStringList({"CODIGO_ALMOXARIFADO", "NOME", "ATIVO"}));
    EXPECT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(run(base + " order by \"NOME\" DESC /* ORDER DESC */", {param("WordSearch", QString("%fria%"))}).rows.size(), 0u);
}

TEST_F(DialectStatements, ErrorWindowStatements) {
    const db::ResultSet m = run("select velso.pkg_erro.mensagem_erro(:1) mensagem from dual",
                                {param("1", QString("ORA-00942: table or view does not exist"), FieldType::String)});
    EXPECT_EQ(names(m), QStringList({"MENSAGEM"}));
    EXPECT_EQ(m.rows.at(0).at(0), QVariant(QString("Mensagem: ORA-00942: table or view does not exist")));

    run("BEGIN  VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    run("INSERT INTO velso_fis.inconsistencia_contabilizacao VALUES (1, 45300, 78, 'CT', 'DOC-2', :d)",
        {param("d", QString(300, QChar(u'x')))});
    const db::ResultSet list = run("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                                   "  from velso_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie\n ");
    EXPECT_EQ(names(list), QStringList({"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO", "DESCRICAO"}));
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(int(list.columns[1].type), int(FieldType::DateTime));
    EXPECT_EQ(list.rows[0][1], QVariant(QDateTime(QDate(2024, 1, 9), QTime(0, 0))));
    EXPECT_EQ(list.rows[0][6].toString().size(), 250);
    EXPECT_EQ(list.rows[0][5].toString().size(), 300);

    run("BEGIN  VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE VELSO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM velso_fis.inconsistencia_contabilizacao"), QVariant(0.0));
}

// The stock age query over eight boxes on a fixed day (2024-01-20): bands, expired and
// about-to-expire boxes, weighted averages and the header texts.
class DialectStockAge : public DialectStatements {
protected:
    void SetUp() override {
        DialectStatements::SetUp();
        QFile f(QStringLiteral(VELSO_TEST_DATA_DIR) + "/DialectStockAge.sql");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        m_sql = QString::fromUtf8(f.readAll());
        db::setFixedClockDays(45311.5);   // 2024-01-20 12:00
        // line, product, code, description, weight, made, expires, cancelled, type, kind, released
        run("INSERT INTO velso.v_posicao_etiqueta VALUES "
            "(10, 1, '100', 'Picanha', 10,   45301.33, 45332, 7, 0, 0, 'CCO', 'N', 0),"   // 10 days: band 1
            "(10, 1, '100', 'Picanha', 20,   45292,    45313, 7, 0, 0, 'CSO', 'N', 0),"   // 19 days: band 2, about to expire
            "(10, 1, '100', 'Picanha', 5,    45261,    45306, 7, 0, 0, 'MIU', 'N', 0),"   // 50 days: band 5, expired
            "(10, 1, '100', 'Picanha', 7,    45311.2,  45310, 7, 0, 0, 'SUB', 'N', 0),"   // made today: no band, expired
            "(20, 2, '200', 'Lombo',   12.5, 45200,    45352, 7, 0, 0, 'CCO', 'G', 0),"   // 111 days: band 6
            "(20, 2, '200', 'Lombo',   99,   45300,    45352, 7, 1, 0, 'CCO', 'N', 0),"   // cancelled
            "(20, 2, '200', 'Lombo',   99,   45300,    45352, 7, 0, 0, 'CCO', 'G', 1),"   // released G
            "(20, 2, '200', 'Lombo',   99,   45300,    45352, 7, 0, 0, 'XXX', 'N', 0)");  // other kind
    }

    db::ResultSet report(double listExpired, double company = 1, double warehouse = 7) {
        std::vector<db::BoundParam> p = {
            param("DIAS_VENCER", 5.0, FieldType::Float), param("ALMOXARIFADO", warehouse, FieldType::Float),
            param("CODIGO_EMPRESA", company, FieldType::Float), param("LINHA", 0.0, FieldType::Float),
            param("TENDAL", 1.0, FieldType::Float), param("DESOSSA", 1.0, FieldType::Float),
            param("MIUDO", 1.0, FieldType::Float), param("SUBPRODUTO", 1.0, FieldType::Float),
            param("IMPRIMI_ETIQUETA_VENCIDA", listExpired, FieldType::Float), param("P_CODIGO_PRODUTO", 0.0, FieldType::Float)};
        const double first[6] = {1, 16, 26, 36, 46, 66}, last[6] = {15, 25, 35, 45, 65, 9999};
        for (int n = 0; n < 6; ++n) {
            p.push_back(param(QString("DIAS_INCIAL_0%1").arg(n + 1), first[n], FieldType::Float));
            p.push_back(param(QString("DIAS_FINAL_0%1").arg(n + 1), last[n], FieldType::Float));
        }
        return run(m_sql, p);
    }

    QString m_sql;
};

TEST_F(DialectStockAge, ExpiredBoxesLeftOut) {
    const db::ResultSet r = report(0);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.columns.size(), 34u);
    const struct { const char* column; QVariant first; QVariant second; } expected[] = {
        {"DESCRICAO_LINHA", QString("1- Bovinos"), QString("2- Suinos")},
        {"CODIGO_PRODUTO", QString("100"), QString("200")},
        {"CAIXAS_01A15", 1.0, 0.0}, {"PESO_01A15", 10.0, 0.0},
        {"CAIXAS_16A25", 1.0, 0.0}, {"PESO_16A25", 20.0, 0.0},
        {"CAIXAS_46A65", 0.0, 0.0}, {"PESO_46A65", 0.0, 0.0},
        {"CAIXAS_66A", 0.0, 1.0}, {"PESO_66A", 0.0, 12.5},
        {"TOTAL_CAIXAS", 1.0, 1.0}, {"TOTAL_PESO", 23.0, 12.5},
        {"CAIXAS_VENCIDAS", 0.0, 0.0}, {"PESO_VENCIDAS", 0.0, 0.0},
        {"CAIXAS_A_VENCER", 1.0, 0.0}, {"PESO_A_VENCER", 20.0, 0.0},
        {"PESO_DIAS_PRODUCAO", 730.0, 1387.5},
        {"P_EMPRESA", QString("( 01) - Frigorífico Sul"), QString("( 01) - Frigorífico Sul")},
        {"P_LINHA", QString("<Todas>"), QString("<Todas>")},
        {"P_ALMOXARIFADO", QString("7 - Camara Fria"), QString("7 - Camara Fria")},
        {"USUARIO", QString("VELSO"), QString("VELSO")},
        {"P_DIAS_VENCER", QString("A 5 dias de Vencer"), QString("A 5 dias de Vencer")},
        {"MEDIA_DIAS", 31.74, 111.0}, {"MEDIA_DIAS_GERAL", 59.65, 59.65}, {"MEDIA_DIAS_LINHA", 31.74, 111.0},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(at(r, 0, e.column), e.first) << e.column;
        EXPECT_EQ(at(r, 1, e.column), e.second) << e.column;
    }
    EXPECT_EQ(int(r.columns[size_t(column(r, "P_DATA_ESTOQUE"))].type), int(FieldType::DateTime));
    EXPECT_EQ(at(r, 0, "P_DATA_ESTOQUE").toDateTime().date(), QDate(2024, 1, 20));
    EXPECT_EQ(int(r.columns[size_t(column(r, "CAIXAS_01A15"))].type), int(FieldType::Float));
}

TEST_F(DialectStockAge, ExpiredBoxesListed) {
    const db::ResultSet r = report(1, 0, 0);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(at(r, 0, "CAIXAS_46A65"), QVariant(1.0));
    EXPECT_EQ(at(r, 0, "TOTAL_CAIXAS"), QVariant(3.0));
    EXPECT_EQ(at(r, 0, "TOTAL_PESO"), QVariant(35.0));
    EXPECT_EQ(at(r, 0, "CAIXAS_VENCIDAS"), QVariant(2.0));
    EXPECT_EQ(at(r, 0, "PESO_VENCIDAS"), QVariant(12.0));
    EXPECT_EQ(at(r, 0, "MEDIA_DIAS"), QVariant(20.86));
    EXPECT_EQ(at(r, 0, "P_EMPRESA"), QVariant(QString("<Todas>")));
    EXPECT_EQ(at(r, 0, "P_ALMOXARIFADO"), QVariant(QString("<Todos>")));
}

TEST_F(DialectStockAge, CompanyCodeAboveTwoDigitsOverflows) {
    run("UPDATE velso_mat.almoxarifado SET codigo_empresa = 123");
    const db::ResultSet r = report(0, 123, 0);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(at(r, 0, "P_EMPRESA"), QVariant(QString("(###) - Matriz")));
}

} // namespace
