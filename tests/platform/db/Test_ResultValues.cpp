// The values the driver builds for the rows it reads: date-times from day counts, for
// every hour around the days a zone changes its clocks, read the same date, time and
// instant as DateTime::toQDateTime gives; texts shared while they repeat are the texts.
#include "LocalZone.h"

#include "db/DateTime.h"
#include "db/sqlite/ResultValues.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

struct ZoneCase {
    const char* zone;
    std::vector<QDate> changes;   // days on which the zone's clocks change
};

TEST(ResultValues, DatesReadAsTheLocalWallClockAroundEveryChangeOfClocks) {
    const ZoneCase cases[] = {
        {"America/Sao_Paulo", {QDate(2018, 11, 4), QDate(2019, 2, 16), QDate(2017, 10, 15)}},
        {"Europe/Berlin", {QDate(2024, 3, 31), QDate(2024, 10, 27)}},
        {"UTC", {QDate(2024, 1, 1)}},
    };
    std::mt19937 random(7);
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.zone);
        const dbtest::LocalZone zone(c.zone);
        db::sqlite::LocalDates dates;
        std::vector<double> days;
        for (const QDate& change : c.changes) {
            const double day = double(db::epochDate().daysTo(change));
            for (int quarter = -8 * 4; quarter <= 8 * 4; ++quarter) days.push_back(day + quarter / 96.0);
            for (int i = 0; i < 200; ++i) days.push_back(day - 2 + double(random() % (5 * 86400)) / 86400.0);
        }
        days.push_back(-1.25);   // before 1899-12-30
        for (double d : days) {
            const QDateTime expected = db::DateTime{d}.toQDateTime();
            const QDateTime actual = dates.value(d).toDateTime();
            ASSERT_EQ(actual.date(), expected.date()) << d;
            ASSERT_EQ(actual.time(), expected.time()) << d;
            ASSERT_EQ(actual.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch()) << d;
            ASSERT_EQ(db::DateTime::fromQDateTime(actual).days, db::DateTime::fromQDateTime(expected).days) << d;
        }
    }
}

// A DATE column may hold any number (SYSDATE + 1e300): past every calendar it reads as
// no date, and the conversion never goes through an integer it cannot hold.
TEST(ResultValues, DayCountsPastEveryCalendarAreNoDate) {
    db::sqlite::LocalDates dates;
    for (const double d : {1e300, -1e300, 1e11, -2e11, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(db::DateTime{d}.toQDateTime().isValid()) << d;
        EXPECT_FALSE(dates.value(d).toDateTime().isValid()) << d;
    }
    EXPECT_EQ(dates.value(2958465.5).toDateTime(), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));   // the last Oracle day
}

TEST(ResultValues, RepeatedTextsAreTheirTexts) {
    db::sqlite::TextValues texts;
    std::vector<QByteArray> words;
    for (int i = 0; i < 2000; ++i) words.push_back(QStringLiteral("Produto %1 ação").arg(i % 700).toUtf8());
    words.push_back(QByteArray("Produto 1"));
    words.push_back(QByteArray("Produto 1 ação\0x", 18));
    words.push_back(QByteArray(47, 'a'));
    words.push_back(QByteArray(48, 'a'));
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < words.size(); ++i)   // a column of repeats, one of unique texts
            for (int column : {0, 1}) {
                const QByteArray w = column == 0 ? words[i] : words[i] + QByteArray::number(int(i) + round * 10000);
                ASSERT_EQ(texts.value(column, w.constData(), int(w.size())).toString(), QString::fromUtf8(w));
            }
}

} // namespace
