#pragma once

#include "platform/grid/GridStore.h"

#include <vector>

namespace platform::grid {

struct MergeRange {
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;

    bool Contains(int r, int c) const { return r >= row && r < row + rowSpan && c >= col && c < col + colSpan; }
};

// The merged ranges (two cells or more) that MergeCells gives: neighbouring
// cells with equal text join across columns in rows marked MergeRow and down
// rows in columns marked MergeCol. MergeFixedOnly looks at the header rows
// and columns only; the other modes also at data cells, where empty cells
// never join and MergeRestrictColumns/All break a column's run wherever the
// run of the mergeable column to its left breaks.
std::vector<MergeRange> ComputeMerges(const GridStore& store, int mode, int fixedRows, int fixedCols);

} // namespace platform::grid
