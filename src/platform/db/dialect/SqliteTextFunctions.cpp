// Access's text functions on the file engine.
#include "SqliteFunctionKit.h"
#include "platform/base/Numeric.h"

#include <QUuid>
#include <iterator>

namespace platform::db::dialect::sqlitefn {

namespace {

// A value that is no number counts as 0 without an error, and fractions round with halves to even:
// 2.5 gives 2.
int IntArg(sqlite3_value* v) {
    double d = 0;
    return Number(v, &d) ? int(platform::RoundHalfEven(d)) : 0;
}

void Left(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // The count is raised to at least 0 because QString::left returns the whole text for a
    // negative one.
    ResultText(ctx, Text(argv[0]).left(qMax(0, IntArg(argv[1]))));
}

void Right(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // As in Left, a negative count must give an empty text and not the whole one.
    ResultText(ctx, Text(argv[0]).right(qMax(0, IntArg(argv[1]))));
}

// Mid(text, start[, length]), start counting from 1.
void Mid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int start = IntArg(argv[1]);
    if (start < 1)
        return ResultError(ctx, "Mid", "start must be 1 or more");
    // -1 tells QString::mid to take the rest of the text, so a negative length from the caller is
    // raised to 0 to keep the two apart. Mid('Hello', 2, 3) takes 3 characters from position 1:
    // 'ell'.
    const int length = argc > 2 ? qMax(0, IntArg(argv[2])) : -1;
    ResultText(ctx, Text(argv[0]).mid(start - 1, length));
}

// Len of a text; SQL Server's LEN leaves trailing blanks out.
void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Counts UTF-16 units of the text form, so the number 2.50 has length 3, from "2.5".
    sqlite3_result_int(ctx, int(Text(argv[0]).size()));
}

// Position (from 1) of needle in haystack from start, 0 when absent; texts
// compare without regard to case, as the databases compare them.
void ResultPosition(sqlite3_context* ctx, const QString& haystack, const QString& needle, int start) {
    // indexOf would count a negative position from the end of the text.
    if (start < 1)
        start = 1;
    const qsizetype at = haystack.indexOf(needle, start - 1, Qt::CaseInsensitive);
    // indexOf counts from 0 and gives -1 when nothing is found, so adding 1 yields both the
    // position from 1 and the 0 for absent.
    sqlite3_result_int(ctx, int(at + 1));
}

// InStr([start,] haystack, needle[, compare])
void InStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // With three or more arguments the first is the start, so a compare argument can only be given
    // together with a start. The compare argument is not read.
    const bool hasStart = argc >= 3;
    sqlite3_value* haystack = argv[hasStart ? 1 : 0];
    sqlite3_value* needle = argv[hasStart ? 2 : 1];
    if (IsNull(haystack) || IsNull(needle) || (hasStart && IsNull(argv[0])))
        return sqlite3_result_null(ctx);
    ResultPosition(ctx, Text(haystack), Text(needle), hasStart ? IntArg(argv[0]) : 1);
}

// CharIndex(needle, haystack[, start])
void CharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // The needle comes first here, the other way round from InStr, so the two are swapped for
    // ResultPosition.
    ResultPosition(ctx, Text(argv[1]), Text(argv[0]), argc > 2 ? IntArg(argv[2]) : 1);
}

void Space(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, QString(qMax(0, IntArg(argv[0])), u' '));
}

// Str: a leading blank holds the place of the sign of a positive number.
void Str(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (!Number(argv[0], &d))
        return ResultError(ctx, "Str", "type mismatch");
    // Keeps the spelling of a numeric text: Str('007') gives ' 007'. Zero gets the blank too, and
    // a negative number keeps its minus in that place.
    const QString text = Text(argv[0]).trimmed();
    ResultText(ctx, d >= 0 ? QLatin1Char(' ') + text : text);
}

void CStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, Text(argv[0]));
}

// A new value for each call in upper case with braces, 38 characters long. It must stay registered
// as not deterministic, or SQLite could use one id for several rows.
void NewId(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

} // namespace

// Left and Right are registered as qv_left and qv_right, so a statement has to call them by those
// names. InStr and CharIndex have an entry for each count they accept, and their code relies on no
// other count arriving.
bool RegisterTextFunctions(sqlite3* db) {
    static const Registration functions[] = {
        {"qv_left", 2, true, Left},     {"qv_right", 2, true, Right},   {"mid", 2, true, Mid},
        {"mid", 3, true, Mid},          {"len", 1, true, Len},          {"instr", 2, true, InStr},
        {"instr", 3, true, InStr},      {"instr", 4, true, InStr},      {"charindex", 2, true, CharIndex},
        {"charindex", 3, true, CharIndex}, {"space", 1, true, Space},   {"str", 1, true, Str},
        {"cstr", 1, true, CStr},        {"newid", 0, false, NewId},
    };
    return RegisterAll(db, functions, int(std::size(functions)));
}

} // namespace platform::db::dialect::sqlitefn
