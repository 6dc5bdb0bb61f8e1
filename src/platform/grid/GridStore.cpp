#include "platform/grid/GridStore.h"

#include "platform/base/AppError.h"

#include <algorithm>

namespace platform::grid {

namespace {

const QString& EmptyText() {
    static const QString empty;
    return empty;
}

} // namespace

void GridStore::RaiseOutOfRange(const char* what, int index) {
    throw platform::AppError(ErrSubscriptOutOfRange,
                             QStringLiteral("下标越界: %1 %2").arg(QLatin1String(what)).arg(index));
}

void GridStore::SetRowCount(int rows) {
    if (rows < 0)
        RaiseOutOfRange("Rows", rows);
    mRows.resize(static_cast<size_t>(rows));
}

void GridStore::SetColCount(int cols) {
    if (cols < 0)
        RaiseOutOfRange("Cols", cols);
    const int old = ColCount();
    mCols.resize(static_cast<size_t>(cols));
    if (cols >= old)
        return;
    for (GridRowInfo& row : mRows) {
        if (row.texts.size() > cols)
            row.texts.resize(cols);
        row.extras.erase(row.extras.lower_bound(cols), row.extras.end());
    }
}

void GridStore::InsertRow(int row) {
    if (row < 0 || row > RowCount())
        RaiseOutOfRange("Row", row);
    mRows.insert(mRows.begin() + row, GridRowInfo{});
}

void GridStore::RemoveRows(int first, int count) {
    if (first < 0 || count < 0 || first + count > RowCount())
        RaiseOutOfRange("Row", first);
    mRows.erase(mRows.begin() + first, mRows.begin() + first + count);
}

void GridStore::MoveRows(int from, int count, int to) {
    if (from < 0 || count <= 0 || from + count > RowCount())
        RaiseOutOfRange("Row", from);
    if (to < 0 || to > RowCount() - count)
        RaiseOutOfRange("Row", to);
    const auto first = mRows.begin();
    if (to < from)
        std::rotate(first + to, first + from, first + from + count);
    else if (to > from)
        std::rotate(first + from, first + from + count, first + to + count);
}

void GridStore::MoveCol(int from, int to) {
    CheckCol(from);
    CheckCol(to);
    if (from == to)
        return;
    auto moveIn = [from, to](auto& items) {
        const auto first = items.begin();
        if (to < from)
            std::rotate(first + to, first + from, first + from + 1);
        else
            std::rotate(first + from, first + from + 1, first + to + 1);
    };
    moveIn(mCols);
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    auto newIndex = [from, to](int c) {
        if (c == from)
            return to;
        if (from < to)
            return (c > from && c <= to) ? c - 1 : c;
        return (c >= to && c < from) ? c + 1 : c;
    };
    for (GridRowInfo& row : mRows) {
        if (row.texts.size() > lo) {
            if (row.texts.size() <= hi)
                row.texts.resize(hi + 1);
            moveIn(row.texts);
        }
        if (row.extras.empty() || row.extras.lower_bound(lo) == row.extras.upper_bound(hi))
            continue;
        std::map<int, CellExtra> moved;
        for (auto& [col, extra] : row.extras)
            moved.emplace(newIndex(col), std::move(extra));
        row.extras = std::move(moved);
    }
}

void GridStore::SortRows(int first, int col, bool ascending) {
    CheckCol(col);
    if (first < 0 || first >= RowCount())
        return;
    auto textOf = [col](const GridRowInfo& row) { return col < row.texts.size() ? row.texts[col] : QString(); };
    auto less = [&](const GridRowInfo& a, const GridRowInfo& b) {
        const QString left = textOf(a);
        const QString right = textOf(b);
        bool leftNumber = false;
        bool rightNumber = false;
        const double x = left.toDouble(&leftNumber);
        const double y = right.toDouble(&rightNumber);
        const int order = (leftNumber && rightNumber) ? (x < y ? -1 : (x > y ? 1 : 0))
                                                      : QString::localeAwareCompare(left, right);
        return ascending ? order < 0 : order > 0;
    };
    std::stable_sort(mRows.begin() + first, mRows.end(), less);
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

const QString& GridStore::Text(int row, int col) const {
    CheckCell(row, col);
    const QVector<QString>& texts = mRows[static_cast<size_t>(row)].texts;
    return col < texts.size() ? texts[col] : EmptyText();
}

void GridStore::SetText(int row, int col, const QString& text) {
    CheckCell(row, col);
    QVector<QString>& texts = mRows[static_cast<size_t>(row)].texts;
    if (col >= texts.size()) {
        if (text.isEmpty())
            return;
        texts.resize(ColCount());
    }
    texts[col] = text;
}

const CellExtra* GridStore::ExtraOf(int row, int col) const {
    CheckCell(row, col);
    const auto& extras = mRows[static_cast<size_t>(row)].extras;
    const auto it = extras.find(col);
    return it == extras.end() ? nullptr : &it->second;
}

CellExtra& GridStore::ExtraFor(int row, int col) {
    CheckCell(row, col);
    return mRows[static_cast<size_t>(row)].extras[col];
}

void GridStore::ClearCells() {
    for (GridRowInfo& row : mRows) {
        row.texts.clear();
        row.extras.clear();
    }
}

int GridStore::ColIndex(const QString& key) const {
    if (key.isEmpty())
        return -1;
    for (int c = 0; c < ColCount(); ++c) {
        if (mCols[static_cast<size_t>(c)].key.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void GridStore::CheckRow(int row) const {
    if (row < 0 || row >= RowCount())
        RaiseOutOfRange("Row", row);
}

void GridStore::CheckCol(int col) const {
    if (col < 0 || col >= ColCount())
        RaiseOutOfRange("Col", col);
}

void GridStore::CheckCell(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
}

} // namespace platform::grid
