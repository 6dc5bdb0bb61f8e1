#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::grid {
class GridControl;
}

// The cells of the account-set list. The list's grid has fixed rows of
// captions and a fixed column of row numbers; its data columns are
// addressed by key (DBName, ChineseName, DBSource, CreateTime, IsDft), never
// by position. IsDft is a check-box column, the only one the user can change.
namespace startup {

inline constexpr const char kDefaultMarkKey[] = "IsDft";

// True for a row below the fixed rows and inside the grid.
bool IsDataRow(const platform::grid::GridControl& grid, int row);
int DataRowCount(const platform::grid::GridControl& grid);

// The text of the row's cell under a key; empty when the grid has no such column.
QString CellText(const platform::grid::GridControl& grid, int row, const QString& key);
void SetCellText(platform::grid::GridControl& grid, int row, const QString& key, const QString& text);
bool IsMarked(const platform::grid::GridControl& grid, int row);
void SetMarked(platform::grid::GridControl& grid, int row, bool marked);

// The text a stored value shows in the list (dates as "yyyy-MM-dd HH:mm:ss").
QString DisplayText(const QVariant& value);

// Adds a data row after the data row `after`, or as the first data row when
// `after` is no data row, with the values by key; answers its index.
int InsertAccountSetRow(platform::grid::GridControl& grid, int after, const QVariantMap& values);

} // namespace startup
