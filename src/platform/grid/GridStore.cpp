/*
 * Holds rows, columns and cell contents, and keeps three things in step: the row list, the column
 * list and the cell store that rows refer to by slot. Public calls check their indices first, then
 * change the rows through GridRowTexts for texts and through the rare part for cell properties.
 * Rows that are dropped must give back their slots before they leave the list, while rows that are
 * only reordered carry their slots along.
 */
#include "platform/grid/GridStore.h"

#include "platform/base/AppError.h"

#include <algorithm>
#include <iterator>

namespace platform::grid {

// A grid keeps one of these per row: what a plain row costs.
static_assert(sizeof(GridRowInfo) <= 48, "a grid row grew");

// Reading a plain row hands out one shared invalid value, so it does not create the rare part.
const QVariant& GridRowInfo::Data() const {
    static const QVariant none;
    return rare ? rare->data : none;
}

// The rare part is a heap object of its own, so this reference stays good when the row list
// reallocates or the row moves, as long as the row itself exists.
GridRowRare& GridRowInfo::Rare() {
    if (!rare)
        rare = std::make_unique<GridRowRare>();
    return *rare;
}

void GridStore::RaiseOutOfRange(const char* what, int index) {
    throw platform::AppError(ErrSubscriptOutOfRange,
                             QStringLiteral("下标越界: %1 %2").arg(QLatin1String(what)).arg(index));
}

void GridStore::SetRowCount(int rows) {
    if (rows < 0)
        RaiseOutOfRange("Rows", rows);
    // Must come before the resize: destroying a row does not return its slot to the store.
    if (rows < RowCount())
        ClearTexts(rows, RowCount() - rows);
    mRows.resize(static_cast<size_t>(rows));
}

void GridStore::ClearTexts(int first, int count) {
    for (int r = first; r < first + count; ++r)
        mRows[static_cast<size_t>(r)].texts.Clear(mCells);
}

void GridStore::SetColCount(int cols) {
    if (cols < 0)
        RaiseOutOfRange("Cols", cols);
    const int old = ColCount();
    mCols.resize(static_cast<size_t>(cols));
    if (cols < old) {
        for (GridRowInfo& row : mRows) {
            // A packed row too long for the new width moves to the cell store,
            // which drops the columns past it for every row at once.
            if (row.texts.ReachesCol(cols))
                row.texts.Spread(mCells);
            if (row.rare)
                row.rare->extras.erase(row.rare->extras.lower_bound(cols), row.rare->extras.end());
        }
    }
    // Comes last because Spread copies no more columns than the store's width, which must still be
    // the old one. Going from 5 columns to 3, a row packed with 4 texts is spread and then cut
    // here, while one packed with 3 stays packed.
    mCells.SetWidth(cols);
}

void GridStore::InsertRow(int row) {
    // An index equal to the row count is allowed and appends.
    if (row < 0 || row > RowCount())
        RaiseOutOfRange("Row", row);
    mRows.insert(mRows.begin() + row, GridRowInfo{});
}

void GridStore::RemoveRows(int first, int count) {
    if (first < 0 || count < 0 || first + count > RowCount())
        RaiseOutOfRange("Row", first);
    ClearTexts(first, count);
    mRows.erase(mRows.begin() + first, mRows.begin() + first + count);
}

void GridStore::MoveRows(int from, int count, int to) {
    if (from < 0 || count <= 0 || from + count > RowCount())
        RaiseOutOfRange("Row", from);
    // The target counts positions after the removal: when 3 of 10 rows move, the last valid target
    // is 7.
    if (to < 0 || to > RowCount() - count)
        RaiseOutOfRange("Row", to);
    if (to == from)
        return;
    // Moving the rows out first leaves shells without slots for the erase to drop. For rows A B C
    // D E, moving 2 rows from 1 to 2 leaves A D E and then gives A D B C E.
    std::vector<GridRowInfo> moved(std::make_move_iterator(mRows.begin() + from),
                                   std::make_move_iterator(mRows.begin() + from + count));
    mRows.erase(mRows.begin() + from, mRows.begin() + from + count);
    mRows.insert(mRows.begin() + to, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
}

void GridStore::MoveCol(int from, int to) {
    CheckCol(from);
    CheckCol(to);
    if (from == to)
        return;
    // Shifts one element and closes the gap: moving 3 to 1 turns 0 1 2 3 into 0 3 1 2. It serves
    // both the column list and a row's spread cells, so the two change alike.
    auto moveIn = [from, to](auto first) {
        if (to < from)
            std::rotate(first + to, first + from, first + from + 1);
        else
            std::rotate(first + from, first + from + 1, first + to + 1);
    };
    moveIn(mCols.begin());
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    // The same move expressed as old index to new index, for the property map: moving 3 to 1 sends
    // 3 to 1, 1 to 2 and 2 to 3, and leaves 0 alone.
    auto newIndex = [from, to](int c) {
        if (c == from)
            return to;
        if (from < to)
            return (c > from && c <= to) ? c - 1 : c;
        return (c >= to && c < from) ? c + 1 : c;
    };
    for (GridRowInfo& row : mRows) {
        // A packed row that ends before the first affected column has nothing to shift and stays
        // packed.
        if (row.texts.ReachesCol(lo))
            moveIn(row.texts.Spread(mCells));
        // Equal bounds mean that no cell between the two columns carries properties.
        if (!row.rare || row.rare->extras.lower_bound(lo) == row.rare->extras.upper_bound(hi))
            continue;
        // Map keys cannot be changed in place, so the map is rebuilt. The new indices are
        // distinct, so no entry is lost.
        std::map<int, CellExtra> moved;
        for (auto& [col, extra] : row.rare->extras)
            moved.emplace(newIndex(col), std::move(extra));
        row.rare->extras = std::move(moved);
    }
}

void GridStore::SortRows(int first, int col, bool ascending) {
    CheckCol(col);
    if (first < 0 || first >= RowCount())
        return;
    // Each row's key is read once: a comparison must not copy texts or parse numbers.
    struct Key {
        QString text;
        double number = 0;
        bool isNumber = false;
        size_t row = 0;
    };
    std::vector<Key> keys;
    keys.reserve(mRows.size() - static_cast<size_t>(first));
    for (size_t r = static_cast<size_t>(first); r < mRows.size(); ++r) {
        Key key{mRows[r].texts.At(mCells, col), 0, false, r};
        // A text that is not a number leaves isNumber false, and such a key is compared as text.
        key.number = key.text.toDouble(&key.isNumber);
        keys.push_back(std::move(key));
    }
    auto less = [ascending](const Key& a, const Key& b) {
        const int order = (a.isNumber && b.isNumber) ? (a.number < b.number ? -1 : (a.number > b.number ? 1 : 0))
                                                     : QString::localeAwareCompare(a.text, b.text);
        // Descending tests for the opposite sign instead of reversing the result, so rows that
        // compare equal keep their former order in both directions.
        return ascending ? order < 0 : order > 0;
    };
    std::stable_sort(keys.begin(), keys.end(), less);
    std::vector<GridRowInfo> sorted;
    sorted.reserve(keys.size());
    // Whole rows move, with their properties, level and flags. Each key names a different row, so
    // none is taken twice.
    for (Key& key : keys)
        sorted.push_back(std::move(mRows[key.row]));
    std::move(sorted.begin(), sorted.end(), mRows.begin() + first);
}

GridRowInfo& GridStore::RowAt(int row) {
    CheckRow(row);
    return mRows[static_cast<size_t>(row)];
}

const GridRowInfo& GridStore::RowAt(int row) const {
    CheckRow(row);
    return mRows[static_cast<size_t>(row)];
}

GridColInfo& GridStore::ColAt(int col) {
    CheckCol(col);
    return mCols[static_cast<size_t>(col)];
}

const GridColInfo& GridStore::ColAt(int col) const {
    CheckCol(col);
    return mCols[static_cast<size_t>(col)];
}

QString GridStore::Text(int row, int col) const {
    CheckCell(row, col);
    return mRows[static_cast<size_t>(row)].texts.At(mCells, col);
}

void GridStore::SetRowTexts(int row, const QVector<QString>& texts) {
    CheckRow(row);
    mRows[static_cast<size_t>(row)].texts.SetAll(mCells, texts);
}

// The pointer leads into the row's map: it is good until that entry is removed, and MoveCol may
// rebuild the map.
const CellExtra* GridStore::ExtraOf(int row, int col) const {
    CheckCell(row, col);
    const GridRowInfo& info = mRows[static_cast<size_t>(row)];
    if (!info.rare)
        return nullptr;
    const auto it = info.rare->extras.find(col);
    return it == info.rare->extras.end() ? nullptr : &it->second;
}

// Even a mere look through this call leaves an entry behind; ExtraOf reads without creating one.
CellExtra& GridStore::ExtraFor(int row, int col) {
    CheckCell(row, col);
    return mRows[static_cast<size_t>(row)].Rare().extras[col];
}

// The store is emptied in one go, so the rows must forget their slots rather than release them.
// Row data, heights and folding stay.
void GridStore::ClearCells() {
    mCells.Clear();
    for (GridRowInfo& row : mRows) {
        row.texts.Forget();
        if (row.rare)
            row.rare->extras.clear();
    }
}

// Case is ignored and the first match wins. An empty key finds nothing, so columns without a key
// are not matched by it.
int GridStore::ColIndex(const QString& key) const {
    if (key.isEmpty())
        return -1;
    for (int c = 0; c < ColCount(); ++c) {
        if (mCols[static_cast<size_t>(c)].key.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

} // namespace platform::grid
