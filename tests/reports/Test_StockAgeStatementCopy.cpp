// The dialect tests of the data access layer run a copy of the stock age statement
// (tests/platform/db/DialectStockAge.sql) without linking the report: the copy must be the
// statement the report window builds, line for line, after its leading comment lines.
#include "reports/Q_Relatorio.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(StockAgeStatementCopy, DialectTestCopyIsTheStatementTheReportBuilds) {
    QFile file(QStringLiteral(VELSO_TEST_DATA_DIR "/../platform/db/DialectStockAge.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList copy = QString::fromUtf8(file.readAll()).split(u'\n');
    while (!copy.isEmpty() && copy.first().startsWith(QLatin1String("--"))) copy.removeFirst();
    while (!copy.isEmpty() && copy.last().trimmed().isEmpty()) copy.removeLast();
    EXPECT_EQ(copy, reports::StatementRelatorioIdadeEstoque());
}
