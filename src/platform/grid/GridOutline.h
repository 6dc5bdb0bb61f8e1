#pragma once

#include "platform/grid/GridStore.h"

namespace platform::grid::outline {

// The outline is read from the rows: a node is a row marked IsSubtotal; the
// rows after it up to the next node of its level or above belong to it.

int ParentRow(const GridStore& store, int row);          // -1 at the top level
int SubtreeEnd(const GridStore& store, int row);         // one past its last descendant
int ChildCount(const GridStore& store, int row);         // direct child nodes
// The row related to a node row (NodeRelation), -1 when there is none.
int RelatedRow(const GridStore& store, int row, int relation);

// Where AddNode(relation) puts a new node: its row and its level; row -1
// when the relation cannot take a new node.
struct NodePlace {
    int row = -1;
    int level = 0;
};
NodePlace PlaceForNewNode(const GridStore& store, int row, int relation);

// A block move (rows from..from+count-1 land at `to`, the index after removal).
struct BlockMove {
    int from = -1;
    int count = 0;
    int to = -1;
    bool IsNone() const { return count == 0 || from == to; }
};
BlockMove PlanNodeMove(const GridStore& store, int row, int moveTo);

// Marks every row hidden by a collapsed node (GridRowInfo::outlineHidden).
void UpdateOutlineHidden(GridStore& store);

} // namespace platform::grid::outline
