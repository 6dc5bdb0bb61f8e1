#pragma once

#include <QString>
#include <QVariant>

class QTableWidget;

namespace platform::db {
class Recordset;
}

// The account-set list as a table whose columns are addressed by key
// (DBName, ChineseName, DBSource, CreateTime, IsDft), never by position.
// The columns come from the grid type's rows of GridDisp in the
// configuration database; without them the five keys stand as captions.
// IsDft is a check box, the only cell the user can change.
namespace startup {

inline constexpr const char kDefaultMarkKey[] = "IsDft";

void SetUpAccountSetGrid(QTableWidget& grid, long gridType);

// The column of a key, -1 when the grid has none.
int ColumnOf(const QTableWidget& grid, const QString& key);
QString ColumnKey(const QTableWidget& grid, int column);

QString CellText(const QTableWidget& grid, int row, const QString& key);
void SetCellText(QTableWidget& grid, int row, const QString& key, const QString& text);
bool IsMarked(const QTableWidget& grid, int row);
void SetMarked(QTableWidget& grid, int row, bool marked);

// Adds a row after `after` (-1: at the end) with the values by key; its
// index. A value of the IsDft key reads as a number: non-zero is marked.
int InsertAccountSetRow(QTableWidget& grid, int after, const QVariantMap& values);

// Empties the list and adds a row for every row of the recordset, in its order.
void LoadAccountSetRows(QTableWidget& grid, platform::db::Recordset& rs);

} // namespace startup
