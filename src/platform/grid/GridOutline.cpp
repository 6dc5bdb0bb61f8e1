/*
 * Reads a tree out of a flat list of rows, using only each row's node mark and level; a smaller
 * level is nearer the root. SubtreeEnd is the base for most of the rest: children, next siblings,
 * insertion places and block moves all follow from where a node's rows stop. The planning
 * functions only compute rows and leave the store unchanged; UpdateOutlineHidden is the one that
 * writes, so it must run again after marks, levels or collapse states change.
 */
#include "platform/grid/GridOutline.h"

#include <limits>
#include <vector>

namespace platform::grid::outline {

namespace {

bool IsNode(const GridStore& store, int row) { return store.RowAt(row).subtotal; }
int LevelOf(const GridStore& store, int row) { return store.RowAt(row).level; }

// The first node inside the subtree is taken as the child whatever its level, so a level may be
// skipped; detail rows are passed over.
int FirstChild(const GridStore& store, int row) {
    const int end = SubtreeEnd(store, row);
    for (int r = row + 1; r < end; ++r) {
        if (IsNode(store, r))
            return r;
    }
    return -1;
}

int LastChild(const GridStore& store, int row) {
    int last = -1;
    for (int child = FirstChild(store, row); child >= 0; child = RelatedRow(store, child, NodeNextSibling))
        last = child;
    return last;
}

int NextSibling(const GridStore& store, int row) {
    const int end = SubtreeEnd(store, row);
    // The subtree ends at the end of the grid or at a node of the same or a smaller level. Only
    // the same level is a sibling; a smaller one means the parent's rows are over.
    if (end < store.RowCount() && IsNode(store, end) && LevelOf(store, end) == LevelOf(store, row))
        return end;
    return -1;
}

int PreviousSibling(const GridStore& store, int row) {
    const int level = LevelOf(store, row);
    for (int r = row - 1; r >= 0; --r) {
        // Detail rows and deeper nodes belong to earlier siblings' subtrees; the first node at
        // this level or nearer the root settles the answer.
        if (!IsNode(store, r) || LevelOf(store, r) > level)
            continue;
        return LevelOf(store, r) == level ? r : -1;
    }
    return -1;
}

} // namespace

int ParentRow(const GridStore& store, int row) {
    const int level = LevelOf(store, row);
    for (int r = row - 1; r >= 0; --r) {
        if (IsNode(store, r) && LevelOf(store, r) < level)
            return r;
    }
    return -1;
}

// Detail rows never end a subtree. With rows of level 0, level 1, a detail row, level 1 and level
// 0, the end is 3 for row 1 and 4 for row 0.
int SubtreeEnd(const GridStore& store, int row) {
    const int level = LevelOf(store, row);
    int r = row + 1;
    while (r < store.RowCount() && !(IsNode(store, r) && LevelOf(store, r) <= level))
        ++r;
    return r;
}

int ChildCount(const GridStore& store, int row) {
    const int end = SubtreeEnd(store, row);
    int count = 0;
    // Starts at the maximum so that the first node counts whatever its level. For nodes of levels
    // 3, 2, 3, 2 below a level 1 node, the second 3 is skipped as a child of the 2 before it,
    // giving 3.
    int lowest = std::numeric_limits<int>::max();
    for (int r = row + 1; r < end; ++r) {
        if (!IsNode(store, r))
            continue;
        // A node is a direct child when no node of a lower level stands between.
        if (LevelOf(store, r) <= lowest) {
            lowest = LevelOf(store, r);
            ++count;
        }
    }
    return count;
}

int RelatedRow(const GridStore& store, int row, int relation) {
    store.CheckRow(row);
    switch (relation) {
    case NodeParent:
        return ParentRow(store, row);
    case NodeFirstChild:
        return FirstChild(store, row);
    case NodeLastChild:
        return LastChild(store, row);
    case NodeNextSibling:
        return NextSibling(store, row);
    case NodePreviousSibling:
        return PreviousSibling(store, row);
    case NodeFirstSibling: {
        // Starts from the row itself, so a node without earlier siblings is its own first sibling
        // and the answer is never -1; the last sibling works likewise.
        int first = row;
        for (int r = PreviousSibling(store, row); r >= 0; r = PreviousSibling(store, r))
            first = r;
        return first;
    }
    case NodeLastSibling: {
        int last = row;
        for (int r = NextSibling(store, row); r >= 0; r = NextSibling(store, r))
            last = r;
        return last;
    }
    default:
        return -1;
    }
}

// New nodes that come after something go to a subtree's end, so they never split its rows. A
// previous sibling takes the row's own place and pushes the row down.
NodePlace PlaceForNewNode(const GridStore& store, int row, int relation) {
    const int level = LevelOf(store, row);
    switch (relation) {
    case NodeFirstChild:
        return {row + 1, level + 1};
    case NodeLastChild:
        return {SubtreeEnd(store, row), level + 1};
    case NodeNextSibling:
        return {SubtreeEnd(store, row), level};
    case NodePreviousSibling:
        return {row, level};
    case NodeFirstSibling:
        return {RelatedRow(store, row, NodeFirstSibling), level};
    case NodeLastSibling:
        return {SubtreeEnd(store, RelatedRow(store, row, NodeLastSibling)), level};
    default:
        return {};
    }
}

BlockMove PlanNodeMove(const GridStore& store, int row, int moveTo) {
    const int size = SubtreeEnd(store, row) - row;
    switch (moveTo) {
    case NodeMoveUp: {
        const int previous = PreviousSibling(store, row);
        // The previous sibling lies above the block, so taking the block out does not shift the
        // target.
        return previous < 0 ? BlockMove{} : BlockMove{row, size, previous};
    }
    case NodeMoveDown: {
        const int next = NextSibling(store, row);
        if (next < 0)
            return {};
        // Subtracts the block's size because the target is counted after removal. A block of 3 at
        // row 2 with a next sibling in rows 5 and 6 goes to 7 - 3 = 4, leaving that sibling in
        // rows 2 and 3.
        return {row, size, SubtreeEnd(store, next) - size};
    }
    case NodeMoveFirst:
        return {row, size, RelatedRow(store, row, NodeFirstSibling)};
    case NodeMoveLast: {
        const int last = RelatedRow(store, row, NodeLastSibling);
        // For a node that is already last this gives its own row, which IsNone treats as no move;
        // NodeMoveFirst works the same way.
        return {row, size, SubtreeEnd(store, last) - size};
    }
    default:
        return {};
    }
}

// One pass from top to bottom, with a stack of the nodes whose subtrees contain the current row.
// The two counters sum up the stack, so no row has to search its ancestors.
void UpdateOutlineHidden(GridStore& store) {
    struct Open {
        int level;
        int state;
    };
    std::vector<Open> open;
    int collapsedAbove = 0;   // open nodes that hide everything below them
    int foldedAbove = 0;      // open nodes that hide at least their detail rows
    for (int r = 0; r < store.RowCount(); ++r) {
        GridRowInfo& info = store.RowAt(r);
        if (info.subtotal) {
            // A node closes all open nodes of its own level or deeper; each takes back exactly
            // what its stored state added to the counters.
            while (!open.empty() && open.back().level >= info.level) {
                collapsedAbove -= open.back().state == OutlineCollapsed ? 1 : 0;
                foldedAbove -= open.back().state != OutlineExpanded ? 1 : 0;
                open.pop_back();
            }
            // Set before the node's own state is counted, so a collapsed node stays visible itself
            // and hides only what lies below it.
            info.outlineHidden = collapsedAbove > 0;
            open.push_back({info.level, info.Collapsed()});
            collapsedAbove += info.Collapsed() == OutlineCollapsed ? 1 : 0;
            foldedAbove += info.Collapsed() != OutlineExpanded ? 1 : 0;
        } else {
            // Detail rows use the wider counter: under a node that is neither expanded nor
            // collapsed they are hidden while its child nodes still show.
            info.outlineHidden = foldedAbove > 0;
        }
    }
}

} // namespace platform::grid::outline
