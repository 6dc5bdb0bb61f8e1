/*
 * Turns key, mouse and scroll input from the grid's views into control events and grid actions.
 * Handlers are asked first where they have a say: they can set a cancel flag or zero a key code,
 * and the default action is then skipped. A mouse press records what has begun (a column resize, a
 * possible drag or a range selection), moves carry it on, and the release ends it. Keys and clicks
 * can also start an edit or toggle a check cell. For scrolling, the last accepted position is
 * remembered so that a refused scroll can be undone.
 */
#include "platform/grid/GridControlPrivate.h"

#include "platform/grid/GridGeometry.h"
#include "platform/grid/KeyCodes.h"

#include <QApplication>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace platform::grid {

QPoint GridControl::Private::ToTwips(GridView* source, const QPoint& viewportPos) const {
    // Each view has its own viewport origin; mapping to the control first gives handlers the same
    // coordinates whichever view was hit.
    const QPoint local = source->viewport()->mapTo(q, viewportPos);
    return QPoint(PixelsToTwips(local.x()), PixelsToTwips(local.y()));
}

// Finds the column whose right edge is within 3 pixels, and only in the fixed rows. Both sides are
// probed, so the edge can be gripped from the neighbouring column: with an edge at 100 and the
// mouse at 102, the probe at 99 finds the column and the distance of 2 is accepted.
int GridControl::Private::ColumnEdgeAt(GridView* source, const QPoint& viewportPos) const {
    constexpr int grip = 3;
    const int r = source->rowAt(viewportPos.y());
    if (r < 0 || r >= look.fixedRows)
        return -1;
    for (int c : {source->columnAt(viewportPos.x() - grip), source->columnAt(viewportPos.x() + grip)}) {
        // There is no column past the last one; the left probe can still find the last column's
        // edge.
        if (c < 0)
            continue;
        const int edge = source->columnViewportPosition(c) + source->columnWidth(c);
        if (std::abs(viewportPos.x() - edge) <= grip)
            return c;
    }
    return -1;
}

// True means that the key is used up.
bool GridControl::Private::OnKeyPress(QKeyEvent* event) {
    int keyCode = VirtualKeyCode(event->key());
    const int shift = ShiftStateOf(event->modifiers());
    if (keyCode != 0) {
        emit q->KeyDown(keyCode, shift);
        // Only zero has an effect here: any other change by the handler is ignored, as the steps
        // below work from the original event.
        if (keyCode == 0)
            return true;
    }
    const QModelIndex target = view->NavigationTarget(event);
    if (target.isValid()) {
        // Keeps the target out of the fixed cells: with one fixed column, a target in column 0
        // becomes column 1.
        const int r = std::max(target.row(), look.fixedRows);
        const int c = std::max(target.column(), look.fixedCols);
        if (IsDataCell(r, c))
            SetCurrent(r, c, true, (event->modifiers() & Qt::ShiftModifier) && allowSelection);
        return true;
    }
    if (event->key() == Qt::Key_F2 && editable != EditNone) {
        BeginEdit(true);
        return true;
    }
    const QString text = event->text();
    // Control and Alt combinations are not typing, so they raise no KeyPress.
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return keyCode != 0;
    int keyAscii = text.at(0).unicode();
    // The handler may replace the character; the changed one then toggles the check or starts the
    // edit.
    emit q->KeyPress(keyAscii);
    if (keyAscii == 0)
        return true;
    if (keyAscii == ' ' && IsCheckCell(row, col) && editable != EditNone) {
        ToggleCheck(row, col);
        return true;
    }
    // The character is handed to the editor, where it replaces the cell's text. Check cells are
    // turned away by BeginEdit.
    if (QChar(keyAscii).isPrint() && editable != EditNone)
        BeginEdit(true, QString(QChar(keyAscii)));
    return true;
}

void GridControl::Private::OnKeyRelease(QKeyEvent* event) {
    int keyCode = VirtualKeyCode(event->key());
    if (keyCode != 0)
        emit q->KeyUp(keyCode, ShiftStateOf(event->modifiers()));
}

// The handlers come first, then any open edit is committed, and only then does a left click act.
// The targets are tried in order: column edge, outline button, cell button, row selector and
// finally the cell itself.
bool GridControl::Private::OnMousePress(GridView* source, QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = source->indexAt(pos);
    mouseRow = index.isValid() ? index.row() : -1;
    mouseCol = index.isValid() ? index.column() : -1;
    const int button = MouseButtonOf(event->button());
    const int shift = ShiftStateOf(event->modifiers());
    const QPoint twips = ToTwips(source, pos);
    bool cancel = false;
    // The click ends the edit that was open; one the handlers opened (a
    // pop-up menu's command, say) stays open.
    const CellEditor* const open = editor.data();
    emit q->BeforeMouseDown(button, shift, twips.x(), twips.y(), cancel);
    if (cancel)
        return true;
    emit q->MouseDown(button, shift, twips.x(), twips.y());
    // If validation refuses the text the click goes no further, so the current cell stays with the
    // open edit.
    if (editor && editor.data() == open && !CommitEdit())
        return true;
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return true;
    // The event's row is -1 because a column is being resized.
    if (const int edge = ColumnEdgeAt(source, pos); edge >= 0) {
        bool refused = false;
        emit q->BeforeUserResize(-1, edge, refused);
        if (refused)
            return true;
        resizingCol = edge;
        resizeStartX = pos.x();
        resizeStartWidth = source->columnWidth(edge);
        return true;
    }
    const int r = index.row();
    const int c = index.column();
    const QRect cell = source->visualRect(index);

    int level = 0;
    bool hasButton = false;
    bool collapsed = false;
    // The button reacts up to 2 pixels outside its drawn rectangle, which makes it easier to hit.
    if (OutlineOf(r, c, level, hasButton, collapsed) && hasButton
        && GridDelegate::OutlineButtonRect(cell, level).adjusted(-2, -2, 2, 2).contains(pos)) {
        SetCollapsed(r, collapsed ? OutlineExpanded : OutlineCollapsed);
        return true;
    }
    if (ShowsCellButton(r, c) && GridDelegate::CellButtonRect(cell).contains(pos)) {
        emit q->CellButtonClick(r, c);
        return true;
    }
    if (c < look.fixedCols && allowBigSelection && IsDataCell(r, look.fixedCols)) {
        // The row selector: the whole row, or the rows down to it with Shift.
        const bool extend = (event->modifiers() & Qt::ShiftModifier) && allowSelection;
        // With Shift the current row stays as the anchor: from row 3, a Shift click beside row 6
        // marks rows 3 to 6; a plain click marks row 6 alone.
        SetCurrent(extend ? row : r, look.fixedCols, true, false);
        if (row >= 0) {
            rowSel = r;
            colSel = store.ColCount() - 1;
            MarkRange();
        }
        return true;
    }
    if (!IsDataCell(r, c))
        return true;
    // Noted before SetCurrent changes it. Under EditKbdMouse the first click on a cell only moves
    // there, and a click on the cell that was already current starts the edit.
    const bool wasCurrent = r == row && c == col;
    if (event->modifiers() & Qt::ControlModifier) {
        q->SetIsSelected(r, !store.RowAt(r).selected);
        SetCurrent(r, c, true, false, true);
    } else {
        SetCurrent(r, c, true, (event->modifiers() & Qt::ShiftModifier) && allowSelection);
    }
    if (row != r || col != c)
        return true;   // the move was refused
    // Only a click on the box itself toggles; elsewhere in the cell it just makes the cell
    // current.
    if (IsCheckCell(r, c) && editable != EditNone && GridDelegate::CheckBoxRect(cell).contains(pos)) {
        ToggleCheck(r, c);
        return true;
    }
    if (wasCurrent && editable == EditKbdMouse)
        BeginEdit(true);
    // Dragging is armed only here, so clicks on edges, buttons, row selectors or refused cells
    // cannot turn into a drag.
    pressPos = pos;
    dragArmed = true;
    selecting = allowSelection;
    return true;
}

void GridControl::Private::OnMouseMove(GridView* source, QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = source->indexAt(pos);
    mouseRow = index.isValid() ? index.row() : -1;
    mouseCol = index.isValid() ? index.column() : -1;
    if (resizingCol >= 0) {
        // Measured from the press and not from the previous move, so rounding does not add up. A
        // column 80 pixels wide gripped at 200 becomes 30 at 150, and at 100 the result of -20 is
        // raised to 0.
        const int pixels = std::max(0, resizeStartWidth + pos.x() - resizeStartX);
        store.ColAt(resizingCol).widthTwips = PixelsToTwips(pixels);
        SyncCol(resizingCol);
        return;
    }
    // With no left button held, the move only updates the cursor to show where a column can be
    // resized.
    if (!(event->buttons() & Qt::LeftButton)) {
        source->viewport()->setCursor(ColumnEdgeAt(source, pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    if (!dragArmed)
        return;
    // Small movements during a click do not count as a drag.
    if ((pos - pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    static const QMetaMethod startDrag = QMetaMethod::fromSignal(&GridControl::StartDrag);
    // If nothing is connected to StartDrag, the move goes straight on to range selection.
    if (q->isSignalConnected(startDrag)) {
        dragArmed = false;
        bool cancel = false;
        emit q->StartDrag(row, col, cancel);
        if (!cancel)
            return;   // the window took over the drag
    }
    // Compared with the end of the selection, so that moves within one cell do not set it again.
    if (selecting && IsDataCell(mouseRow, mouseCol) && (mouseRow != rowSel || mouseCol != colSel))
        SetCurrent(mouseRow, mouseCol, true, true);
}

void GridControl::Private::OnMouseRelease(GridView* source, QMouseEvent* event) {
    dragArmed = false;
    selecting = false;
    if (resizingCol >= 0) {
        const int resized = resizingCol;
        // Cleared before AfterUserResize is raised, so its handlers no longer see a resize in
        // progress.
        resizingCol = -1;
        // Handlers may have removed columns during the drag, so the index is checked again.
        if (resized < store.ColCount())
            store.ColAt(resized).widthByUser = true;
        emit q->AfterUserResize(-1, resized);
    }
    const QPoint twips = ToTwips(source, event->position().toPoint());
    emit q->MouseUp(MouseButtonOf(event->button()), ShiftStateOf(event->modifiers()), twips.x(), twips.y());
    // Click follows MouseUp, and only for the left button.
    if (event->button() == Qt::LeftButton)
        emit q->Click();
}

void GridControl::Private::OnDoubleClick(GridView* source, QMouseEvent* event) {
    const QModelIndex index = source->indexAt(event->position().toPoint());
    emit q->DblClick();
    // Compared after DblClick is raised, so a handler that moved the current cell prevents the
    // edit.
    if (!index.isValid() || index.row() != row || index.column() != col)
        return;
    if (editable != EditNone && !IsCheckCell(row, col))
        BeginEdit(true);
}

void GridControl::Private::OnScrollBarMoved() {
    // Putting the bars back below moves them again, and that move must not raise another
    // BeforeScroll.
    if (restoringScroll)
        return;
    QScrollBar* vertical = view->verticalScrollBar();
    QScrollBar* horizontal = view->horizontalScrollBar();
    const int newTop = q->TopRow();
    const int newLeft = q->LeftCol();
    if (shownTopRow < 0) {
        // Nothing scrolled yet: the view stood at its first scrollable cell.
        shownTopRow = look.fixedRows;
        shownLeftCol = look.fixedCols;
    }
    // A move that keeps the same top row and left column raises no events, but its bar values are
    // remembered as the place to return to.
    if (newTop == shownTopRow && newLeft == shownLeftCol) {
        shownTopRow = newTop;
        shownLeftCol = newLeft;
        shownScrollV = vertical->value();
        shownScrollH = horizontal->value();
        return;
    }
    bool cancel = false;
    emit q->BeforeScroll(shownTopRow, shownLeftCol, newTop, newLeft, cancel);
    if (cancel) {
        restoringScroll = true;
        vertical->setValue(shownScrollV);
        horizontal->setValue(shownScrollH);
        restoringScroll = false;
        return;
    }
    const int oldTop = shownTopRow;
    const int oldLeft = shownLeftCol;
    // Updated before AfterScroll is raised, so a handler that scrolls again is compared with the
    // new position.
    shownTopRow = newTop;
    shownLeftCol = newLeft;
    shownScrollV = vertical->value();
    shownScrollH = horizontal->value();
    emit q->AfterScroll(oldTop, oldLeft, newTop, newLeft);
}

} // namespace platform::grid
