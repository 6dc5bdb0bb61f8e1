/*
 * Moves the current cell, marks rows as selected, and offers the outline, search and row methods
 * built on the same state. A range runs from the anchor (row, col) to its moving end (rowSel,
 * colSel), while selection itself is a flag and an order number on each row. SelectedList gathers
 * those flags into a cached list, so code that changes them must set selectedDirty. Row changes go
 * through InsertRows, RemoveRows and Bulk, which keep the model and views in step.
 */
#include "platform/grid/GridControlPrivate.h"

#include "platform/grid/GridOutline.h"

#include <algorithm>

namespace platform::grid {

// ---- current cell and selection (inner) ---------------------------------------

void GridControl::Private::SetCurrent(int r, int c, bool byUser, bool extend, bool keepMarks) {
    // An open edit is committed first; if that fails, the current cell stays where it is.
    if (editor && !CommitEdit())
        return;
    // Extending leaves the anchor alone and moves only the range's end. It cannot be cancelled and
    // sends AfterSelChange instead of the row change signals.
    if (extend) {
        const int oldRowSel = rowSel;
        const int oldColSel = colSel;
        rowSel = r;
        colSel = c;
        MarkRange();
        if (byUser && Live())
            view->scrollTo(model->index(r, c));
        emit q->AfterSelChange(oldRowSel, oldColSel, r, c);
        return;
    }
    const int oldRow = row;
    const int oldCol = col;
    const bool changed = r != row || c != col;
    // Only moves made by the user ask first. Moves made by code go ahead, but still send
    // AfterRowColChange when the cell differs.
    if (changed && byUser) {
        bool cancel = false;
        emit q->BeforeRowColChange(oldRow, oldCol, r, c, cancel);
        if (cancel)
            return;
    }
    row = rowSel = r;
    col = colSel = c;
    // With keepMarks the marked rows stay as they are, although the range has shrunk to the new
    // cell.
    if (!keepMarks)
        MarkRange();
    SyncCurrentIndex();
    if (byUser && Live() && r >= 0 && c >= 0)
        view->scrollTo(model->index(r, c));
    Repaint();
    if (changed)
        emit q->AfterRowColChange(oldRow, oldCol, r, c);
}

// Changing the flags does not disturb the list being walked, because it is rebuilt only on the
// next SelectedList call that finds it dirty. Afterwards the empty list is correct, so the cache
// is left clean.
void GridControl::Private::ClearSelectedFlags() {
    for (int r : SelectedList()) {
        if (r < store.RowCount())
            store.RowAt(r).selected = false;
    }
    selectedRows.clear();
    selectedDirty = false;
}

// Replaces the earlier marks, including rows picked one by one. Header rows are left out. Rows are
// numbered from top to bottom whichever way the range was drawn: from 7 up to 4 the order is 4, 5,
// 6, 7.
void GridControl::Private::MarkRange() {
    ClearSelectedFlags();
    if (row >= 0 && rowSel >= 0) {
        const int first = std::max(look.fixedRows, std::min(row, rowSel));
        const int last = std::min(store.RowCount() - 1, std::max(row, rowSel));
        for (int r = first; r <= last; ++r)
            MarkSelected(r);
    }
    selectedDirty = true;
    Repaint();
}

// Marks a row selected after those selected before it. When the count runs
// out the selected rows are numbered again from 1, keeping their order.
void GridControl::Private::MarkSelected(int r) {
    constexpr unsigned kLastOrder = (1u << 24) - 1;
    // Clearing the selection does not reset the counter, so it keeps growing. If three rows are
    // selected when it reaches 16777215, they become 1 to 3 and the new row gets 4.
    if (lastSelectedOrder >= kLastOrder) {
        const std::vector<int> rows = SelectedList();
        lastSelectedOrder = 0;
        for (int selected : rows)
            store.RowAt(selected).selectedOrder = ++lastSelectedOrder;
    }
    GridRowInfo& info = store.RowAt(r);
    info.selected = true;
    info.selectedOrder = ++lastSelectedOrder;
    selectedDirty = true;
}

// Rebuilds the list only when it is dirty, sorted by the order of selection; rows with equal
// numbers stay in row order. The reference is to the shared cache, whose contents change at the
// next rebuild.
const std::vector<int>& GridControl::Private::SelectedList() const {
    if (selectedDirty) {
        selectedRows.clear();
        for (int r = 0; r < store.RowCount(); ++r) {
            if (store.RowAt(r).selected)
                selectedRows.push_back(r);
        }
        std::stable_sort(selectedRows.begin(), selectedRows.end(), [this](int a, int b) {
            return store.RowAt(a).selectedOrder < store.RowAt(b).selectedOrder;
        });
        selectedDirty = false;
    }
    return selectedRows;
}

// ---- selection ------------------------------------------------------------------

bool GridControl::IsSelected(int row) const { return d->store.RowAt(row).selected; }

void GridControl::SetIsSelected(int row, bool selected) {
    GridRowInfo& info = d->store.RowAt(row);
    // A row that is already selected keeps its place in the order.
    if (info.selected == selected)
        return;
    if (selected)
        d->MarkSelected(row);
    else
        info.selected = false;
    d->selectedDirty = true;
    d->Repaint();
}

int GridControl::SelectedRows() const { return static_cast<int>(d->SelectedList().size()); }

int GridControl::SelectedRow(int index) const {
    const std::vector<int>& rows = d->SelectedList();
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)] : -1;
}

// Both corners are checked before anything changes. A negative row2 or col2 repeats the first
// corner, so (2, 1, -1, 3) selects row 2 from column 1 to 3. SetCurrent shrinks the range to one
// cell, which is why the far corner is set after it and the rows are marked again.
void GridControl::Select(int row1, int col1, int row2, int col2) {
    d->store.CheckCell(row1, col1);
    const int r2 = row2 < 0 ? row1 : row2;
    const int c2 = col2 < 0 ? col1 : col2;
    d->store.CheckCell(r2, c2);
    d->SetCurrent(row1, col1, false, false);
    d->rowSel = r2;
    d->colSel = c2;
    d->MarkRange();
}

// ---- outline ----------------------------------------------------------------------

bool GridControl::IsSubtotal(int row) const { return d->store.RowAt(row).subtotal; }

void GridControl::SetIsSubtotal(int row, bool subtotal) {
    d->store.RowAt(row).subtotal = subtotal;
    // The first subtotal turns outline handling on; taking a subtotal away does not turn it off
    // here.
    d->outlineInUse = d->outlineInUse || subtotal;
    d->RefreshOutline();
}

int GridControl::RowOutlineLevel(int row) const { return d->store.RowAt(row).level; }

void GridControl::SetRowOutlineLevel(int row, int level) {
    d->store.RowAt(row).level = level;
    d->RefreshOutline();
}

int GridControl::IsCollapsed(int row) const { return d->store.RowAt(row).Collapsed(); }

void GridControl::SetIsCollapsed(int row, int state) {
    d->store.CheckRow(row);
    d->SetCollapsed(row, state);
}

GridNode GridControl::GetNode(int row) {
    // A negative row means the current row, which may itself be -1, so the result is checked
    // again. Rows that are not subtotals give an empty node.
    const int r = row < 0 ? d->row : row;
    if (r < 0 || r >= d->store.RowCount() || !d->store.RowAt(r).subtotal)
        return GridNode();
    return GridNode(this, r);
}

int GridControl::GetNodeRow(int row, int relation) const {
    return outline::RelatedRow(d->store, row, relation);
}

// ---- row methods ------------------------------------------------------------------

void GridControl::AddItem(const QString& text, int row) {
    // A negative row appends. A row equal to the row count does the same and is allowed; anything
    // beyond it is an error.
    const int at = row < 0 ? d->store.RowCount() : row;
    if (at > d->store.RowCount())
        GridStore::RaiseOutOfRange("Row", at);
    d->InsertRows(at, 1);
    if (!text.isEmpty()) {
        // Tabs separate the cells, and parts beyond the last column are dropped. The text goes
        // straight into the store after the insertion was announced, so the model has to report
        // the cells as changed.
        const QStringList parts = text.split(QLatin1Char('\t'));
        for (int c = 0; c < parts.size() && c < d->store.ColCount(); ++c)
            d->store.SetText(at, c, parts[c]);
        d->model->CellsChanged(at, 0, at, d->store.ColCount() - 1);
    }
}

void GridControl::RemoveItem(int row) {
    const int r = row < 0 ? d->row : row;
    d->store.CheckRow(r);
    d->RemoveRows(r, 1);
}

// Compares the whole text, not a part of it. A negative column searches the row data as text
// instead of a cell. A negative start begins below the header rows, while 0 includes them.
int GridControl::FindRow(const QString& text, int startRow, int col, bool caseSensitive) const {
    const int first = startRow < 0 ? d->look.fixedRows : startRow;
    if (col >= 0)
        d->store.CheckCol(col);
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = first; r < d->store.RowCount(); ++r) {
        const QString candidate = col < 0 ? d->store.RowAt(r).Data().toString() : d->store.Text(r, col);
        if (candidate.compare(text, sensitivity) == 0)
            return r;
    }
    return -1;
}

int GridControl::FindRowByData(const QVariant& data, int startRow) const {
    const int first = startRow < 0 ? d->look.fixedRows : startRow;
    for (int r = first; r < d->store.RowCount(); ++r) {
        if (d->store.RowAt(r).Data() == data)
            return r;
    }
    return -1;
}

// While drawing is off only the latest request is kept, and SyncAll carries it out later.
void GridControl::ShowCell(int row, int col) {
    d->store.CheckCell(row, col);
    if (!d->Live()) {
        d->pendingShow = true;
        d->pendingShowRow = row;
        d->pendingShowCol = col;
        return;
    }
    d->view->scrollTo(d->model->index(row, col));
}

void GridControl::Clear() {
    if (d->editor)
        d->CancelEdit();
    d->store.ClearCells();
    d->model->AllChanged();
    // Merge ranges are computed from the store, so those found earlier may no longer hold.
    d->InvalidateMerges();
}

void GridControl::Sort(int col, bool ascending) {
    d->store.CheckCol(col);
    if (d->editor)
        d->CancelEdit();
    // Sorting starts below the header rows, which stay in place. Bulk detaches the model
    // meanwhile, so the views are synchronised once instead of following each row.
    d->Bulk([&] { d->store.SortRows(d->look.fixedRows, col, ascending); });
    // The cached list holds row numbers, which may stand for other rows after the sort.
    d->selectedDirty = true;
}

} // namespace platform::grid
