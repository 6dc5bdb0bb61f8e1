/*
 * Reads and writes the account-set list by column key, so a layout may reorder or leave out
 * columns without changes to the callers. Keys are turned into positions by ColIndex at each
 * access. SetMarked and InsertAccountSetRow both write through SetCellText and so share its
 * treatment of missing columns.
 */
#include "AccountSetGrid.h"

#include "platform/base/Variant.h"
#include "platform/grid/GridControl.h"

#include <QDateTime>

namespace startup {

namespace {

QString MarkKey() { return QString::fromLatin1(kDefaultMarkKey); }

} // namespace

// With one fixed row and four rows in all, rows 1 to 3 pass; a negative row fails.
bool IsDataRow(const platform::grid::GridControl& grid, int row) {
    return row >= grid.FixedRows() && row < grid.Rows();
}

int DataRowCount(const platform::grid::GridControl& grid) {
    return grid.Rows() - grid.FixedRows();
}

QString CellText(const platform::grid::GridControl& grid, int row, const QString& key) {
    const int col = grid.ColIndex(key);
    return col >= 0 ? grid.TextMatrix(row, col) : QString();
}

void SetCellText(platform::grid::GridControl& grid, int row, const QString& key, const QString& text) {
    const int col = grid.ColIndex(key);
    // A key the grid lacks is skipped silently, so callers can pass values for columns a layout
    // leaves out.
    if (col >= 0)
        grid.SetTextMatrix(row, col, text);
}

bool IsMarked(const platform::grid::GridControl& grid, int row) {
    const int col = grid.ColIndex(MarkKey());
    return col >= 0 && grid.CellChecked(row, col) == 1;
}

void SetMarked(platform::grid::GridControl& grid, int row, bool marked) {
    SetCellText(grid, row, MarkKey(), marked ? QStringLiteral("True") : QStringLiteral("False"));
}

QString DisplayText(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return QString();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

int InsertAccountSetRow(platform::grid::GridControl& grid, int after, const QVariantMap& values) {
    // With one fixed row, after = 2 gives row 3 if row 2 exists, and after = -1 gives row 1.
    const int row = IsDataRow(grid, after) ? after + 1 : grid.FixedRows();
    grid.AddItem(QString(), row);
    for (auto it = values.begin(); it != values.end(); ++it)
        SetCellText(grid, row, it.key(), DisplayText(it.value()));
    return row;
}

} // namespace startup
