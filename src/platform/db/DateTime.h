// Date-time values as the library counts them: days since 1899-12-30, the fraction
// being the time of day (0.125 is three hours). Converts to and from QDateTime
// in local time, to the second.
#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace db {

struct DateTime {
    double days = 0.0;

    // Day counts that convert to a QDateTime (about 270 million years each way); beyond
    // them, or not a number, a count is no date and converts to an invalid QDateTime.
    static constexpr double maxDays = 1e11;
    static bool isDate(double days) { return std::fabs(days) < maxDays; }

    static DateTime fromQDateTime(const QDateTime& dt);
    QDateTime toQDateTime() const;
    static DateTime now();
};

inline const QDate& epochDate() {
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

// A wall-clock date and time of the local zone as a valid QDateTime. A time that the
// local clock skipped (a daylight-saving gap: clocks that jump from 00:00 to 01:00 skip
// midnight of that day) is kept as written, at the offset in force the day before, so
// that its date and time read back unchanged and its day count round-trips.
inline QDateTime localDateTime(const QDate& date, const QTime& time) {
    const QDateTime local(date, time);
    if (local.isValid() || !date.isValid() || !time.isValid()) return local;
    const int offset = QDateTime(date.addDays(-1), time).offsetFromUtc();
    return QDateTime(date, time, QTimeZone(offset));
}

inline DateTime DateTime::fromQDateTime(const QDateTime& dt) {
    const qint64 d = epochDate().daysTo(dt.date());
    const double secs = dt.time().msecsSinceStartOfDay() / 1000.0;
    return DateTime{double(d) + secs / 86400.0};
}

inline QDateTime DateTime::toQDateTime() const {
    if (!isDate(days)) return {};
    qint64 whole = qint64(days);
    if (days < 0 && double(whole) != days) --whole;           // floor for dates before the epoch
    qint64 secs = qint64((days - double(whole)) * 86400.0 + 0.5);
    if (secs >= 86400) { ++whole; secs -= 86400; }
    return localDateTime(epochDate().addDays(whole), QTime(0, 0).addSecs(int(secs)));
}

inline DateTime DateTime::now() { return fromQDateTime(QDateTime::currentDateTime()); }

} // namespace db
