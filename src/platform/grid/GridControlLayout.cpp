/*
 * Stores the size, look and order of columns and rows, and reports where they stand in the
 * control. Setters write to the store first and then pass on only what the change needs: a sync
 * for sizes and hidden flags, a repaint for look, a queued refresh for merge flags. Sizes are kept
 * in twips and become pixels on the way to the views. While drawing is off the store still takes
 * changes, and the views catch up at the next full sync.
 */
#include "platform/grid/GridControlPrivate.h"

#include "platform/grid/ComboList.h"
#include "platform/grid/GridGeometry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace platform::grid {

// ---- columns --------------------------------------------------------------------

namespace {

// Applies a column setter to one column, or to every column for -1.
template <typename Apply>
void ForColumns(const GridStore& store, int col, Apply apply) {
    // With no columns, -1 does nothing; other indices go to CheckCol before the setter runs.
    if (col == -1) {
        for (int c = 0; c < store.ColCount(); ++c)
            apply(c);
        return;
    }
    store.CheckCol(col);
    apply(col);
}

} // namespace

QString GridControl::ColKey(int col) const { return d->store.ColAt(col).key; }

void GridControl::SetColKey(int col, const QString& key) {
    ForColumns(d->store, col, [&](int c) { d->store.ColAt(c).key = key; });
}

int GridControl::ColIndex(const QString& key) const { return d->store.ColIndex(key); }
int GridControl::ColWidth(int col) const { return d->ColWidthTwips(col); }

// A negative width is stored as 0, because a negative value in the store stands for the standard
// width: asking for -5 gives a column of width 0, not a default one.
void GridControl::SetColWidth(int col, int twips) {
    ForColumns(d->store, col, [&](int c) {
        d->store.ColAt(c).widthTwips = std::max(0, twips);
        d->SyncCol(c);
    });
}

bool GridControl::ColWidthByUser(int col) const { return d->store.ColAt(col).widthByUser; }

// Measures the header rows and the data rows row1 to row2, and returns one width in twips per
// column. The store is not changed; the caller decides whether to apply the widths.
QVector<int> GridControl::ColFitWidths(int row1, int row2) const {
    const GridStore& store = d->store;
    const int cols = store.ColCount();
    const int fixedRows = std::min(d->look.fixedRows, store.RowCount());
    QVector<int> pixels(cols, 0);
    QFont boldFont = d->view->font();
    boldFont.setBold(true);
    const QFontMetrics plain(d->view->font());
    const QFontMetrics bold(boldFont);
    // The room the style leaves on either side of an item's text.
    const int margin = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, d->view) + 1);
    const int iconRoom = d->view->iconSize().isValid()
                             ? d->view->iconSize().width() + margin
                             : QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, d->view) + margin;
    std::vector<MergeRange> headerMerges;
    // Worked out afresh because d->merges may be out of date until the queued refresh has run.
    // Only header ranges spanning several columns are kept: their text has more room than one
    // column, so it must not widen a single one.
    for (const MergeRange& range : ComputeMerges(store, d->mergeMode, d->look.fixedRows, d->look.fixedCols))
        if (range.colSpan > 1 && range.row < fixedRows)
            headerMerges.push_back(range);
    const auto mergedAcross = [&](int r, int c) {
        return std::any_of(headerMerges.begin(), headerMerges.end(),
                           [&](const MergeRange& range) { return range.Contains(r, c); });
    };
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    const auto measure = [&](int r, int c) {
        const CellExtra* extra = store.ExtraOf(r, c);
        int width = 0;
        const QString text = d->model->DisplayText(r, c);
        if (!text.isEmpty()) {
            const QFontMetrics& metrics = extra && extra->bold ? bold : plain;
            // Text with line breaks needs only the width of its longest line, and the margin is
            // added once.
            for (const QString& line : text.split(lineBreak))
                width = std::max(width, metrics.horizontalAdvance(line));
            width += margin;
        }
        if (extra && extra->picture.isValid() && !extra->picture.isNull())
            width += iconRoom;
        int level = 0;
        bool hasButton = false;
        bool collapsed = false;
        // An outline cell is indented even when its text is empty. Level 0 takes one step and
        // level 2 takes three.
        if (d->OutlineOf(r, c, level, hasButton, collapsed))
            width += (level + 1) * GridDelegate::IndentPixels;
        return width;
    };
    // Starting below the header rows keeps them from being measured again as data. If row2 lies
    // above this row, no data is measured and the header alone sets the width.
    const int first = std::max(row1, fixedRows);
    const int last = std::min(row2, store.RowCount() - 1);
    for (int c = 0; c < cols; ++c) {
        int widest = 0;
        for (int r = 0; r < fixedRows; ++r)
            if (!mergedAcross(r, c))
                widest = std::max(widest, measure(r, c));
        int widestData = 0;
        for (int r = first; r <= last; ++r)
            widestData = std::max(widestData, measure(r, c));
        // The cell button is drawn in data cells, so its room is added to the data width only, and
        // only when some data was measured.
        if (widestData > 0 && ComboList::Parse(store.ColAt(c).comboList).IsEllipsis())
            widestData += GridDelegate::CellButtonPixels;
        // One pixel more for the grid line at the cell's right edge.
        pixels[c] = PixelsToTwips(std::max(widest, widestData) + 1);
    }
    return pixels;
}

int GridControl::ColAlignment(int col) const { return d->store.ColAt(col).alignment; }

void GridControl::SetColAlignment(int col, int alignment) {
    ForColumns(d->store, col, [&](int c) { d->store.ColAt(c).alignment = alignment; });
    d->Repaint();
}

// A negative fixed alignment means none was set, so the header follows the column's own alignment.
int GridControl::FixedAlignment(int col) const {
    const GridColInfo& info = d->store.ColAt(col);
    return info.fixedAlignment < 0 ? info.alignment : info.fixedAlignment;
}

void GridControl::SetFixedAlignment(int col, int alignment) {
    ForColumns(d->store, col, [&](int c) { d->store.ColAt(c).fixedAlignment = alignment; });
    d->Repaint();
}

QString GridControl::ColFormat(int col) const { return d->store.ColAt(col).format; }

void GridControl::SetColFormat(int col, const QString& format) {
    ForColumns(d->store, col, [&](int c) { d->store.ColAt(c).format = format; });
    d->Repaint();
}

int GridControl::ColDataType(int col) const { return d->store.ColAt(col).dataType; }

void GridControl::SetColDataType(int col, int dataType) {
    ForColumns(d->store, col, [&](int c) { d->store.ColAt(c).dataType = dataType; });
    d->Repaint();
}

QString GridControl::ColComboList(int col) const { return d->store.ColAt(col).comboList; }

void GridControl::SetColComboList(int col, const QString& list) {
    ForColumns(d->store, col, [&](int c) { d->store.ColAt(c).comboList = list; });
    d->Repaint();
}

bool GridControl::ColHidden(int col) const { return d->store.ColAt(col).hidden; }

// A width set while the column is hidden stays in the store; SyncCol applies it when the column is
// shown again.
void GridControl::SetColHidden(int col, bool hidden) {
    ForColumns(d->store, col, [&](int c) {
        d->store.ColAt(c).hidden = hidden;
        d->SyncCol(c);
    });
}

bool GridControl::MergeCol(int col) const { return d->store.ColAt(col).mergeCol; }

// The refresh is queued, so setting the flag on many columns in a row computes the ranges once.
void GridControl::SetMergeCol(int col, bool merge) {
    ForColumns(d->store, col, [&](int c) { d->store.ColAt(c).mergeCol = merge; });
    d->InvalidateMerges();
}

QVariant GridControl::ColData(int col) const { return d->store.ColAt(col).data; }

void GridControl::SetColData(int col, const QVariant& data) {
    ForColumns(d->store, col, [&](int c) { d->store.ColAt(c).data = data; });
}

void GridControl::SetColPosition(int col, int position) {
    d->store.CheckCol(col);
    d->store.CheckCol(position);
    if (col == position)
        return;
    // The editor remembers its column by index, which would name another column after the move.
    if (d->editor)
        d->CancelEdit();
    // The destination is the index the column lands in front of, counted before the move, as in
    // Qt's beginMoveColumns. Moving 1 to 3 passes 4; moving 3 to 1 passes 1.
    d->model->BeginColsMoved(col, col, position < col ? position : position + 1);
    d->store.MoveCol(col, position);
    d->model->EndColsMoved();
    // The columns between the two indices have shifted by one, so their widths and hidden flags
    // are sent to the views again. Moving 1 to 3 touches 1, 2 and 3.
    for (int c = std::min(col, position); c <= std::max(col, position); ++c)
        d->SyncCol(c);
    d->InvalidateMerges();
    d->Repaint();
}

// Adds up the visible columns to the left, takes off the scroll position and adds the viewport's
// offset in the control. Each width is rounded to pixels on its own, as SyncCol does, so the sum
// matches what is drawn. A column scrolled out to the left can give a negative result.
int GridControl::ColPos(int col) const {
    d->store.CheckCol(col);
    int pixels = 0;
    for (int c = 0; c < col; ++c) {
        if (!d->store.ColAt(c).hidden)
            pixels += TwipsToPixels(d->ColWidthTwips(c));
    }
    pixels -= d->view->horizontalScrollBar()->value();
    return PixelsToTwips(pixels + d->view->viewport()->mapTo(this, QPoint(0, 0)).x());
}

// ---- rows -----------------------------------------------------------------------

QVariant GridControl::RowData(int row) const { return d->store.RowAt(row).Data(); }
void GridControl::SetRowData(int row, const QVariant& data) { d->store.RowAt(row).Rare().data = data; }
int GridControl::RowHeight(int row) const { return d->RowHeightTwips(row); }

// A row of -1 sets every row. Negative heights become 0, since a negative stored height means the
// default height. SyncRows also adjusts the header strip when a header row is resized.
void GridControl::SetRowHeight(int row, int twips) {
    auto apply = [&](int r) {
        d->store.RowAt(r).Rare().heightTwips = std::max(0, twips);
        d->SyncRows(r, r);
    };
    if (row == -1) {
        for (int r = 0; r < d->store.RowCount(); ++r)
            apply(r);
        return;
    }
    apply(row);
}

bool GridControl::RowHidden(int row) const { return d->store.RowAt(row).hidden; }

// Takes a single row; -1 has no special meaning here, unlike in SetRowHeight.
void GridControl::SetRowHidden(int row, bool hidden) {
    d->store.RowAt(row).hidden = hidden;
    d->SyncRows(row, row);
}

bool GridControl::MergeRow(int row) const { return d->store.RowAt(row).mergeRow; }

void GridControl::SetMergeRow(int row, bool merge) {
    if (row == -1) {
        for (int r = 0; r < d->store.RowCount(); ++r)
            d->store.RowAt(r).mergeRow = merge;
    } else {
        d->store.RowAt(row).mergeRow = merge;
    }
    d->InvalidateMerges();
}

void GridControl::SetRowPosition(int row, int position) {
    d->store.CheckRow(row);
    d->store.CheckRow(position);
    d->MoveRows(row, 1, position);
}

// Asks the view that draws the row while it is up to date. With drawing off or the model detached
// the view cannot answer, so the heights of the shown rows above are added from the store, without
// any scroll offset.
int GridControl::RowPos(int row) const {
    d->store.CheckRow(row);
    GridView* drawer = d->ViewOfRow(row);
    const int offset = drawer->viewport()->mapTo(this, QPoint(0, 0)).y();
    if (d->Live() && !d->model->IsDetached())
        return PixelsToTwips(drawer->rowViewportPosition(row) + offset);
    int pixels = 0;
    for (int r = 0; r < row; ++r) {
        const GridRowInfo& info = d->store.RowAt(r);
        if (!info.hidden && !info.outlineHidden)
            pixels += TwipsToPixels(d->RowHeightTwips(r));
    }
    return PixelsToTwips(pixels + offset);
}

bool GridControl::RowIsVisible(int row) const {
    const GridRowInfo& info = d->store.RowAt(row);
    if (info.hidden || info.outlineHidden)
        return false;
    if (row < d->look.fixedRows)
        return true;
    // Only the top edge counts: a row cut off at the top is not visible, one cut off at the bottom
    // is. With a viewport 100 pixels high, a top of -4 gives false and 99 gives true.
    const int top = d->view->rowViewportPosition(row);
    return top >= 0 && top < d->view->viewport()->height();
}

} // namespace platform::grid
