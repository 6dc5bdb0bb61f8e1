/*
 * Answers Qt's questions about the grid from the store and the look, both held by reference and
 * read afresh on each call. In data(), a cell's own extras win over column settings and grid-wide
 * colours. Changes reach the views through the Begin and End pairs and the changed signals, all of
 * which are silent while the model is detached; Attach then makes up for everything missed with a
 * single reset. Both referenced objects must outlive the model.
 */
#include "platform/grid/GridModel.h"

#include "platform/grid/CellFormat.h"
#include "platform/grid/ComboList.h"
#include "platform/grid/GridColor.h"

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace platform::grid {

namespace {

Qt::Alignment QtAlignment(int alignment, bool numeric) {
    Qt::Alignment horizontal;
    Qt::Alignment vertical;
    switch (alignment) {
    case AlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case AlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case AlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case AlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case AlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case AlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case AlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case AlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    case AlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    // Any other value means alignment by content: numbers to the right, other text to the left,
    // both centred vertically.
    default:
        horizontal = numeric ? Qt::AlignRight : Qt::AlignLeft;
        vertical = Qt::AlignVCenter;
        return horizontal | vertical;
    }
}

bool LooksNumeric(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

GridModel::GridModel(GridStore& store, const GridLook& look, QObject* parent)
    : QAbstractTableModel(parent), mStore(store), mLook(look) {}

// A table has no child rows, so a valid parent must give 0 here and in columnCount.
int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mStore.RowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mStore.ColCount();
}

bool GridModel::IsFixed(int row, int col) const {
    return row < mLook.fixedRows || col < mLook.fixedCols;
}

QString GridModel::DisplayText(int row, int col) const {
    const QString& raw = mStore.Text(row, col);
    if (IsFixed(row, col))
        return raw;
    const GridColInfo& column = mStore.ColAt(col);
    // The check box stands for the value, so the text stays blank; RawTextRole still gives it.
    if (column.dataType == DataBoolean)
        return QString();
    QString shown = raw;
    // The list's translation comes first, so the column's format applies to the text the user sees
    // and not to the stored value.
    if (!column.comboList.isEmpty())
        shown = ComboList::Parse(column.comboList).DisplayText(raw);
    return FormatCellText(shown, column.format, column.dataType);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    const int col = index.column();
    // An index may be out of date after the store has shrunk, for example while detached, so the
    // bounds are tested before the store is read.
    if (!index.isValid() || row >= mStore.RowCount() || col >= mStore.ColCount())
        return {};
    const bool fixed = IsFixed(row, col);
    const CellExtra* extra = mStore.ExtraOf(row, col);
    const GridColInfo& column = mStore.ColAt(col);
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(row, col);
    case Qt::EditRole:
    case RawTextRole:
        return mStore.Text(row, col);
    case IsFixedRole:
        return fixed;
    case PictureAlignmentRole:
        return extra ? extra->pictureAlignment : -1;
    case Qt::CheckStateRole:
        // An explicit state wins over the column's type and works in header cells too: 0 means
        // none set, 1 ticked, any other value unticked.
        if (extra && extra->checked != 0)
            return extra->checked == 1 ? Qt::Checked : Qt::Unchecked;
        if (!fixed && column.dataType == DataBoolean)
            return IsCheckedText(mStore.Text(row, col)) ? Qt::Checked : Qt::Unchecked;
        // An invalid value tells the delegate to draw no box at all, unlike Unchecked, which draws
        // an empty one.
        return {};
    case Qt::BackgroundRole:
        if (extra && extra->hasBackColor)
            return QBrush(ToQColor(extra->backColor));
        return QBrush(ToQColor(fixed ? mLook.backColorFixed : mLook.backColor));
    case Qt::ForegroundRole:
        if (extra && extra->hasForeColor)
            return QBrush(ToQColor(extra->foreColor));
        return QBrush(ToQColor(fixed ? mLook.foreColorFixed : mLook.foreColor));
    case Qt::DecorationRole:
        return extra ? extra->picture : QVariant();
    case Qt::TextAlignmentRole: {
        // Later settings override earlier ones: the column's alignment, then its fixed alignment
        // in header rows only, then the cell's own. Negative values mean not set for the last two,
        // so fixed columns below the header rows keep the column's alignment.
        int alignment = column.alignment;
        if (fixed && row < mLook.fixedRows && column.fixedAlignment >= 0)
            alignment = column.fixedAlignment;
        if (extra && extra->alignment >= 0)
            alignment = extra->alignment;
        return QVariant::fromValue(QtAlignment(alignment, LooksNumeric(mStore.Text(row, col))));
    }
    case Qt::FontRole:
        if (extra && extra->bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Header cells stay enabled but cannot be selected through Qt's selection.
    if (IsFixed(index.row(), index.column()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridModel::Detach() {
    mDetached = true;
}

void GridModel::Attach() {
    if (!mDetached)
        return;
    beginResetModel();
    // Cleared before the reset ends, so a view or slot reacting to the reset already finds the
    // model live.
    mDetached = false;
    endResetModel();
}

// Each half of a pair tests Live() for itself, so Detach and Attach must not be called between a
// Begin and its End; Qt would then see one without the other.
void GridModel::BeginRowsInserted(int first, int last) { if (Live()) beginInsertRows({}, first, last); }
void GridModel::EndRowsInserted() { if (Live()) endInsertRows(); }
void GridModel::BeginRowsRemoved(int first, int last) { if (Live()) beginRemoveRows({}, first, last); }
void GridModel::EndRowsRemoved() { if (Live()) endRemoveRows(); }
void GridModel::BeginColsInserted(int first, int last) { if (Live()) beginInsertColumns({}, first, last); }
void GridModel::EndColsInserted() { if (Live()) endInsertColumns(); }
void GridModel::BeginColsRemoved(int first, int last) { if (Live()) beginRemoveColumns({}, first, last); }
void GridModel::EndColsRemoved() { if (Live()) endRemoveColumns(); }
// The destination follows Qt's rule: the row the block lands in front of, counted before the move.
// Moving rows 2 to 3 behind row 5 takes destination 6. Qt refuses a destination from first to last
// + 1, and that result is not passed on, so callers must rule it out first.
void GridModel::BeginRowsMoved(int first, int last, int destination) {
    if (Live())
        beginMoveRows({}, first, last, {}, destination);
}
void GridModel::EndRowsMoved() { if (Live()) endMoveRows(); }
void GridModel::BeginColsMoved(int first, int last, int destination) {
    if (Live())
        beginMoveColumns({}, first, last, {}, destination);
}
void GridModel::EndColsMoved() { if (Live()) endMoveColumns(); }

// Does not test for detachment itself; CellsChanged does so before calling.
void GridModel::EmitCellsChanged(int row1, int col1, int row2, int col2) {
    emit dataChanged(index(row1, col1), index(row2, col2));
}

void GridModel::AllChanged() {
    // An empty grid has no corner cells, so there would be no valid indexes to send.
    if (Live() && rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace platform::grid
