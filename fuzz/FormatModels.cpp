// The number and date format models: TO_CHAR of numbers and dates, TO_DATE, TRUNC of a
// date by a unit, Oracle's number text both ways with decimal rounding, the embedded
// back end's SQL functions that take a model or a digit count (TO_CHAR, TO_DATE,
// TO_NUMBER, TRUNC, ROUND), and the report display formats and date patterns of the
// format settings.
//
// Input: a number, a digit count, then the model, a NUL byte, and the text to read with it.
#include "FuzzInput.h"

#include "db/dialect/DateFormat.h"
#include "db/dialect/NumberText.h"
#include "db/sqlite/Functions.h"
#include "format/FormatSettings.h"

#include <sqlite3.h>

#include <cmath>

using namespace db::dialect;

namespace {

void numberModels(double x, const std::string& model, const QString& text, int places) {
    std::string out;
    (void)formatNumber(x, model, out);
    const std::string plain = numberText(x);
    double back = 0;
    // Oracle's numbers stop below 1E126: within them the text reads back as the value.
    if (std::fabs(x) < 1e126) {
        FUZZ_CHECK(parseNumber(plain.data(), int(plain.size()), back), QString::fromStdString(plain));
        FUZZ_CHECK(back == x || std::fabs(back - x) <= std::fabs(x) * 1e-14, QString::fromStdString(plain));
    }
    const QByteArray utf8 = text.toUtf8();
    (void)parseNumber(utf8.constData(), int(utf8.size()), back);
    const Decimal d = toDecimal(x);
    (void)fromDecimal(roundDecimal(d, places, false));
    (void)fromDecimal(roundDecimal(d, places, true));
}

void dateModels(double days, const QString& model, const QString& text) {
    // SQL reaches these with any number a statement computes, infinities included.
    QString out;
    if (isDateFormat(model) && formatDate(days, model, out)) {
        double back = 0;
        (void)parseDate(out, model, back);
    }
    double parsed = 0;
    (void)parseDate(text, model, parsed);
    (void)parseDate(text, QString(), parsed);
    double truncated = 0;
    (void)truncateDate(days, model, truncated);
}

// The SQL functions as a statement calls them, with the values bound.
void sqlFunctions(double x, double digits, const QString& model, const QString& text) {
    static db::sqlite::SessionState session;
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(":memory:", &opened);
        db::sqlite::registerDialectFunctions(opened, &session);
        return opened;
    }();
    static const char* const calls[] = {
        "SELECT TO_CHAR(?1, ?3)", "SELECT TO_DATE(?4, ?3)", "SELECT TO_DATE(?4)", "SELECT TO_NUMBER(?4, ?3)",
        "SELECT TO_NUMBER(?4)", "SELECT TRUNC(?1, ?3)", "SELECT TRUNC(?1, ?2)", "SELECT ROUND(?1, ?2)",
        "SELECT ROUND(?1, ?3)", "SELECT TO_CHAR(?1)"};
    const QByteArray modelUtf8 = model.toUtf8(), textUtf8 = text.toUtf8();
    for (const char* call : calls) {
        sqlite3_stmt* stmt = nullptr;
        FUZZ_CHECK(sqlite3_prepare_v2(db, call, -1, &stmt, nullptr) == SQLITE_OK, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_bind_double(stmt, 1, x);
        sqlite3_bind_double(stmt, 2, digits);
        sqlite3_bind_text(stmt, 3, modelUtf8.constData(), int(modelUtf8.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 4, textUtf8.constData(), int(textUtf8.size()), SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
    }
}

void displayFormats(double x, const QString& pattern, const QString& text, int decimals) {
    (void)formatting::formatPattern(pattern, x);
    (void)formatting::formatFixed(x, decimals);
    (void)formatting::formatNumber(x, decimals);
    (void)formatting::floatToText(x);
    (void)formatting::textToFloat(text);
    (void)formatting::formatDateTime(pattern, QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzInput in(data, size);
    const double x = in.number();
    const double digits = in.number();
    const int places = in.choice(250) - 125;
    const QString model = in.textUntil('\0');
    const QString text = QString::fromUtf8(in.rest());
    numberModels(x, model.toStdString(), text, places);
    dateModels(x, model, text);
    sqlFunctions(x, digits, model, text);
    displayFormats(x, model, text, std::abs(places) % 19);   // a control's 0 to 18 decimals
    return 0;
}
