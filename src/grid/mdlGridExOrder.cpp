/*
 * Rearranges grid rows, or the records behind them, and stores the resulting sequence as OrderNo.
 * The moving functions change the grid first and then number records by where their rows now
 * stand, while UpdateOrderByField lets the database do the sorting and leaves the grid alone. Both
 * ways end in a list of (ID, number) pairs that one helper writes in a single transaction. OrderNo
 * values held in cells or line objects are changed only after that write has returned, so they do
 * not run ahead of the table. Errors that reach the public functions are logged there and not
 * passed on.
 */
#include "mdlGridExOrder.h"

#include "mdlGridExSupport.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/WaitCursor.h"

#include <QObject>

#include <utility>
#include <vector>

namespace mdlGridEx {

namespace {

using platform::grid::GridControl;


// (record ID, new OrderNo) pairs.
using Numbering = std::vector<std::pair<long, long>>;

// Writes every pair or none.
void StoreNumbering(platform::db::DbGate11& db, const QString& table, const Numbering& numbering) {
    // A table name cannot be a bound parameter, so it is joined into the text, while the two
    // values are bound. They are bound in the order of the question marks, number first, although
    // each pair holds the ID first.
    const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo=? Where ID=?");
    if (!db.BeginTrans())
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    for (const auto& [id, orderNo] : numbering) {
        if (!db.ExecSqlParams(sql, {static_cast<qlonglong>(orderNo), static_cast<qlonglong>(id)}, 600)) {
            // The error text is fetched before the rollback, since the rollback is another call on
            // the same connection and could replace it.
            const QString reason = db.ErrorText();
            db.RollbackTrans();
            throw platform::AppError(platform::errnum::DatabaseError, reason);
        }
    }
    // A failed commit throws like a failed update, so a caller that gets past this function may
    // show the new numbers.
    if (!db.CommitTrans())
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
}

// Null means that the row data is no usable object; RefreshOrderNo then reads it as a plain record
// ID.
QObject* LineObject(const QVariant& rowData) {
    return rowData.canConvert<QObject*>() ? rowData.value<QObject*>() : nullptr;
}

// The result is held within the data rows for single steps. With one fixed row and five rows in
// all, "up" on row 1 gives max(0, 1) = 1 and "down" on row 4 gives min(5, 4) = 4.
int TargetRow(const GridControl& grid, const QString& moveWord) {
    const QString word = moveWord.toLower();
    const int first = grid.FixedRows();
    const int last = grid.Rows() - 1;
    if (word == QLatin1String("first") || word == QLatin1String("top"))
        return first;
    if (word == QLatin1String("pre") || word == QLatin1String("up"))
        return std::max(grid.Row() - 1, first);
    if (word == QLatin1String("next") || word == QLatin1String("down"))
        return std::min(grid.Row() + 1, last);
    if (word == QLatin1String("last") || word == QLatin1String("bottom"))
        return last;
    // An unknown word keeps the current row as target: nothing moves, but the callers still
    // renumber.
    return grid.Row();
}

void MoveCurrentRow(GridControl& grid, const QString& moveWord) {
    const int target = TargetRow(grid, moveWord);
    // The row is moved before it is selected, because the target index belongs to the moved row
    // only after the move. The selection thus stays with the same record.
    grid.SetRowPosition(grid.Row(), target);
    grid.SetRow(target);
    grid.ShowCell(grid.Row(), grid.Col());
    // A row that is still at or below the bottom visible row after ShowCell becomes the top row.
    if (grid.Row() >= grid.BottomRow())
        grid.SetTopRow(grid.Row());
}

// The destructor turns painting back on for early returns and exceptions too. It sets redraw to
// true whatever it was before, so one such object inside another would end the outer suspension
// early.
class RedrawSuspended {
public:
    explicit RedrawSuspended(GridControl& grid) : mGrid(grid) { mGrid.SetRedraw(false); }
    ~RedrawSuspended() { mGrid.SetRedraw(true); }
    RedrawSuspended(const RedrawSuspended&) = delete;
    RedrawSuspended& operator=(const RedrawSuspended&) = delete;

private:
    GridControl& mGrid;
};

} // namespace

// The grid supplies only the set of IDs; its present row order plays no part. If rows 7, 9, 4 come
// back sorted as 9, 4, 7, then 9 gets 1, 4 gets 2 and 7 gets 3. The result is either true or an
// empty value, never false.
QVariant UpdateOrderByField(GridControl* grid, const QString& table, const QString& field) {
    if (!grid || grid->FixedRows() >= grid->Rows())
        return QVariant();
    try {
        if (!core::gDbAdo)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("账套数据库未打开"));
        const int idCol = grid->ColIndex(QStringLiteral("ID"));
        if (idCol < 0)
            return QVariant();
        // A line without an ID (typed, not saved yet) refuses the sort like
        // any other non-number: the caller reloads the grid from the table
        // after a sort, which would drop the unsaved line.
        QStringList ids;
        // Every ID is checked before anything is read or written, so one bad cell stops the whole
        // sort. Text is parsed and formatted again, which leaves only whole numbers for the In
        // list: "12.0" becomes 12.
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            const QString text = grid->TextMatrix(row, idCol).trimmed();
            bool isNumber = false;
            const double id = text.toDouble(&isNumber);
            if (!isNumber)
                throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配：") + text);
            ids << QString::number(static_cast<long>(core::RoundHalfEven(id)));
        }
        if (ids.isEmpty())
            return QVariant();
        // An ID shown in two rows is found once and gets one number; an ID without a record gets
        // none and leaves no gap.
        const QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID In (") +
                            ids.join(QLatin1Char(',')) + QStringLiteral(")  Order By ") + field;
        platform::db::RecordsetPtr rs = core::gDbAdo->OpenRs(sql, 2, 3, 3, 300);
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, core::gDbAdo->ErrorText());
        Numbering numbering;
        long counter = 1;
        for (; !rs->Eof(); rs->MoveNext())
            numbering.emplace_back(core::IntegerOf(rs->Value(QStringLiteral("ID"))), counter++);
        // The pairs are plain copies, so the recordset can be closed before its table is updated.
        rs->Close();
        StoreNumbering(*core::gDbAdo, table, numbering);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("UpdateOrderByField"));
        return QVariant();
    }
}

void ProcGridMove(GridControl& grid, long moveType, bool write, platform::db::DbGate11& db, const QString& table) {
    platform::ui::WaitCursor wait;
    RedrawSuspended redraw(grid);
    try {
        platform::grid::GridNode node = grid.GetNode(grid.Row());
        const int row = grid.Row();
        // Both bounds are fixed from the row's position before the move. Moving row 4 up covers
        // rows 3 and 4; moving row 5 first, under one fixed row, covers rows 1 to 5.
        long first = 0;
        long last = 0;
        switch (moveType) {
        case platform::grid::NodeMoveUp:
            if (row == grid.FixedRows())
                return;
            first = row - 1;
            last = row;
            break;
        case platform::grid::NodeMoveDown:
            // A node that is its own last sibling cannot go further down, even if rows of other
            // branches follow.
            if (node.GetNode(platform::grid::NodeLastSibling).Row() == row)
                return;
            first = row;
            last = row + 1;
            break;
        case platform::grid::NodeMoveFirst:
            first = grid.FixedRows();
            last = row;
            break;
        case platform::grid::NodeMoveLast:
            first = row;
            last = grid.Rows() - 1;
            break;
        default:
            grid.SetRow(grid.SelectedRow(0));
            return;
        }
        // The move has to come before the renumbering, which takes each number from the row's
        // position.
        node.Move(static_cast<int>(moveType));
        // RefreshOrderNo may fill in an empty table name through its reference, so it gets a copy.
        QString tableName = table;
        RefreshOrderNo(grid, first, last, write, db, tableName);
        grid.SetRow(grid.SelectedRow(0));
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("ProcGridMove"), QStringLiteral("MoveType = ") + QString::number(moveType));
    }
}

// The stored number is the row index plus orderBase, with fixed rows counted in: base 50 and row 3
// give 53. Column 0 shows the bare index 3 and is written even when nothing is to be stored.
void RefreshOrderNo(GridControl& grid, long& firstRow, long& lastRow, bool write, platform::db::DbGate11& db,
                    QString& table, long orderBase) {
    const core::ProgressShown progress(QStringLiteral("正在更新 序号"));
    try {
        if (firstRow == 0)
            firstRow = grid.FixedRows();
        if (lastRow == 0)
            lastRow = grid.Rows() - 1;
        if (table.isEmpty())
            table = grid.Cell(platform::grid::CellData, 1, 1).toString();
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        Numbering numbering;
        std::vector<std::pair<QObject*, long>> lineNumbers;
        for (long row = firstRow; row <= lastRow; ++row) {
            const int r = static_cast<int>(row);
            grid.SetTextMatrix(r, 0, QString::number(row));
            if (!write)
                continue;
            const long orderNo = orderBase + row;
            const QVariant data = grid.RowData(r);
            if (QObject* line = LineObject(data)) {
                numbering.emplace_back(core::IntegerOf(line->property("ID")), orderNo);
                lineNumbers.emplace_back(line, orderNo);
                continue;
            }
            // The ID column is the fallback for row data that yields 0. Column 0 is ruled out
            // along with a missing column, because the loop has just overwritten it with the row
            // number.
            long id = core::IntegerOf(data);
            if (id == 0 && idCol > 0)
                id = support::WholeNumber(grid.TextMatrix(r, idCol));
            numbering.emplace_back(id, orderNo);
        }
        // Without write the list stays empty, and no transaction is opened.
        if (!numbering.empty())
            StoreNumbering(db, table, numbering);
        // The line objects follow last: if the store throws, they keep their old OrderNo.
        for (const auto& [line, orderNo] : lineNumbers)
            line->setProperty("OrderNo", static_cast<qlonglong>(orderNo));
        // Percentages count from the first row of the range: for rows 3 to 6, row 4 gives 2 * 100
        // / 4 = 50.
        for (long row = firstRow; row <= lastRow && write; ++row)
            core::ProgressValue(static_cast<int>((row - firstRow + 1) * 100 / (lastRow - firstRow + 1)));
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("RefreshOrderNo"), table);
    }
}

bool GridGotoPos(GridControl& grid, const QString& moveWord, platform::db::DbGate11& db, const QString& table,
                 long orderBase) {
    try {
        // Without a chosen row there is nothing to move.
        if (grid.Row() < grid.FixedRows() || grid.Row() >= grid.Rows())
            return false;
        MoveCurrentRow(grid, moveWord);
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const int orderCol = grid.ColIndex(QStringLiteral("OrderNo"));
        // A list without its order numbers (or its IDs) has nothing to store
        // the new order in: the row has moved on screen only, and the
        // failure is logged.
        if (orderCol < 0 || idCol < 0)
            throw platform::AppError(platform::grid::ErrSubscriptOutOfRange,
                                     QStringLiteral("下标越界：") + (orderCol < 0 ? QStringLiteral("OrderNo")
                                                                                  : QStringLiteral("ID")));
        const core::ProgressShown progress(QStringLiteral("正在进行新的排序，请稍后！"));
        // All data rows are numbered, not just those the move passed, so earlier gaps or
        // duplicates on this page disappear as well.
        Numbering numbering;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            numbering.emplace_back(support::WholeNumber(grid.TextMatrix(row, idCol)), orderBase + row);
        StoreNumbering(db, table, numbering);
        // Reached only after a successful store; otherwise the column keeps the numbers it had.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            grid.SetTextMatrix(row, orderCol, QString::number(orderBase + row));
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridGotoPos"));
        return false;
    }
}

// No database is involved, so the new order lasts only as long as the grid's present rows.
QVariant GridMoveRow(GridControl& grid, const QString& moveWord) {
    try {
        MoveCurrentRow(grid, moveWord);
        RefreshGridRowNo(grid);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridMoveRow"));
        return QVariant();
    }
}

// Counting starts at the first data row: with two fixed rows, row 2 shows 1. RefreshOrderNo would
// show 2 there, the row index itself.
void RefreshGridRowNo(GridControl& grid) {
    // A row number that cannot be written is shown again at the next renumbering.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        support::IgnoreErrors([&] { grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1)); });
}

} // namespace mdlGridEx
