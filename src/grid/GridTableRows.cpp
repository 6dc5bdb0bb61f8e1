#include "GridTableRows.h"

#include "GridCellText.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "mdlGridExLoad.h"
#include "mdlGridExOrder.h"
#include "mdlGridExTotals.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "core/PassOver.h"

#include <algorithm>
#include <optional>

using platform::grid::GridControl;

namespace {

constexpr int kListedTableRows = 8;
constexpr int kLastListedCol = 10;

mdlGridEx::EquipmentRecalc& Recalc()
{
    static mdlGridEx::EquipmentRecalc recalc;
    return recalc;
}

using core::PassOver;

QString TableContext(const QString& table)
{
    return QStringLiteral("strTablName:=") + table;
}

// Places the row of a new record: a node next to the
// reference row, the end of the grid when none can be added, or the first
// data row of an empty grid.
int PlaceNewRow(GridControl& grid, int relation, int referenceRow)
{
    if (grid.Rows() != grid.FixedRows() && grid.Row() >= grid.FixedRows()) {
        int row = -1;
        // A node the grid will not add gives a row at the end instead.
        PassOver([&] { row = grid.GetNode(referenceRow).AddNode(relation, QString()).Row(); });
        if (row < 1) {
            grid.SetRows(grid.Rows() + 1);
            row = grid.Rows() - 1;
        }
        return row;
    }
    grid.AddItem(QString(), grid.FixedRows());
    grid.SetIsSubtotal(grid.FixedRows(), true);
    grid.SetRowOutlineLevel(grid.FixedRows(), 0);
    return grid.FixedRows();
}

QString RowLine(const GridControl& grid, int row)
{
    QString line;
    const int last = std::min(grid.Cols() - 1, kLastListedCol);
    for (int c = grid.FixedCols(); c <= last; ++c) {
        if (!grid.ColHidden(c))
            line += QLatin1Char(' ') + grid.TextMatrix(row, c);
    }
    return line + QLatin1Char('\r');
}

// One selected row to delete: its record and, for the equipment list, its owner.
struct DoomedRow {
    int row = 0;
    long id = 0;
    long objID = 0;
};

// How a delete reads the record ID from the row's "ID" cell.
enum class IdReading { LeadingNumber, WholeNumber };

long ReadID(const GridControl& grid, int row, IdReading reading)
{
    const QString text = grid.TextMatrix(row, grid.ColIndex(QStringLiteral("ID")));
    if (reading == IdReading::LeadingNumber)
        return core::LeadingInteger(text);
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return static_cast<long>(core::RoundHalfEven(number));
}

// Why the walk up the selection ended before its top row.
enum class Stop { None, SystemRecord, UnreadableCell };

// What a delete did: the rows removed (bottom first) and where it stopped.
struct DeleteRun {
    QList<DoomedRow> removed;
    Stop stop = Stop::None;
    QString stopReason; // for the log, when a cell could not be read
    std::optional<QString> recalcFailure; // why the equipment recompute failed
};

// The shared delete: asks, then walks the selection from the bottom up and
// takes every row until a system record (unless forced) or a cell that
// cannot be read; those rows' records (with `extraDelete` per ID) are deleted
// in one transaction, and only then the rows are removed, bottom first, each
// after `recalc` (when set) has recomputed its owner's quantities; the first
// recompute that fails ends the recomputes, not the removals. A
// system record is refused with a warning after the rows below it went; it
// and the rows above it stay. Nothing when the user said No; raises when the
// transaction failed, with every row kept.
std::optional<DeleteRun> DeleteSelected(GridControl& grid, platform::db::DbGate11* db, const QString& table,
                                        const QString& itemTable, bool force, IdReading reading,
                                        const mdlGridEx::EquipmentRecalc& recalc)
{
    QString prompt;
    QList<int> rows;
    if (!mdlGridEx::ShowDelMsg(grid, prompt, 0, rows))
        return std::nullopt;
    DeleteRun run;
    QList<DoomedRow> doomed;
    const int isSysCol = grid.ColIndex(QStringLiteral("IsSys"));
    const int objCol = grid.ColIndex(QStringLiteral("ObjID"));
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        DoomedRow d;
        d.row = *it;
        try {
            d.id = ReadID(grid, *it, reading);
            if (!force && isSysCol > 0 && grid::FlagText(grid.TextMatrix(*it, isSysCol))) {
                run.stop = Stop::SystemRecord;
                break;
            }
        } catch (...) {
            run.stop = Stop::UnreadableCell;
            run.stopReason = core::CurrentError().Description;
            break;
        }
        if (objCol > 0)
            d.objID = core::LeadingInteger(grid.TextMatrix(*it, objCol));
        doomed << d;
    }
    if (!doomed.isEmpty()) {
        if (db == nullptr)
            throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("数据库连接未打开"));
        if (!db->BeginTrans())
            throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
        const QString deleteRecord = QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =?");
        const QString deleteItems = QStringLiteral("Delete From ") + itemTable + QStringLiteral(" Where ObjID =?");
        for (const DoomedRow& d : doomed) {
            const bool ok = db->ExecSqlParams(deleteRecord, {static_cast<int>(d.id)}, 600)
                            && (itemTable.isEmpty() || db->ExecSqlParams(deleteItems, {static_cast<int>(d.id)}, 600));
            if (!ok) {
                const QString reason = db->ErrorText();
                db->RollbackTrans();
                throw platform::AppError(platform::errnum::DatabaseError, reason);
            }
        }
        if (!db->CommitTrans()) {
            const QString reason = db->ErrorText();
            db->RollbackTrans();
            throw platform::AppError(platform::errnum::DatabaseError, reason);
        }
        for (const DoomedRow& d : doomed) {
            if (recalc && !run.recalcFailure) {
                try {
                    recalc(d.objID);
                } catch (...) {
                    run.recalcFailure = core::CurrentError().Description;
                }
            }
            grid.RemoveItem(d.row);
        }
    }
    run.removed = doomed;
    if (run.stop == Stop::SystemRecord)
        platform::ui::MsgBox(QStringLiteral("不能删除系统初始化数据！"), platform::ui::vbExclamation);
    return run;
}

// Column 0 and OrderNo of the remaining rows := their row numbers.
void RenumberRows(GridControl& grid, platform::db::DbGate11* db, QString table)
{
    if (db == nullptr)
        return;
    long first = 0;
    long last = 0;
    mdlGridEx::RefreshOrderNo(grid, first, last, true, *db, table);
}

void TellDeleteFailed()
{
    platform::ui::MsgBox(QStringLiteral("删除失败，记录未作改动！"), platform::ui::vbExclamation);
}

} // namespace

namespace mdlGridEx {

int GridAddToDB(GridControl& grid, int relation, platform::db::DbGate11* db, const QString& table,
                const QString& field, const QVariant& value, int referenceRow)
{
    if (referenceRow == 0)
        referenceRow = grid.Row();
    // A record that cannot be written raises to the caller before any row is
    // placed; once it is written, the row is placed and filled as far as it goes.
    QString columns = QStringLiteral("ID, OrderNo");
    QString marks = QStringLiteral("?, ?");
    if (!field.isEmpty()) {
        columns += QStringLiteral(", ") + field;
        marks += QStringLiteral(", ?");
    }
    const QString insert = QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, columns, marks);
    const std::optional<int> id = mdlIndex::InsertWithNewID(db, table, QString(), [&](int newID) {
        QVariantList values{newID, referenceRow + 1};
        if (!field.isEmpty())
            values << value;
        return db->ExecSqlParams(insert, values);
    });
    if (!id)
        throw platform::AppError(platform::errnum::DatabaseError,
                                 db != nullptr ? db->ErrorText() : QStringLiteral("数据库连接未打开"));
    platform::db::RecordsetPtr record;
    // The record is stored by now: each step of showing it that fails is left
    // out, so the row still appears, filled as far as it goes, with its new ID.
    PassOver([&] {
        record = db->OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {*id});
    });
    int row = 0;
    PassOver([&] { row = PlaceNewRow(grid, relation, referenceRow); });
    PassOver([&] {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (grid.ColDataType(c) == platform::grid::DataBoolean)
                grid.SetTextMatrix(row, c, grid::BoolText(false));
        }
    });
    PassOver([&] {
        if (record && !record->Eof())
            RefreshGridRowByRs(&grid, *record, row);
    });
    PassOver([&] { grid.SetRowData(row, *id); });
    PassOver([&] { grid.SetTextMatrix(row, 0, QString::number(row)); });
    PassOver([&] {
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        if (idCol > 0)
            grid.SetTextMatrix(row, idCol, QString::number(*id));
    });
    return row;
}

bool ShowDelMsg(GridControl& grid, QString& prompt, long /*unused*/, QList<int>& rows)
{
    try {
        if (grid.SelectedRows() == 0)
            return false;
        if (grid.Rows() <= grid.FixedRows()) {
            platform::ui::MsgBox(QStringLiteral("没有选中行，无法删除!"), platform::ui::vbExclamation);
            return false;
        }
        QString lines;
        for (int i = 0; i < grid.SelectedRows() && i < kListedTableRows; ++i)
            lines += RowLine(grid, grid.SelectedRow(i));
        const QString heading = prompt.isEmpty()
                                    ? QStringLiteral("是否删除下列行？删除后数据将不可恢复：") + QString(25, QLatin1Char(' '))
                                    : prompt + QString(9, QLatin1Char(' '));
        prompt = lines;
        if (platform::ui::MsgBox(heading + QStringLiteral("\r\r") + lines,
                                 platform::ui::vbYesNo + platform::ui::vbQuestion)
            != platform::ui::vbYes)
            return false;
        rows.clear();
        for (int i = 0; i < grid.SelectedRows(); ++i)
            rows << grid.SelectedRow(i);
        // Top first: the rows are removed from the bottom up.
        std::sort(rows.begin(), rows.end());
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("ShowDelMsg"));
        return false;
    }
}

void GridDelFromDB(GridControl& grid, platform::db::DbGate11* db, const QString& table, bool force,
                   bool updateTotals, long typeNumber)
{
    std::optional<DeleteRun> run;
    try {
        run = DeleteSelected(grid, db, table, QString(), force, IdReading::LeadingNumber,
                             typeNumber == kEquipmentTypeNumber ? Recalc() : EquipmentRecalc());
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDelFromDB"), TableContext(table));
        TellDeleteFailed();
        return;
    }
    if (!run)
        return;
    try {
        if (run->recalcFailure) {
            mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDelFromDB"), TableContext(table),
                                   *run->recalcFailure);
            return;
        }
        if (run->stop == Stop::UnreadableCell)
            mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDelFromDB"), TableContext(table), run->stopReason);
        // A stopped delete leaves the totals and the sort numbers as they were.
        if (run->stop != Stop::None)
            return;
        if (updateTotals)
            GridUpdateSumRow(grid);
        RenumberRows(grid, db, table);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDelFromDB"), TableContext(table));
    }
}

void GridDelFromDBEx(GridControl& grid, platform::db::DbGate11* db, const QString& table, const QString& itemTable,
                     bool force)
{
    std::optional<DeleteRun> run;
    try {
        run = DeleteSelected(grid, db, table, itemTable, force, IdReading::WholeNumber, EquipmentRecalc());
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDelFromDBEx"), TableContext(table));
        TellDeleteFailed();
        return;
    }
    if (!run)
        return;
    if (run->stop == Stop::UnreadableCell)
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDelFromDBEx"), TableContext(table), run->stopReason);
    if (run->stop != Stop::None)
        return;
    try {
        RenumberRows(grid, db, table);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDelFromDBEx"), TableContext(table));
    }
}

void SetEquipmentRecalc(EquipmentRecalc recalc)
{
    Recalc() = std::move(recalc);
}

void ResetEquipmentRecalc()
{
    Recalc() = nullptr;
}

} // namespace mdlGridEx
