/*
 * Reads and writes cell text and per-cell settings for the grid. Text is kept by d->store, and
 * other settings sit in a CellExtra record that a cell may not have, so reads fall back to a
 * default while writes go through ExtraFor. After a write to cell contents or formatting the model
 * is told which range changed, and merges are invalidated when the new text may alter them. In
 * Cell and SetCell a negative first coordinate stands for the current row or column.
 */
#include "platform/grid/GridControlPrivate.h"

#include "platform/grid/CellFormat.h"

#include <algorithm>

namespace platform::grid {

namespace {

// Reads the colour through 64 bits before narrowing; a variant that cannot be converted gives 0.
OleColor ColorOf(const QVariant& value) {
    return static_cast<OleColor>(value.toLongLong());
}

} // namespace

// ---- cells --------------------------------------------------------------------

QString GridControl::TextMatrix(int row, int col) const { return d->store.Text(row, col); }

void GridControl::SetTextMatrix(int row, int col, const QString& text) {
    d->store.SetText(row, col, text);
    d->model->CellsChanged(row, col, row, col);
    // Under MergeFixedOnly a write to a non-fixed cell cannot alter a merge, so the existing
    // merges are kept.
    if (d->mergeMode != MergeNever && (d->mergeMode != MergeFixedOnly || d->model->IsFixed(row, col)))
        d->InvalidateMerges();
}

void GridControl::SetRowTexts(int row, const QVector<QString>& texts) {
    d->store.SetRowTexts(row, texts);
    // With no columns the last index would be -1, so there is no range to report.
    if (d->store.ColCount() > 0)
        d->model->CellsChanged(row, 0, row, d->store.ColCount() - 1);
    if (d->mergeMode != MergeNever)
        d->InvalidateMerges();
}

QString GridControl::Text() const {
    // Without a current cell the result is an empty string, and the store is not asked.
    if (d->row < 0 || d->col < 0)
        return QString();
    return d->store.Text(d->row, d->col);
}

void GridControl::SetText(const QString& text) {
    d->store.CheckCell(d->row, d->col);
    SetTextMatrix(d->row, d->col, text);
}

// Row and column default separately: with the current cell at (4, 2), row1 = -1 and col1 = 0 read
// cell (4, 0). The answer is for that one cell even when a range is passed.
QVariant GridControl::Cell(int setting, int row1, int col1, int /*row2*/, int /*col2*/) const {
    const int r = row1 < 0 ? d->row : row1;
    const int c = col1 < 0 ? d->col : col1;
    d->store.CheckCell(r, c);
    const CellExtra* extra = d->store.ExtraOf(r, c);
    switch (setting) {
    case CellText: return d->store.Text(r, c);
    // A negative alignment means the cell has none of its own, and the column's applies.
    case CellAlignment: return extra && extra->alignment >= 0 ? extra->alignment : d->store.ColAt(c).alignment;
    case CellPicture: return extra ? extra->picture : QVariant();
    case CellPictureAlignment: return extra ? extra->pictureAlignment : -1;
    case CellSetting::CellChecked: return CellChecked(r, c);
    // An unset colour reads as 0, just like a stored 0; only the flag tells them apart.
    case CellBackColor: return extra && extra->hasBackColor ? qlonglong(extra->backColor) : qlonglong(0);
    case CellForeColor: return extra && extra->hasForeColor ? qlonglong(extra->foreColor) : qlonglong(0);
    case CellFontBold: return extra ? extra->bold : false;
    case CellValue: return CellNumber(d->store.Text(r, c));
    case CellTextDisplay: return d->model->DisplayText(r, c);
    case CellData: return extra ? extra->data : QVariant();
    case CellLeft: return ColPos(c);
    case CellTop: return RowPos(r);
    case CellWidth: {
        // Merges must be refreshed before MergeAt, or the width could come from an outdated range.
        d->RefreshMerges();
        const MergeRange* merged = d->MergeAt(r, c);
        int width = 0;
        // Any cell of a merge reports the width of the whole merge, counted from its first column.
        // Three merged columns of 1000, hidden and 500 give 1500.
        for (int k = merged ? merged->col : c; k < (merged ? merged->col + merged->colSpan : c + 1); ++k)
            width += d->store.ColAt(k).hidden ? 0 : ColWidth(k);
        return width;
    }
    case CellHeight: return RowHeight(r);
    default: return QVariant();
    }
}

void GridControl::SetCell(int setting, int row, int col, const QVariant& value) {
    SetCell(setting, row, col, row, col, value);
}

// The corners may come in any order, and a negative second corner repeats the first. With the
// current cell at (3, 1), the corners (-1, -1) and (5, -1) cover rows 3 to 5 of column 1.
void GridControl::SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value) {
    const int r1 = row1 < 0 ? d->row : row1;
    const int c1 = col1 < 0 ? d->col : col1;
    const int r2 = row2 < 0 ? r1 : row2;
    const int c2 = col2 < 0 ? c1 : col2;
    // Both corners are checked before the first write; the cells between them are then covered
    // too.
    d->store.CheckCell(r1, c1);
    d->store.CheckCell(r2, c2);
    const int top = std::min(r1, r2);
    const int bottom = std::max(r1, r2);
    const int left = std::min(c1, c2);
    const int right = std::max(c1, c2);
    // A width belongs to the whole column and a height to the whole row, so the other axis of the
    // range plays no part.
    if (setting == CellWidth) {
        for (int c = left; c <= right; ++c)
            SetColWidth(c, value.toInt());
        return;
    }
    if (setting == CellHeight) {
        for (int r = top; r <= bottom; ++r)
            SetRowHeight(r, value.toInt());
        return;
    }
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            switch (setting) {
            case CellText:
            case CellValue:
                d->store.SetText(r, c, value.toString());
                break;
            case CellAlignment: d->store.ExtraFor(r, c).alignment = value.toInt(); break;
            case CellPicture: d->store.ExtraFor(r, c).picture = value; break;
            case CellPictureAlignment: d->store.ExtraFor(r, c).pictureAlignment = value.toInt(); break;
            case CellSetting::CellChecked: d->store.ExtraFor(r, c).checked = value.toInt(); break;
            case CellBackColor: {
                CellExtra& extra = d->store.ExtraFor(r, c);
                extra.backColor = ColorOf(value);
                // The flag makes a colour of 0 count as set.
                extra.hasBackColor = true;
                break;
            }
            case CellForeColor: {
                CellExtra& extra = d->store.ExtraFor(r, c);
                extra.foreColor = ColorOf(value);
                extra.hasForeColor = true;
                break;
            }
            case CellFontBold: d->store.ExtraFor(r, c).bold = value.toBool(); break;
            case CellData: d->store.ExtraFor(r, c).data = value; break;
            default: break;
            }
        }
    }
    d->model->CellsChanged(top, left, bottom, right);
    if (setting == CellText || setting == CellValue)
        d->InvalidateMerges();
}

// The cell's own non-zero state wins. Otherwise a boolean column derives 1 (checked) or 2
// (unchecked) from the text, and 0 means the cell has no check state.
int GridControl::CellChecked(int row, int col) const {
    const CellExtra* extra = d->store.ExtraOf(row, col);
    if (extra && extra->checked != 0)
        return extra->checked;
    if (d->store.ColAt(col).dataType == DataBoolean)
        return IsCheckedText(d->store.Text(row, col)) ? 1 : 2;
    return 0;
}

} // namespace platform::grid
