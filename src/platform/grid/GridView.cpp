/*
 * Shows the grid's table and passes keys and mouse events to a GridViewInput instead of letting
 * QTableView act on them. The header strip is a second GridView, a child without a strip of its
 * own, which shares the model, delegate and input. It lies in a top margin of the viewport and
 * follows the main view's horizontal scrolling. The model and delegate must be set before
 * CreateFrozenRows, which copies them once.
 */
#include "platform/grid/GridView.h"

#include <QHeaderView>
#include <QScrollBar>

#include <exception>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform::grid {

namespace {

// Input handling ends inside the grid: an error of the control raised while
// it handles a key or a click (a handler removed the row, say) must not
// unwind into the event loop.
template <typename Handle>
bool Contained(Handle handle) {
    try {
        return handle();
    } catch (const std::exception&) {
        // A handler that failed counts as having consumed the event, so keyPressEvent does not
        // offer the key to the parent widget.
        return true;
    }
}

} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // With a minimum of 0, rows and columns can be made narrower than the style's smallest header
    // section.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    viewport()->setMouseTracking(true);   // MouseRow/MouseCol and the resize grip follow the pointer
}

void GridView::SetInput(GridViewInput* input) {
    mInput = input;
    // Reaches a strip that already exists; one created later takes the input over in
    // CreateFrozenRows, so either order works.
    if (mFrozen)
        mFrozen->SetInput(input);
}

void GridView::CreateFrozenRows() {
    if (mFrozen)
        return;
    mFrozen = new GridView(this);
    mFrozen->setModel(model());
    mFrozen->setItemDelegate(itemDelegate());
    // This is also how mousePressEvent recognises the strip and sends the focus to its parent.
    mFrozen->setFocusPolicy(Qt::NoFocus);
    mFrozen->setFrameShape(QFrame::NoFrame);
    mFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mFrozen->SetInput(mInput);
    // The signal reports changes only, so PlaceFrozen also copies the current scroll position.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, mFrozen->horizontalScrollBar(), &QScrollBar::setValue);
    PlaceFrozen();
}

void GridView::SetFrozenHeight(int pixels) {
    if (pixels == mFrozenHeight)
        return;
    mFrozenHeight = pixels;
    PlaceFrozen();
}

void GridView::PlaceFrozen() {
    if (!mFrozen)
        return;
    // The margin pushes the data rows down by the strip's height, and the strip then fills the
    // freed band just inside the frame. A height of 0 removes the margin and hides the strip.
    setViewportMargins(0, mFrozenHeight, 0, 0);
    const int frame = frameWidth();
    mFrozen->setGeometry(frame, frame, viewport()->width(), mFrozenHeight);
    mFrozen->setVisible(mFrozenHeight > 0);
    mFrozen->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFrozen();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    // Fits the strip again when the table recomputes its layout without the widget itself being
    // resized.
    if (mFrozen)
        mFrozen->setGeometry(frameWidth(), frameWidth(), viewport()->width(), mFrozenHeight);
}

// Only computes the target: moveCursor returns an index and the current cell stays where it is.
// Any other key gives an invalid index.
QModelIndex GridView::NavigationTarget(QKeyEvent* event) {
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_Left: action = MoveLeft; break;
    case Qt::Key_Right: action = MoveRight; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    default: return {};
    }
    return moveCursor(action, event->modifiers());
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (mInput && Contained([&] { return mInput->OnKeyPress(event); }))
        return;
    // An ignored key event goes on to the parent widget. QTableView's own key handling is not
    // called in either case.
    event->ignore();
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
    if (mInput)
        Contained([&] { mInput->OnKeyRelease(event); return true; });
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // The header strip takes no focus: its clicks focus the grid's view.
    QWidget* target = focusPolicy() == Qt::NoFocus && parentWidget() ? parentWidget() : this;
    target->setFocus(Qt::MouseFocusReason);
    // Passing this view lets the input tell a click on the strip from one on the data rows, as
    // positions are relative to the view clicked.
    if (mInput && Contained([&] { return mInput->OnMousePress(this, event); }))
        return;
    event->accept();
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    if (mInput)
        Contained([&] { mInput->OnMouseMove(this, event); return true; });
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    if (mInput)
        Contained([&] { mInput->OnMouseRelease(this, event); return true; });
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (mInput)
        Contained([&] { mInput->OnDoubleClick(this, event); return true; });
}

} // namespace platform::grid
