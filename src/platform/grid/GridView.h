#pragma once

#include <QTableView>

namespace platform::grid {

class GridView;

// Where the views hand the user's input: the grid decides what it means.
// Mouse positions are in the viewport of `source`.
class GridViewInput {
public:
    virtual ~GridViewInput() = default;
    virtual bool OnKeyPress(QKeyEvent* event) = 0;                       // true: consumed
    virtual void OnKeyRelease(QKeyEvent* event) = 0;
    virtual bool OnMousePress(GridView* source, QMouseEvent* event) = 0;  // true: consumed
    virtual void OnMouseMove(GridView* source, QMouseEvent* event) = 0;
    virtual void OnMouseRelease(GridView* source, QMouseEvent* event) = 0;
    virtual void OnDoubleClick(GridView* source, QMouseEvent* event) = 0;
};

// The table view inside the grid: no selection or editing of its own; input
// goes to the grid, which keeps the current cell and the selection.
// Header rows are drawn by a strip of the same kind laid over the top margin
// of the viewport, so they stay in place while the data rows scroll.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);

    void SetInput(GridViewInput* input);
    // The cell a navigation key leads to from the current one.
    QModelIndex NavigationTarget(QKeyEvent* event);

    // The strip that draws the header rows (created with the model set).
    GridView* FrozenRows() const { return mFrozen; }
    void CreateFrozenRows();
    void SetFrozenHeight(int pixels);
    int FrozenHeight() const { return mFrozenHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PlaceFrozen();

    GridViewInput* mInput = nullptr;
    GridView* mFrozen = nullptr;   // owned as a child widget
    int mFrozenHeight = 0;
};

} // namespace platform::grid
