/*
 * Wraps a row of items onto as many lines as the given width needs. Arrange does both the
 * measuring and the placing, so the height that heightForWidth announces is the one setGeometry
 * then uses at the same width. The layout owns its items: they come in through addItem and are
 * deleted with it unless takeAt has handed them out.
 */
#include "FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace controls {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), mSpacing(spacing) {}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { mItems.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < mItems.size() ? mItems.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

// Takes the widest and the tallest minimum found, possibly from different items, because every
// item can stand on a line of its own.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : mItems)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : mItems) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? mSpacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : mItems) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The first item of a line is not wrapped, so one wider than the area sticks out instead
        // of leaving an empty line. QRect::right() is left + width - 1, hence the + 1: in an area
        // 100 wide from 0, an item ending at 100 still fits.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + mSpacing;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + mSpacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    return y + lineHeight - rect.y() + margins.bottom();
}

} // namespace controls
