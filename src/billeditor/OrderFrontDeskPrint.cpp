// The front desk's print of a bill: the resource's stay, deposit or
// settlement as the header and its consumption lines, read through the
// resource objects the mode supplies; the kitchen tickets come first on the
// consumption screen when the kitchens print by goods group.
#include "FrontDeskMode.h"
#include "OrderPrintJob.h"
#include "OrderState.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "printing/BillPrintData.h"
#include "core/TableNames.h"
#include "windows/CommandIds.h"

#include <QFileInfo>

namespace {

printing::BillPrintSource HotelPrintSource(long msgID, const billeditor::FrontDeskMode& mode, bool saved) {
    printing::BillPrintSource source;
    source.cmdID = msgID;
    source.saved = saved;
    source.frontDesk = true;
    source.room = mode.PrintRoom();
    source.room2 = mode.PrintRoom2();
    return source;
}

} // namespace

std::shared_ptr<platform::db::Recordset> dlgOrder::PrintHeaderRs() {
    if (!IsHotelMode() || !d->mcOrder)
        return nullptr;
    try {
        printing::BillPrintSource source = HotelPrintSource(d->mlngMsgID, *d->hotel, d->mbSaved);
        source.grdPage = d->grdPage;
        source.grdLeft = d->hotelUi.grdLeft;
        return mdlJxc::GetRptMainRs(source, *d->mcOrder, d->mstrTableName, d->mlngOrderType);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("PrintHeaderRs"));
        return nullptr;
    }
}

bool dlgOrder::ProcPrintPreviewHotel(long mode, long direct, long mergeCode, long newOnly) {
    QString sql;
    try {
        if (d->mlngMsgID == shell::Id(shell::Command::AddConsumption) && core::gPrintAfter != 1 && core::gPrintByType == 1)
            d->hotel->ProcPrintPreviewEx(*this);
        const QString path = PrintTemplatePath();
        if (!QFileInfo::exists(path)) {
            billeditor::Warn(QStringLiteral("报表文件[") + path +
                             QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
            return false;
        }
        const clsOrder& order = *d->mcOrder;
        printing::BillPrintSource source = HotelPrintSource(d->mlngMsgID, *d->hotel, d->mbSaved);
        source.grdPage = d->grdPage;
        source.grdLeft = d->hotelUi.grdLeft;
        const QString lineTable = d->mstrTableDetail;

        billeditor::OrderPrintJob job;
        job.mode = mode;
        job.directToPrinter = direct == 1;
        job.templatePath = path;
        // The guest's bill may have a printer of its own; every other print
        // keeps the default one.
        if (mode == 0 && d->mlngMsgID == shell::Id(shell::Command::AddConsumption) && core::gPrintAfter == 1)
            job.printerName = core::gPrinterDftNameAfter;
        job.header = mdlJxc::GetRptMainRs(source, order, d->mstrTableName, d->mlngOrderType);
        if (mode != 1) {
            // What is new is read from the stored lines: those typed here are
            // stored first (a failure is logged and the stored ones print).
            if (newOnly == 1)
                d->hotel->WriteBackLines(*this);
            // 按照商品类别打印 orders the front desk's lines by goods category.
            d->mlngPrintGroup = d->chkPrintGroup && d->chkPrintGroup->isChecked() ? 1 : 0;
            const printing::BoundStatement lines = mdlJxc::GetRptDetailSql(source, order, d->mlngOrderType, lineTable,
                                                                           mergeCode, newOnly, d->mlngPrintGroup);
            sql = lines.sql;
            job.lines = printing::OpenBound(lines);
            if (!job.lines)
                job.lines = job.header;
        }
        mdlJxc::BuildRptParm(job.parameters, order, d->mlngOrderType, lineTable);
        if (OpenPrintWindow(job) != 1)
            return false;
        if (mode == 0 && records::IsPlainName(lineTable)) {
            QString bill = source.room2 ? source.room2->BillCode() : QString();
            if (bill.isEmpty())
                bill = source.room->BillCode();
            sql = QStringLiteral("Update ") + lineTable + QStringLiteral(" Set PrintFlag = 1 Where BillCode = ?");
            core::gDbAdo->ExecSqlParams(sql, {bill});
            NoteStoredBill();
        }
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPrintPreview"), sql);
        return false;
    }
}
