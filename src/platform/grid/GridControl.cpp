/*
 * Carries the grid's public settings for size, current cell, scrolling and appearance over to the
 * state held in `d`. The store holds the cells, the model presents them to the Qt views, and
 * `look` holds drawing settings that the model reads too. Setters that change the grid's shape
 * check their argument, change store or look, bring the current cell back inside the grid, and
 * then have the model and views follow. SetRedraw(false) detaches the model during bulk changes,
 * and switching it on again synchronises everything.
 */
#include "platform/grid/GridControlPrivate.h"

#include "platform/grid/GridGeometry.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::grid {

GridControl::GridControl(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>(this)) {
    // A new grid has one row and one column, set before the model is built on the store.
    d->store.SetRowCount(1);
    d->store.SetColCount(1);
    d->model = new GridModel(d->store, d->look, this);
    d->view = new GridView(this);
    d->delegate = new GridDelegate(*d, this);
    d->view->setModel(d->model);
    d->view->setItemDelegate(d->delegate);
    d->view->SetInput(d.get());
    d->view->CreateFrozenRows();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->view);
    setFocusProxy(d->view);
    SetBackColorBkg(d->backColorBkg);
    d->SyncAll();
    // Connected last, so scroll bar changes during the set-up above do not reach
    // OnScrollBarMoved().
    for (QScrollBar* bar : {d->view->verticalScrollBar(), d->view->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { d->OnScrollBarMoved(); });
}

GridControl::~GridControl() {
    // The view, its delegate and the model read the private state: they go first.
    d->view->SetInput(nullptr);
    // Left to their Qt parent, these would be deleted in the QWidget destructor, after `d` is
    // already gone. The view goes before the delegate and model it uses.
    delete d->view;
    delete d->delegate;
    delete d->model;
}

QTableView* GridControl::View() const { return d->view; }

// ---- size and position ------------------------------------------------------

int GridControl::Rows() const { return d->store.RowCount(); }

void GridControl::SetRows(int rows) {
    if (rows < 0)
        GridStore::RaiseOutOfRange("Rows", rows);
    const int old = d->store.RowCount();
    if (rows == old)
        return;
    // Lowered before the rows go, so the fixed rows do not outnumber the rows left: with 2 fixed
    // rows, SetRows(1) leaves 1.
    if (rows < d->look.fixedRows) {
        d->look.fixedRows = rows;
        d->model->AllChanged();
    }
    if (rows > old) {
        // Both bounds are inclusive: growing from 3 to 5 rows announces rows 3 to 4. The store
        // changes between the two calls, the order in which Qt models report insertions.
        d->model->BeginRowsInserted(old, rows - 1);
        d->store.SetRowCount(rows);
        d->model->EndRowsInserted();
        d->AfterRowsChanged(true);
    } else {
        d->RemoveRows(rows, old - rows);
    }
    d->SyncFrozenHeight();
}

int GridControl::Cols() const { return d->store.ColCount(); }

void GridControl::SetCols(int cols) {
    if (cols < 0)
        GridStore::RaiseOutOfRange("Cols", cols);
    const int old = d->store.ColCount();
    if (cols == old)
        return;
    // An editor on a column about to be dropped is cancelled while its column still exists.
    if (d->editor && d->editCol >= cols)
        d->CancelEdit();
    if (cols < d->look.fixedCols) {
        d->look.fixedCols = cols;
        d->model->AllChanged();
    }
    if (cols > old) {
        d->model->BeginColsInserted(old, cols - 1);
        d->store.SetColCount(cols);
        d->model->EndColsInserted();
        for (int c = old; c < cols; ++c)
            d->SyncCol(c);
    } else {
        d->model->BeginColsRemoved(cols, old - 1);
        d->store.SetColCount(cols);
        d->model->EndColsRemoved();
    }
    // The current column falls back to the last one left, or to -1 when only fixed columns remain.
    // With 1 fixed column, going from 6 to 3 columns moves column 5 to 2, and going to 1 column
    // gives -1.
    if (d->col >= cols)
        d->col = cols > d->look.fixedCols ? cols - 1 : -1;
    if (d->colSel >= cols || d->col < 0)
        d->colSel = d->col;
    // Once there are scrollable columns again, a grid that still has a current row gets its
    // current column back.
    if (d->col < 0 && d->row >= 0 && cols > d->look.fixedCols)
        d->col = d->colSel = d->look.fixedCols;
    if (d->outlineCol >= cols)
        d->outlineCol = 0;
    d->InvalidateMerges();
    d->SyncCurrentIndex();
}

int GridControl::FixedRows() const { return d->look.fixedRows; }

void GridControl::SetFixedRows(int rows) {
    if (rows < 0 || rows > d->store.RowCount())
        GridStore::RaiseOutOfRange("FixedRows", rows);
    const int oldFixed = d->look.fixedRows;
    d->look.fixedRows = rows;
    // Covers the old and the new fixed rows, as rows change kind whether the number rises or
    // falls.
    d->SyncRows(0, std::max(oldFixed, rows));
    if (d->row >= 0 && d->row < rows)
        d->row = d->rowSel = d->FirstDataRow();
    // With no current row so far, for instance because all rows were fixed, the first scrollable
    // row becomes current.
    if (d->row < 0 && d->store.RowCount() > rows) {
        d->row = d->rowSel = rows;
        if (d->col < 0)
            d->col = d->colSel = d->FirstDataCol();
    }
    d->selectedDirty = true;
    d->model->AllChanged();
    d->InvalidateMerges();
    d->SyncCurrentIndex();
}

int GridControl::FixedCols() const { return d->look.fixedCols; }

void GridControl::SetFixedCols(int cols) {
    // A number equal to the column count is accepted and leaves no scrollable column.
    if (cols < 0 || cols > d->store.ColCount())
        GridStore::RaiseOutOfRange("FixedCols", cols);
    d->look.fixedCols = cols;
    if (d->col >= 0 && d->col < cols)
        d->col = d->colSel = d->FirstDataCol();
    d->model->AllChanged();
    d->InvalidateMerges();
    d->SyncCurrentIndex();
}

int GridControl::Row() const { return d->row; }

void GridControl::SetRow(int row) {
    d->store.CheckRow(row);
    // Without a current column the first data column is used, so that setting a row alone yields a
    // full cell.
    d->SetCurrent(row, d->col < 0 ? d->FirstDataCol() : d->col, false, false);
}

int GridControl::Col() const { return d->col; }

void GridControl::SetCol(int col) {
    d->store.CheckCol(col);
    d->SetCurrent(d->row < 0 ? d->FirstDataRow() : d->row, col, false, false);
}

int GridControl::RowSel() const { return d->rowSel; }

// Moves only the far corner of the range; the current cell stays where it is.
void GridControl::SetRowSel(int row) {
    d->store.CheckRow(row);
    d->rowSel = row;
    d->MarkRange();
}

int GridControl::ColSel() const { return d->colSel; }

void GridControl::SetColSel(int col) {
    d->store.CheckCol(col);
    d->colSel = col;
    d->Repaint();
}

// rowAt() gives -1 where no row lies; the result is not allowed below the fixed rows, which are
// not scrolled.
int GridControl::TopRow() const {
    const int first = d->view->rowAt(0);
    return first < 0 ? d->look.fixedRows : std::max(d->look.fixedRows, first);
}

void GridControl::SetTopRow(int row) {
    d->store.CheckRow(row);
    // The model index needs a real column, so column 0 stands in when none is current. A grid
    // without columns has no index to scroll to and the call does nothing.
    if (d->col >= 0 || d->store.ColCount() > 0)
        d->view->scrollTo(d->model->index(row, std::max(0, d->col)), QAbstractItemView::PositionAtTop);
}

// No row at the last pixel means the rows end above the bottom edge, so the last row is the
// answer; a grid without rows gives -1.
int GridControl::BottomRow() const {
    const int last = d->view->rowAt(d->view->viewport()->height() - 1);
    return last < 0 ? d->store.RowCount() - 1 : last;
}

int GridControl::LeftCol() const {
    const int first = d->view->columnAt(0);
    return std::max(d->look.fixedCols, first < 0 ? 0 : first);
}

int GridControl::MouseRow() const { return d->mouseRow; }
int GridControl::MouseCol() const { return d->mouseCol; }

// ---- behaviour ----------------------------------------------------------------

bool GridControl::Redraw() const { return d->redraw; }

// Calls are not counted: one SetRedraw(true) ends any number of SetRedraw(false) calls.
void GridControl::SetRedraw(bool redraw) {
    if (redraw == d->redraw)
        return;
    d->redraw = redraw;
    if (!redraw) {
        d->model->Detach();
        d->view->setUpdatesEnabled(false);
        return;
    }
    d->model->Attach();
    d->view->setUpdatesEnabled(true);
    // The model sent no signals while detached, so the views are brought up to date as a whole.
    d->SyncAll();
}

int GridControl::Editable() const { return d->editable; }
void GridControl::SetEditable(int mode) { d->editable = mode; d->Repaint(); }
bool GridControl::AllowSelection() const { return d->allowSelection; }
void GridControl::SetAllowSelection(bool allow) { d->allowSelection = allow; }
bool GridControl::AllowBigSelection() const { return d->allowBigSelection; }
void GridControl::SetAllowBigSelection(bool allow) { d->allowBigSelection = allow; }
bool GridControl::WordWrap() const { return d->look.wordWrap; }

void GridControl::SetWordWrap(bool wrap) {
    d->look.wordWrap = wrap;
    for (GridView* v : d->Views())
        v->setWordWrap(wrap);
}

int GridControl::ScrollBars() const {
    const auto shown = [](Qt::ScrollBarPolicy policy) { return policy != Qt::ScrollBarAlwaysOff; };
    return (shown(d->view->horizontalScrollBarPolicy()) ? 1 : 0) | (shown(d->view->verticalScrollBarPolicy()) ? 2 : 0);
}

// Bit 1 is the horizontal bar and bit 2 the vertical one: 2 shows only the vertical bar, when
// needed. Other bits are ignored.
void GridControl::SetScrollBars(int setting) {
    const auto policy = [](bool shown) { return shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff; };
    d->view->setHorizontalScrollBarPolicy(policy(setting & 1));
    d->view->setVerticalScrollBarPolicy(policy(setting & 2));
}

int GridControl::RowHeightMin() const { return d->rowHeightMinTwips; }

// Negative heights become 0. Unless Live() holds, the value is only stored here.
void GridControl::SetRowHeightMin(int twips) {
    d->rowHeightMinTwips = std::max(0, twips);
    if (d->Live()) {
        for (GridView* v : d->Views())
            v->verticalHeader()->setDefaultSectionSize(TwipsToPixels(d->DefaultRowHeightTwips()));
        d->SyncRows(0, d->store.RowCount() - 1);
    }
}

int GridControl::MergeCells() const { return d->mergeMode; }

void GridControl::SetMergeCells(int mode) {
    d->mergeMode = mode;
    // Marked even when nothing is refreshed now, so the change of mode is not lost.
    d->mergesDirty = true;
    if (d->Live())
        d->RefreshMerges();
}

OleColor GridControl::BackColor() const { return d->look.backColor; }
// The number is kept as given, so a system colour is read back unchanged.
void GridControl::SetBackColor(OleColor color) { d->look.backColor = color; d->Repaint(); }
OleColor GridControl::ForeColor() const { return d->look.foreColor; }
void GridControl::SetForeColor(OleColor color) { d->look.foreColor = color; d->Repaint(); }
OleColor GridControl::BackColorFixed() const { return d->look.backColorFixed; }
void GridControl::SetBackColorFixed(OleColor color) { d->look.backColorFixed = color; d->Repaint(); }
OleColor GridControl::BackColorBkg() const { return d->backColorBkg; }

void GridControl::SetBackColorBkg(OleColor color) {
    d->backColorBkg = color;
    for (GridView* v : d->Views()) {
        QPalette palette = v->viewport()->palette();
        // The colour is resolved here, once: a system colour does not follow a later palette
        // change until it is set again.
        palette.setColor(QPalette::Base, ToQColor(color));
        v->viewport()->setPalette(palette);
        v->viewport()->setAutoFillBackground(true);
    }
}

QString GridControl::Tag() const { return d->tag; }
void GridControl::SetTag(const QString& tag) { d->tag = tag; }
int GridControl::OutlineCol() const { return d->outlineCol; }

// The column must exist; SetCols() returns the setting to 0 when that column is dropped.
void GridControl::SetOutlineCol(int col) {
    d->store.CheckCol(col);
    d->outlineCol = col;
    d->Repaint();
}

int GridControl::OutlineBar() const { return d->outlineBar; }
void GridControl::SetOutlineBar(int style) { d->outlineBar = style; d->Repaint(); }

} // namespace platform::grid
