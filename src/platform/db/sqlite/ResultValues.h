// Builders of the values ResultReader hands to the layer, made for reading many rows:
//   LocalDates  day counts as QDateTime values of the local wall clock: the date, time
//               and instant DateTime::toQDateTime gives, at the local zone's offset of
//               that day, so that the zone is consulted once per day and not for each
//               value (each local-time conversion checks the zone file on disk);
//   TextValues  column texts as QString values that share one copy while a text repeats
//               (codes, kinds, descriptions), so repeated texts are neither decoded nor
//               allocated again.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace db::sqlite {

class LocalDates {
public:
    LocalDates();
    QVariant value(double days);

private:
    // The local zone's offset from UTC in seconds on a day without a change of offset, or
    // none when the offset changes that day.
    struct DayOffset {
        bool steady = false;
        int seconds = 0;
    };
    DayOffset offsetOn(qint64 day);

    QHash<qint64, DayOffset> m_days;
    double m_lastDays = 0;
    QVariant m_last;
};

class TextValues {
public:
    // The text of `column` of the current row.
    QVariant value(int column, const char* utf8, int bytes);

private:
    struct Entry {
        unsigned char size = 0;
        char utf8[47];
        QVariant text;
    };
    // Texts longer than an entry holds, and columns whose texts rarely repeat (names,
    // descriptions), are decoded directly: looking them up would only add work.
    struct ColumnCount {
        int lookups = 0, hits = 0;
        bool direct = false;
    };
    static constexpr int kTrialLookups = 512;

    std::array<Entry, 256> m_entries;
    std::vector<ColumnCount> m_columns;
};

} // namespace db::sqlite
