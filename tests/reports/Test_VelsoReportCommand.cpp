// velso-report end to end on the hand-made plant: the window's path without a display,
// its refusals, and its outputs written whole or not at all.
#include "VelsoReportCommandFixture.h"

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

TEST_F(VelsoReportCommand, RefusalsAndErrorsLeaveNothingBehind) {
    const struct { const char* name; QStringList args; const char* message; } cases[] = {
        {"unknown company", {"--empresa", "7"}, "Empresa não Encontrada!"},
        {"unknown line", {"--linha", "99"}, "Linha de Produto não Encontrada!"},
        {"bad option", {"--linha", "dez"}, "--linha takes a whole number"},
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
