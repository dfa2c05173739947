// The dialect's date models on their own: the years that TO_DATE's year elements make of
// fewer digits, and how the embedded parser reads them, day counts and names included.
#include "db/DateTime.h"
#include "db/dialect/DateFormat.h"

#include <gtest/gtest.h>

using db::dialect::oracleYear;
using db::dialect::parseDate;

namespace {

struct YearRule {
    const char* element;
    int digits;
    int thisYear;
    int year;
};

// Both halves of a century for RR, and its edges.
const YearRule yearRules[] = {
    {"YY", 61, 2027, 2061},   {"YY", 75, 2027, 2075},   {"YY", 0, 2027, 2000},    {"YY", 5, 2099, 2005},
    {"YY", 2005, 2027, 2005}, {"YY", 105, 2027, 105},   {"RR", 61, 2027, 1961},   {"RR", 27, 2027, 2027},
    {"RR", 49, 2027, 2049},   {"RR", 50, 2027, 1950},   {"RR", 0, 2000, 2000},    {"RR", 99, 2049, 1999},
    {"RR", 49, 2050, 2149},   {"RR", 50, 2050, 2050},   {"RR", 99, 2099, 2099},   {"RR", 0, 2099, 2100},
    {"RR", 1975, 2027, 1975}, {"Y", 5, 2027, 2025},     {"Y", 61, 2027, 61},      {"YYY", 61, 2027, 2061},
    {"YYY", 999, 2027, 2999}, {"YYYY", 61, 2027, 61},
};

TEST(DialectDateFormat, YearElementsTakeTheCenturyAsOracleDoes) {
    for (const YearRule& r : yearRules)
        EXPECT_EQ(oracleYear(r.element, r.digits, r.thisYear), r.year) << r.element << " " << r.digits << " in " << r.thisYear;
}

// The parser with the clock's year: expected years written from the current year.
int yearOf(const QString& text, const QString& model) {
    double days = 0;
    if (!parseDate(text, model, days)) return -1;
    return db::DateTime{days}.toQDateTime().date().year();
}

TEST(DialectDateFormat, ParserReadsYearsOfFewerDigitsByTheCurrentYear) {
    const int now = QDate::currentDate().year();
    const int century = now / 100 * 100;
    // RR of the current year's own two digits is always this year
    const QString mine = QString::number(now % 100).rightJustified(2, u'0');
    const struct {
        const char* text;
        const char* model;
        int year;
    } cases[] = {
        {"28/11/75", "DD/MM/YY", century + 75},
        {"28/11/61", "DD/MM/yy", century + 61},
        {"28/11/1975", "DD/MM/YY", 1975},
        {"751128", "YYMMDD", century + 75},          // YY reads two digits before MM
        {"751128", "FMYYFMMMDD", century + 75},
        {"28/11/5", "DD/MM/Y", now / 10 * 10 + 5},
        {"28/11/061", "DD/MM/YYY", now / 1000 * 1000 + 61},
        {"28/11/61", "DD/MM/YYYY", 61},
        {"28/11/1875", "DD/MM/RRRR", 1875},
    };
    for (const auto& c : cases) EXPECT_EQ(yearOf(c.text, c.model), c.year) << c.text << " " << c.model;
    EXPECT_EQ(yearOf("28/11/" + mine, "DD/MM/RR"), now);
    EXPECT_EQ(yearOf("28/11/" + mine, "DD/MM/RRRR"), now);
    EXPECT_EQ(yearOf(mine + "1128", "RRMMDD"), now);
}

// What a model leaves out, by the day it is read on: the year and month of that day, the
// first day, midnight; a day that month lacks is ORA-01839.
TEST(DialectDateFormat, FieldsLeftOutAreTakenFromToday) {
    const struct {
        const char* text;
        const char* model;
        QDate today;
        QDateTime read;   // invalid: ORA-01839
    } cases[] = {
        {"2024", "YYYY", QDate(2031, 5, 20), QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
        {"10:30", "HH24:MI", QDate(2031, 5, 20), QDateTime(QDate(2031, 5, 1), QTime(10, 30))},
        {"31", "DD", QDate(2031, 5, 20), QDateTime(QDate(2031, 5, 31), QTime(0, 0))},
        {"31", "DD", QDate(2031, 4, 20), QDateTime()},
        {"29/02", "DD/MM", QDate(2032, 12, 31), QDateTime(QDate(2032, 2, 29), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        double days = 0;
        const int failed = db::dialect::readDate(c.text, c.model, days, c.today);
        if (c.read.isValid()) {
            EXPECT_EQ(failed, 0) << c.text << " " << c.model;
            EXPECT_EQ(db::DateTime{days}.toQDateTime(), c.read) << c.text << " " << c.model;
        } else {
            EXPECT_EQ(failed, 1839) << c.text << " " << c.model;
        }
    }
}

// The day of the year, the Julian day, the day of the week (Sunday is 1), seconds past
// midnight and A.M./P.M.: what each reads, and Oracle's number where the text and the model
// do not fit or their fields disagree.
TEST(DialectDateFormat, ParserReadsDayCountsNamesAndSecondsOfTheDay) {
    const QDate may2031(2031, 5, 20);   // the 1st of May 2031 is a Thursday
    const struct {
        const char* text;
        const char* model;
        QDate today;
        QDateTime read;   // invalid: fails with `code`
        int code;
    } cases[] = {
        {"032", "DDD", may2031, QDateTime(QDate(2031, 2, 1), QTime(0, 0)), 0},
        {"366", "DDD", QDate(2032, 5, 20), QDateTime(QDate(2032, 12, 31), QTime(0, 0)), 0},
        {"366", "DDD", may2031, QDateTime(), 1848},
        {"367", "DDD", QDate(2032, 5, 20), QDateTime(), 1848},
        {"2024060", "YYYYDDD", may2031, QDateTime(QDate(2024, 2, 29), QTime(0, 0)), 0},
        {"2024 060 03", "YYYY DDD MM", may2031, QDateTime(), 1833},
        {"2024 060 28", "YYYY DDD DD", may2031, QDateTime(), 1834},
        {"2460311", "J", may2031, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 0},
        {"5373484", "J", may2031, QDateTime(QDate(9999, 12, 31), QTime(0, 0)), 0},
        {"5373485", "J", may2031, QDateTime(), 1854},
        {"0", "J", may2031, QDateTime(), 1854},
        {"2460311 45296", "J SSSSS", may2031, QDateTime(QDate(2024, 1, 1), QTime(12, 34, 56)), 0},
        {"2460311 24", "J YY", may2031, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 0},   // the year in full: 2024
        {"2460311 2023", "J YYYY", may2031, QDateTime(), 1831},
        {"2460311 02", "J MM", may2031, QDateTime(), 1833},
        {"2460311 02", "J DD", may2031, QDateTime(), 1834},
        {"x", "J DDD", may2031, QDateTime(), 1811},   // the model is refused before the text is read
        {"2460311 2", "J D", may2031, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 0},
        {"2460311 1", "J D", may2031, QDateTime(), 1835},
        {"5", "D", may2031, QDateTime(QDate(2031, 5, 1), QTime(0, 0)), 0},   // checked against the 1st
        {"4", "D", may2031, QDateTime(), 1835},
        {"0", "D", may2031, QDateTime(), 1846},
        {"2024-01-10 wednesday", "YYYY-MM-DD DAY", may2031, QDateTime(QDate(2024, 1, 10), QTime(0, 0)), 0},
        {"2024-01-10 WED", "YYYY-MM-DD Dy", may2031, QDateTime(QDate(2024, 1, 10), QTime(0, 0)), 0},
        {"2024-01-10 Thu", "YYYY-MM-DD DY", may2031, QDateTime(), 1835},
        {"2024-01-10 Wen", "YYYY-MM-DD DY", may2031, QDateTime(), 1846},
        {"2024-01-10", "YYYY-MM-DD DY", may2031, QDateTime(), 1840},   // a day's name is no time
        {"86399", "SSSSS", may2031, QDateTime(QDate(2031, 5, 1), QTime(23, 59, 59)), 0},
        {"86400", "SSSSS", may2031, QDateTime(), 1853},
        {"12:34", "HH24:MI SSSSS", may2031, QDateTime(QDate(2031, 5, 1), QTime(12, 34)), 0},
        {"45296 12:34:56", "SSSSS HH24:MI:SS", may2031, QDateTime(QDate(2031, 5, 1), QTime(12, 34, 56)), 0},
        {"45296 12:34:56 PM", "SSSSS HH:MI:SS AM", may2031, QDateTime(QDate(2031, 5, 1), QTime(12, 34, 56)), 0},
        {"45296 11", "SSSSS HH24", may2031, QDateTime(), 1836},
        {"45296 35", "SSSSS MI", may2031, QDateTime(), 1837},
        {"45296 55", "SSSSS SS", may2031, QDateTime(), 1838},
        {"02:30 p.m.", "HH:MI P.M.", may2031, QDateTime(QDate(2031, 5, 1), QTime(14, 30)), 0},
        {"12:05 A.M.", "HH:MI A.M.", may2031, QDateTime(QDate(2031, 5, 1), QTime(0, 5)), 0},
        {"02:30 PM", "HH:MI A.M.", may2031, QDateTime(), 1855},
    };
    for (const auto& c : cases) {
        double days = 0;
        const int failed = db::dialect::readDate(c.text, c.model, days, c.today);
        EXPECT_EQ(failed, c.code) << c.text << " " << c.model;
        if (!failed && c.read.isValid()) {
            EXPECT_EQ(db::DateTime{days}.toQDateTime(), c.read) << c.text << " " << c.model;
        }
    }
}

// TO_CHAR's day counts, day names and A.M./P.M. read back with their own model.
TEST(DialectDateFormat, DayCountsAndNamesReadBackWhatTheyWrite) {
    const QDateTime when(QDate(2024, 2, 29), QTime(18, 7, 5));
    const double days = db::DateTime::fromQDateTime(when).days;
    for (const char* model : {"J SSSSS", "YYYY DDD HH24:MI:SS", "YYYYDDD SSSSS", "DAY DD/MM/YYYY HH:MI:SS P.M.",
                              "Dy DD/MM/YYYY HH24:MI:SS", "D YYYY-MM-DD HH24:MI:SS", "J HH12:MI:SS a.m."}) {
        QString text;
        ASSERT_TRUE(db::dialect::formatDate(days, model, text)) << model;
        double back = 0;
        EXPECT_EQ(db::dialect::readDate(text, model, back), 0) << model << ": " << text.toStdString();
        EXPECT_EQ(db::DateTime{back}.toQDateTime(), when) << model << ": " << text.toStdString();
    }
}

} // namespace
