/*
 * Presents a grid row as a tree node by combining the outline functions, which work out rows, with
 * the grid, which carries out the changes. The handle stores just a grid pointer and a row number,
 * checked anew at each call. AddNode, Move and RemoveNode correct that number for their own change
 * only; other handles are not told.
 */
#include "platform/grid/GridNode.h"

#include "platform/grid/GridControlPrivate.h"
#include "platform/grid/GridOutline.h"

namespace platform::grid {

GridNode::GridNode(GridControl* grid, int row) : mGrid(grid), mRow(row) {}

bool GridNode::IsValid() const { return mGrid != nullptr && mRow >= 0 && mRow < mGrid->Rows(); }
int GridNode::Row() const { return IsValid() ? mRow : -1; }
int GridNode::Level() const { return IsValid() ? mGrid->RowOutlineLevel(mRow) : -1; }

int GridNode::Children() const {
    return IsValid() ? outline::ChildCount(mGrid->d->store, mRow) : 0;
}

QString GridNode::Text() const {
    if (!IsValid() || mGrid->OutlineCol() >= mGrid->Cols())
        return QString();
    return mGrid->TextMatrix(mRow, mGrid->OutlineCol());
}

// Any state other than fully expanded gives false, not just collapsed.
bool GridNode::Expanded() const { return IsValid() && mGrid->IsCollapsed(mRow) == OutlineExpanded; }

void GridNode::SetExpanded(bool expanded) {
    if (IsValid())
        mGrid->SetIsCollapsed(mRow, expanded ? OutlineExpanded : OutlineCollapsed);
}

GridNode GridNode::GetNode(int relation) const {
    if (!IsValid())
        return GridNode();
    const int related = outline::RelatedRow(mGrid->d->store, mRow, relation);
    return related < 0 ? GridNode() : GridNode(mGrid, related);
}

GridNode GridNode::AddNode(int relation, const QString& text) {
    if (!IsValid())
        return GridNode();
    const outline::NodePlace place = outline::PlaceForNewNode(mGrid->d->store, mRow, relation);
    if (place.row < 0)
        return GridNode();
    GridControl::Private& grid = *mGrid->d;
    grid.InsertRows(place.row, 1);
    // A row inserted at or above this node pushes it down: adding a previous sibling to row 5 puts
    // the new node at 5 and this one at 6.
    if (place.row <= mRow)
        ++mRow;
    GridRowInfo& info = grid.store.RowAt(place.row);
    info.subtotal = true;
    info.level = place.level;
    grid.outlineInUse = true;
    if (!text.isEmpty() && grid.outlineCol < grid.store.ColCount())
        mGrid->SetTextMatrix(place.row, grid.outlineCol, text);
    // Comes after the row has its node mark and level, since the outline is read from those.
    grid.RefreshOutline();
    return GridNode(mGrid, place.row);
}

void GridNode::Move(int moveTo) {
    if (!IsValid())
        return;
    const outline::BlockMove move = outline::PlanNodeMove(mGrid->d->store, mRow, moveTo);
    if (move.IsNone())
        return;
    mGrid->d->MoveRows(move.from, move.count, move.to);
    // The target already counts rows as they stand after the block is taken out, so it is the
    // node's new row as it is.
    mRow = move.to;
    // With no current column, the first data column is selected.
    mGrid->Select(mRow, mGrid->Col() < 0 ? mGrid->d->FirstDataCol() : mGrid->Col());
}

void GridNode::RemoveNode() {
    if (!IsValid())
        return;
    const int end = outline::SubtreeEnd(mGrid->d->store, mRow);
    mGrid->d->RemoveRows(mRow, end - mRow);
    // The handle becomes invalid, so it cannot go on to act on the row that moved up into this
    // place.
    mRow = -1;
}

} // namespace platform::grid
