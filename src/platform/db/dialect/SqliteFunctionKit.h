#pragma once

#include <QDateTime>
#include <QString>
#include <sqlite3.h>

namespace platform::db::dialect::sqlitefn {

// Argument and result helpers for the registered functions. Arguments are
// read the way Access converts them: numbers from numeric texts, dates from
// date texts and day numbers, Null as Null.

inline bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
inline bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (IsNull(argv[i]))
            return true;
    }
    return false;
}

QString Text(sqlite3_value* v);
// False when the value is no number (nor a numeric text).
bool Number(sqlite3_value* v, double* out);
bool Date(sqlite3_value* v, QDateTime* out);

void ResultText(sqlite3_context* ctx, const QString& text);
void ResultNumber(sqlite3_context* ctx, double value); // integer when whole
void ResultDate(sqlite3_context* ctx, const QDateTime& value);
void ResultError(sqlite3_context* ctx, const char* function, const char* what);

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);
struct Registration {
    const char* name;
    int argc; // -1: any number
    bool deterministic;
    Function function;
};

bool RegisterAll(sqlite3* db, const Registration* functions, int count);

bool RegisterTextFunctions(sqlite3* db);
bool RegisterNumberFunctions(sqlite3* db);
bool RegisterDateFunctions(sqlite3* db);
bool RegisterArithmeticFunctions(sqlite3* db);

} // namespace platform::db::dialect::sqlitefn
