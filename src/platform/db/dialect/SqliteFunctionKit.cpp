/*
 * Converts between SQLite values and Qt types for the registered functions, and registers them. A
 * callback reads its arguments through Text, Number and Date, which choose by the stored type of
 * the value, and then sets one result or an error. Number and Date report failure by returning
 * false and leave the error message to the callback. Dates leave as text, through ResultDate and
 * ResultText.
 */
#include "SqliteFunctionKit.h"

#include "VbDate.h"

#include <cmath>

namespace platform::db::dialect::sqlitefn {

QString Text(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // A whole real prints without a fraction, so 3.0 gives "3". Below 1e15 the cast to qint64
        // cannot overflow.
        return d == std::floor(d) && std::fabs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

bool Number(sqlite3_value* v, double* out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        // A text that does not parse still writes 0 to out, so callers must test the result.
        bool ok = false;
        *out = Text(v).trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

bool Date(sqlite3_value* v, QDateTime* out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return DateFromNumber(sqlite3_value_double(v), out);
    case SQLITE_TEXT:
        return ParseDateValue(Text(v), out);
    default:
        return false;
    }
}

void ResultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with utf8 on return.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ResultNumber(sqlite3_context* ctx, double value) {
    // Below 9.0e15 a double holds each whole number exactly, so nothing is lost as an integer.
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(value));
    else
        sqlite3_result_double(ctx, value);
}

void ResultDate(sqlite3_context* ctx, const QDateTime& value) { ResultText(ctx, DateValueText(value)); }

void ResultError(sqlite3_context* ctx, const char* function, const char* what) {
    const QByteArray message = QByteArray(function) + ": " + what;
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}


// Stops at the first failure; functions registered before it stay registered.
bool RegisterAll(sqlite3* db, const Registration* functions, int count) {
    for (int i = 0; i < count; ++i) {
        const Registration& r = functions[i];
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, r.name, r.argc, flags, nullptr, r.function, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace platform::db::dialect::sqlitefn
