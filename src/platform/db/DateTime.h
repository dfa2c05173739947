// Date-time values as the library counts them: days since 1899-12-30, the fraction
// being the time of day (0.125 is three hours). Converts to and from QDateTime
// in local time, to the second.
#pragma once

#include <QDateTime>

namespace db {

struct DateTime {
    double days = 0.0;

    static DateTime fromQDateTime(const QDateTime& dt);
    QDateTime toQDateTime() const;
    static DateTime now();
};

inline const QDate& epochDate() {
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

inline DateTime DateTime::fromQDateTime(const QDateTime& dt) {
    const qint64 d = epochDate().daysTo(dt.date());
    const double secs = dt.time().msecsSinceStartOfDay() / 1000.0;
    return DateTime{double(d) + secs / 86400.0};
}

inline QDateTime DateTime::toQDateTime() const {
    qint64 whole = qint64(days);
    if (days < 0 && double(whole) != days) --whole;           // floor for dates before the epoch
    qint64 secs = qint64((days - double(whole)) * 86400.0 + 0.5);
    if (secs >= 86400) { ++whole; secs -= 86400; }
    return QDateTime(epochDate().addDays(whole), QTime(0, 0).addSecs(int(secs)));
}

inline DateTime DateTime::now() { return fromQDateTime(QDateTime::currentDateTime()); }

} // namespace db
