/*
 * Turns the grid's texts and merge flags into a list of rectangles that do not overlap. Header
 * cells are merged first, as blocks that may span both rows and columns, then data columns into
 * vertical runs, then data rows into horizontal runs. The passes share one CoverMap: each marks
 * the cells it takes, and the row pass leaves marked cells alone, so the order of the passes
 * decides who wins a contested cell.
 */
#include "platform/grid/GridMerge.h"

#include <algorithm>

namespace platform::grid {

namespace {

// One flag per cell, stored row by row, telling whether a range already holds the cell. It does no
// bounds checks, so callers must stay within the rows and columns it was built with.
class CoverMap {
public:
    CoverMap(int rows, int cols) : mCols(cols), mCovered(static_cast<size_t>(rows) * static_cast<size_t>(cols)) {}
    bool At(int r, int c) const { return mCovered[Index(r, c)]; }
    void Mark(const MergeRange& range) {
        for (int r = range.row; r < range.row + range.rowSpan; ++r)
            for (int c = range.col; c < range.col + range.colSpan; ++c)
                mCovered[Index(r, c)] = true;
    }

private:
    size_t Index(int r, int c) const { return static_cast<size_t>(r) * static_cast<size_t>(mCols) + static_cast<size_t>(c); }
    int mCols;
    std::vector<bool> mCovered;
};

// Header cells: the largest rectangle of equal text from each free cell,
// first across the row, then down while every column of it agrees.
void MergeHeaderBlock(const GridStore& store, int rowEnd, int colEnd, int rowBegin, int colBegin, CoverMap& covered,
                      std::vector<MergeRange>& out) {
    for (int r = rowBegin; r < rowEnd; ++r) {
        for (int c = colBegin; c < colEnd; ++c) {
            if (covered.At(r, c))
                continue;
            const QString& text = store.Text(r, c);
            int width = 1;
            // The row's flag governs growth to the right only; growth downwards depends on the
            // column flags tested in rowJoins.
            if (store.RowAt(r).mergeRow) {
                while (c + width < colEnd && !covered.At(r, c + width) && store.Text(r, c + width) == text)
                    ++width;
            }
            int height = 1;
            // A lower row joins only if the full width matches, which keeps the range a rectangle.
            // With A A above A B, the width is 2 and the second row is refused, since its B
            // differs.
            auto rowJoins = [&](int below) {
                for (int k = c; k < c + width; ++k) {
                    if (!store.ColAt(k).mergeCol || covered.At(below, k) || store.Text(below, k) != text)
                        return false;
                }
                return true;
            };
            while (r + height < rowEnd && rowJoins(r + height))
                ++height;
            if (width == 1 && height == 1)
                continue;
            const MergeRange range{r, c, height, width};
            covered.Mark(range);
            out.push_back(range);
        }
    }
}

// Works from left to right because breakBefore carries the breaks of earlier columns to later
// ones. In the restricting modes, a column reading A A B B splits X X X X to its right into two
// runs of two.
void MergeDataColumns(const GridStore& store, int mode, int fixedRows, int fixedCols, CoverMap& covered,
                      std::vector<MergeRange>& out) {
    const bool restrict = mode == MergeRestrictColumns || mode == MergeRestrictAll;
    std::vector<bool> breakBefore(static_cast<size_t>(store.RowCount()), false);
    for (int c = fixedCols; c < store.ColCount(); ++c) {
        if (!store.ColAt(c).mergeCol) {
            // A column that does not merge counts as breaking at every row, so in the restricting
            // modes no column to its right can form a run.
            if (restrict)
                std::fill(breakBefore.begin(), breakBefore.end(), true);
            continue;
        }
        int start = fixedRows;
        // Goes one step past the last row to close the final run; the row count is tested first,
        // so no text is read there.
        for (int r = fixedRows + 1; r <= store.RowCount(); ++r) {
            const bool ends = r == store.RowCount() || store.Text(r, c) != store.Text(start, c)
                              || (restrict && breakBefore[static_cast<size_t>(r)]);
            if (!ends)
                continue;
            // Runs of empty cells give no range, yet their ends still count as breaks for the
            // columns to the right.
            if (r - start > 1 && !store.Text(start, c).isEmpty()) {
                const MergeRange range{start, c, r - start, 1};
                covered.Mark(range);
                out.push_back(range);
            }
            if (r < store.RowCount())
                breakBefore[static_cast<size_t>(r)] = true;
            start = r;
        }
    }
}

void MergeDataRows(const GridStore& store, int fixedRows, int fixedCols, CoverMap& covered,
                   std::vector<MergeRange>& out) {
    for (int r = fixedRows; r < store.RowCount(); ++r) {
        if (!store.RowAt(r).mergeRow)
            continue;
        int c = fixedCols;
        while (c < store.ColCount()) {
            const QString& text = store.Text(r, c);
            int width = 1;
            // A covered or empty cell keeps width 1, so the scan steps over it. Vertical runs thus
            // win over horizontal ones, and a covered cell also ends a run coming from its left.
            while (!covered.At(r, c) && !text.isEmpty() && c + width < store.ColCount()
                   && !covered.At(r, c + width) && store.Text(r, c + width) == text)
                ++width;
            if (width > 1) {
                const MergeRange range{r, c, 1, width};
                covered.Mark(range);
                out.push_back(range);
            }
            c += width;
        }
    }
}

} // namespace

std::vector<MergeRange> ComputeMerges(const GridStore& store, int mode, int fixedRows, int fixedCols) {
    std::vector<MergeRange> out;
    if (mode == MergeNever || store.RowCount() == 0 || store.ColCount() == 0)
        return out;
    // The fixed counts may exceed the grid's size; clamping keeps the header passes inside the
    // store and the map.
    fixedRows = std::min(fixedRows, store.RowCount());
    fixedCols = std::min(fixedCols, store.ColCount());
    CoverMap covered(store.RowCount(), store.ColCount());
    // The header rows take the full width, corner included; the second call covers only the fixed
    // columns below them, so the two areas never overlap.
    MergeHeaderBlock(store, fixedRows, store.ColCount(), 0, 0, covered, out);
    MergeHeaderBlock(store, store.RowCount(), fixedCols, fixedRows, 0, covered, out);
    if (mode == MergeFixedOnly)
        return out;
    if (mode != MergeRestrictRows)
        MergeDataColumns(store, mode, fixedRows, fixedCols, covered, out);
    if (mode != MergeRestrictColumns)
        MergeDataRows(store, fixedRows, fixedCols, covered, out);
    return out;
}

} // namespace platform::grid
