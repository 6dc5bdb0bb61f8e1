/*
 * Lays out and fills the account-set grid. Layout by grid type, loading, width saving and toolbar
 * pictures each go to the installed toolkit function first; without it the first two fall back to
 * the code here and the others do nothing. The own layout turns a list of ColumnSpec, from fixed
 * keys or from GridDisp, into grid columns, and the own loading matches query fields to those
 * columns by key. Layout therefore has to come before loading, since a field without a column is
 * not shown.
 */
#include "AccountSetGridSetup.h"

#include "AccountSetGrid.h"
#include "ChooserGridServices.h"
#include "core/Connections.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <vector>

namespace startup {

namespace {

constexpr int kRowNumberWidth = 250; // twips

struct ColumnSpec {
    QString key;
    QString caption;
    // Zero leaves the grid's own width, as LayOut applies positive widths alone.
    int widthTwips = 0;
    int dataType = platform::grid::DataAuto;
};

std::vector<ColumnSpec> DesignedColumns() {
    std::vector<ColumnSpec> columns;
    for (const char* key : {"DBName", "ChineseName", "DBSource", "CreateTime", kDefaultMarkKey})
        columns.push_back({QString::fromLatin1(key), QString::fromLatin1(key)});
    return columns;
}

std::vector<ColumnSpec> ColumnsOfGridType(long gridType) {
    std::vector<ColumnSpec> columns;
    // Without the configuration database the list is empty, which SetUpAccountSetGrid takes as a
    // reason to leave the layout alone.
    if (!core::gDbSys)
        return columns;
    auto rs = core::gDbSys->OpenRsParams(
        QStringLiteral("Select * From GridDisp Where GridType=? And IsHidden=0 Order By OrderNo"),
        {QVariant::fromValue(gridType)});
    for (; rs && !rs->Eof(); rs->MoveNext())
        columns.push_back({rs->Value("Key").toString(), rs->Value("Caption").toString(),
                           int(core::IntegerOf(rs->Value("Width"))), int(core::IntegerOf(rs->Value("DataType")))});
    return columns;
}

void LayOut(platform::grid::GridControl& grid, const std::vector<ColumnSpec>& columns) {
    using namespace platform::grid;
    grid.SetRedraw(false);
    // Cutting to one row first drops the old data rows, so the new columns start with the caption
    // row alone.
    grid.SetRows(1);
    grid.SetFixedRows(1);
    // One column more than the specs, for the row numbers: five specs give six columns, and the
    // first spec lands in column 1.
    grid.SetCols(int(columns.size()) + 1);
    grid.SetFixedCols(1);
    grid.SetColWidth(0, kRowNumberWidth);
    for (int c = 1; c <= int(columns.size()); ++c) {
        const ColumnSpec& column = columns[size_t(c - 1)];
        // The mark column becomes a check box whatever data type GridDisp gives, because IsMarked
        // reads its checked state.
        const bool mark = column.key.compare(QLatin1String(kDefaultMarkKey), Qt::CaseInsensitive) == 0;
        grid.SetColKey(c, column.key);
        grid.SetTextMatrix(0, c, column.caption);
        grid.SetColDataType(c, mark ? DataBoolean : column.dataType);
        if (column.widthTwips > 0)
            grid.SetColWidth(c, column.widthTwips);
    }
    grid.SetRedraw(true);
}

void LoadRows(platform::grid::GridControl& grid, platform::db::Recordset& rs) {
    for (; !rs.Eof(); rs.MoveNext()) {
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        // Numbers count data rows from 1: with one fixed row, grid row 3 shows 3.
        grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1));
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            const QString key = grid.ColKey(col);
            // A column the query does not return is left unfilled.
            if (rs.HasField(key))
                grid.SetTextMatrix(row, col, DisplayText(rs.Value(key)));
        }
    }
}

} // namespace

void SetUpDesignedAccountSetGrid(platform::grid::GridControl& grid) {
    LayOut(grid, DesignedColumns());
}

void SetUpAccountSetGrid(platform::grid::GridControl& grid, long gridType) {
    if (gridType == 0)
        return;
    if (const auto& init = InstalledChooserGridServices().initGridByType) {
        init(grid, gridType, true, 0);
        return;
    }
    const std::vector<ColumnSpec> columns = ColumnsOfGridType(gridType);
    if (!columns.empty())
        LayOut(grid, columns);
}

void LoadAccountSetList(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql) {
    // Done before the query runs, so when OpenRs gives no recordset the list is empty instead of
    // showing old rows.
    grid.SetRows(grid.FixedRows());
    if (const auto& load = InstalledChooserGridServices().loadGridBySql) {
        load(grid, db, sql, true, 0, true);
        return;
    }
    if (auto rs = db.OpenRs(sql))
        LoadRows(grid, *rs);
}

void SaveAccountSetColumnWidths(platform::grid::GridControl& grid, long gridType) {
    if (const auto& save = InstalledChooserGridServices().saveGridColWidth)
        save(&grid, gridType);
}

void SetAccountSetToolBarImages(QToolBar& toolbar) {
    if (const auto& init = InstalledChooserGridServices().initToolBarImage)
        init(toolbar);
}

} // namespace startup
