#pragma once

#include <QRect>
#include <QStyledItemDelegate>

namespace platform::grid {

// What drawing needs to know of the grid's state.
class GridPaintState {
public:
    virtual ~GridPaintState() = default;
    virtual bool IsCellHighlighted(int row, int col) const = 0;
    virtual bool IsCurrentCell(int row, int col) const = 0;
    virtual bool ShowsCellButton(int row, int col) const = 0;
    // Outline drawing in this cell: indent level, whether it draws a button
    // and whether the node is collapsed. False when the cell draws no tree.
    virtual bool OutlineOf(int row, int col, int& level, bool& hasButton, bool& collapsed) const = 0;
};

// Draws cells: header cells raised, the selection, check boxes centred, the
// outline's indent and expand buttons, the cell button of "..." columns.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int IndentPixels = 14;
    static constexpr int CellButtonPixels = 16;

    explicit GridDelegate(const GridPaintState& state, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QRect CellButtonRect(const QRect& cell);
    static QRect OutlineButtonRect(const QRect& cell, int level);
    static QRect CheckBoxRect(const QRect& cell);

private:
    const GridPaintState& mState;
};

} // namespace platform::grid
