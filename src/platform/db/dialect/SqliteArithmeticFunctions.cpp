// Access's "+" and "-" on the file engine, where the translator cannot tell a
// date column from a number column: a date text and a number of days give a
// date, two dates subtract to the days between them, and anything else is
// SQLite's own arithmetic, results and types alike.
#include "SqliteFunctionKit.h"

#include "VbDate.h"

#include <iterator>

namespace platform::db::dialect::sqlitefn {

namespace {

// A date as the file engine keeps it: a text with the year first.
bool DateText(sqlite3_value* v, QDateTime* out) {
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const QString text = Text(v);
    if (text.size() < 8 || (text[4] != u'-' && text[4] != u'/'))
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!text[i].isDigit())
            return false;
    }
    return ParseDateValue(text, out);
}

struct SqlNumber {
    bool integer = true;
    sqlite3_int64 whole = 0;
    double real = 0;

    double AsDouble() const { return integer ? double(whole) : real; }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of a text as SQLite's arithmetic reads it: "12ab" is the
// integer 12, "1.5x" the real 1.5, "abc" the integer 0.
SqlNumber LeadingNumber(const char* s, int n) {
    int at = 0;
    while (at < n && (s[at] == ' ' || (s[at] >= '\t' && s[at] <= '\r')))
        ++at;
    const int start = at;
    if (at < n && (s[at] == '+' || s[at] == '-'))
        ++at;
    int digits = 0;
    while (at < n && IsDigit(s[at]))
        ++at, ++digits;
    bool real = false;
    if (at < n && s[at] == '.') {
        int next = at + 1;
        while (next < n && IsDigit(s[next]))
            ++next, ++digits;
        if (digits > 0) {
            real = true;
            at = next;
        }
    }
    if (digits == 0)
        return {};
    if (at < n && (s[at] == 'e' || s[at] == 'E')) {
        int next = at + 1;
        if (next < n && (s[next] == '+' || s[next] == '-'))
            ++next;
        if (next < n && IsDigit(s[next])) {
            while (next < n && IsDigit(s[next]))
                ++next;
            real = true;
            at = next;
        }
    }
    const QByteArray text(s + start, at - start);
    bool ok = false;
    if (!real) {
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            return {true, whole, 0};
    }
    return {false, 0, text.toDouble()};
}

SqlNumber NumberOf(sqlite3_value* v) {
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
        return {true, sqlite3_value_int64(v), 0};
    case SQLITE_FLOAT:
        return {false, 0, sqlite3_value_double(v)};
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return text ? LeadingNumber(text, sqlite3_value_bytes(v)) : SqlNumber{};
    }
    }
}

// Integers stay integers until they overflow, as in SQLite.
void ResultArithmetic(sqlite3_context* ctx, sqlite3_value* left, sqlite3_value* right, bool subtract) {
    const SqlNumber a = NumberOf(left);
    const SqlNumber b = NumberOf(right);
    sqlite3_int64 whole = 0;
    if (a.integer && b.integer &&
        !(subtract ? __builtin_sub_overflow(a.whole, b.whole, &whole) : __builtin_add_overflow(a.whole, b.whole, &whole)))
        return sqlite3_result_int64(ctx, whole);
    sqlite3_result_double(ctx, subtract ? a.AsDouble() - b.AsDouble() : a.AsDouble() + b.AsDouble());
}

void ResultMovedDate(sqlite3_context* ctx, const QDateTime& date, double days, const char* function) {
    QDateTime moved;
    if (AddDays(date, days, &moved))
        ResultDate(ctx, moved);
    else
        ResultError(ctx, function, "out of range");
}

void Add(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QDateTime date;
    double days = 0;
    if (DateText(argv[0], &date) && Number(argv[1], &days))
        return ResultMovedDate(ctx, date, days, "+");
    if (DateText(argv[1], &date) && Number(argv[0], &days))
        return ResultMovedDate(ctx, date, days, "+");
    ResultArithmetic(ctx, argv[0], argv[1], false);
}

void Subtract(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QDateTime date, other;
    double days = 0;
    if (DateText(argv[0], &date)) {
        if (DateText(argv[1], &other))
            return ResultNumber(ctx, DaysBetween(other, date));
        if (Number(argv[1], &days))
            return ResultMovedDate(ctx, date, -days, "-");
    }
    ResultArithmetic(ctx, argv[0], argv[1], true);
}

} // namespace

bool RegisterArithmeticFunctions(sqlite3* db) {
    static const Registration functions[] = {
        {"qv_add", 2, true, Add},
        {"qv_subtract", 2, true, Subtract},
    };
    return RegisterAll(db, functions, int(std::size(functions)));
}

} // namespace platform::db::dialect::sqlitefn
