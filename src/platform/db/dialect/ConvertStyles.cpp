/*
 * Keeps the table of date style numbers with their two patterns and hands it out in two ways.
 * ConvertStyleOf looks up one number, and ConvertStyles exposes the whole array. Both return the
 * static array's own storage, so callers must not free it and may keep the pointers.
 */
#include "ConvertStyles.h"

#include <iterator>

namespace platform::db::dialect {

namespace {

// The row order carries meaning: the first row is the fallback for unknown numbers, so a new style
// belongs below it.
const ConvertStyle kStyles[] = {
    {120, "yyyy-MM-dd HH:mm:ss", "YYYY-MM-DD HH24:MI:SS"},
    {20, "yyyy-MM-dd HH:mm:ss", "YYYY-MM-DD HH24:MI:SS"},
    {121, "yyyy-MM-dd HH:mm:ss.zzz", "YYYY-MM-DD HH24:MI:SS.MS"},
    {21, "yyyy-MM-dd HH:mm:ss.zzz", "YYYY-MM-DD HH24:MI:SS.MS"},
    {25, "yyyy-MM-dd HH:mm:ss.zzz", "YYYY-MM-DD HH24:MI:SS.MS"},
    {126, "yyyy-MM-ddTHH:mm:ss.zzz", "YYYY-MM-DD\"T\"HH24:MI:SS.MS"},
    {23, "yyyy-MM-dd", "YYYY-MM-DD"},
    {102, "yyyy.MM.dd", "YYYY.MM.DD"},
    {2, "yy.MM.dd", "YY.MM.DD"},
    {111, "yyyy/MM/dd", "YYYY/MM/DD"},
    {11, "yy/MM/dd", "YY/MM/DD"},
    {112, "yyyyMMdd", "YYYYMMDD"},
    {12, "yyMMdd", "YYMMDD"},
    {108, "HH:mm:ss", "HH24:MI:SS"},
    {8, "HH:mm:ss", "HH24:MI:SS"},
    {24, "HH:mm:ss", "HH24:MI:SS"},
    {114, "HH:mm:ss:zzz", "HH24:MI:SS:MS"},
    {101, "MM/dd/yyyy", "MM/DD/YYYY"},
    {1, "MM/dd/yy", "MM/DD/YY"},
    {103, "dd/MM/yyyy", "DD/MM/YYYY"},
    {3, "dd/MM/yy", "DD/MM/YY"},
    {104, "dd.MM.yyyy", "DD.MM.YYYY"},
    {4, "dd.MM.yy", "DD.MM.YY"},
    {105, "dd-MM-yyyy", "DD-MM-YYYY"},
    {5, "dd-MM-yy", "DD-MM-YY"},
    {110, "MM-dd-yyyy", "MM-DD-YYYY"},
    {10, "MM-dd-yy", "MM-DD-YY"},
    {100, "MMM d yyyy h:mmAP", "Mon FMDD YYYY FMHH12:MIAM"},
    {0, "MMM d yyyy h:mmAP", "Mon FMDD YYYY FMHH12:MIAM"},
};

} // namespace

const ConvertStyle& ConvertStyleOf(int style) {
    // A linear scan in which the first match wins, so a second row with the same number would
    // never be found.
    for (const ConvertStyle& s : kStyles) {
        if (s.style == style)
            return s;
    }
    // Style 999, for example, matches no row and gets the patterns of row 0, style 120.
    return kStyles[0];
}

// The array has no end marker, so count is the only bound; it is written without a test and must
// not be null.
const ConvertStyle* ConvertStyles(int* count) {
    *count = int(std::size(kStyles));
    return kStyles;
}

} // namespace platform::db::dialect
