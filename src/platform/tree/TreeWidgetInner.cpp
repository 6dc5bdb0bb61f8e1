/*
 * Feeds the tree widget's input events to the std::function hooks its owner sets, skipping a hook
 * left empty. A press reaches its hook before Qt handles it, double clicks and key presses after.
 * Drags and drops bypass QTreeWidget's own handling: the effect passed by reference to the hook
 * decides whether the event is accepted and with which action.
 */
#include "platform/tree/TreeWidgetInner.h"

#include "platform/tree/TreeView.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform::tree {

namespace {

constexpr int DragStateEnter = 0;
constexpr int DragStateLeave = 1;
constexpr int DragStateOver = 2;

long EffectOf(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction:
        return vbDropEffectCopy;
    case Qt::MoveAction:
        return vbDropEffectMove;
    default:
        return vbDropEffectNone;
    }
}

// Move is tested first, so an effect with both bits becomes a move; with neither bit the callers
// refuse the event.
Qt::DropAction ActionOf(long effect) {
    if (effect & vbDropEffectMove) return Qt::MoveAction;
    if (effect & vbDropEffectCopy) return Qt::CopyAction;
    return Qt::IgnoreAction;
}

} // namespace

// The bits add up: left and middle held during a drag give 1 + 4 = 5.
int ButtonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

TreeWidgetInner::TreeWidgetInner(QWidget* parent) : QTreeWidget(parent) {}

void TreeWidgetInner::mousePressEvent(QMouseEvent* event) {
    if (Busy()) return event->ignore();
    const QPoint at = event->position().toPoint();
    // Runs before the base class changes the current item, so the hook still sees the one from
    // before this press.
    if (mouseDown) mouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y());
    QTreeWidget::mousePressEvent(event);
}

void TreeWidgetInner::mouseReleaseEvent(QMouseEvent* event) {
    if (Busy()) return event->ignore();
    QTreeWidget::mouseReleaseEvent(event);
}

void TreeWidgetInner::mouseDoubleClickEvent(QMouseEvent* event) {
    if (Busy()) return event->ignore();
    QTreeWidget::mouseDoubleClickEvent(event);
    if (dblClick) dblClick();
}

void TreeWidgetInner::keyPressEvent(QKeyEvent* event) {
    if (Busy()) return event->ignore();
    // Kept only for comparison: a key that leaves the current item as it was raises nothing.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // A node reached with the arrow keys is chosen as a click chooses it.
    if (currentItem() && currentItem() != before && keyNavigated) keyNavigated(currentItem());
}

void TreeWidgetInner::OfferDrag(QDragMoveEvent* event, int state) {
    if (Busy()) return event->ignore();
    // The proposed action is the hook's starting value and stands if the hook is unset or leaves
    // it alone. A proposed link starts as none.
    long effect = EffectOf(event->proposedAction());
    const QPoint at = event->position().toPoint();
    if (dragOver)
        dragOver(event->mimeData(), effect, ButtonCode(event->buttons()), ShiftCode(event->modifiers()), at.x(),
                 at.y(), state);
    const Qt::DropAction action = ActionOf(effect);
    if (action == Qt::IgnoreAction) return event->ignore();
    event->setDropAction(action);
    event->accept();
}

void TreeWidgetInner::dragEnterEvent(QDragEnterEvent* event) {
    OfferDrag(event, DragStateEnter);
    // Keep receiving moves over other nodes even when this one refused.
    if (!Busy()) event->accept();
}

void TreeWidgetInner::dragMoveEvent(QDragMoveEvent* event) { OfferDrag(event, DragStateOver); }

void TreeWidgetInner::dragLeaveEvent(QDragLeaveEvent* event) {
    // A leave carries no data or position, so the hook gets null and -1, -1, and what it writes to
    // effect is dropped.
    long effect = vbDropEffectNone;
    if (dragOver && !Busy()) dragOver(nullptr, effect, 0, 0, -1, -1, DragStateLeave);
    event->accept();
}

// The base class is not called, so Qt moves no items itself; changing the tree is left to the
// hook.
void TreeWidgetInner::dropEvent(QDropEvent* event) {
    if (Busy()) return event->ignore();
    long effect = EffectOf(event->dropAction());
    const QPoint at = event->position().toPoint();
    if (dragDrop)
        dragDrop(event->mimeData(), effect, ButtonCode(event->buttons()), ShiftCode(event->modifiers()), at.x(),
                 at.y());
    const Qt::DropAction action = ActionOf(effect);
    if (action == Qt::IgnoreAction) return event->ignore();
    event->setDropAction(action);
    event->accept();
}

} // namespace platform::tree
