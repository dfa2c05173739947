// Values to text as data fields and system variables print them, with the Brazilian
// locale pinned: display patterns, blank when zero, dates and date-times.
#include "Support.h"

#include <gtest/gtest.h>

using namespace report;
using namespace testsupport;

namespace {

struct ValueCase {
    const char* name;
    QVariant value;
    const char* format;
    bool blankWhenZero;
    const char* dateFormat;
    const char* expected;
};

TEST(Formats, ValuesAsDataFieldsPrintThem) {
    PinnedLocale locale;
    const QDateTime afternoon(QDate(2024, 2, 29), QTime(16, 5, 9));
    const ValueCase cases[] = {
        {"boxes", 1234567.0, "#,0;-#,0", false, "", "1.234.567"},
        {"weight", 1234.56, "#,0.0;-#,0.0", false, "", "1.234,6"},
        {"weight_negative", -0.06, "#,0.0;-#,0.0", false, "", "-0,1"},
        {"zero_shown", 0.0, "#,0;-#,0", false, "", "0"},
        {"zero_blank", 0.0, "#,0;-#,0", true, "", ""},
        {"integer_zero_blank", QVariant(0), "#,0;-#,0", true, "", ""},
        {"small_not_blank", 0.04, "#,0.0;-#,0.0", true, "", "0,0"},
        {"total_prefix", 1500.0, "Total:,0", false, "", "Total:1.500"},
        {"no_format", 2.5, "", false, "", "2,5"},
        {"null", QVariant(), "#,0", false, "", ""},
        {"text", QStringLiteral("Picanha"), "#,0", true, "", "Picanha"},
        {"date_default", QDate(2024, 3, 5), "", false, "", "05/03/2024"},
        {"date_pattern", QDate(2024, 3, 5), "", false, "d/m/yy", "5/3/24"},
        {"datetime_default", afternoon, "", false, "", "29/02/2024 16:05:09"},
        {"datetime_midnight", QDateTime(QDate(2024, 2, 29), QTime(0, 0)), "", false, "", "29/02/2024"},
    };
    for (const auto& c : cases) {
        ValueFormat f;
        f.displayFormat = QString::fromLatin1(c.format);
        f.blankWhenZero = c.blankWhenZero;
        f.dateFormat = QString::fromLatin1(c.dateFormat);
        EXPECT_EQ(f.text(c.value).toStdString(), c.expected) << c.name;
    }
    ValueFormat dateTime;
    dateTime.dateTimeFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    EXPECT_EQ(dateTime.text(afternoon), "29/02/2024 16:05");
}

TEST(Formats, SystemVariablesUseTheReportClock) {
    ensureApp();
    PinnedLocale locale;
    Report r;
    r.setClock(fixedNow);
    Band& f = r.pageFooter();
    f.setHeight(5);
    f.add<SystemVariable>("date", QRectF(0, 0, 30, 4), SystemVariable::Kind::PrintDate);
    f.add<SystemVariable>("stamp", QRectF(30, 0, 40, 4), SystemVariable::Kind::PrintDateTime);
    f.add<SystemVariable>("short", QRectF(70, 0, 30, 4), SystemVariable::Kind::PrintDate).setDisplayFormat("dd/mm/yy");
    f.add<SystemVariable>("page", QRectF(100, 0, 10, 4), SystemVariable::Kind::PageNumber);
    f.add<SystemVariable>("count", QRectF(110, 0, 10, 4), SystemVariable::Kind::PageCount);
    f.add<SystemVariable>("pages", QRectF(120, 0, 40, 4), SystemVariable::Kind::PageOfPages).setDisplayFormat("Pag. %1/%2");
    QStringList out;
    const Document doc = r.generate();
    for (const auto& it : doc.pages[0].items) out << it.text;
    EXPECT_EQ(out, QStringList({"05/03/2024", "05/03/2024 14:30:00", "05/03/24", "1", "1", "Pag. 1/1"}));
}

} // namespace
