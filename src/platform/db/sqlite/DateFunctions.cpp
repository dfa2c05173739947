// Conversion and date functions of the dialect, and the session's clock and user:
// see Functions.h for the common contract.
#include "db/dialect/DateFormat.h"
#include "db/sqlite/FunctionList.h"
#include "db/sqlite/FunctionSupport.h"
#include "db/sqlite/Functions.h"

#include "db/DateTime.h"
#include "db/ServerClock.h"

#include <algorithm>
#include <cmath>

namespace db::sqlite {

using namespace db::dialect;

double serverClockDays() {
    if (const std::optional<double> fixed = fixedClockDays()) return *fixed;
    // A DATE holds whole seconds, cut as the server's clock cuts them; the offset may
    // carry a fraction of one. The micro-second keeps a whole second from rounding down.
    const double days = DateTime::fromQDateTime(QDateTime::currentDateTime()).days + clockOffsetDays();
    return std::floor(days * 86400.0 + 1e-6) / 86400.0;
}

namespace fn {

namespace {

const char* const kNoDate = "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";

bool toQDate(sqlite3_context* ctx, sqlite3_value* v, double& days, QDate& date) {
    if (number(ctx, v, days) != Arg::Ok) return false;
    // the day a count falls in: before 1899-12-30 the count is negative, and truncating it
    // toward zero would give the next day
    date = DateTime{std::floor(days)}.toQDateTime().date();
    if (date.isValid()) return true;
    sqlite3_result_error(ctx, kNoDate, -1);
    return false;
}

} // namespace

// TO_CHAR(x [, format]): a date model formats the value as a date, a number model as a
// number ('09': 1 -> " 01", 123 -> "###"); without a model, numbers as Oracle writes them.
void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (argc == 1) return sqlite3_value_type(argv[0]) == SQLITE_TEXT ? sqlite3_result_value(ctx, argv[0]) : resultText(ctx, text(argv[0]));
    const QString format = qtext(argv[1]);
    double x;
    if (number(ctx, argv[0], x) != Arg::Ok) return;
    if (isDateFormat(format)) {
        if (!DateTime::isDate(x)) return sqlite3_result_error(ctx, kNoDate, -1);
        QString out;
        if (!formatDate(x, format, out)) return sqlite3_result_error(ctx, "ORA-01821: date format not recognized", -1);
        return resultText(ctx, out);
    }
    std::string out;
    // a run's digits come as text: formatted from every one of them
    ExactDecimal exact;
    const bool digits = sqlite3_value_type(argv[0]) == SQLITE_TEXT && exactNumber(argv[0], x, exact);
    if (!(digits ? formatNumber(exact.decimal(), format.toStdString(), out) : formatNumber(x, format.toStdString(), out)))
        return sqlite3_result_error(ctx, "ORA-01481: invalid number format model", -1);
    resultText(ctx, out);
}

// TO_DATE(text [, format]) -> day count.
void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (isNumeric(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    double days;
    if (const int failed = readDate(qtext(argv[0]), argc > 1 ? qtext(argv[1]) : QString(), days))
        return sqlite3_result_error(ctx, dateErrorText(failed).toUtf8().constData(), -1);
    resultNumber(ctx, days);
}

// A date moved by days: whole seconds (what a fraction of a day leaves over rounds, half a
// second up, as the server back end rounds it), within Oracle's range of years (ORA-01841).
void wholeSeconds(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double days;
    const Arg a = number(ctx, argv[0], days);
    if (a == Arg::Error) return;
    if (a == Arg::Null) return sqlite3_result_null(ctx);
    if (!(days >= -2415018 && days < 2958466))
        return sqlite3_result_error(ctx, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", -1);
    resultNumber(ctx, std::floor(days * 86400 + 0.5) / 86400);
}

// ORA_MOVED_DATE(date, days, sign): a date moved by a day count that is more than a whole
// number (a run's, a column's, a literal with a fraction), forwards (1) or back (-1); or
// ORA_MOVED_DATE(days, date, 2) for days + date. Its seconds are worked out exactly, the
// product rounded to 38 digits as any computed one, and then half a second up, as
// wholeSeconds rounds a double's: 2.5 times a day difference can fall on the half second,
// which a double may put either side of.
void movedDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // sign 2: the count first, then the date (n + d), read in that order
    const bool countFirst = sqlite3_value_int(argv[2]) == 2;
    sqlite3_value* dateArg = argv[countFirst ? 1 : 0];
    sqlite3_value* daysArg = argv[countFirst ? 0 : 1];
    double date, days;
    const Arg first = countFirst ? number(ctx, daysArg, days) : number(ctx, dateArg, date);
    if (first == Arg::Error) return;
    const Arg second = countFirst ? number(ctx, dateArg, date) : number(ctx, daysArg, days);
    if (second == Arg::Error) return;
    if (first == Arg::Null || second == Arg::Null) return sqlite3_result_null(ctx);
    const bool back = sqlite3_value_int(argv[2]) < 0;
    // half a second up, the date's own seconds whole already: floor(seconds + 0.5), exact
    double seconds = std::floor((back ? -days : days) * 86400 + 0.5);
    ExactDecimal exact, half;
    if (exactNumber(daysArg, days, exact) && exact.multiply(ExactDecimal::fromInteger(back ? -86400 : 86400))
        && ExactDecimal::fromText("0.5", 3, half) && exact.add(half)) {
        seconds = fromDecimal(roundDecimal(exact.decimal(), 0, true));
        std::int64_t whole;
        if (exact.coefficient() < 0 && !(exact.toInt64(whole) && double(whole) == seconds)) seconds -= 1;
    }
    const double moved = (std::round(date * 86400) + seconds) / 86400;
    if (!(moved >= -2415018 && moved < 2958466))
        return sqlite3_result_error(ctx, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", -1);
    resultNumber(ctx, moved);
}

void addMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    double days, months;
    QDate d;
    if (!toQDate(ctx, argv[0], days, d) || number(ctx, argv[1], months) != Arg::Ok) return;
    const bool lastDay = d.day() == d.daysInMonth();
    // past 9999 or before 4713 BC from any date is out of Oracle's range (ORA-01841);
    // bounded first, as a month count may be beyond any integer
    constexpr double anyRange = 200000;
    QDate m = d.addMonths(int(std::clamp(std::trunc(months), -anyRange, anyRange)));
    if (lastDay) m = QDate(m.year(), m.month(), m.daysInMonth());
    if (!m.isValid() || m.year() > 9999 || m.year() < -4713)
        return sqlite3_result_error(ctx, kNoDate, -1);
    resultNumber(ctx, double(epochDate().daysTo(m)) + (days - std::floor(days)));
}

void lastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    double days;
    QDate d;
    if (!toQDate(ctx, argv[0], days, d)) return;
    const QDate last(d.year(), d.month(), d.daysInMonth());
    resultNumber(ctx, double(epochDate().daysTo(last)) + (days - std::floor(days)));
}

void sysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* s = static_cast<const SessionState*>(sqlite3_user_data(ctx));
    sqlite3_result_double(ctx, s->stamped ? s->sysdate : serverClockDays());
}

void user(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* s = static_cast<const SessionState*>(sqlite3_user_data(ctx));
    sqlite3_result_text(ctx, s->user.constData(), int(s->user.size()), SQLITE_TRANSIENT);
}

} // namespace fn

} // namespace db::sqlite
