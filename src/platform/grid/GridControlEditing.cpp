/*
 * Runs in-place editing of the current cell, the toggling of check cells and the collapsing of
 * outline rows. BeginEdit asks the handlers, then places a CellEditor over the cell; the editor's
 * signals lead to CommitEdit or CancelEdit, and both end in CloseEditor. The fields editor,
 * editRow and editCol describe the open edit and are reset together. Check cells never get an
 * editor: ToggleCheck raises the edit events and writes the new state itself. The public text
 * methods act on the open editor if there is one, and otherwise on the current cell.
 */
#include "platform/grid/GridControlPrivate.h"

#include "platform/grid/CellFormat.h"
#include "platform/grid/ComboList.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>

#include <exception>

namespace platform::grid {

namespace {

// The editor's signals arrive from its own key handling: an error of the
// control raised on the way (a handler removed the row) ends there.
template <typename Handle>
auto ContainedSlot(Handle handle) {
    // Qt does not support exceptions leaving a slot. Only those derived from std::exception are
    // stopped here.
    return [handle](auto... args) {
        try {
            handle(args...);
        } catch (const std::exception&) {
        }
    };
}

} // namespace

// ---- editing (inner) ----------------------------------------------------------
// Only the user's edits raise edit events; writes made by code never do.

bool GridControl::Private::IsCheckCell(int r, int c) const {
    // Tested first, so the store is asked only about data cells.
    if (!IsDataCell(r, c))
        return false;
    if (store.ColAt(c).dataType == DataBoolean)
        return true;
    const CellExtra* extra = store.ExtraOf(r, c);
    return extra && extra->checked != 0;
}

// Returns true when an editor is open afterwards, including one that was open before the call.
// EditNone stops only edits begun by the user, so code can still open an editor.
bool GridControl::Private::BeginEdit(bool byUser, const QString& typed) {
    if (editor)
        return true;
    const int r = row;
    const int c = col;
    if (!IsDataCell(r, c) || (byUser && editable == EditNone) || IsCheckCell(r, c))
        return false;
    bool cancel = false;
    emit q->BeforeEdit(r, c, cancel);
    if (cancel)
        return false;
    emit q->StartEdit(r, c, cancel);
    // A handler may have moved the current cell; the edit is then dropped, because r and c no
    // longer name it.
    if (cancel || row != r || col != c)
        return false;

    editRow = r;
    editCol = c;
    const ComboList list = ComboList::Parse(store.ColAt(c).comboList);
    // The viewport is the parent, so the rectangle from visualRect can be used as the editor's
    // geometry directly.
    editor = new CellEditor(list, store.Text(r, c), view->viewport());
    if (Live()) {
        // Scrolling comes first because visualRect depends on the scroll position.
        view->scrollTo(model->index(r, c));
        editor->setGeometry(view->visualRect(model->index(r, c)));
    }
    QObject::connect(editor, &CellEditor::Committed, q, ContainedSlot([this] { CommitEdit(); }));
    QObject::connect(editor, &CellEditor::Cancelled, q, ContainedSlot([this] { CancelEdit(); }));
    QObject::connect(editor, &CellEditor::FocusLeft, q, ContainedSlot([this] { CommitEdit(); }));
    QObject::connect(editor, &CellEditor::TextEdited, q, ContainedSlot([this] { emit q->ChangeEdit(); }));
    QObject::connect(editor, &CellEditor::ButtonClicked, q,
                     ContainedSlot([this] { emit q->CellButtonClick(editRow, editCol); }));
    QObject::connect(editor, &CellEditor::ListChosen, q, ContainedSlot([this] {
        // A handler that sets finish to false keeps the editor open after a choice from the list.
        bool finish = true;
        emit q->ComboCloseUp(editRow, editCol, finish);
        if (finish)
            CommitEdit();
    }));
    QObject::connect(editor, &CellEditor::Navigated, q, ContainedSlot([this](int key) {
        // Saved before the commit, since closing the editor resets editRow and editCol to -1.
        const int r = editRow;
        const int c = editCol;
        if (!CommitEdit())
            return;
        // Moves stop at the first non-fixed and the last cell and do not wrap: with one fixed row,
        // Up from row 2 goes to row 1, and Up from row 1 only commits.
        if (key == Qt::Key_Up && r > look.fixedRows)
            SetCurrent(r - 1, c, true, false);
        else if (key == Qt::Key_Down && r + 1 < store.RowCount())
            SetCurrent(r + 1, c, true, false);
        else if (key == Qt::Key_Tab && c + 1 < store.ColCount())
            SetCurrent(r, c + 1, true, false);
        else if (key == Qt::Key_Backtab && c > look.fixedCols)
            SetCurrent(r, c - 1, true, false);
    }));
    editor->show();
    // A typed character replaces the old text; otherwise the text is selected, so that the next
    // key replaces it.
    if (!typed.isEmpty())
        editor->SetText(typed);
    else
        editor->SelectAll();
    editor->setFocus(Qt::OtherFocusReason);
    Repaint();
    return true;
}

bool GridControl::Private::CommitEdit() {
    // True means that no edit is left open. The committing flag stops a second commit from
    // starting while a validation handler runs, for instance when that handler takes the focus
    // away.
    if (!editor || committing)
        return !editor;
    committing = true;
    bool cancel = false;
    emit q->ValidateEdit(editRow, editCol, cancel);
    // The handler may have closed the editor itself, which also counts as not committed. An editor
    // that is still open gets the focus back.
    if (cancel || !editor) {
        committing = false;
        if (editor)
            editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const int r = editRow;
    const int c = editCol;
    // Text and position must be read before CloseEditor clears them.
    const QString stored = editor->StoredText();
    CloseEditor();
    committing = false;
    if (!IsDataCell(r, c))
        return true;   // the validation handler removed the cell
    // The text is stored before AfterEdit is raised, so its handlers read the new value.
    store.SetText(r, c, stored);
    model->CellsChanged(r, c, r, c);
    InvalidateMerges();
    emit q->AfterEdit(r, c);
    return true;
}

void GridControl::Private::CancelEdit() {
    CloseEditor();
}

void GridControl::Private::CloseEditor() {
    if (!editor)
        return;
    CellEditor* closing = editor;
    // Cleared before hiding: hiding can take the focus away, and a commit set off by that must
    // find no editor.
    editor = nullptr;
    closing->hide();
    closing->disconnect(q);
    // Deletion is deferred because this can run inside one of the editor's own signals.
    closing->deleteLater();
    editRow = editCol = -1;
    if (q->isVisible())
        view->setFocus(Qt::OtherFocusReason);
    Repaint();
}

void GridControl::Private::ToggleCheck(int r, int c) {
    bool cancel = false;
    emit q->BeforeEdit(r, c, cancel);
    if (cancel)
        return;
    emit q->ValidateEdit(r, c, cancel);
    if (cancel)
        return;
    // Any state other than 1 counts as unchecked, so 1 becomes 2, and 2 becomes 1.
    const bool checked = q->CellChecked(r, c) == 1;
    const CellExtra* extra = store.ExtraOf(r, c);
    // The new state goes where the old one came from: the cell's own check value if it has one,
    // otherwise its text.
    if (extra && extra->checked != 0)
        store.ExtraFor(r, c).checked = checked ? 2 : 1;
    else
        store.SetText(r, c, CheckedText(!checked));
    model->CellsChanged(r, c, r, c);
    emit q->AfterEdit(r, c);
}

void GridControl::Private::SetCollapsed(int r, int state) {
    // Setting the state a row already has raises no events.
    if (store.RowAt(r).Collapsed() == state)
        return;
    bool cancel = false;
    emit q->BeforeCollapse(r, state, cancel);
    if (cancel)
        return;
    store.RowAt(r).Rare().collapsed = state;
    outlineInUse = true;
    RefreshOutline();
    emit q->AfterCollapse(r, state);
}

// ---- editing (public) -----------------------------------------------------------

void GridControl::EditCell() {
    // Passing false for byUser lets code edit even under EditNone.
    d->BeginEdit(false);
}

QWidget* GridControl::EditWindow() const { return d->editor; }

QString GridControl::EditText() const {
    if (d->editor)
        return d->editor->Text();
    return Text();
}

// For an open editor this is the text that CommitEdit would store, so a ValidateEdit handler can
// look at it beforehand.
QString GridControl::EditValue() const {
    if (d->editor)
        return d->editor->StoredText();
    return Text();
}

// With an editor open only its text changes, and the cell follows on commit. Without one the cell
// is written at once, and nothing happens if there is no current cell.
void GridControl::SetEditText(const QString& text) {
    if (d->editor) {
        d->editor->SetText(text);
        return;
    }
    if (d->row >= 0 && d->col >= 0)
        SetTextMatrix(d->row, d->col, text);
}

void GridControl::EditCut() {
    if (d->editor) {
        d->editor->Cut();
        return;
    }
    // Without an editor the whole cell text is copied, and then the cell is emptied.
    QApplication::clipboard()->setText(Text());
    SetEditText(QString());
}

void GridControl::EditCopy() {
    if (d->editor) {
        d->editor->Copy();
        return;
    }
    QApplication::clipboard()->setText(Text());
}

void GridControl::EditPaste() {
    if (d->editor) {
        d->editor->Paste();
        return;
    }
    SetEditText(QApplication::clipboard()->text());
}

void GridControl::FinishEditing(bool cancel) {
    if (cancel)
        d->CancelEdit();
    else
        d->CommitEdit();
}

} // namespace platform::grid
