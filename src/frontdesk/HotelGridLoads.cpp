// Resources and consumption lines into the front-desk editor's grids, a
// merged group's lines narrowed to one bill, and timed charging of a line
// stopped or started again.
#include "mdlHotel.h"

#include "PlainNames.h"
#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "core/BoundQueries.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

namespace mdlHotel {

// Appends one row per record below whatever the grid already holds, so a caller wanting a fresh
// list has to clear it first. An error ends in the log, not with the caller, and rows added before
// it stay.
void LoadHotelInfo(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql) {
    try {
        const auto rs = db.OpenRs(sql);
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        for (; !rs->Eof(); rs->MoveNext()) {
            // The new row is the last one: a grid of 3 rows grows to 4 and the room goes into row
            // 3.
            grid.SetRows(grid.Rows() + 1);
            auto room = std::make_shared<clsHotel>();
            room->Serial(true, rs.get());
            // Runs before SerialGridRow so that whatever it changes on the room is in place when
            // the row is written.
            room->UpdatePrice();
            room->SerialGridRow(true, grid, grid.Rows() - 1, room);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("LoadHotelInfo"));
    }
}

void LoadPropMtlRs(platform::grid::GridControl& grid, const QString& table, const QString& billCode, bool clear) {
    try {
        // A table name cannot be a bound parameter and goes into the SQL as text, so it must pass
        // this check first; the bill code is bound.
        if (!frontdesk::IsPlainName(table))
            throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("表名无效"));
        const auto rs = core::BoundRows(frontdesk::AccountSet(),
                                        QStringLiteral("Select * From %1 Where BillCode=? Order By OrderNo").arg(table),
                                        {billCode});
        // Clearing waits until the query has returned, so an exception from it leaves the old
        // lines in place.
        if (clear)
            grid.SetRows(grid.FixedRows());
        const bool view = table == QLatin1String("v_HotelXF");
        for (; !rs->Eof(); rs->MoveNext()) {
            grid.SetRows(grid.Rows() + 1);
            auto line = clsMtl::New();
            line->Serial(true, rs.get());
            // The flag is tested first, so XFDate and XFRemark are read from the view only. An
            // empty XFDate keeps the line's own remark.
            if (view && !bills::ValueText(rs->Value(QStringLiteral("XFDate"))).isEmpty())
                line->Remark = bills::ValueText(rs->Value(QStringLiteral("XFRemark")));
            // ProcEditStopJS turns away lines without this mark.
            line->IsSaved = true;
            // With its amounts shown: the totals row adds up what the cells say.
            mdlMtl::UpdateMtlToGrid(grid, line, grid.Rows() - 1, true);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("LoadPropMtlRs"));
    }
}

void UpdateGridShow(platform::grid::GridControl& grid, const QString& billCode) {
    try {
        // Stops at the first subtotal row, since only the rows above it are expected to carry a
        // line.
        for (int row = grid.FixedRows(); row < grid.Rows() && !grid.IsSubtotal(row); ++row) {
            const auto line = grid.RowData(row).value<clsMtlPtr>();
            if (!line)
                throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("对象变量未设置"));
            // An empty bill code shows every line again; with "A" given, a line of bill "B" is
            // hidden, not removed.
            grid.SetRowHidden(row, !billCode.isEmpty() && line->BillCode != billCode);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("UpdateGridShow"));
    }
}

} // namespace mdlHotel

namespace mdlHotel {

// Returns true only once the database update has succeeded and the line in the grid carries the
// new flag; a refusal, a cancel or an exception gives false.
bool ProcEditStopJS(platform::grid::GridControl& grid, long stopFlag) {
    using platform::ui::MsgBox;
    try {
        const int row = grid.Row();
        if (row < grid.FixedRows())
            return false;
        const auto line = grid.RowData(row).value<clsMtlPtr>();
        if (!line)
            return false;
        if (!line->IsSaved) {
            MsgBox(QStringLiteral("还未保存，不能停止计费！"), platform::ui::vbExclamation);
            return false;
        }
        const QString question = stopFlag == 1
                                     ? QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？")
                                     : QStringLiteral("重新计时后，30秒后将会计算消费时间，确定要重新计时吗？");
        if (MsgBox(question, platform::ui::vbQuestion | platform::ui::vbOKCancel) != platform::ui::vbOK)
            return false;
        // Only types 1, 2 and 6 go on to the update; a line of type 3, for instance, is left as it
        // is.
        if (line->MtlType != 1 && line->MtlType != 2 && line->MtlType != 6)
            return false;
        const bool ok = core::gDbAdo->ExecSqlParams(QStringLiteral("Update Hotel_XFMX Set StopJS=? Where ID=?"),
                                                    {qlonglong(stopFlag), qlonglong(line->ID)});
        if (line->MtlType == 1)
            SetJSFree(line->CodeEx);
        if (!ok)
            return false;
        // Set after the update has succeeded, so the line in memory never shows a flag the
        // database refused.
        line->StopJS = stopFlag;
        MsgBox(QStringLiteral("信息修改成功!"), platform::ui::vbInformation);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("ProcEditStopJS"));
        return false;
    }
}

} // namespace mdlHotel
