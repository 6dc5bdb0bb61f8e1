// Resources and consumption lines into the front-desk editor's grids, and a
// merged group's lines narrowed to one bill.
#include "mdlHotel.h"

#include "PlainNames.h"
#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "core/BoundQueries.h"
#include "core/ErrorLog.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

namespace mdlHotel {

void LoadHotelInfo(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql) {
    try {
        const auto rs = db.OpenRs(sql);
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        for (; !rs->Eof(); rs->MoveNext()) {
            grid.SetRows(grid.Rows() + 1);
            auto room = std::make_shared<clsHotel>();
            room->Serial(true, rs.get());
            room->UpdatePrice();
            room->SerialGridRow(true, grid, grid.Rows() - 1, room);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("LoadHotelInfo"));
    }
}

void LoadPropMtlRs(platform::grid::GridControl& grid, const QString& table, const QString& billCode, bool clear) {
    try {
        if (!frontdesk::IsPlainName(table))
            throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("表名无效"));
        const auto rs = core::BoundRows(frontdesk::AccountSet(),
                                        QStringLiteral("Select * From %1 Where BillCode=? Order By OrderNo").arg(table),
                                        {billCode});
        if (clear)
            grid.SetRows(grid.FixedRows());
        const bool view = table == QLatin1String("v_HotelXF");
        for (; !rs->Eof(); rs->MoveNext()) {
            grid.SetRows(grid.Rows() + 1);
            auto line = clsMtl::New();
            line->Serial(true, rs.get());
            if (view && !bills::ValueText(rs->Value(QStringLiteral("XFDate"))).isEmpty())
                line->Remark = bills::ValueText(rs->Value(QStringLiteral("XFRemark")));
            line->IsSaved = true;
            mdlMtl::UpdateMtlToGrid(grid, line, grid.Rows() - 1);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("LoadPropMtlRs"));
    }
}

void UpdateGridShow(platform::grid::GridControl& grid, const QString& billCode) {
    try {
        for (int row = grid.FixedRows(); row < grid.Rows() && !grid.IsSubtotal(row); ++row) {
            const auto line = grid.RowData(row).value<clsMtlPtr>();
            if (!line)
                throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("对象变量未设置"));
            grid.SetRowHidden(row, !billCode.isEmpty() && line->BillCode != billCode);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("UpdateGridShow"));
    }
}

} // namespace mdlHotel
