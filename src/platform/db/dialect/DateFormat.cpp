// Oracle date format models: see DateFormat.h.
#include "db/dialect/DateFormat.h"

#include "db/DateTime.h"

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

struct DateParts {
    int thisYear = QDate::currentDate().year();   // the clock's, read at each conversion
    int year = thisYear, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hasMeridian = false, hasYear = false;
};

bool readNumber(const QString& text, qsizetype& at, int maxDigits, int& value) {
    qsizetype n = 0;
    value = 0;
    while (at < text.size() && n < maxDigits && text.at(at).isDigit()) {
        value = value * 10 + text.at(at).digitValue();
        ++at;
        ++n;
    }
    return n > 0;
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

bool isYearElement(const QString& e) {
    return e == u"YYYY" || e == u"YYY" || e == u"YY" || e == u"Y" || e == u"RRRR" || e == u"RR";
}

// `adjacent`: an element of digits follows with nothing between, so that a year element
// reads no more digits than it has letters (YYMMDD), as Oracle reads it.
bool parseElement(const QString& e, const QString& text, qsizetype& at, DateParts& p, bool adjacent) {
    int v = 0;
    if (isYearElement(e)) {
        if (!readNumber(text, at, adjacent ? int(e.size()) : 4, v)) return false;
        p.hasYear = true;
        p.year = oracleYear(e == u"RRRR" ? QStringLiteral("RR") : e, v, p.thisYear);
        return true;
    }
    if (e == u"MM") return readNumber(text, at, 2, p.month);
    if (e == u"MON" || e == u"MONTH") return readMonthName(text, at, p.month);
    if (e == u"DD") return readNumber(text, at, 2, p.day);
    if (e == u"HH24" || e == u"HH" || e == u"HH12") return readNumber(text, at, 2, p.hour);
    if (e == u"MI") return readNumber(text, at, 2, p.minute);
    if (e == u"SS") return readNumber(text, at, 2, p.second);
    if (e == u"AM" || e == u"PM") {
        const QString m = text.mid(at, 2).toUpper();
        if (m != u"AM" && m != u"PM") return false;
        p.hasMeridian = true;
        p.pm = m == u"PM";
        at += 2;
        return true;
    }
    return false;
}

bool parseWithModel(const QString& text, const QString& format, DateParts& p) {
    qsizetype at = 0;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (format.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) { i += 2; continue; }
        if (isLiteral(c)) {
            while (at < text.size() && !text.at(at).isLetterOrNumber()) ++at;   // separators match loosely
            ++i;
            continue;
        }
        const QString e = matchElement(format, i);
        if (e.isEmpty()) return false;
        while (at < text.size() && text.at(at).isSpace()) ++at;
        if (at >= text.size()) break;          // a shorter text leaves the rest at its defaults
        qsizetype next = i + e.size();
        if (format.mid(next, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) next += 2;
        const QString following = matchElement(format, next);
        const bool adjacent = !following.isEmpty() && !isNameElement(following);
        if (!parseElement(e.toUpper(), text, at, p, adjacent)) return false;
        i += e.size();
    }
    while (at < text.size() && text.at(at).isSpace()) ++at;
    return at == text.size();
}

} // namespace

bool parseDate(const QString& text, const QString& format, double& days) {
    const QString t = text.trimmed();
    DateParts p;
    bool ok = false;
    if (!format.isEmpty()) {
        ok = parseWithModel(t, format, p);
    } else {
        for (const char* model : {"DD/MM/YYYY HH24:MI:SS", "YYYY-MM-DD HH24:MI:SS"}) {
            p = DateParts{};
            if ((ok = parseWithModel(t, QString::fromLatin1(model), p) && p.hasYear)) break;
        }
    }
    if (!ok) return false;
    if (p.hasMeridian) p.hour = p.hour % 12 + (p.pm ? 12 : 0);
    const QDate d(p.year, p.month, p.day);
    const QTime tm(p.hour, p.minute, p.second);
    if (!d.isValid() || !tm.isValid()) return false;
    days = DateTime::fromQDateTime(localDateTime(d, tm)).days;
    return true;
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
