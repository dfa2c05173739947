// velso-report --boxes: the boxes of one cell of the report as CSV, headless, counting
// and weighing what the same run's report rows show in that cell; cell options that do
// not name one cell of one line are refused, and a failed output leaves nothing behind.
#include "VelsoReportCommandFixture.h"

#include "Options.h"

#include "reports/Q_EtiquetasFaixa.h"

#include <QFile>

using namespace reports;
using namespace reports::testing;

namespace {

// A CSV file as lines of fields (no quoted commas in these files).
std::vector<QStringList> readCsv(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<QStringList> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows.push_back(line.split(QLatin1Char(',')));
    return rows;
}

// The sum of a column over the rows after the header.
double columnSum(const std::vector<QStringList>& csv, const QString& column) {
    const qsizetype at = csv.front().indexOf(column);
    EXPECT_GE(at, 0) << column.toStdString();
    double sum = 0;
    for (size_t i = 1; i < csv.size(); ++i) sum += csv[i][at].toDouble();
    return sum;
}

TEST_F(VelsoReportCommand, BoxesOfACellAreWhatTheReportsCellShows) {
    addBoxes({{9, 1, 7.0, 40, -2.0},     // Sebo, line 20, band 4, expired
              {5, 3, 4.5, 18, 1.0},      // Alcatra, line 10, band 2, about to expire
              {8, 1, 3.0, 18, 60.0}});   // Quarto Traseiro, line 10, band 2
    const struct { const char* name; QStringList cell; const char* columns; int boxes; } cases[] = {
        {"a product's band", {"--linha", "10", "--produto", "12", "--faixa", "2"}, "16A25", 2},
        {"a line's band", {"--linha", "10", "--faixa", "2"}, "16A25", 3},
        {"an empty band", {"--linha", "10", "--produto", "9", "--faixa", "3"}, "26A35", 0},
        {"a line's about-to-expire", {"--linha", "10", "--a-vencer-apenas"}, "A_VENCER", 2},
        {"a product's expired", {"--linha", "20", "--produto", "40", "--vencidas-apenas"}, "VENCIDAS", 1},
        {"an expired box in its band when listed", {"--linha", "20", "--faixa", "4"}, "36A45", 1},
        {"an expired box out of its band when not", {"--linha", "20", "--faixa", "4", "--no-vencidas"}, "36A45", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(command(c.cell + QStringList{"--csv", path("r.csv"), "--boxes", path("b.csv")}), 0) << m_err.toStdString();
        const std::vector<QStringList> report = readCsv(path("r.csv")), boxes = readCsv(path("b.csv"));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), ColunasEtiquetasFaixa());
        const QString suffix = QLatin1String(c.columns);
        EXPECT_EQ(int(boxes.size()) - 1, c.boxes);
        EXPECT_EQ(boxes.size() - 1, columnSum(report, QStringLiteral("CAIXAS_") + suffix));
        EXPECT_NEAR(columnSum(boxes, QStringLiteral("PESO")), columnSum(report, QStringLiteral("PESO_") + suffix), 1e-9);
    }
}

// The boxes, oldest first, with dates as the CSV writes them.
TEST_F(VelsoReportCommand, BoxesAreListedOldestFirst) {
    addBoxes({{6, 1, 2.0, 3, 30.0}, {6, 1, 3.0, 12, 30.0}});   // Picanha, band 1, with its age-10 box
    ASSERT_EQ(command({"--linha", "10", "--produto", "9", "--faixa", "1", "--boxes", path("b.csv")}), 0)
        << m_err.toStdString();
    const std::vector<QStringList> boxes = readCsv(path("b.csv"));
    ASSERT_EQ(boxes.size(), 4u);
    QStringList ages;
    for (size_t i = 1; i < boxes.size(); ++i) ages << boxes[i][4];
    EXPECT_EQ(ages, QStringList({"12", "10", "3"}));
    EXPECT_EQ(boxes[1][2], QStringLiteral("2024-03-03T09:00:00"));   // made at 09:00, 12 days before
}

TEST_F(VelsoReportCommand, CellOptionsThatNameNoOneCellAreRefused) {
    const struct { const char* name; QStringList args; const char* message; } cases[] = {
        {"a band without --boxes", {"--linha", "10", "--faixa", "1", "--csv", "r.csv"}, "choose the cell of --boxes"},
        {"--boxes without a cell", {"--linha", "10", "--boxes", "b.csv"}, "--boxes needs one cell"},
        {"two cells", {"--linha", "10", "--faixa", "1", "--a-vencer-apenas", "--boxes", "b.csv"}, "--boxes needs one cell"},
        {"band 7", {"--linha", "10", "--faixa", "7", "--boxes", "b.csv"}, "--faixa takes a band from 1 to 6"},
        {"band 0", {"--linha", "10", "--faixa", "0", "--boxes", "b.csv"}, "--boxes needs one cell"},
        {"band past every int", {"--linha", "10", "--faixa", "4294967297", "--boxes", "b.csv"}, "--faixa takes a band from 1 to 6"},
        {"band past every whole number", {"--linha", "10", "--faixa", "9223372036854775807", "--boxes", "b.csv"},
         "--faixa takes a band from 1 to 6"},
        {"no line", {"--produto", "9", "--faixa", "1", "--boxes", "b.csv"}, "--boxes needs the product line"},
        {"expired cell with expired left out", {"--linha", "10", "--vencidas-apenas", "--no-vencidas", "--boxes", "b.csv"},
         "lists nothing"},
        {"both on standard output", {"--linha", "10", "--faixa", "1", "--boxes", "-", "--csv", "-"},
         "cannot both write to standard output"},
        {"one file for two outputs", {"--linha", "10", "--faixa", "1", "--boxes", "x.csv", "--csv", "x.csv"},
         "is given for two outputs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            velsoreport::parseOptions(QStringList{"--db", "d"} + c.args);
            ADD_FAILURE() << "accepted";
        } catch (const velsoreport::UsageError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.message))) << e.what();
        }
    }
    EXPECT_TRUE(velsoreport::helpText().contains(QStringLiteral("--boxes FILE")));
    EXPECT_TRUE(velsoreport::helpText().contains(QStringLiteral("--vencidas-apenas")));
}

// All outputs or none: a list that cannot be written keeps the report's CSV out too.
TEST_F(VelsoReportCommand, ABoxListThatCannotBeWrittenWritesNothing) {
    EXPECT_EQ(command({"--linha", "10", "--faixa", "1", "--csv", path("r.csv"), "--boxes", path("missing/b.csv")}), 1);
    EXPECT_TRUE(m_err.contains(QStringLiteral("cannot write"))) << m_err.toStdString();
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    EXPECT_EQ(command({"--linha", "10", "--faixa", "1", "--csv", path("r.csv"), "--boxes", "/dev/full"}), 1);
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

} // namespace
