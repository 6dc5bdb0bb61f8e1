/*
 * Decides from a column's data type, key and header caption whether a totals row adds it up. The
 * data type is tested first, then words in the key, then the caption. Unit prices are taken out as
 * a last step, so a column can count as summed and still get no total.
 */
#include "SummedColumns.h"

#include "mdlGridExSupport.h"

#include "platform/grid/GridControl.h"

#include <initializer_list>

namespace mdlGridEx::support {

namespace {

bool AnyOf(std::initializer_list<const char*> words, const auto& test) {
    for (const char* word : words)
        if (test(QLatin1String(word)))
            return true;
    return false;
}

// The word lists match a lower-cased copy, but the Per test needs the key as written, because it
// looks for the capital after the prefix.
bool IsNeverSummedKey(const QString& key) {
    const QString lower = key.toLower();
    if (AnyOf({"agio", "cess", "typef", "monthex", "needauth", "alignment"},
              [&](QLatin1String word) { return lower == word; }))
        return true;
    if (AnyOf({"id", "no", "type", "state", "year", "month", "color"},
              [&](QLatin1String word) { return lower.endsWith(word); }))
        return true;
    if (AnyOf({"is", "flag"}, [&](QLatin1String word) { return lower.startsWith(word); }))
        return true;
    if (AnyOf({"rate", "kfl"}, [&](QLatin1String word) { return lower.contains(word); }))
        return true;
    // PerAmount, PerYK: a share or a change in percent (not Period).
    return key.size() > 3 && key.startsWith(QLatin1String("Per")) && key.at(3).isUpper();
}

// 比例 needs its own test because it ends in 例, so the test for 比 misses it.
bool IsRateCaption(const QString& caption) {
    return caption.contains(QLatin1Char('%')) || caption.contains(QStringLiteral("率")) ||
           caption.endsWith(QStringLiteral("比")) || caption.endsWith(QStringLiteral("比例"));
}

} // namespace

bool IsNeverSummed(const QString& key, const QString& caption) {
    return IsNeverSummedKey(key) || IsRateCaption(caption);
}

namespace {

// With two header rows the caption comes from row 1. Without header rows it is empty and the key
// alone decides.
QString CaptionOf(const platform::grid::GridControl& grid, int col) {
    return grid.FixedRows() > 0 ? grid.TextMatrix(grid.FixedRows() - 1, col) : QString();
}

} // namespace

bool IsSummedColumn(const platform::grid::GridControl& grid, int col) {
    if (!IsSummedType(grid.ColDataType(col)))
        return false;
    return !IsNeverSummed(grid.ColKey(col), CaptionOf(grid, col));
}

// A sum or total in the key only skips the key test; the caption can still make the column a unit
// price.
bool IsUnitPrice(const QString& key, const QString& caption) {
    const QString lower = key.toLower();
    if (lower.contains(QLatin1String("price")) && !lower.contains(QLatin1String("sum")) &&
        !lower.contains(QLatin1String("total")))
        return true;
    const QString shown = caption.trimmed();
    return shown.contains(QStringLiteral("单价")) ||
           (shown.endsWith(QStringLiteral("价")) && !shown.endsWith(QStringLiteral("总价")));
}

bool IsTotalledColumn(const platform::grid::GridControl& grid, int col) {
    return IsSummedColumn(grid, col) && !IsUnitPrice(grid.ColKey(col), CaptionOf(grid, col));
}

} // namespace mdlGridEx::support
