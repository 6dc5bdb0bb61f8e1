/*
 * Carries the store's state over to the Qt views and keeps the two in step when rows are inserted,
 * removed or moved. The sync functions do nothing while drawing is off; SyncAll then brings the
 * views up to date in one pass. Row changes wrap the store call in the model's begin and end
 * calls, then repair the current row, outline, merges and selection cache. The queries at the end
 * tell the painting code how a cell looks, from the same state.
 */
#include "platform/grid/GridControlPrivate.h"

#include "platform/grid/ComboList.h"
#include "platform/grid/GridGeometry.h"
#include "platform/grid/GridOutline.h"

#include <QHeaderView>
#include <QTimer>

#include <algorithm>

namespace platform::grid {

GridControl::Private::Private(GridControl* owner) : q(owner) {}

// The minimum raises only the default height; a height set on a row itself is returned by
// RowHeightTwips as it is, even when smaller.
int GridControl::Private::DefaultRowHeightTwips() const {
    return std::max(StandardRowHeightTwips, rowHeightMinTwips);
}

// A negative height means none was set. Zero is a real height and is kept.
int GridControl::Private::RowHeightTwips(int r) const {
    const int height = store.RowAt(r).HeightTwips();
    return height < 0 ? DefaultRowHeightTwips() : height;
}

int GridControl::Private::ColWidthTwips(int c) const {
    const int width = store.ColAt(c).widthTwips;
    return width < 0 ? StandardColWidthTwips : width;
}

std::vector<GridView*> GridControl::Private::Views() const {
    std::vector<GridView*> views{view};
    if (view->FrozenRows())
        views.push_back(view->FrozenRows());
    return views;
}

GridView* GridControl::Private::ViewOfRow(int r) const {
    return r < look.fixedRows && view->FrozenRows() ? view->FrozenRows() : view;
}

void GridControl::Private::SyncAll() {
    if (!Live())
        return;
    // The row loop below passes over shown rows without a height of their own, so the header's
    // default size has to carry theirs.
    for (GridView* v : Views())
        v->verticalHeader()->setDefaultSectionSize(TwipsToPixels(DefaultRowHeightTwips()));
    for (int c = 0; c < store.ColCount(); ++c)
        SyncCol(c);
    // Must come before the row loop, which reads the outlineHidden flags set here.
    if (outlineInUse)
        outline::UpdateOutlineHidden(store);
    // Rows the store sets apart first; then a row the view hides although the
    // store shows it, looked for only when the view hides more rows than the
    // store wants hidden (asking the view row by row is most of a large
    // load's tail).
    int hiddenWanted = 0;
    for (int r = 0; r < store.RowCount(); ++r) {
        const GridRowInfo& info = store.RowAt(r);
        const bool hide = r < look.fixedRows || info.hidden || info.outlineHidden;
        hiddenWanted += hide ? 1 : 0;
        if (hide || info.HeightTwips() >= 0)
            SyncRow(r);
    }
    // With 2 header rows and 3 hidden data rows, 5 are wanted; if the view hides 6, one of them
    // has to be shown again and the second pass finds it.
    if (view->verticalHeader()->hiddenSectionCount() > hiddenWanted) {
        for (int r = 0; r < store.RowCount(); ++r) {
            const GridRowInfo& info = store.RowAt(r);
            if (!(r < look.fixedRows || info.hidden || info.outlineHidden) && view->isRowHidden(r))
                SyncRow(r);
        }
    }
    SyncFrozenHeight();
    // Set even if nothing changed: RefreshMerges returns early on a clean flag, and a refresh made
    // while drawing was off clears the flag without giving the views their spans.
    mergesDirty = true;
    RefreshMerges();
    SyncCurrentIndex();
    // A ShowCell request made while drawing was off is carried out last, once row and column sizes
    // are right. The cell is checked again because rows may have gone since.
    if (pendingShow) {
        pendingShow = false;
        if (pendingShowRow < store.RowCount() && pendingShowCol < store.ColCount())
            view->scrollTo(model->index(pendingShowRow, pendingShowCol));
    }
    Repaint();
}

// Brings one row's height and hidden state to the main view and, for a header row, to the strip.
// Each value is compared first, so an unchanged row causes no work in the header view.
void GridControl::Private::SyncRow(int r) {
    if (!Live())
        return;
    const GridRowInfo& info = store.RowAt(r);
    const bool header = r < look.fixedRows;
    const int pixels = TwipsToPixels(RowHeightTwips(r));
    // Header rows live in the strip; the scrolling view keeps them hidden.
    const bool hide = header || info.hidden || info.outlineHidden;
    if (view->isRowHidden(r) != hide)
        view->setRowHidden(r, hide);
    if (!hide && view->rowHeight(r) != pixels)
        view->setRowHeight(r, pixels);
    // The strip goes by the row's own hidden flag; the outline does not hide header rows there.
    if (GridView* strip = view->FrozenRows(); strip && header) {
        if (strip->isRowHidden(r) != info.hidden)
            strip->setRowHidden(r, info.hidden);
        if (!info.hidden && strip->rowHeight(r) != pixels)
            strip->setRowHeight(r, pixels);
    }
}

// The range is cut to the rows that exist, so callers may pass one that runs past either end.
void GridControl::Private::SyncRows(int first, int last) {
    for (int r = std::max(0, first); r <= last && r < store.RowCount(); ++r)
        SyncRow(r);
    if (first < look.fixedRows)
        SyncFrozenHeight();
}

void GridControl::Private::SyncFrozenHeight() {
    if (!Live())
        return;
    int pixels = 0;
    for (int r = 0; r < look.fixedRows && r < store.RowCount(); ++r) {
        if (!store.RowAt(r).hidden)
            pixels += TwipsToPixels(RowHeightTwips(r));
    }
    view->SetFrozenHeight(pixels);
}

// Hidden columns get no width, as the store keeps it until they are shown. The strip and the main
// view must agree, or headers would not line up with their data.
void GridControl::Private::SyncCol(int c) {
    if (!Live())
        return;
    const GridColInfo& info = store.ColAt(c);
    const int pixels = TwipsToPixels(ColWidthTwips(c));
    for (GridView* v : Views()) {
        if (v->isColumnHidden(c) != info.hidden)
            v->setColumnHidden(c, info.hidden);
        if (!info.hidden && v->columnWidth(c) != pixels)
            v->setColumnWidth(c, pixels);
    }
}

// A current cell outside the grid becomes an invalid index, which leaves the view with no current
// cell. NoUpdate keeps Qt's selection untouched, since the selected rows are flags in the store.
void GridControl::Private::SyncCurrentIndex() {
    if (!Live() || !view->selectionModel())
        return;
    const QModelIndex index = (row >= 0 && col >= 0 && row < store.RowCount() && col < store.ColCount())
                                  ? model->index(row, col)
                                  : QModelIndex();
    if (view->currentIndex() != index)
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void GridControl::Private::RefreshOutline() {
    if (!outlineInUse || !Live())
        return;
    outline::UpdateOutlineHidden(store);
    // Only rows whose state differs from the view's are synchronised, so collapsing one node does
    // not touch the rest.
    for (int r = 0; r < store.RowCount(); ++r) {
        const GridRowInfo& info = store.RowAt(r);
        if (view->isRowHidden(r) != (r < look.fixedRows || info.hidden || info.outlineHidden))
            SyncRow(r);
    }
    Repaint();
}

void GridControl::Private::InvalidateMerges() {
    // With merging off there may still be old ranges to clear, so this returns early only when
    // none are left.
    if (mergeMode == MergeNever && merges.empty())
        return;
    mergesDirty = true;
    if (!Live() || mergeRefreshQueued)
        return;
    // Further calls before the timer fires only find the flag set, so a run of changes costs one
    // refresh. Passing q as context drops the call if the control is destroyed first.
    mergeRefreshQueued = true;
    QTimer::singleShot(0, q, [this] {
        mergeRefreshQueued = false;
        RefreshMerges();
    });
}

void GridControl::Private::RefreshMerges() {
    if (!mergesDirty)
        return;
    mergesDirty = false;
    merges = ComputeMerges(store, mergeMode, look.fixedRows, look.fixedCols);
    if (!Live())
        return;
    for (GridView* v : Views()) {
        // Spans from the last refresh stay in the view until cleared, so ranges that no longer
        // exist would go on being drawn.
        v->clearSpans();
        for (const MergeRange& range : merges)
            v->setSpan(range.row, range.col, range.rowSpan, range.colSpan);
    }
}

// The pointer leads into merges and is valid only until the next RefreshMerges.
const MergeRange* GridControl::Private::MergeAt(int r, int c) const {
    for (const MergeRange& range : merges) {
        if (range.Contains(r, c))
            return &range;
    }
    return nullptr;
}

void GridControl::Private::Repaint() {
    if (!Live())
        return;
    for (GridView* v : Views())
        v->viewport()->update();
}

// Inside another Bulk the model is already detached, so the inner call leaves attaching and
// syncing to the outer one. With drawing off the model stays detached.
void GridControl::Private::Bulk(const std::function<void()>& change) {
    const bool wasDetached = model->IsDetached();
    model->Detach();
    change();
    if (!wasDetached && Live()) {
        model->Attach();
        SyncAll();
    }
}

void GridControl::Private::InsertRows(int at, int count) {
    if (count <= 0)
        return;
    model->BeginRowsInserted(at, at + count - 1);
    for (int i = 0; i < count; ++i)
        store.InsertRow(at + i);
    model->EndRowsInserted();
    // An open editor moves with its row: editing row 5 while 2 rows go in at 3 makes it row 7.
    if (editor && editRow >= at)
        editRow += count;
    AfterRowsChanged(true);
}

void GridControl::Private::RemoveRows(int first, int count) {
    if (count <= 0)
        return;
    // The edit has to end before its row disappears from the model and the store.
    if (editor && editRow >= first && editRow < first + count)
        CancelEdit();
    model->BeginRowsRemoved(first, first + count - 1);
    store.RemoveRows(first, count);
    model->EndRowsRemoved();
    // Removing rows 2 and 3 turns an edit in row 7 into one in row 5.
    if (editor && editRow >= first + count)
        editRow -= count;
    AfterRowsChanged(false);
}

void GridControl::Private::MoveRows(int from, int count, int to) {
    if (count <= 0 || from == to)
        return;
    if (editor)
        CancelEdit();
    // Here "to" is where the first moved row ends up, while the model is given the row to land in
    // front of, counted before the move. Moving 3 rows from 2 to 6 passes 9.
    model->BeginRowsMoved(from, from + count - 1, to < from ? to : to + count);
    store.MoveRows(from, count, to);
    model->EndRowsMoved();
    selectedDirty = true;
    if (outlineInUse && Live())
        outline::UpdateOutlineHidden(store);
    // Covers both the moved block and the rows it passed: 3 rows moved from 2 to 6 affect rows 2
    // to 8.
    SyncRows(std::min(from, to), std::max(from, to) + count - 1);
    InvalidateMerges();
    Repaint();
}

// Puts the current cell back inside the grid after rows came or went. With 10 rows and the current
// row at 9, removing 3 makes it 6; when only header rows remain it becomes -1. The first data row
// added to a grid without a current row becomes current. The fields are set directly, so no row
// change signal is sent.
void GridControl::Private::AfterRowsChanged(bool added) {
    selectedDirty = true;
    const int rows = store.RowCount();
    if (row >= rows)
        row = rows > look.fixedRows ? rows - 1 : -1;
    if (rowSel >= rows || row < 0)
        rowSel = row;
    if (added && row < 0 && rows > look.fixedRows) {
        row = rowSel = look.fixedRows;
        if (col < 0)
            col = colSel = FirstDataCol();
    }
    if (outlineInUse)
        RefreshOutline();
    InvalidateMerges();
    SyncCurrentIndex();
}

bool GridControl::Private::IsDataCell(int r, int c) const {
    return r >= look.fixedRows && c >= look.fixedCols && r < store.RowCount() && c < store.ColCount();
}

// Rows between the anchor and the range's end show only the selected columns, and only if they are
// still marked. With a range from row 3 to 5 and columns 1 to 2, row 4 lights up in those two
// columns, while a marked row 8 lights up whole.
bool GridControl::Private::IsCellHighlighted(int r, int c) const {
    if (r >= store.RowCount() || !store.RowAt(r).selected)
        return false;
    const int r1 = std::min(row, rowSel);
    const int r2 = std::max(row, rowSel);
    if (r < r1 || r > r2)
        return true;   // a row picked on its own shows whole
    return c >= std::min(col, colSel) && c <= std::max(col, colSel);
}

bool GridControl::Private::IsCurrentCell(int r, int c) const {
    return r == row && c == col;
}

// Only the current data cell can show the button, and not while an editor is open or editing is
// turned off.
bool GridControl::Private::ShowsCellButton(int r, int c) const {
    if (r != row || c != col || !IsDataCell(r, c) || editor || editable == EditNone)
        return false;
    return ComboList::Parse(store.ColAt(c).comboList).IsEllipsis();
}

// The output values are filled in only when the result is true.
bool GridControl::Private::OutlineOf(int r, int c, int& level, bool& hasButton, bool& collapsed) const {
    if (!outlineInUse || c != outlineCol || r < look.fixedRows || r >= store.RowCount())
        return false;
    const GridRowInfo& info = store.RowAt(r);
    level = std::max(0, info.level);
    collapsed = info.Collapsed() != OutlineExpanded;
    hasButton = false;
    if (info.subtotal && outlineBar != 0 && r + 1 < store.RowCount()) {
        const GridRowInfo& next = store.RowAt(r + 1);
        // A button needs something beneath it: a plain row or a deeper subtotal. A level 1
        // subtotal followed by one of level 2 gets a button; followed by another of level 1, or by
        // nothing, it gets none.
        hasButton = !(next.subtotal && next.level <= info.level);
    }
    return true;
}

} // namespace platform::grid
