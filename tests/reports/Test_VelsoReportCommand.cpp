// velso-report end to end on the hand-made plant: the window's path without a display,
// its refusals, and its outputs written whole or not at all.
#include "VelsoReportCommandFixture.h"
#include "StockAgeWindowFixture.h"

#include "Options.h"

#include <QFile>

using namespace reports;
using namespace reports::testing;

namespace {

TEST_F(VelsoReportCommand, WritesTheReportThroughTheWindow) {
    ASSERT_EQ(command({"--linha", "10", "--pdf", path("r.pdf"), "--csv", path("r.csv"), "--xlsx", path("r.xlsx")}), 0)
        << m_err.toStdString();
    EXPECT_EQ(files(), QStringList({"r.csv", "r.pdf", "r.xlsx"}));
    QFile csv(path("r.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);   // line 10 only: products 9 and 12
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",10- Bovinos,")));
    QFile pdf(path("r.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), "%PDF-");
}

// The product's check and the run read the same code: "09" is product 9 for both.
TEST_F(VelsoReportCommand, TheProductIsTheCodeItsCheckAccepted) {
    ASSERT_EQ(command({"--produto", "09", "--csv", path("r.csv")}), 0) << m_err.toStdString();
    QFile csv(path("r.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",9,Picanha Bov. Resf.,"))) << lines[1].toStdString();
}

// A run without filter options is the window's default run: expired labels are listed,
// as "Listar Etiquetas Vencidas" starts ticked, and --no-vencidas leaves them out.
TEST_F(VelsoReportCommand, DefaultsAreTheWindowsDefaults) {
    addBoxes({{6, 1, 7.0, 40, -2.0}});   // expired two days ago
    const auto csvOf = [&](const QStringList& filters) {
        EXPECT_EQ(command(filters + QStringList{"--csv", path("r.csv")}), 0) << m_err.toStdString();
        QFile csv(path("r.csv"));
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        return QString::fromUtf8(csv.readAll());
    };
    const QString byDefault = csvOf({});
    EXPECT_EQ(byDefault.toStdString(), csvOf({"--vencidas"}).toStdString());
    EXPECT_NE(byDefault, csvOf({"--no-vencidas"}));
}

// Every filter default of the command is the filter as the window opens.
using CommandAndWindow = StockAgeWindowFixture;
TEST_F(CommandAndWindow, EveryCommandDefaultIsTheWindowsDefault) {
    const velsoreport::Options o = velsoreport::parseOptions({"--db", "d", "--pdf", "r"});
    const TF_RIdadeEstoque& w = window();
    const struct { const char* filter; QVariant command, window; } cases[] = {
        {"--empresa", o.empresa, w.edtEmpresa->Value()},
        {"--almoxarifado", o.almoxarifado, w.edtAlmoxarifado->Value()},
        {"--linha", o.linha, w.edtLinhaProduto->Value()},
        {"--produto", o.produto, w.EdtProduto->text()},
        {"--dias-vencer", o.diasVencer, w.edtDiasVencer->Value()},
        {"--tendal", o.tendal, w.chkTendal->isChecked()},
        {"--desossa", o.desossa, w.chkDesossa->isChecked()},
        {"--miudos", o.miudos, w.chkMiudos->isChecked()},
        {"--sub-produto", o.subProduto, w.chkSubProduto->isChecked()},
        {"--vencidas", o.vencidas, w.ckbEtiquetasVencidas->isChecked()},
        {"--grafico", o.grafico, w.chkGrafico->isChecked()},
    };
    for (const auto& c : cases) EXPECT_EQ(c.command, c.window) << c.filter;
}

TEST_F(VelsoReportCommand, RefusalsAndErrorsLeaveNothingBehind) {
    const struct { const char* name; QStringList args; const char* message; } cases[] = {
        {"unknown company", {"--empresa", "7"}, "Empresa não Encontrada!"},
        {"unknown line", {"--linha", "99"}, "Linha de Produto não Encontrada!"},
        {"bad option", {"--linha", "dez"}, "--linha takes a whole number"},
        {"product code that is not a whole number", {"--produto", "9.0"},
         "Produto não encontrado para esta linha ou não cadastrado no sistema!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(command(c.args + QStringList{"--pdf", path("r.pdf"), "--csv", path("r.csv")}), 1);
        EXPECT_FALSE(m_err.isEmpty());
        EXPECT_TRUE(m_err.contains(QString::fromUtf8(c.message))) << m_err.toStdString();
        EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    }
    QStringList args{"--db", m_dir.filePath("none"), "--csv", path("r.csv")};
    QTextStream out(&m_out), err(&m_err);
    EXPECT_EQ(velsoreport::runCommand(args, out, err), 1);
    EXPECT_TRUE(files().isEmpty());
}

} // namespace
