/*
 * Paints one grid cell at a time, asking the model for colours, text and check state by role, and
 * GridPaintState for highlight, current cell, outline and cell button. Painting goes in layers:
 * background, outline button, check box, the style's own text and picture, the cell button, then
 * header lines and the current cell's frame. Along the way the content rectangle shrinks from the
 * left for the outline and from the right for the button, while frames and boxes are placed from
 * the untouched cell rectangle. The static rectangle functions are public, so other code can use
 * the same geometry the painting uses.
 */
#include "platform/grid/GridDelegate.h"

#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace platform::grid {

namespace {

constexpr int OutlineButtonPixels = 9;
constexpr int CheckBoxPixels = 13;

void DrawOutlineButton(QPainter* painter, const QRect& box, bool collapsed) {
    painter->save();
    painter->setPen(QApplication::palette().color(QPalette::Dark));
    painter->setBrush(QApplication::palette().color(QPalette::Base));
    // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle, so
    // it is shrunk by one to stay inside the box.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->setPen(QApplication::palette().color(QPalette::Text));
    const int midY = box.center().y();
    const int midX = box.center().x();
    painter->drawLine(box.left() + 2, midY, box.right() - 2, midY);
    // The horizontal stroke is there in both states; the vertical one turns the minus into a plus.
    if (collapsed)
        painter->drawLine(midX, box.top() + 2, midX, box.bottom() - 2);
    painter->restore();
}

} // namespace

GridDelegate::GridDelegate(const GridPaintState& state, QObject* parent) : QStyledItemDelegate(parent), mState(state) {}

// QRect::right() is the last pixel inside, hence the + 1: a cell covering x 0 to 99 gets a button
// covering 84 to 99.
QRect GridDelegate::CellButtonRect(const QRect& cell) {
    return QRect(cell.right() - CellButtonPixels + 1, cell.top(), CellButtonPixels, cell.height());
}

QRect GridDelegate::OutlineButtonRect(const QRect& cell, int level) {
    // Centres the button in its level's indent step: at level 1 in a cell starting at 0, left is
    // 14 + (14 - 9) / 2 = 16.
    const int left = cell.left() + level * IndentPixels + (IndentPixels - OutlineButtonPixels) / 2;
    return QRect(left, cell.center().y() - OutlineButtonPixels / 2, OutlineButtonPixels, OutlineButtonPixels);
}

QRect GridDelegate::CheckBoxRect(const QRect& cell) {
    return QRect(cell.center().x() - CheckBoxPixels / 2, cell.center().y() - CheckBoxPixels / 2, CheckBoxPixels,
                 CheckBoxPixels);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row();
    const int col = index.column();
    const bool fixed = index.data(GridModel::IsFixedRole).toBool();
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Selection and focus are painted by hand here, so the style must not add its own.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // Without this the style would draw a second check box beside the text.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;

    QColor back = index.data(Qt::BackgroundRole).value<QBrush>().color();
    QColor fore = index.data(Qt::ForegroundRole).value<QBrush>().color();
    if (!fixed && mState.IsCellHighlighted(row, col) && !mState.IsCurrentCell(row, col)) {
        back = opt.palette.color(QPalette::Highlight);
        fore = opt.palette.color(QPalette::HighlightedText);
    }
    painter->fillRect(opt.rect, back);
    // The background is already filled; a brush left here would let the style paint over the
    // outline button.
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, fore);

    int level = 0;
    bool hasButton = false;
    bool collapsed = false;
    if (mState.OutlineOf(row, col, level, hasButton, collapsed)) {
        if (hasButton)
            DrawOutlineButton(painter, OutlineButtonRect(opt.rect, level), collapsed);
        // Indents by one step more than the level even without a button, so text lines up among
        // nodes of the same level.
        opt.rect.setLeft(opt.rect.left() + (level + 1) * IndentPixels);
    }

    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        QStyleOptionViewItem box(opt);
        // Uses the full cell, so the box stays centred whatever the outline indent.
        box.rect = CheckBoxRect(option.rect);
        box.state |= check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter);
        opt.text.clear();
    }
    const int pictureAt = index.data(GridModel::PictureAlignmentRole).toInt();
    if (pictureAt >= AlignRightTop && pictureAt <= AlignRightBottom) {
        opt.decorationPosition = QStyleOptionViewItem::Right;
        opt.decorationAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    const bool button = mState.ShowsCellButton(row, col);
    // Ends the content just before the button, so text is cut off there and not hidden beneath it.
    if (button)
        opt.rect.setRight(opt.rect.right() - CellButtonPixels);
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter);

    if (button) {
        QStyleOptionButton push;
        push.rect = CellButtonRect(option.rect);
        push.text = QStringLiteral("...");
        push.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &push, painter);
    }
    if (fixed) {
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Dark));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
    if (mState.IsCurrentCell(row, col)) {
        painter->save();
        painter->setPen(QPen(opt.palette.color(QPalette::Highlight), 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

} // namespace platform::grid
