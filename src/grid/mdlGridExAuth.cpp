/*
 * Adds the approval columns to a list grid, hides or shows the submit column, and works out the
 * page count and caption for paged lists. GridAddAuthCols picks the columns by approval state and
 * hands them one at a time to AddAuthColumn, which appends each at the end and then moves it to
 * position 1. The submit column is later found by its key, not by its position.
 */
#include "mdlGridExAuth.h"

#include "core/ErrorLog.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QLabel>

namespace mdlGridEx {

namespace {

struct AuthColumn {
    const char* key;
    QString header;
    int dataType;
    bool merge;
};

void AddAuthColumn(platform::grid::GridControl& grid, const AuthColumn& column) {
    const QString key = QString::fromLatin1(column.key);
    const bool isLock = key == QLatin1String("@IsLock");
    grid.SetCols(grid.Cols() + 1);
    const int col = grid.Cols() - 1;
    grid.SetColKey(col, key);
    // The caption goes into each fixed row of the column, from row 0 to the last.
    if (grid.FixedRows() > 0)
        grid.SetCell(platform::grid::CellText, 0, col, grid.FixedRows() - 1, col, column.header);
    if (isLock)
        grid.SetColWidth(col, 1);
    if (column.merge)
        grid.SetMergeCol(col, true);
    if (isLock)
        grid.SetColHidden(col, true);
    grid.SetColDataType(col, column.dataType);
    grid.SetColAlignment(col, platform::grid::AlignCenterCenter);
    // The move must come last: until here col is the index of the appended column, and afterwards
    // another column may stand there. For state 1 the final order from position 1 is @IsLock,
    // @AuthPass, @AuthNoPass, @AuthNote.
    grid.SetColPosition(col, 1);
}

} // namespace

void GridAddAuthCols(platform::grid::GridControl& grid, long authState) {
    const QString cr = QStringLiteral("\r");
    std::vector<AuthColumn> columns;
    if (authState == 1) {
        // The note column is typed single-precision; the grid takes any text
        // typed into it all the same, and the batch approval reads it as text.
        columns.push_back({"@AuthNote", QStringLiteral("审核") + cr + QStringLiteral("建议"), platform::grid::DataSingle, true});
        columns.push_back({"@AuthNoPass", QStringLiteral("审核") + cr + QStringLiteral("未通过"), platform::grid::DataBoolean, false});
        columns.push_back({"@AuthPass", QStringLiteral("审核") + cr + QStringLiteral("通过"), platform::grid::DataBoolean, true});
    } else {
        columns.push_back({"@AuthSubmit", QStringLiteral("是否提交审核"), platform::grid::DataBoolean, true});
    }
    columns.push_back({"@IsLock", QStringLiteral("锁定"), platform::grid::DataBoolean, true});
    try {
        // If one column fails, those added before it stay and the rest are not added.
        for (const AuthColumn& column : columns)
            AddAuthColumn(grid, column);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridAddAuthCols"));
    }
}

void SetAuthSubmitColHidden(platform::grid::GridControl& grid, bool hidden) {
    // For approval state 1 GridAddAuthCols adds no such column, and the call then changes nothing.
    const int col = grid.ColIndex(QStringLiteral("@AuthSubmit"));
    if (col > 0)
        grid.SetColHidden(col, hidden);
}

void SetGridPageInfo(platform::db::Recordset& rs, long pageSize, long& pageCount, long currentPage, QLabel& label) {
    const long count = rs.RecordCount();
    if (pageSize == 0)
        throw platform::AppError(11, QStringLiteral("除数为零"));
    // The quotient rounded down (not toward zero), plus 1 for a remainder.
    long whole = count / pageSize;
    // C++ division drops the fraction toward zero, so a negative quotient with a remainder needs
    // one less. A count of -1 with 20 per page gives 0, then -1 here, and 0 pages after the
    // remainder is added.
    if (count % pageSize != 0 && (count < 0) != (pageSize < 0))
        --whole;
    // 101 records at 20 per page give 5 + 1 = 6 pages; 100 records give exactly 5, and no records
    // give 0.
    pageCount = whole + (count % pageSize != 0 ? 1 : 0);
    label.setText(QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(currentPage).arg(pageCount).arg(count));
}

} // namespace mdlGridEx
