// Value builders of the result reader; see ResultValues.h.
#include "db/sqlite/ResultValues.h"

#include "db/DateTime.h"

#include <QHashFunctions>
#include <cstring>
#include <ctime>

namespace db::sqlite {

namespace {

constexpr qint64 kUnixEpochDay = 25569;   // 1970-01-01 as a day count

// The local zone's offset from UTC, in seconds, at an instant; false when the C library
// cannot tell.
bool offsetAt(qint64 instant, long& offset) {
    const time_t t = time_t(instant);
    tm parts{};
    if (!localtime_r(&t, &parts)) return false;
    offset = parts.tm_gmtoff;
    return true;
}

} // namespace

LocalDates::LocalDates() {
    tzset();   // the zone as it is now: the conversions below do not look again
}

// Through the C library's local time of instants, which needs no look at the zone file
// (a local-time conversion from wall-clock fields does, each time).
LocalDates::DayOffset LocalDates::offsetOn(qint64 day) {
    const auto it = m_days.constFind(day);
    if (it != m_days.cend()) return it.value();
    if (m_days.size() >= 100000) m_days.clear();
    const qint64 midnight = (day - kUnixEpochDay) * 86400, lastSecond = midnight + 86399;
    long guess = 0, offset = 0, atStart = 0, atEnd = 0;
    DayOffset d;
    d.steady = offsetAt(midnight, guess) && offsetAt(midnight - guess, offset) && offsetAt(midnight - offset, atStart)
               && offsetAt(lastSecond - offset, atEnd) && atStart == offset && atEnd == offset;
    d.seconds = int(offset);
    return m_days.insert(day, d).value();
}

QVariant LocalDates::value(double days) {
    if (days == m_lastDays && m_last.isValid()) return m_last;
    if (!DateTime::isDate(days)) return QDateTime();
    // The day and second as DateTime::toQDateTime rounds them.
    qint64 whole = qint64(days);
    if (days < 0 && double(whole) != days) --whole;
    qint64 secs = qint64((days - double(whole)) * 86400.0 + 0.5);
    if (secs >= 86400) {
        ++whole;
        secs -= 86400;
    }
    // On a day without a change of offset the local wall clock is that day's offset from
    // UTC: a date-time at that offset reads the same date and time and is the same
    // instant as the local one, without consulting the zone again.
    const DayOffset offset = offsetOn(whole);
    const QDateTime dt = offset.steady ? QDateTime(epochDate().addDays(whole), QTime::fromMSecsSinceStartOfDay(int(secs * 1000)),
                                                   Qt::OffsetFromUTC, offset.seconds)
                                       : DateTime{days}.toQDateTime();
    m_lastDays = days;
    m_last = dt;
    return m_last;
}

QVariant TextValues::value(int column, const char* utf8, int bytes) {
    if (column >= int(m_columns.size())) m_columns.resize(size_t(column) + 1);
    ColumnCount& count = m_columns[size_t(column)];
    if (count.direct || bytes > int(sizeof Entry::utf8)) return QString::fromUtf8(utf8, bytes);
    if (++count.lookups == kTrialLookups) count.direct = count.hits < kTrialLookups / 4;
    Entry& e = m_entries[qHashBits(utf8, size_t(bytes)) % m_entries.size()];
    if (e.text.isValid() && e.size == bytes && std::memcmp(e.utf8, utf8, size_t(bytes)) == 0) {
        ++count.hits;
        return e.text;
    }
    e.size = static_cast<unsigned char>(bytes);
    std::memcpy(e.utf8, utf8, size_t(bytes));
    e.text = QString::fromUtf8(utf8, bytes);
    return e.text;
}

} // namespace db::sqlite
