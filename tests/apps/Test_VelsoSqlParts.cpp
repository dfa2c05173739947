// velso-sql's script splitting and CSV formatting, case by case.
#include "CsvOutput.h"
#include "ScriptSplitter.h"

#include <QDateTime>
#include <gtest/gtest.h>

using velsosql::splitScript;

namespace {

struct SplitCase {
    const char* name;
    const char* script;
    QStringList expected;
};

} // namespace

TEST(ScriptSplitter, SplitsAtSlashLinesAndSemicolonsOutsideBlocks) {
    const SplitCase cases[] = {
        {"semicolons at line ends", "select 1 from dual;\nselect 2 from dual;\n",
         {"select 1 from dual", "select 2 from dual"}},
        {"slash lines", "select 1 from dual\n/\nselect 2\n  from dual\n /\n",
         {"select 1 from dual", "select 2\n  from dual"}},
        {"last statement without terminator", "select 1 from dual;\nselect 2 from dual",
         {"select 1 from dual", "select 2 from dual"}},
        {"semicolon inside a line does not split", "select ';' a, 1 from dual; select 2 from dual;\n",
         {"select ';' a, 1 from dual; select 2 from dual"}},
        {"semicolon at line end inside a string", "select 'a;\nb' from dual;\n", {"select 'a;\nb' from dual"}},
        {"semicolon in a comment", "select 1 -- note;\n from dual;\n", {"select 1 -- note;\n from dual"}},
        {"block comment", "select /* x;\n y; */ 1 from dual;\n", {"select /* x;\n y; */ 1 from dual"}},
        {"block stays whole", "BEGIN\n  insert into t values (1);\n  insert into t values (2);\nEND;\nselect 1 from dual;\n",
         {"BEGIN\n  insert into t values (1);\n  insert into t values (2);\nEND;", "select 1 from dual"}},
        {"one-line block", "BEGIN VELSO.SET_NLS_PARAMETERS; END;\n", {"BEGIN VELSO.SET_NLS_PARAMETERS; END;"}},
        {"nested block, IF, LOOP and CASE",
         "declare\n  x number;\nbegin\n  if 1 = 1 then\n    null;\n  end if;\n  loop\n    exit;\n  end loop;\n"
         "  case when 1 = 1 then null; end case;\n  begin\n    null;\n  end;\n  x := case when 1 = 1 then 1 else 2 end;\nend;\n"
         "select 3 from dual;\n",
         {"declare\n  x number;\nbegin\n  if 1 = 1 then\n    null;\n  end if;\n  loop\n    exit;\n  end loop;\n"
          "  case when 1 = 1 then null; end case;\n  begin\n    null;\n  end;\n  x := case when 1 = 1 then 1 else 2 end;\nend;",
          "select 3 from dual"}},
        {"block ended by a slash line", "BEGIN\n  null;\nEND;\n/\nselect 1 from dual\n/\n",
         {"BEGIN\n  null;\nEND;", "select 1 from dual"}},
        {"blank statements dropped", "\n;\n/\n  \nselect 1 from dual;\n;\n", {"select 1 from dual"}},
        {"windows line ends", "select 1 from dual;\r\nselect 2 from dual;\r\n", {"select 1 from dual", "select 2 from dual"}},
        {"quoted identifier", "select 1 \"a;\nb\" from dual;\n", {"select 1 \"a;\nb\" from dual"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitScript(QString::fromUtf8(c.script)), c.expected);
    }
}

TEST(CsvOutput, QuotesAndFormatsValues) {
    struct Case { const char* name; QVariant value; QString expected; };
    const Case cases[] = {
        {"null", QVariant(), QString()},
        {"whole float", QVariant(12.0), QStringLiteral("12")},
        {"negative whole", QVariant(-3.0), QStringLiteral("-3")},
        {"fraction", QVariant(2.5), QStringLiteral("2.5")},
        {"binary fraction", QVariant(0.1 + 0.2), QStringLiteral("0.3")},
        {"large whole", QVariant(1e20), QStringLiteral("100000000000000000000")},
        {"integer", QVariant(qlonglong(7)), QStringLiteral("7")},
        {"date-time", QVariant(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7))), QStringLiteral("2024-03-15T09:05:07")},
        {"text with comma", QVariant(QStringLiteral("a,b")), QStringLiteral("\"a,b\"")},
        {"text with quote", QVariant(QStringLiteral("diz \"oi\"")), QStringLiteral("\"diz \"\"oi\"\"\"")},
        {"text with line break", QVariant(QStringLiteral("a\nb")), QStringLiteral("\"a\nb\"")},
        {"accented text", QVariant(QStringLiteral("São João")), QStringLiteral("São João")},
        {"binary", QVariant(QByteArray("\x01\xff", 2)), QStringLiteral("01ff")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velsosql::csvField(velsosql::valueText(c.value)), c.expected);
    }
    EXPECT_EQ(velsosql::csvTable({QStringLiteral("A"), QStringLiteral("B,C")}, {{QVariant(1.0), QVariant()}}),
              QStringLiteral("A,\"B,C\"\r\n1,\r\n"));
}

TEST(CsvOutput, AlignedTablePadsTextLeftAndNumbersRight) {
    const QString table = velsosql::alignedTable(
        {QStringLiteral("LINHA"), QStringLiteral("CAIXAS"), QStringLiteral("TIPO")},
        {{QVariant(QStringLiteral("Bovinos São João")), QVariant(7.0), QVariant(QStringLiteral("T"))},
         {QVariant(QStringLiteral("Suínos")), QVariant(1234.5), QVariant()}});
    EXPECT_EQ(table, QStringLiteral("LINHA             CAIXAS  TIPO\n"
                                    "Bovinos São João       7  T\n"
                                    "Suínos            1234.5\n"));
}
