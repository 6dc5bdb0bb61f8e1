// Access's conversion and number functions on the file engine.
#include "SqliteFunctionKit.h"
#include "platform/base/Numeric.h"


#include <cmath>
#include <iterator>
#include <limits>

namespace platform::db::dialect::sqlitefn {

namespace {

// Val reads the leading number of a text and ignores the rest ("12abc" -> 12).
double LeadingNumber(const QString& text) {
    QString digits;
    bool point = false;
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        if (c.isDigit() || ((c == u'-' || c == u'+') && digits.isEmpty()) || (c == u'.' && !point)) {
            point = point || c == u'.';
            digits += c;
        } else {
            break;
        }
    }
    return digits.toDouble();
}

// CInt/CLng: round halves to even, fail outside the type's range.
template <qint64 Low, qint64 High>
void ToWhole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (!Number(argv[0], &d))
        return ResultError(ctx, "CInt", "type mismatch");
    d = platform::RoundHalfEven(d);
    // The range is tested after rounding: for CInt 32767.4 becomes 32767 and passes, while 32767.5
    // becomes 32768 and overflows. The test must come before the cast, which is undefined for a
    // double too large for the integer type.
    if (d < double(Low) || d > double(High))
        return ResultError(ctx, "CInt", "overflow");
    sqlite3_result_int64(ctx, sqlite3_int64(d));
}

// Sets a real even for a whole value, so CDbl(3) / 2 is 1.5. ResultNumber would return the integer
// 3, and SQLite would divide integers to 1.
void CDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (!Number(argv[0], &d))
        return ResultError(ctx, "CDbl", "type mismatch");
    sqlite3_result_double(ctx, d);
}

void Val(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // The whole text is tried as a number first, so "1e3" gives 1000. LeadingNumber knows no
    // exponent: "1e3x" stops at the e and gives 1.
    ResultNumber(ctx, Number(argv[0], &d) ? d : LeadingNumber(Text(argv[0])));
}

// Wraps a function on a double as an SQLite callback, one instance for each Op. Whole results
// leave as integers through ResultNumber.
template <double (*Op)(double)>
void Unary(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (!Number(argv[0], &d))
        return ResultError(ctx, "function", "type mismatch");
    ResultNumber(ctx, Op(d));
}

// Int and Fix differ below zero: Floor takes -2.5 to -3, Truncate takes it to -2.
double Floor(double d) { return std::floor(d); }
double Truncate(double d) { return std::trunc(d); }
double Sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// Round(x[, places]) with halves to even, as VB rounds.
void Round(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    double d = 0, places = 0;
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (!Number(argv[0], &d) || (argc > 1 && !Number(argv[1], &places)))
        return ResultError(ctx, "Round", "type mismatch");
    // Round(2.675, 2): the scale is 100, the scaled value 267.5, the even neighbour 268 and the
    // result 2.68. Without places the scale is 1, and Round(2.5) gives 2.
    const double scale = std::pow(10.0, int(places));
    // Scale through a decimal text so 2.675 is the 2.675 that was written.
    const double scaled = QString::number(d * scale, 'g', 15).toDouble();
    const double rounded = platform::RoundHalfEven(scaled) / scale;
    // With places the result stays real even when it is whole, so a later division is not an
    // integer one.
    if (places <= 0)
        ResultNumber(ctx, rounded);
    else
        sqlite3_result_double(ctx, rounded);
}

// Null gives 0 here, not Null.
void IsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    sqlite3_result_int(ctx, !IsNull(argv[0]) && Number(argv[0], &d) ? 1 : 0);
}

// Choose(index, v1, v2, ...): Null when the index is out of range.
void Choose(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    double d = 0;
    if (argc < 2 || !Number(argv[0], &d))
        return sqlite3_result_null(ctx);
    // The index sits in argv[0], so choice n is argv[n]. Choose(2, 'a', 'b') has argc 3 and
    // returns argv[2], 'b'; index 3 is not below argc and gives Null. A fraction is cut off, so
    // 1.9 picks the first.
    const int index = int(std::trunc(d));
    if (index < 1 || index >= argc)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, argv[index]);
}

// Switch(test1, value1, test2, value2, ...): the value of the first true test.
void Switch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A test that is Null or no number counts as false, and a last test without a value is not
    // looked at. SQLite has evaluated all arguments before the call, so, unlike in CASE, an error
    // in a value that is not picked still fails the statement.
    for (int i = 0; i + 1 < argc; i += 2) {
        double d = 0;
        if (Number(argv[i], &d) && d != 0)
            return sqlite3_result_value(ctx, argv[i + 1]);
    }
    sqlite3_result_null(ctx);
}

} // namespace

// The round entries replace SQLite's built-in function on this connection, which rounds halves
// away from zero. Choose and Switch take any number of arguments and check argc themselves.
bool RegisterNumberFunctions(sqlite3* db) {
    static const Registration functions[] = {
        {"cint", 1, true, ToWhole<-32768, 32767>},
        {"clng", 1, true, ToWhole<std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()>},
        {"cdbl", 1, true, CDbl},
        {"csng", 1, true, CDbl},
        {"ccur", 1, true, CDbl},
        {"val", 1, true, Val},
        {"int", 1, true, Unary<Floor>},
        {"fix", 1, true, Unary<Truncate>},
        {"sgn", 1, true, Unary<Sign>},
        {"round", 1, true, Round},
        {"round", 2, true, Round},
        {"isnumeric", 1, true, IsNumeric},
        {"choose", -1, true, Choose},
        {"switch", -1, true, Switch},
    };
    return RegisterAll(db, functions, int(std::size(functions)));
}

} // namespace platform::db::dialect::sqlitefn
