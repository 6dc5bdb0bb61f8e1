/*
 * Stores a sheet's cells, sizes and merges and keeps them consistent while rows, columns and
 * blocks of cells are inserted or removed. After Adopt, rows are held as short shared cells, and
 * RowCells turns a row into full cells when it is first touched. Shared cells are found by row
 * number and column count, so operations that change either call MakeAllRows first and then work
 * on mRowCells directly. Each such change also adjusts the merges, and row changes the fixed
 * header, so that they follow the cells they covered.
 */
#include "ReportSheet.h"

#include <algorithm>

namespace platform::report {

// InsertCells compares with a default Cell to find blanks, so a cell with only a format or a user
// value counts as holding something.
bool operator==(const Cell& a, const Cell& b) {
    return a.text == b.text && a.formula == b.formula && a.value == b.value && a.format == b.format &&
           a.picture == b.picture && a.userValue == b.userValue && a.userString == b.userString;
}

Sheet::Sheet(int rows, int cols) { Resize(std::max(rows, 0), std::max(cols, 0)); }

// One shared blank cell, returned for reads outside the sheet and copied for shared cells without
// a valid source.
const Cell& Sheet::Empty() {
    static const Cell empty;
    return empty;
}

void Sheet::Resize(int rows, int cols) {
    // Must come before mCols changes: the position of a shared cell is row * mCols, and RowCells
    // knows a finished row by its having mCols cells.
    MakeAllRows();
    mRowCells.resize(size_t(rows));
    for (std::vector<Cell>& row : mRowCells)
        row.resize(size_t(cols));
    mColWidths.resize(size_t(cols), DefaultColWidth);
    mRowHeights.resize(size_t(rows), DefaultRowHeight);
    mRows = rows;
    mCols = cols;
    ClipMerges();
}

// Const, yet it fills the row and empties its shared cells, so even plain reads from several
// threads need a lock around them.
Cell* Sheet::RowCells(int row) const {
    std::vector<Cell>& cells = mRowCells[size_t(row)];
    if (cells.size() == size_t(mCols))
        return cells.data();
    cells.reserve(size_t(mCols));
    SharedCell* from = &mShared[size_t(row) * size_t(mCols)];
    for (int c = 0; c < mCols; ++c, ++from) {
        const bool known = from->source >= 0 && size_t(from->source) < mSources.size();
        const Cell& source = known ? mSources[size_t(from->source)] : Empty();
        // The arguments follow the order of Cell's fields, and reordering the struct would need
        // the same change here. Text and value are moved out, as a shared cell is used once; the
        // rest is copied because many cells may share a source.
        cells.emplace_back(std::move(from->text), source.formula, std::move(from->value), source.format, source.picture,
                           source.userValue, source.userString);
    }
    // mShared is released with the last row made, and mSharedRows at 0 lets MakeAllRows return at
    // once.
    if (--mSharedRows == 0)
        mShared = {};
    return cells.data();
}

void Sheet::MakeAllRows() const {
    for (int r = 0; mSharedRows > 0 && r < mRows; ++r)
        RowCells(r);
}

// Merges wholly outside the new size vanish, and so do those cut down to one cell: rows 4..6 of
// one column on a sheet cut to 4 rows.
void Sheet::ClipMerges() {
    std::vector<Merge> kept;
    for (Merge m : mMerges) {
        m.row2 = std::min(m.row2, mRows);
        m.col2 = std::min(m.col2, mCols);
        if (m.row1 <= m.row2 && m.col1 <= m.col2 && (m.row1 != m.row2 || m.col1 != m.col2))
            kept.push_back(m);
    }
    mMerges = std::move(kept);
    mFixedHeaderRows = std::min(mFixedHeaderRows, mRows);
}

// Replaces all cells but keeps the column count; the number of heights sets the number of rows.
// Three heights on 8 columns call for 24 shared cells: missing ones are added as blanks, surplus
// ones dropped.
void Sheet::Adopt(std::vector<Cell>&& sources, std::vector<SharedCell>&& cells, std::vector<int>&& rowHeights) {
    mRows = int(rowHeights.size());
    mSources = std::move(sources);
    mShared = std::move(cells);
    mShared.resize(size_t(mRows) * size_t(mCols));
    // Cleared before resizing so that every row is empty, which is how RowCells recognises a row
    // still to be made.
    mRowCells.clear();
    mRowCells.resize(size_t(mRows));
    // Without columns an empty row already counts as made and would never lower the counter, so it
    // starts at 0.
    mSharedRows = mCols > 0 ? mRows : 0;
    if (mSharedRows == 0)
        mShared = {};
    mRowHeights = std::move(rowHeights);
    ClipMerges();
}

void Sheet::SetRows(int rows) { Resize(std::max(rows, 0), mCols); }
void Sheet::SetCols(int cols) { Resize(mRows, std::max(cols, 0)); }

// Rows and columns count from 1 here and from 0 in the vectors. The reference lasts until the row
// is deleted, its columns change or the sheet is refilled.
const Cell& Sheet::At(int row, int col) const { return Valid(row, col) ? RowCells(row - 1)[col - 1] : Empty(); }

Cell* Sheet::Edit(int row, int col) { return Valid(row, col) ? &RowCells(row - 1)[col - 1] : nullptr; }

int Sheet::ColWidth(int col) const { return col >= 1 && col <= mCols ? mColWidths[size_t(col - 1)] : 0; }
void Sheet::SetColWidth(int col, int pixels) {
    if (col >= 1 && col <= mCols)
        mColWidths[size_t(col - 1)] = std::max(pixels, 0);
}
// Zero outside the sheet, so sums over a range that overshoots stay right.
int Sheet::RowHeight(int row) const { return row >= 1 && row <= mRows ? mRowHeights[size_t(row - 1)] : 0; }
void Sheet::SetRowHeight(int row, int pixels) {
    if (row >= 1 && row <= mRows)
        mRowHeights[size_t(row - 1)] = std::max(pixels, 0);
}

void Sheet::InsertRows(int row, int count) {
    if (count <= 0 || row < 1 || row > mRows + 1)
        return;
    MakeAllRows();
    mRowCells.insert(mRowCells.begin() + (row - 1), size_t(count), std::vector<Cell>(size_t(mCols)));
    mRowHeights.insert(mRowHeights.begin() + (row - 1), size_t(count), DefaultRowHeight);
    mRows += count;
    // A merge below the new rows moves, one around them grows: with 2 rows inserted at 3, rows
    // 3..4 become 5..6 and 2..4 become 2..6.
    for (Merge& m : mMerges) {
        if (m.row1 >= row)
            m.row1 += count;
        if (m.row2 >= row)
            m.row2 += count;
    }
    // Rows inserted directly below the header do not join it: a header of 2 stays 2 when row is 3.
    if (row <= mFixedHeaderRows)
        mFixedHeaderRows += count;
}

void Sheet::InsertCopiedRows(int first, int last, int count) {
    if (count <= 0 || first < 1 || last > mRows || first > last)
        return;
    const int band = last - first + 1;
    // Gathered in a list of its own, since the copies are appended to mMerges later. Merges only
    // partly inside the band are not copied.
    std::vector<Merge> inside;
    for (const Merge& m : mMerges)
        if (m.row1 >= first && m.row2 <= last)
            inside.push_back(m);
    InsertRows(last + 1, band * count);
    for (int k = 1; k <= count; ++k)
        for (int r = 0; r < band; ++r) {
            // Copying rows 3..4 twice fills 5..6 and 7..8: for k = 2 and r = 0, to is 4 + 2 + 0 +
            // 1 = 7, taken from row 3. The originals keep their numbers because the insertion lies
            // below them.
            const int to = last + (k - 1) * band + r + 1;
            mRowHeights[size_t(to - 1)] = mRowHeights[size_t(first + r - 1)];
            mRowCells[size_t(to - 1)] = mRowCells[size_t(first + r - 1)];
        }
    for (int k = 1; k <= count; ++k)
        for (Merge m : inside) {
            m.row1 += k * band;
            m.row2 += k * band;
            mMerges.push_back(m);
        }
}

void Sheet::DeleteRows(int row, int count) {
    count = std::min(count, mRows - row + 1);
    if (count <= 0 || row < 1)
        return;
    MakeAllRows();
    mRowCells.erase(mRowCells.begin() + (row - 1), mRowCells.begin() + (row - 1 + count));
    mRowHeights.erase(mRowHeights.begin() + (row - 1), mRowHeights.begin() + (row - 1 + count));
    mRows -= count;
    std::vector<Merge> kept;
    const int end = row + count - 1;
    for (Merge m : mMerges) {
        // An end inside the deleted rows moves to the nearest row left. Deleting 3..4 turns a
        // merge of 4..6 into 3..4 and one of 2..3 into 2..2; a merge wholly inside becomes 3..2
        // and is dropped, as is a single cell.
        m.row1 = m.row1 < row ? m.row1 : (m.row1 > end ? m.row1 - count : row);
        m.row2 = m.row2 < row ? m.row2 : (m.row2 > end ? m.row2 - count : row - 1);
        if (m.row2 >= m.row1 && (m.row1 != m.row2 || m.col1 != m.col2))
            kept.push_back(m);
    }
    mMerges = std::move(kept);
    // The header loses just the deleted rows that belonged to it: a header of 3 with rows 3..6
    // deleted becomes max(2, -1) = 2.
    if (mFixedHeaderRows >= row)
        mFixedHeaderRows = std::max(row - 1, mFixedHeaderRows - count);
}

// Callers have clipped the columns and made sure that `row` is valid and the shift not zero. Row
// heights stay where they are.
void Sheet::ShiftCellsInColumns(int row, int col1, int col2, int shift) {
    MakeAllRows();
    // Row `to` takes row `from`'s cells in the moved columns; blanks when
    // `from` lies outside the sheet.
    const auto move = [&](int from, int to) {
        const bool inSheet = from >= 1 && from <= mRows;
        for (int c = col1; c <= col2; ++c) {
            Cell& target = mRowCells[size_t(to - 1)][size_t(c - 1)];
            target = inSheet ? mRowCells[size_t(from - 1)][size_t(c - 1)] : Cell();
        }
    };
    // Going down starts at the foot and going up starts at the top, so that each row is read
    // before it is overwritten.
    if (shift > 0)
        for (int r = mRows; r >= row; --r)
            move(r - shift >= row ? r - shift : 0, r);
    else
        for (int r = row; r <= mRows; ++r)
            move(r - shift, r);
    std::vector<Merge> kept;
    for (Merge m : mMerges) {
        const bool below = m.row2 >= row;
        const bool crossesColumns = m.col1 <= col2 && m.col2 >= col1;
        if (!below || !crossesColumns) {
            kept.push_back(m);
            continue;
        }
        const bool inside = m.col1 >= col1 && m.col2 <= col2 && m.row1 >= row;
        // Deleting: a merge reaching into the removed band goes with it.
        if (!inside || (shift < 0 && m.row1 < row - shift))
            continue;
        m.row1 += shift;
        m.row2 += shift;
        // After an insertion without growth, a merge over blank cells may be pushed past the foot
        // and is dropped.
        if (m.row2 <= mRows)
            kept.push_back(m);
    }
    mMerges = std::move(kept);
}

void Sheet::InsertCells(int row, int col1, int col2, int count) {
    col1 = std::max(col1, 1);
    col2 = std::min(col2, mCols);
    if (count <= 0 || row < 1 || row > mRows || col1 > col2)
        return;
    bool overflow = false;
    // Looks only at the rows about to be pushed off: on 20 rows, inserting 3 checks 18..20, or
    // fewer when `row` lies lower.
    for (int r = std::max(row, mRows - count + 1); r <= mRows && !overflow; ++r)
        for (int c = col1; c <= col2 && !overflow; ++c)
            overflow = !(At(r, c) == Cell());
    // Has to grow the sheet before the shift, which overwrites the rows at the foot.
    if (overflow)
        InsertRows(mRows + 1, count);
    ShiftCellsInColumns(row, col1, col2, count);
}

void Sheet::DeleteCells(int row, int col1, int col2, int count) {
    col1 = std::max(col1, 1);
    col2 = std::min(col2, mCols);
    count = std::min(count, mRows - row + 1);
    if (count <= 0 || row < 1 || col1 > col2)
        return;
    ShiftCellsInColumns(row, col1, col2, -count);
}

void Sheet::InsertCols(int col, int count) {
    if (count <= 0 || col < 1 || col > mCols + 1)
        return;
    // Rows are widened in place, so references to their cells do not survive this call.
    MakeAllRows();
    for (std::vector<Cell>& cells : mRowCells)
        cells.insert(cells.begin() + (col - 1), size_t(count), Cell());
    mColWidths.insert(mColWidths.begin() + (col - 1), size_t(count), DefaultColWidth);
    mCols += count;
    for (Merge& m : mMerges) {
        if (m.col1 >= col)
            m.col1 += count;
        if (m.col2 >= col)
            m.col2 += count;
    }
}

void Sheet::DeleteCols(int col, int count) {
    count = std::min(count, mCols - col + 1);
    if (count <= 0 || col < 1)
        return;
    MakeAllRows();
    for (std::vector<Cell>& cells : mRowCells)
        cells.erase(cells.begin() + (col - 1), cells.begin() + (col - 1 + count));
    mColWidths.erase(mColWidths.begin() + (col - 1), mColWidths.begin() + (col - 1 + count));
    mCols -= count;
    const int end = col + count - 1;
    std::vector<Merge> kept;
    for (Merge m : mMerges) {
        // Same mapping as in DeleteRows: with columns 2..3 deleted, a merge of 3..5 becomes 2..3.
        m.col1 = m.col1 > end ? m.col1 - count : std::min(m.col1, col);
        m.col2 = m.col2 > end ? m.col2 - count : (m.col2 >= col ? col - 1 : m.col2);
        if (m.col2 >= m.col1 && (m.row1 != m.row2 || m.col1 != m.col2))
            kept.push_back(m);
    }
    mMerges = std::move(kept);
}

void Sheet::AddMerge(const Merge& merge) {
    Merge m = merge;
    if (m.row1 > m.row2)
        std::swap(m.row1, m.row2);
    if (m.col1 > m.col2)
        std::swap(m.col1, m.col2);
    m.row1 = std::max(m.row1, 1);
    m.col1 = std::max(m.col1, 1);
    m.row2 = std::min(m.row2, mRows);
    m.col2 = std::min(m.col2, mCols);
    if (m.row1 > m.row2 || m.col1 > m.col2)
        return;
    // Runs for a single cell too, so adding a one-cell merge undoes whatever merge covered that
    // cell.
    RemoveMergesIn(m.row1, m.col1, m.row2, m.col2);
    if (m.row1 != m.row2 || m.col1 != m.col2)
        mMerges.push_back(m);
}

// Removes a merge whole even if it shares just one cell with the range; the bounds must be in
// ascending order.
void Sheet::RemoveMergesIn(int row1, int col1, int row2, int col2) {
    std::erase_if(mMerges, [&](const Merge& m) {
        return !(m.row2 < row1 || m.row1 > row2 || m.col2 < col1 || m.col1 > col2);
    });
}

// Searches the list from the start; the pointer holds only until the merges change.
const Merge* Sheet::MergeAt(int row, int col) const {
    for (const Merge& m : mMerges)
        if (m.Contains(row, col))
            return &m;
    return nullptr;
}

bool Sheet::SetFixedHeaderRows(int rows) {
    if (rows < 0 || rows > mRows)
        return false;
    // A merge of rows 2..3 refuses a header of 2 but allows 1 or 3.
    for (const Merge& m : mMerges)
        if (m.row1 <= rows && m.row2 > rows)
            return false;
    mFixedHeaderRows = rows;
    return true;
}

bool Sheet::operator==(const Sheet& other) const {
    if (mRows != other.mRows || mCols != other.mCols)
        return false;
    // Both sheets are made in full because equal cells may be held as shared in one and complete
    // in the other. Merges are compared in list order.
    MakeAllRows();
    other.MakeAllRows();
    return mRowCells == other.mRowCells && mColWidths == other.mColWidths && mRowHeights == other.mRowHeights &&
           mMerges == other.mMerges && mFixedHeaderRows == other.mFixedHeaderRows &&
           DetailRowsPerPage == other.DetailRowsPerPage && FooterRows == other.FooterRows &&
           PreFooterRows == other.PreFooterRows && page == other.page && fontName == other.fontName &&
           fontSize == other.fontSize;
}

} // namespace platform::report
