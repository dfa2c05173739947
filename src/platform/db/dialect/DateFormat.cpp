// Oracle date format models: see DateFormat.h.
#include "db/dialect/DateFormat.h"

#include "db/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace db::dialect {

namespace {

const char* const monthNames[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                  "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const dayNames[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// Elements longest first, so that "HH24" wins over "HH" and "MONTH" over "MON" and "MM".
const char* const elements[] = {"SSSSS", "MONTH", "YYYY", "RRRR", "HH24", "HH12", "A.M.", "P.M.", "YYY", "MON",
                                "DDD", "DAY", "YY", "RR", "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "Y",
                                "D", "J", "Q"};

QString matchElement(const QString& f, qsizetype i) {
    for (const char* e : elements)
        if (f.mid(i, qsizetype(strlen(e))).compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return QString::fromLatin1(e);
    return {};
}

QString pad(qint64 v, int width) { return QString::number(v).rightJustified(width, u'0'); }

QString caseLike(const QString& word, const QString& element) {
    // MON -> JAN, Mon -> Jan, mon -> jan
    if (element.at(0).isLower()) return word.toLower();
    if (element.size() > 1 && element.at(1).isLower()) return word.left(1) + word.mid(1).toLower();
    return word;
}

bool formatElement(const QString& e, const QString& asWritten, const QDateTime& dt, QString& out) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QString up = e;
    const int year = std::abs(d.year());   // a year before Christ is written without its sign
    if (up == u"YYYY" || up == u"RRRR") out += pad(year, 4);
    else if (up == u"YYY") out += pad(year % 1000, 3);
    else if (up == u"YY" || up == u"RR") out += pad(year % 100, 2);
    else if (up == u"Y") out += QString::number(year % 10);
    else if (up == u"MM") out += pad(d.month(), 2);
    else if (up == u"MONTH") out += caseLike(QString::fromLatin1(monthNames[d.month() - 1]).leftJustified(9), asWritten);
    else if (up == u"MON") out += caseLike(QString::fromLatin1(monthNames[d.month() - 1]).left(3), asWritten);
    else if (up == u"DD") out += pad(d.day(), 2);
    else if (up == u"DDD") out += pad(d.dayOfYear(), 3);
    else if (up == u"DAY") out += caseLike(QString::fromLatin1(dayNames[d.dayOfWeek() - 1]).leftJustified(9), asWritten);
    else if (up == u"DY") out += caseLike(QString::fromLatin1(dayNames[d.dayOfWeek() - 1]).left(3), asWritten);
    else if (up == u"D") out += QString::number(d.dayOfWeek() % 7 + 1);
    else if (up == u"J") out += QString::number(d.toJulianDay());
    else if (up == u"Q") out += QString::number((d.month() + 2) / 3);
    else if (up == u"HH24") out += pad(t.hour(), 2);
    else if (up == u"HH" || up == u"HH12") out += pad(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2);
    else if (up == u"MI") out += pad(t.minute(), 2);
    else if (up == u"SS") out += pad(t.second(), 2);
    else if (up == u"SSSSS") out += pad(t.msecsSinceStartOfDay() / 1000, 5);
    else if (up == u"AM" || up == u"PM") out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    else if (up == u"A.M." || up == u"P.M.") out += t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M.");
    else return false;
    return true;
}

bool isLiteral(QChar c) { return !c.isLetterOrNumber() && c != u'"'; }

// The elements written as names, not digits.
bool isNameElement(const QString& e) {
    return e == u"MONTH" || e == u"MON" || e == u"DAY" || e == u"DY" || e == u"AM" || e == u"PM" || e == u"A.M."
        || e == u"P.M.";
}

} // namespace

bool isDateFormat(const QString& format) {
    // number models always hold a 9 or a 0 digit position; date models never do
    return !format.contains(u'9') && !format.contains(u'0');
}

bool formatDate(double days, const QString& format, QString& out) {
    const QDateTime dt = DateTime{days}.toQDateTime();
    out.clear();
    if (!dt.isValid()) return false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'"') {
            const qsizetype end = format.indexOf(u'"', i + 1);
            if (end < 0) return false;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (format.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) { i += 2; continue; }
        if (isLiteral(c)) { out += c; ++i; continue; }
        const QString e = matchElement(format, i);
        if (e.isEmpty() || !formatElement(e, format.mid(i, e.size()), dt, out)) return false;
        i += e.size();
    }
    return true;
}

bool dateElements(const QString& format, std::vector<DateElement>& out) {
    out.clear();
    bool fillMode = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'"') {
            const qsizetype end = format.indexOf(u'"', i + 1);
            if (end < 0) return false;
            i = end + 1;
            fillMode = false;
            continue;
        }
        if (format.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) {
            i += 2;
            fillMode = true;
            continue;
        }
        if (isLiteral(c)) {
            ++i;
            fillMode = false;
            continue;
        }
        const QString e = matchElement(format, i);
        if (e.isEmpty()) return false;
        out.push_back({i, e.size(), e, fillMode, !isNameElement(e)});
        fillMode = false;
        i += e.size();
    }
    return true;
}

// YYYY is the year as written; Y, YY and YYY take the leading digits of the current year
// (in 2027 YY 75 is 2075); RR (and RRRR given two digits) takes a century by both years'
// last two digits: now 0-49, a year 0-49 is this century's and 50-99 the previous one's;
// now 50-99, 0-49 is the next century's and 50-99 this one's (in 2027 RR 49 is 2049, 50
// is 1950). A number beyond the element's digits (YY 2005) is the year as written.
int oracleYear(const QString& element, int digits, int thisYear) {
    if (element == u"YYYY") return digits;
    const int span = element == u"Y" ? 10 : element == u"YYY" ? 1000 : 100;
    if (digits >= span) return digits;
    const int base = thisYear - thisYear % span;
    if (element != u"RR") return base + digits;
    const bool earlyInCentury = thisYear % 100 < 50;
    if (earlyInCentury && digits >= 50) return base - 100 + digits;
    if (!earlyInCentury && digits < 50) return base + 100 + digits;
    return base + digits;
}

namespace {

// What TO_DATE has read so far. A field the model leaves out keeps Oracle's default: the
// current year and month, the first day, midnight. The day of the year, the Julian day,
// the day of the week and the seconds past midnight are 0 (-1 for the seconds) until
// read; the fields they may contradict remember whether the text gave them.
struct DateParts {
    explicit DateParts(const QDate& today) : thisYear(today.year()), year(today.year()), month(today.month()) {}
    int thisYear, year, month, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfYear = 0, julian = 0, weekday = 0, secondsOfDay = -1;   // weekday 1 is Sunday, as D writes it
    bool pm = false, hasMeridian = false;
    bool hasYear = false, hasMonth = false, hasDay = false, hasHour = false, hasMinute = false, hasSecond = false;
};

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Up to maxDigits digits 0 to 9; none is ORA-01858, or ORA-01861 where a separator of the model
// met a letter (`afterSeparator`: the model's separator matched no character).
int readNumber(const QString& text, qsizetype& at, int maxDigits, bool afterSeparator, int& value) {
    qsizetype n = 0;
    value = 0;
    while (at < text.size() && n < maxDigits && isAsciiDigit(text.at(at))) {
        value = value * 10 + text.at(at).digitValue();
        ++at;
        ++n;
    }
    if (n > 0) return 0;
    return afterSeparator && text.at(at).isLetter() ? 1861 : 1858;
}

bool readMonthName(const QString& text, qsizetype& at, int& month) {
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(monthNames[m]);
        for (const QString& name : {full, full.left(3)}) {
            if (text.mid(at, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                month = m + 1;
                at += name.size();
                return true;
            }
        }
    }
    return false;
}

// The day of the week of a day name, full or abbreviated, in any case: 1 Sunday to 7 Saturday.
bool readDayName(const QString& text, qsizetype& at, int& weekday) {
    for (int d = 0; d < 7; ++d) {
        const QString full = QString::fromLatin1(dayNames[d]);
        for (const QString& name : {full, full.left(3)}) {
            if (text.mid(at, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                weekday = (d + 1) % 7 + 1;
                at += name.size();
                return true;
            }
        }
    }
    return false;
}

bool isYearElement(const QString& e) {
    return e == u"YYYY" || e == u"YYY" || e == u"YY" || e == u"Y" || e == u"RRRR" || e == u"RR";
}

bool isTimeElement(const QString& e) {
    return e == u"HH24" || e == u"HH" || e == u"HH12" || e == u"MI" || e == u"SS" || e == u"SSSSS" || e == u"AM"
        || e == u"PM" || e == u"A.M." || e == u"P.M.";
}

// The elements TO_DATE reads; any other is ORA-01821.
bool isReadElement(const QString& e) {
    return isYearElement(e) || isTimeElement(e) || e == u"MM" || e == u"MON" || e == u"MONTH" || e == u"DD"
        || e == u"DDD" || e == u"J" || e == u"D" || e == u"DY" || e == u"DAY";
}

// One element, its range checked as it is read, as Oracle checks it (the day against its
// month only once all is read). `adjacent`: an element of digits follows with nothing
// between, so that a year element reads no more digits than it has letters (YYMMDD).
int parseElement(const QString& e, const QString& text, qsizetype& at, DateParts& p, bool adjacent, bool afterSeparator) {
    auto number = [&](int digits, int low, int high, int error, int& value) {
        if (const int failed = readNumber(text, at, digits, afterSeparator, value)) return failed;
        return value < low || value > high ? error : 0;
    };
    // the fields a Julian day, a day of the year or seconds past midnight must agree with
    if (e == u"MM" || e == u"MON" || e == u"MONTH") p.hasMonth = true;
    else if (e == u"DD") p.hasDay = true;
    else if (e == u"HH24" || e == u"HH" || e == u"HH12") p.hasHour = true;
    else if (e == u"MI") p.hasMinute = true;
    else if (e == u"SS") p.hasSecond = true;
    if (isYearElement(e)) {
        int v = 0;
        if (const int failed = readNumber(text, at, adjacent ? int(e.size()) : 4, afterSeparator, v)) return failed;
        p.year = oracleYear(e == u"RRRR" ? QStringLiteral("RR") : e, v, p.thisYear);
        p.hasYear = true;
        return p.year == 0 ? 1841 : 0;
    }
    if (e == u"MM") return number(2, 1, 12, 1843, p.month);
    if (e == u"MON" || e == u"MONTH") return readMonthName(text, at, p.month) ? 0 : 1843;
    if (e == u"DD") return number(2, 1, 31, 1847, p.day);
    if (e == u"DDD") return number(3, 1, 366, 1848, p.dayOfYear);
    if (e == u"J") return number(7, 1, 5373484, 1854, p.julian);
    if (e == u"D") return number(1, 1, 7, 1846, p.weekday);
    if (e == u"DY" || e == u"DAY") return readDayName(text, at, p.weekday) ? 0 : 1846;
    if (e == u"HH24") return number(2, 0, 23, 1850, p.hour);
    if (e == u"HH" || e == u"HH12") return number(2, 1, 12, 1849, p.hour);
    if (e == u"MI") return number(2, 0, 59, 1851, p.minute);
    if (e == u"SS") return number(2, 0, 59, 1852, p.second);
    if (e == u"SSSSS") return number(5, 0, 86399, 1853, p.secondsOfDay);
    // AM or PM, A.M. or P.M. as the model writes it
    const bool dots = e.size() == 4;
    const QString m = text.mid(at, e.size()).toUpper();
    const QString am = dots ? QStringLiteral("A.M.") : QStringLiteral("AM"), pm = dots ? QStringLiteral("P.M.") : QStringLiteral("PM");
    if (m != am && m != pm) return 1855;
    p.hasMeridian = true;
    p.pm = m == pm;
    at += e.size();
    return 0;
}

int parseWithModel(const QString& text, const QString& format, DateParts& p) {
    std::vector<DateElement> read;
    if (!dateElements(format, read)) return 1821;
    bool julian = false, dayOfYear = false;
    for (const DateElement& e : read) {
        if (!isReadElement(e.name)) return 1821;
        julian = julian || e.name == u"J";
        dayOfYear = dayOfYear || e.name == u"DDD";
    }
    if (julian && dayOfYear) return 1811;   // the Julian day holds the day of the year
    qsizetype at = 0;
    qsizetype separators = -1;   // where the model's separators before the element began
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'"') {
            // quoted text is read as it stands
            const qsizetype end = format.indexOf(u'"', i + 1);
            const QString quoted = format.mid(i + 1, end - i - 1);
            if (at < text.size() && text.mid(at, quoted.size()).compare(quoted, Qt::CaseInsensitive) != 0) return 1861;
            at = std::min(text.size(), at + quoted.size());
            separators = -1;
            i = end + 1;
            continue;
        }
        if (format.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) { i += 2; continue; }
        if (isLiteral(c)) {
            // separators match loosely: any run of them, or none
            if (separators < 0) separators = at;
            while (at < text.size() && !text.at(at).isLetterOrNumber()) ++at;
            ++i;
            continue;
        }
        const QString e = matchElement(format, i);
        while (at < text.size() && text.at(at).isSpace()) ++at;
        // a text may end before the time, which is then midnight, not before a date's field
        if (at >= text.size()) {
            if (!isTimeElement(e)) return 1840;
            break;
        }
        qsizetype next = i + e.size();
        if (format.mid(next, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) next += 2;
        const QString following = matchElement(format, next);
        const bool adjacent = !following.isEmpty() && !isNameElement(following);
        const bool unmatched = separators == at;   // the model's separators met no character
        separators = -1;
        if (const int failed = parseElement(e, text, at, p, adjacent, unmatched)) return failed;
        i += e.size();
    }
    while (at < text.size() && text.at(at).isSpace()) ++at;
    return at == text.size() ? 0 : 1830;
}

// The date and time of what was read. A Julian day is the date (a year, month or day of
// the month that the text gives must be its own: ORA-01831, ORA-01833, ORA-01834); else a
// day of the year is that day of the year read or the current one (past its last day
// ORA-01848; a month or day of the month it contradicts ORA-01833, ORA-01834); else the
// year, month and day (a day past the month's end ORA-01839). A day of the week read must
// be the date's (ORA-01835), and seconds past midnight are the time, which an hour, minute
// or second read must agree with (ORA-01836, ORA-01837, ORA-01838).
int assembleDate(DateParts& p, double& days) {
    QDate d;
    if (p.julian > 0) {
        d = QDate::fromJulianDay(p.julian);
        if (p.hasYear && p.year != d.year()) return 1831;
        if (p.hasMonth && p.month != d.month()) return 1833;
        if (p.hasDay && p.day != d.day()) return 1834;
    } else if (p.dayOfYear > 0) {
        const QDate first(p.year, 1, 1);
        if (p.dayOfYear > first.daysInYear()) return 1848;
        d = first.addDays(p.dayOfYear - 1);
        if (p.hasMonth && p.month != d.month()) return 1833;
        if (p.hasDay && p.day != d.day()) return 1834;
    } else {
        d = QDate(p.year, p.month, p.day);
        if (!d.isValid()) return 1839;   // each field in range: the day is past its month's end
    }
    if (p.weekday > 0 && d.dayOfWeek() % 7 + 1 != p.weekday) return 1835;
    if (p.secondsOfDay >= 0) {
        const int hour = p.secondsOfDay / 3600, minute = p.secondsOfDay / 60 % 60, second = p.secondsOfDay % 60;
        if (p.hasHour && p.hour != hour) return 1836;
        if (p.hasMinute && p.minute != minute) return 1837;
        if (p.hasSecond && p.second != second) return 1838;
        p.hour = hour;
        p.minute = minute;
        p.second = second;
    }
    days = DateTime::fromQDateTime(localDateTime(d, QTime(p.hour, p.minute, p.second))).days;
    return 0;
}

} // namespace

int readDate(const QString& text, const QString& format, double& days, const QDate& today) {
    const QString t = text.trimmed();
    DateParts p(today);
    if (!format.isEmpty()) {
        if (const int failed = parseWithModel(t, format, p)) return failed;
    } else {
        // the shape of the text names its model: a year of four digits first, or the day
        bool yearFirst = t.size() >= 4 && (t.size() == 4 || !isAsciiDigit(t.at(4)));
        for (qsizetype i = 0; i < 4 && yearFirst; ++i) yearFirst = isAsciiDigit(t.at(i));
        const char* model = yearFirst ? "YYYY-MM-DD HH24:MI:SS" : "DD/MM/YYYY HH24:MI:SS";
        if (const int failed = parseWithModel(t, QString::fromLatin1(model), p)) return failed;
    }
    if (p.hasMeridian) p.hour = p.hour % 12 + (p.pm ? 12 : 0);
    return assembleDate(p, days);
}

bool parseDate(const QString& text, const QString& format, double& days) { return readDate(text, format, days) == 0; }

QString dateErrorText(int code) {
    const char* text = "literal does not match format string";
    switch (code) {
    case 1811: text = "Julian date precludes use of day of year"; break;
    case 1821: text = "date format not recognized"; break;
    case 1830: text = "date format picture ends before converting entire input string"; break;
    case 1831: text = "year conflicts with Julian date"; break;
    case 1833: text = "month conflicts with Julian date"; break;
    case 1834: text = "day of month conflicts with Julian date"; break;
    case 1835: text = "day of week conflicts with Julian date"; break;
    case 1836: text = "hour conflicts with seconds in day"; break;
    case 1837: text = "minutes of hour conflicts with seconds in day"; break;
    case 1838: text = "seconds of minute conflicts with seconds in day"; break;
    case 1839: text = "date not valid for month specified"; break;
    case 1840: text = "input value not long enough for date format"; break;
    case 1841: text = "(full) year must be between -4713 and +9999, and not be 0"; break;
    case 1843: text = "not a valid month"; break;
    case 1846: text = "not a valid day of the week"; break;
    case 1847: text = "day of month must be between 1 and last day of month"; break;
    case 1848: text = "day of year must be between 1 and 365 (366 for leap year)"; break;
    case 1849: text = "hour must be between 1 and 12"; break;
    case 1850: text = "hour must be between 0 and 23"; break;
    case 1851: text = "minutes must be between 0 and 59"; break;
    case 1852: text = "seconds must be between 0 and 59"; break;
    case 1853: text = "seconds in day must be between 0 and 86399"; break;
    case 1854: text = "julian date must be between 1 and 5373484"; break;
    case 1855: text = "AM/A.M. or PM/P.M. required"; break;
    case 1858: text = "a non-numeric character was found where a numeric was expected"; break;
    default: break;
    }
    return QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QChar(u'0')).arg(QLatin1String(text));
}

namespace {

// The format models that name one calendar unit.
bool isMonthUnit(const QString& u) { return u == u"MM" || u == u"MON" || u == u"MONTH"; }
bool isYearUnit(const QString& u) { return u == u"YYYY" || u == u"YEAR" || u == u"YY" || u == u"Y" || u == u"RRRR"; }

} // namespace

bool truncateDate(double days, const QString& unit, double& out) {
    const QString u = unit.trimmed().toUpper();
    const double day = std::floor(days);
    if (u == u"DD" || u == u"DDD" || u == u"J") {
        out = day;   // no calendar needed: the day count's whole part
        return true;
    }
    if (u == u"HH" || u == u"HH24" || u == u"HH12") out = std::floor(days * 24.0 + 1e-9) / 24.0;
    else if (u == u"MI") out = std::floor(days * 1440.0 + 1e-9) / 1440.0;
    else {
        const QDate d = DateTime{day}.toQDateTime().date();
        if (!d.isValid()) return false;
        QDate first;
        if (isMonthUnit(u)) first = QDate(d.year(), d.month(), 1);
        else if (isYearUnit(u)) first = QDate(d.year(), 1, 1);
        else if (u == u"Q") first = QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
        else if (u == u"IW") first = d.addDays(1 - d.dayOfWeek());
        else return false;
        out = double(epochDate().daysTo(first));
    }
    return true;
}

bool roundDate(double days, const QString& unit, double& out) {
    const QString u = unit.trimmed().toUpper();
    if (u == u"DD" || u == u"DDD" || u == u"J") return truncateDate(days + 0.5, u, out);
    if (u == u"HH" || u == u"HH24" || u == u"HH12") return truncateDate(days + 1.0 / 48, u, out);
    if (u == u"MI") return truncateDate(days + 1.0 / 2880, u, out);
    if (u == u"IW") return truncateDate(days + 3.5, u, out);
    // the calendar units round on the date alone: back by what rounds up, down to the
    // unit, and on by one unit
    const QDate d = DateTime{std::floor(days)}.toQDateTime().date();
    if (!d.isValid()) return false;
    QDate first;
    if (isMonthUnit(u)) {
        const QDate back = d.addDays(-15);
        first = QDate(back.year(), back.month(), 1).addMonths(1);
    } else if (isYearUnit(u)) {
        first = QDate(d.addMonths(-6).year(), 1, 1).addYears(1);
    } else if (u == u"Q") {
        const QDate back = d.addMonths(-1).addDays(-15);
        first = QDate(back.year(), (back.month() - 1) / 3 * 3 + 1, 1).addMonths(3);
    } else {
        return false;
    }
    if (!first.isValid()) return false;
    out = double(epochDate().daysTo(first));
    return true;
}

} // namespace db::dialect
