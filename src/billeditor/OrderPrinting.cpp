// Printing the bill on screen: the rights and the print-once rule, the
// template of the bill kind, the header and line data and the hand-over to
// the report window; a printed bill is marked only once it was printed.
#include "OrderPrintJob.h"
#include "OrderState.h"

#include "bills/posting/BillTraits.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "security/UserPermissions.h"
#include "shell/windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString dlgOrder::PrintTemplatePath() const
{
    // The chosen template's base name, whatever folder or extension it was
    // stored with (names may carry either kind of separator).
    QString name = d->mstrRptFileName;
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name = name.left(dot);
    QString folder = d->mstrParentPath;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(core::gDftPathRpt).filePath(folder + QLatin1Char('/') + name + QStringLiteral(".tab"));
}

bool dlgOrder::ProcPrintPreview(long mode, long direct, long mergeCode, long newOnly)
{
    Q_UNUSED(newOnly); // the front desk's new consumption: no front desk opens this editor
    QString sql;
    try {
        if (!d->mcOrder || !core::gDbAdo || mdlSystem::IsNoPermMsg(d->mlngMsgID, 7))
            return false;
        clsOrder& order = *d->mcOrder;
        const bool markPrinted = mode == 0 && order.FlagE >= 0 && startup::gPrintExec == 1;
        if (mode == 0 && order.FlagE > 0 && startup::gPrintOne == 1
            && (mdlSystem::IsNoPerm(1249, 1) || mdlSystem::IsNoPerm(1073, 1))) {
            billeditor::Warn(QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!"));
            return false;
        }
        const QString path = PrintTemplatePath();
        if (!QFileInfo::exists(path)) {
            billeditor::Warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
            return false;
        }
        billeditor::OrderPrintJob job;
        job.mode = mode;
        job.directToPrinter = direct == 1;
        job.templatePath = path;
        sql = QStringLiteral("Select * From ") + d->mstrTableName + QStringLiteral(" Where Code = ?");
        job.header = core::gDbAdo->OpenRsParams(sql, {order.Code});
        const QString lineTable = mdlJxc::TraitsOf(static_cast<int>(d->mlngOrderType)).lineTable;
        if (mode != 1 && !lineTable.isEmpty()) {
            const bool merged = mergeCode == 1
                                && (lineTable == QLatin1String("JXC_IOCKCJB") || lineTable == QLatin1String("JXC_OrderCJB"));
            sql = merged ? QStringLiteral("Select CLCode, CLName, XHType, Unit, CJPrice, Sum(Amount) As Amount, "
                                          "Sum(Amount * CJPrice) As SumHK From ")
                               + lineTable
                               + QStringLiteral(" Where BillCode = ? Group By CLCode, CLName, XHType, Unit, CJPrice "
                                                "Order By CLCode")
                         : QStringLiteral("Select * From ") + lineTable + QStringLiteral(" Where BillCode = ? Order By OrderNo");
            job.lines = core::gDbAdo->OpenRsParams(sql, {order.Code});
            if (!job.lines)
                job.lines = job.header;
        }
        if (mode == 2) {
            job.workbookPath = mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls"));
            if (job.workbookPath.isEmpty())
                return false;
        }
        job.parameters = {{QStringLiteral("BillCode"), order.Code},
                          {QStringLiteral("OrderType"), qlonglong(d->mlngOrderType)},
                          {QStringLiteral("Caption"), d->mstrCaption}};
        long printed = 0;
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::ReportWindow, QStringLiteral("单据打印"),
            {{QStringLiteral("Init"), {path, qlonglong(mode == 1 ? 1 : 0)}},
             {QStringLiteral("SetDirectToPrint"), {qlonglong(direct)}}},
            shell::WindowShow::Modal, shell::WindowInstance::New);
        request.owner = this;
        request.receiver = job;
        request.result = &printed;
        if (!shell::OpenWindow(request) || printed != 1 || !markPrinted)
            return printed == 1;
        // Printing executes the bill: marked once the print has been made.
        order.FlagE += 1;
        sql = QStringLiteral("Update ") + d->mstrTableName + QStringLiteral(" Set FlagE = 1 Where Code = ?");
        core::gDbAdo->ExecSqlParams(sql, {order.Code});
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("dlgOrder", QStringLiteral("ProcPrintPreview"), sql);
        return false;
    }
}
