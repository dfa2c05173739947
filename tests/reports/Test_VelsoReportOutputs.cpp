// velso-report's parts that do not need the window: its options, the CSV of the query's
// rows, the spreadsheet laid out like the printed report, and outputs written whole or
// not at all; and the command's outputs against faulty targets.
#include "LayoutSupport.h"
#include "StockAgeFixture.h"
#include "VelsoReportCommandFixture.h"

#include "CsvExport.h"
#include "Options.h"
#include "XlsxExport.h"

#include "reports/Q_Relatorio.h"

#include "files/Output.h"
#include "files/WriteError.h"
#include "querypipeline/QueryPipeline.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace reports;
using namespace reports::testing;
using namespace velsoreport;

namespace {

TEST(VelsoReportOptions, FiltersAndOutputs) {
    const Options o = parseOptions({"--db", "d", "--empresa", "1", "--almoxarifado=3", "--linha", "20", "--produto", "12a",
                                    "--dias-vencer", "0", "--no-miudos", "--vencidas", "--pdf", "r.pdf", "--csv", "r.csv"});
    EXPECT_EQ(o.folder, "d");
    EXPECT_EQ(o.empresa, 1);
    EXPECT_EQ(o.almoxarifado, 3);
    EXPECT_EQ(o.linha, 20);
    EXPECT_EQ(o.produto, "12a");   // as typed: the window decides what it means
    EXPECT_EQ(o.diasVencer, 0);
    EXPECT_TRUE(o.tendal && o.desossa && o.subProduto);
    EXPECT_FALSE(o.miudos);
    EXPECT_TRUE(o.vencidas);
    EXPECT_EQ(o.pdf, "r.pdf");
    EXPECT_EQ(o.csv, "r.csv");
    EXPECT_TRUE(o.xlsx.isEmpty());

    const Options defaults = parseOptions({"--db", "d", "--xlsx", "r.xlsx"});
    EXPECT_EQ(defaults.produto, "0");
    EXPECT_EQ(defaults.diasVencer, 5);
    EXPECT_TRUE(defaults.vencidas);   // the window starts with expired labels listed
    EXPECT_FALSE(parseOptions({"--db", "d", "--xlsx", "r.xlsx", "--no-vencidas"}).vencidas);
    EXPECT_TRUE(defaults.grafico);    // the window starts with "Gráfico" ticked
    EXPECT_FALSE(parseOptions({"--db", "d", "--xlsx", "r.xlsx", "--sem-grafico"}).grafico);
    EXPECT_TRUE(parseOptions({"--help"}).help);
}

TEST(VelsoReportOptions, BadCommandLinesAreRefused) {
    const struct { const char* name; QStringList args; } cases[] = {
        {"unknown option", {"--db", "d", "--pdf", "r", "--bogus"}},
        {"no database", {"--pdf", "r.pdf"}},
        {"no output", {"--db", "d"}},
        {"missing value", {"--db", "d", "--pdf"}},
        {"empty value", {"--db", "", "--pdf", "r"}},
        {"code not a number", {"--db", "d", "--pdf", "r", "--empresa", "um"}},
        {"negative code", {"--db", "d", "--pdf", "r", "--linha", "-2"}},
        {"fraction of a day", {"--db", "d", "--pdf", "r", "--dias-vencer", "2.5"}},
        {"pair given twice", {"--db", "d", "--pdf", "r", "--tendal", "--no-tendal"}},
        {"switch with a value", {"--db", "d", "--pdf", "r", "--vencidas=1"}},
        {"chart pair given twice", {"--db", "d", "--pdf", "r", "--sem-grafico", "--grafico"}},
        {"output path taken as an option", {"--db", "d", "--pdf", "--csv"}},
        {"one file for two outputs", {"--db", "d", "--pdf", "r", "--csv", "./r"}},
    };
    for (const auto& c : cases) EXPECT_THROW(parseOptions(c.args), UsageError) << c.name;
}

TEST(VelsoReportFiles, WrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt");
    const auto put = [](const QString& text) {
        return [text](QIODevice& device) { device.write(text.toUtf8()); };
    };
    {
        QFile old(a);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {   // The second output fails: neither target changes and no temporary file stays.
        files::OutputSet outputs;
        outputs.add(a).fill(put("new a"));
        EXPECT_THROW(outputs.add(b).fill([](QIODevice&) { throw std::runtime_error("disk full"); }), std::runtime_error);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt"}));
    QFile check(a);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old");
    check.close();

    files::OutputSet outputs;
    outputs.add(a).fill(put("new a"));
    outputs.add(b).fill(put("new b"));
    EXPECT_FALSE(QFile::exists(b));   // nothing shows before the commit
    outputs.commit();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt", "b.txt"}));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "new a");
    EXPECT_THROW(files::OutputSet().add(dir.path()), std::runtime_error);
}

class VelsoReportRows : public StockAgeFixture {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    BrazilianLocale m_locale;

    QString csv(db::Query& query) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writeCsv(query, buffer);
        return QString::fromUtf8(buffer.data());
    }
};

TEST_F(VelsoReportRows, CsvHasEveryColumnAndPlainValues) {
    const QString header = ColunasRelatorioIdadeEstoque().join(QLatin1Char(',')) + QStringLiteral("\r\n");
    EXPECT_EQ(csv(run(FiltrosIdadeEstoque{})), header);   // no rows: the header alone

    // Line 10: product 9 (12.5 kg, 10 days) and product 12 (12.5 kg made today and expired,
    // so -12.5 kg in the totals): the line's weights sum to 0 and its average has no value.
    addBoxes({{6, 1, 12.5, 10, 30.0}, {5, 1, 12.5, 0, -1.0}});
    const QStringList lines = csv(run(FiltrosIdadeEstoque{})).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);   // header, two rows, the empty rest after the last CR LF
    EXPECT_EQ(lines[0] + QStringLiteral("\r\n"), header);
    const QStringList first = lines[1].split(QLatin1Char(','));
    ASSERT_EQ(first.size(), ColunasRelatorioIdadeEstoque().size());
    const auto column = [&](const QStringList& row, const char* name) {
        return row.value(int(ColunasRelatorioIdadeEstoque().indexOf(QLatin1String(name))));
    };
    EXPECT_EQ(column(first, "CODIGO_PRODUTO"), "9");
    EXPECT_EQ(column(first, "DESCRICAO_LINHA"), "10- Bovinos");
    EXPECT_EQ(column(first, "PESO_01A15"), "12.5");
    EXPECT_EQ(column(first, "PESO_DIAS_PRODUCAO"), "125");
    EXPECT_EQ(column(first, "MEDIA_DIAS"), "10");
    EXPECT_EQ(column(first, "MEDIA_DIAS_LINHA"), "");   // NULL
    EXPECT_TRUE(QRegularExpression("^2024-03-15T1[12]:[0-5]\\d:[0-5]\\d$").match(column(first, "P_DATA_ESTOQUE")).hasMatch())
        << column(first, "P_DATA_ESTOQUE").toStdString();
    const QStringList second = lines[2].split(QLatin1Char(','));
    EXPECT_EQ(column(second, "TOTAL_PESO"), "-12.5");
    EXPECT_EQ(column(second, "TOTAL_CAIXAS"), "-1");
}

TEST(VelsoReportCsv, ValuesAsTheyReadBack) {
    EXPECT_EQ(csvValue(QVariant()), "");
    EXPECT_EQ(csvValue(0.1), "0.1");
    EXPECT_EQ(csvValue(-1234567.25), "-1234567.25");
    EXPECT_EQ(csvValue(1e20), "100000000000000000000");
    EXPECT_EQ(csvValue(1570.96 + 1e-12), "1570.96");   // sums keep no binary noise
    EXPECT_EQ(csvValue(0.000125), "0.000125");
    EXPECT_EQ(csvValue(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "2024-03-05T07:08:09");
    EXPECT_EQ(csvValue(QStringLiteral("Fígado")), QString::fromUtf8("Fígado"));
}

// The plant of the layout test: two lines, each ending with a product whose own average is 0.
TEST_F(VelsoReportRows, SheetIsLaidOutLikeThePrintedReport) {
    addBoxes({{6, 1, 10, 10, 30.0}, {5, 1, 20, 20, 3.0}, {8, 1, 5, 0, -1.0}, {9, 1, 10, 30}, {7, 1, 4, 0, -1.0}});
    db::Query& query = run(FiltrosIdadeEstoque{});
    XlsxContext context;
    context.cabecalho = defaultHeader();
    context.cabecalho.descricoesFaixas[5].reset();
    context.cabecalho.descricoesFaixas[4] = QString();
    context.cabecalho.produto = QStringLiteral("12");
    context.cabecalho.produtoDescricao = QStringLiteral("ALCATRA");
    context.emissao = fixedPrintTime();
    report::QueryPipeline rows(query);
    const Planilha sheet = montarPlanilha(rows, context);

    const auto value = [&](int row, int col) { const Celula* c = sheet.at(row, col); return c ? c->value : QVariant(); };
    const int h = sheet.primeiraLinhaTitulos;
    EXPECT_EQ(value(0, 0).toString(), "Idade do Estoque");
    EXPECT_EQ(value(5, 1).toString(), "12 - ALCATRA");
    EXPECT_EQ(value(h, 2).toString(), "1 - 15");
    EXPECT_EQ(sheet.at(h, 2)->mergeToCol, 3);
    EXPECT_EQ(value(h, 10).toString(), "");    // a stored band without description
    EXPECT_FALSE(value(h + 1, 10).isValid());  // and without Cx / Kg
    EXPECT_EQ(value(h, 12).toString(), "-");   // a band not stored
    EXPECT_EQ(value(h + 1, 12).toString(), "Cx");
    EXPECT_EQ(value(h, 19).toString(), "A 5 dias de Vencer");
    // Line 10 under its heading row: products 9, 12, 30, then its subtotal.
    const int l10 = h + 2;
    EXPECT_EQ(value(l10, 1).toString(), "10- Bovinos");
    EXPECT_EQ(value(l10 + 1, 0), QVariant(9.0));
    EXPECT_EQ(value(l10 + 1, 16), QVariant(10.0));
    EXPECT_EQ(sheet.at(l10 + 1, 3)->estilo, Estilo::Peso);
    EXPECT_EQ(value(l10 + 3, 15), QVariant(-5.0));
    EXPECT_EQ(value(l10 + 4, 14), QVariant(1.0));    // subtotal boxes
    EXPECT_EQ(value(l10 + 4, 15), QVariant(25.0));   // subtotal weight
    EXPECT_EQ(value(l10 + 4, 16), QVariant(20.0));   // the line's average, not the last row's 0
    EXPECT_EQ(sheet.at(l10 + 4, 15)->estilo, Estilo::PesoTotal);
    const int l20 = l10 + 5;
    EXPECT_EQ(value(l20 + 3, 16), QVariant(50.0));
    const int total = l20 + 5;
    EXPECT_EQ(value(total, 0).toString(), "Total");
    EXPECT_EQ(value(total, 15), QVariant(31.0));
    EXPECT_EQ(value(total, 16), QVariant(25.81));
    EXPECT_TRUE(sheet.rodape.contains(QString::fromUtf8("Emissão: 15/03/2024")));

    QTemporaryDir dir;
    const QString path = dir.filePath("r.xlsx");
    gravarXlsx(sheet, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), "PK");   // a zip package
    EXPECT_THROW(gravarXlsx(sheet, dir.filePath("missing/r.xlsx")), std::runtime_error);
}

TEST_F(VelsoReportRows, EmptySheetHasItsHeadings) {
    db::Query& query = run(FiltrosIdadeEstoque{});
    report::QueryPipeline rows(query);
    XlsxContext context;
    context.cabecalho = defaultHeader();
    const Planilha sheet = montarPlanilha(rows, context);
    const int h = sheet.primeiraLinhaTitulos;
    ASSERT_NE(sheet.at(h + 1, 16), nullptr);
    EXPECT_EQ(sheet.at(h + 1, 16)->value.toString(), "Dias");
    for (const Celula& c : sheet.celulas) EXPECT_LE(c.row, h + 1);
}

// Faulty targets: one line naming the target and the cause, exit status 1, no file
// replaced and nothing left beside them. A bad path is refused before the window checks
// the filters and runs the query (the unknown company would otherwise be reported).
TEST_F(VelsoReportCommand, FaultyTargetsReplaceNothing) {
    QDir(m_dir.path()).mkdir("folder");
    const struct {
        const char* name;
        QStringList args;
        QString message;
    } cases[] = {
        {"a full device", {"--pdf", "/dev/full"}, "velso-report: cannot write /dev/full: No space left on device\n"},
        {"a missing folder", {"--empresa", "7", "--pdf", path("missing/r.pdf")},
         "velso-report: cannot write " + path("missing/r.pdf") + ": No such file or directory\n"},
        {"a folder", {"--empresa", "7", "--pdf", path("folder")}, "velso-report: cannot write " + path("folder") + ": Is a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"a.csv", "a.xlsx"}) {
            QFile old(path(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old");
        }
        EXPECT_EQ(command(QStringList{"--csv", path("a.csv"), "--xlsx=" + path("a.xlsx")} + c.args), 1);
        EXPECT_EQ(m_err.toStdString(), c.message.toStdString());
        EXPECT_EQ(files(), QStringList({"a.csv", "a.xlsx"}));
        for (const char* name : {"a.csv", "a.xlsx"}) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "old") << name;
        }
    }
}

// "-" is standard output, for the CSV: the rows go there, nothing else does.
TEST_F(VelsoReportCommand, CsvToStandardOutput) {
    QProcess program;
    program.start(QStringLiteral(VELSO_REPORT_PATH), {"--db", folder(), "--linha", "10", "--csv", "-"});
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], ColunasRelatorioIdadeEstoque().join(QLatin1Char(',')));
    EXPECT_TRUE(files().isEmpty());
}

} // namespace
