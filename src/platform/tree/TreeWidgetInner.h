#pragma once

#include <QTreeWidget>

#include <functional>

class QMimeData;

namespace platform::tree {

// The QTreeWidget under a TreeView: turns mouse and drag input into the
// tree's events and ignores user input while the tree is busy.
class TreeWidgetInner : public QTreeWidget {
public:
    explicit TreeWidgetInner(QWidget* parent);

    std::function<bool()> isBusy;
    std::function<void(int button, int shift, int x, int y)> mouseDown;
    std::function<void()> dblClick;
    // The user moved the current node with the keyboard.
    std::function<void(QTreeWidgetItem*)> keyNavigated;
    std::function<void(const QMimeData*, long& effect, int button, int shift, int x, int y, int state)> dragOver;
    std::function<void(const QMimeData*, long& effect, int button, int shift, int x, int y)> dragDrop;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Busy() const { return isBusy && isBusy(); }
    // Raises OLEDragOver and accepts or refuses the move by the effect set.
    void OfferDrag(QDragMoveEvent* event, int state);
};

// Button and shift codes of the tree's mouse events (1 left, 2 right, 4 middle;
// 1 Shift, 2 Ctrl, 4 Alt).
int ButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);

} // namespace platform::tree
