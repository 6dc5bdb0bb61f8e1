// Access's date functions, Format and SQL Server's CONVERT styles on the file
// engine, where dates are ISO texts.
#include "SqliteFunctionKit.h"
#include "platform/base/Numeric.h"

#include "ConvertStyles.h"
#include "VbDate.h"
#include "VbFormat.h"

#include <QLocale>

#include <cmath>
#include <iterator>

namespace platform::db::dialect::sqlitefn {

namespace {

// On false the SQL error is already set, so the caller just returns without setting a result of
// its own.
bool DateArg(sqlite3_context* ctx, sqlite3_value* v, const char* function, QDateTime* out) {
    if (Date(v, out))
        return true;
    ResultError(ctx, function, "not a date");
    return false;
}

// Keeps the same contract as DateArg. An empty code from IntervalCode means the interval is not
// known.
bool IntervalArg(sqlite3_context* ctx, sqlite3_value* v, const char* function, QString* code) {
    *code = IntervalCode(Text(v));
    if (!code->isEmpty())
        return true;
    ResultError(ctx, function, "unknown interval");
    return false;
}

// Turns a plain function on a date into an SQLite callback. The part is a template argument, so
// each instance has its own address to register and needs no user data. Null gives Null, and a
// value that is no date gives the error set by DateArg.
template <int (*Part)(const QDateTime&)>
void DatePartOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime d;
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (DateArg(ctx, argv[0], "date part", &d))
        sqlite3_result_int(ctx, Part(d));
}

int YearOf(const QDateTime& d) { return d.date().year(); }
int MonthOf(const QDateTime& d) { return d.date().month(); }
int DayOf(const QDateTime& d) { return d.date().day(); }
int HourOf(const QDateTime& d) { return d.time().hour(); }
int MinuteOf(const QDateTime& d) { return d.time().minute(); }
int SecondOf(const QDateTime& d) { return d.time().second(); }
// Qt counts Monday as 1 and Sunday as 7, Access counts Sunday as 1. Sunday: 7 % 7 + 1 = 1; Monday:
// 1 % 7 + 1 = 2; Saturday: 6 % 7 + 1 = 7.
int WeekdayOf(const QDateTime& d) { return d.date().dayOfWeek() % 7 + 1; }

// DateDiff(interval, from, to). A Null in any argument, a fourth one included, makes the result
// Null.
void DateDiffFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString code;
    QDateTime a, b;
    qint64 result = 0;
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // The chain stops at the first argument that cannot be read, and its helper has then set the
    // error. If DateDiff itself returns false no result is set, which SQLite reads as Null.
    if (IntervalArg(ctx, argv[0], "DateDiff", &code) && DateArg(ctx, argv[1], "DateDiff", &a) &&
        DateArg(ctx, argv[2], "DateDiff", &b) && DateDiff(code, a, b, &result))
        sqlite3_result_int64(ctx, result);
}

// DateAdd(interval, count, date): the date is the last argument, so it is read from argv[2].
void DateAddFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString code;
    QDateTime a, result;
    double count = 0;
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // The helpers have set the error by now; a second ResultError would replace their message.
    if (!IntervalArg(ctx, argv[0], "DateAdd", &code) || !DateArg(ctx, argv[2], "DateAdd", &a))
        return;
    if (!Number(argv[1], &count))
        return ResultError(ctx, "DateAdd", "type mismatch");
    // The count becomes whole with halves to even: 2.5 adds 2 intervals and 3.5 adds 4.
    if (DateAdd(code, qint64(platform::RoundHalfEven(count)), a, &result))
        ResultDate(ctx, result);
    else
        ResultError(ctx, "DateAdd", "out of range");
}

void DatePartFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString code;
    QDateTime a;
    int result = 0;
    // Only the interval and the date are checked and read. A third argument, Null or not, does not
    // change the result.
    if (AnyNull(2, argv) || argc < 2)
        return sqlite3_result_null(ctx);
    if (IntervalArg(ctx, argv[0], "DatePart", &code) && DateArg(ctx, argv[1], "DatePart", &a) &&
        DatePart(code, a, &result))
        sqlite3_result_int(ctx, result);
}

// DateSerial(year, month, day): months and days out of range roll over.
void DateSerial(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    double y = 0, m = 0, d = 0;
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (!Number(argv[0], &y) || !Number(argv[1], &m) || !Number(argv[2], &d))
        return ResultError(ctx, "DateSerial", "type mismatch");
    // Starts from January 1, so addMonths lands on the first of a month and never has to shorten a
    // day. DateSerial(2024, 14, 0): 13 months on is 2025-02-01, and 0 - 1 days from there is
    // 2025-01-31. Fractions are cut off by the casts. Qt has no year 0, so that year gives an
    // invalid date, which stays invalid through both steps and is caught below.
    const QDate first = QDate(int(y), 1, 1).addMonths(int(m) - 1).addDays(qint64(d) - 1);
    if (!first.isValid())
        return ResultError(ctx, "DateSerial", "out of range");
    ResultDate(ctx, QDateTime(first, QTime(0, 0)));
}

// Reads a date text or a day number and writes it back through ResultDate, so both kinds of column
// end in the same text form.
void CDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDateTime d;
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (DateArg(ctx, argv[0], "CDate", &d))
        ResultDate(ctx, d);
}

// Local time cut to whole seconds. The parts have fixed widths with the year first, so comparing
// two such texts as text also compares them in time.
void Now(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime now = QDateTime::currentDateTime();
    ResultText(ctx, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Format(value[, format]): dates by a date format, numbers by a number
// format; a text that is neither comes back as it is.
void Format(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A missing format and a Null format are treated alike.
    const QString format = argc > 1 && !IsNull(argv[1]) ? Text(argv[1]) : QString();
    // Looks at the stored type, so the text '12' does not count as numeric here although Number
    // can read it.
    const bool numeric = sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT;
    QDateTime date;
    double number = 0;
    // Must come before the number test: a day number under a date format is meant as a date, and
    // Number would accept it first.
    if (IsDateFormat(format) && Date(argv[0], &date))
        return ResultText(ctx, FormatDate(date, format));
    if (Number(argv[0], &number))
        return ResultText(ctx, FormatNumber(number, format));
    // Reached only by texts that are no number. Without a format a date text gets the standard
    // form; under a number format it falls through and comes back unchanged.
    if (!numeric && format.isEmpty() && Date(argv[0], &date))
        return ResultText(ctx, DateValueText(date));
    ResultText(ctx, Text(argv[0]));
}

// qv_convert(value, style, length): CONVERT(varchar(length), value, style).
// A date text in the style; anything else as text; cut to the length.
void Convert(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Number leaves the default alone for Null and writes 0 for a text that is no number. Either
    // way the tests below see no style and no cut.
    double style = 0, length = -1;
    Number(argv[1], &style);
    Number(argv[2], &length);
    QString text;
    QDateTime date;
    // Only a stored text is taken as a date. Date would also accept a number as a day number, and
    // an integer column would then come out as dates.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && style > 0 && Date(argv[0], &date))
        text = QLocale::c().toString(date, QLatin1String(ConvertStyleOf(int(style)).qtPattern));
    else
        text = Text(argv[0]);
    // The cut comes last, so it also shortens a styled date: a 10 character limit on a text with
    // date and time keeps the first 10 characters.
    ResultText(ctx, length > 0 ? text.left(qsizetype(length)) : text);
}

} // namespace

// SQLite picks a function by name and argument count, so each accepted count has its own entry.
// Now and GetDate are not marked deterministic, because SQLite may reuse the result of a
// deterministic call.
bool RegisterDateFunctions(sqlite3* db) {
    static const Registration functions[] = {
        {"year", 1, true, DatePartOf<YearOf>},
        {"month", 1, true, DatePartOf<MonthOf>},
        {"day", 1, true, DatePartOf<DayOf>},
        {"hour", 1, true, DatePartOf<HourOf>},
        {"minute", 1, true, DatePartOf<MinuteOf>},
        {"second", 1, true, DatePartOf<SecondOf>},
        {"weekday", 1, true, DatePartOf<WeekdayOf>},
        {"datediff", 3, true, DateDiffFunction},
        {"datediff", 4, true, DateDiffFunction},
        {"dateadd", 3, true, DateAddFunction},
        {"datepart", 2, true, DatePartFunction},
        {"datepart", 3, true, DatePartFunction},
        {"dateserial", 3, true, DateSerial},
        {"cdate", 1, true, CDate},
        {"datevalue", 1, true, CDate},
        {"now", 0, false, Now},
        {"getdate", 0, false, Now},
        {"format", 1, true, Format},
        {"format", 2, true, Format},
        {"qv_convert", 3, true, Convert},
    };
    return RegisterAll(db, functions, int(std::size(functions)));
}

} // namespace platform::db::dialect::sqlitefn
