// Printing the bill on screen: the rights and the print-once rule, the
// template of the bill kind, the header and line data and the hand-over to
// the report window; a printed bill is marked only once it was printed.
#include "OrderPrintJob.h"
#include "OrderState.h"

#include "bills/posting/BillTraits.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/FileDialogs.h"
#include "core/mdlIndex.h"
#include "bills/mdlMtl.h"
#include "platform/grid/GridControl.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "printing/BillPrintData.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"
#include "windows/CommandIds.h"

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

bool dlgOrder::ProcPrintPreview(long mode, long direct, long mergeCode, long newOnly) {
    QString sql;
    try {
        if (!d->mcOrder || !core::gDbAdo || mdlSystem::IsNoPermMsg(d->mlngMsgID, shell::RecordOperation::Print))
            return false;
        if (IsHotelMode())
            return ProcPrintPreviewHotel(mode, direct, mergeCode, newOnly);
        clsOrder& order = *d->mcOrder;
        const bool markPrinted = mode == 0 && order.FlagE >= 0 && startup::gPrintExec == 1;
        if (mode == 0 && order.FlagE > 0 && startup::gPrintOne == 1 && !mdlSystem::IsAdministrator()) {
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
        const QString lineTable = mdlJxc::TraitsOf(static_cast<int>(d->mlngOrderType)).lineTable;
        // The header with its settlement texts, as every bill print reads it.
        printing::BillPrintSource source;
        source.grdPage = d->grdPage;
        job.header = mdlJxc::GetRptMainRs(source, order, d->mstrTableName, d->mlngOrderType);
        if (!job.header) {
            sql = QStringLiteral("Select * From ") + d->mstrTableName + QStringLiteral(" Where Code = ?");
            job.header = core::gDbAdo->OpenRsParams(sql, {order.Code});
        }
        if (mode != 1 && PrintsSizes(lineTable)) {
            job.lines = GetSubRsEx();
        } else if (mode != 1 && !lineTable.isEmpty()) {
            // The bill's own lines with the columns every bill print computes
            // (SumHK, GroupName), or summed per goods when merging.
            d->mlngPrintGroup = d->chkPrintGroup && d->chkPrintGroup->isChecked() ? 1 : 0;
            const printing::BoundStatement lines =
                mdlJxc::GetRptDetailSql(source, order, d->mlngOrderType, lineTable, mergeCode, 0, d->mlngPrintGroup);
            sql = lines.sql;
            job.lines = printing::OpenBound(lines);
            if (!job.lines)
                job.lines = job.header;
        }
        // The party ("v_"/"c_"), company ("l_") and assembly ("zz_") values
        // the template's parameter cells name.
        mdlJxc::BuildRptParm(job.parameters, order, d->mlngOrderType, lineTable);
        job.parameters.insert(QStringLiteral("BillCode"), order.Code);
        job.parameters.insert(QStringLiteral("OrderType"), qlonglong(d->mlngOrderType));
        job.parameters.insert(QStringLiteral("Caption"), d->mstrCaption);
        const long printed = OpenPrintWindow(job);
        if (printed != 1 || !markPrinted)
            return printed == 1;
        // Printing executes the bill: marked once the print has been made.
        order.FlagE += 1;
        sql = QStringLiteral("Update ") + d->mstrTableName + QStringLiteral(" Set FlagE = 1 Where Code = ?");
        core::gDbAdo->ExecSqlParams(sql, {order.Code});
        NoteStoredBill();
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPrintPreview"), sql);
        return false;
    }
}

long dlgOrder::OpenPrintWindow(const billeditor::OrderPrintJob& job) {
    long printed = 0;
    // Every export asks for its workbook first; no file, nothing is exported.
    QString workbook = job.workbookPath;
    if (job.mode == 2 && workbook.isEmpty()) {
        workbook = mdlFile::ShowSaveDialog(QString(), QStringLiteral("xls"));
        if (workbook.isEmpty())
            return 0;
    }
    // The preview window gets the bill's rows and values, never the connection.
    std::vector<shell::SetUpCall> setUp{{QStringLiteral("Init"),
                                         {qlonglong(job.mode == 1 ? 1 : 0), job.templatePath,
                                          QVariant::fromValue(job.header), QVariant::fromValue(job.lines)}},
                                        {QStringLiteral("SetDirectToPrint"), {qlonglong(job.directToPrinter ? 1 : 0)}},
                                        {QStringLiteral("SetParms"), {job.parameters, QString(), QVariant()}}};
    if (job.mode == 2)
        setUp.push_back({QStringLiteral("SetExportExcel"), {qlonglong(1), workbook}});
    if (!job.printerName.isEmpty())
        setUp.push_back({QStringLiteral("SetPrinterName"), {job.printerName}});
    shell::WindowRequest request =
        shell::MakeWindowRequest(shell::WindowKind::PrintPreview, QStringLiteral("单据打印"), std::move(setUp),
                                 shell::WindowShow::Modal, shell::WindowInstance::New);
    request.owner = this;
    request.receiver = job;
    request.result = &printed;
    if (!shell::OpenWindow(request))
        return 0;
    return printed;
}

bool dlgOrder::PrintsSizes(const QString& lineTable) const
{
    const bool sizeTable = lineTable.compare(QLatin1String("JXC_IOCKCJB"), Qt::CaseInsensitive) == 0 ||
                           lineTable.compare(QLatin1String("JXC_OrderCJB"), Qt::CaseInsensitive) == 0;
    return sizeTable && d->chkPrintCM && d->chkPrintCM->isChecked();
}

bool dlgOrder::HasSizeColumns() const
{
    const platform::grid::GridControl& grid = *d->grdPage;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        if (grid.TextMatrix(0, col).startsWith(QStringLiteral("尺码")))
            return true;
    return false;
}

platform::db::RecordsetPtr dlgOrder::GetSubRsEx()
{
    if (!core::gDbAdo || !d->mcOrder)
        return nullptr;
    const QString code = d->mcOrder->Code;
    try {
        // The scratch table is shared by every user of the account set: only
        // this bill's rows are replaced.
        if (!core::gDbAdo->ExecSqlParams(QStringLiteral("Delete From JXC_IOCKCJBEx Where BillCode = ?"), {code}))
            return nullptr;
        const platform::grid::GridControl& grid = *d->grdPage;
        int firstSize = -1;
        int lastSize = grid.ColIndex(QStringLiteral("SizeEx")) - 1;
        for (int col = grid.FixedCols(); col < grid.Cols() && firstSize < 0; ++col)
            if (grid.TextMatrix(0, col).startsWith(QStringLiteral("尺码")))
                firstSize = col;
        if (lastSize < firstSize)
            lastSize = firstSize < 0 ? -1 : grid.Cols() - 1;
        const platform::db::RecordsetPtr rs =
            core::gDbAdo->OpenRs(QStringLiteral("Select * From JXC_IOCKCJBEx Where 1 = 0"));
        if (!rs)
            return nullptr;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const clsMtlPtr held = mdlMtl::LineOfRow(grid, row);
            if (!held || held->Code.isEmpty())
                continue;
            const clsMtlPtr line = held->Clone();
            // A transfer's line is printed as the line leaving the issuing
            // warehouse, as the bill reads its lines back; once saved in this
            // window the held line carries the entering copy's direction.
            if (d->mlngOrderType == 57) {
                line->IOType = -1;
                line->CKName = d->mcOrder->OutCK;
            }
            const std::optional<int> id = mdlIndex::GetNewID(core::gDbAdo.get(), QStringLiteral("JXC_IOCKCJBEx"));
            if (!id)
                return nullptr;
            rs->AddNew();
            line->ID = *id;
            line->BillCode = code;
            line->Serial(false, rs.get());
            for (int col = firstSize, m = 1; firstSize >= 0 && col <= lastSize; ++col, ++m) {
                const QString field = QStringLiteral("M") + QString::number(m);
                if (rs->HasField(field))
                    rs->SetValue(field, core::LeadingNumber(grid.TextMatrix(row, col)));
            }
            rs->SetValue(QStringLiteral("PerJS"), line->PerJS());
            rs->Update();
        }
        QString sql = QStringLiteral("Select J.*, J.OriginPrice * J.Amount As SumHK, V.GroupName From JXC_IOCKCJBEx J "
                                     "Left Join v_PubCJB V On J.CLCode = V.Code Where J.BillCode = ?");
        if (d->mlngOrderType == 58)
            sql += QStringLiteral(" And J.IsZZCX = 0");
        if (d->mlngOrderType == 57)
            sql += QStringLiteral(" And J.IOType < 0");
        return core::gDbAdo->OpenRsParams(sql + QStringLiteral(" Order By J.OrderNo"), {code});
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("GetSubRsEx"), code);
        return nullptr;
    }
}
