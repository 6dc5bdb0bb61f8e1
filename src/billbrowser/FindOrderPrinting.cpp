// Printing the listed bills on the bill type's template, printing the list,
// and the bill types hidden from the type lists.
#include "dlgFindOrder.h"

#include "MainWindowOwner.h"
#include "admin/dlgInput.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Dialogs.h"
#include "printing/BillPrintData.h"
#include "windows/WindowRegistry.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

using platform::grid::GridControl;

// Only the base name of mstrRptFileName counts: its folder and last extension are dropped and
// ".tab" is put on. With parent path "Sale" and file "Order.v2.rpt" the result ends in
// "Sale/Order.v2.tab". GridTypeOf sets both members, and the template box may then replace the
// file name, so a bill type must have been looked up first.
QString dlgFindOrder::TemplatePath() const {
    return QDir(core::gDftPathRpt).filePath(mstrParentPath + QLatin1Char('/') + QFileInfo(mstrRptFileName).completeBaseName() +
                                            QStringLiteral(".tab"));
}

namespace {

// Both record sets may be null: the design call has neither, the bill print has lines only. They
// are still wrapped as typed variants, so Init gets its four arguments in the same places whatever
// the caller has.
void OpenPreview(long mode, const QString& path, const platform::db::RecordsetPtr& main,
                 const platform::db::RecordsetPtr& lines, const QVariantMap& parameters, QObject* grid) {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::PrintPreview, QStringLiteral("打印预览"),
        {{QStringLiteral("Init"), {qlonglong(mode), path, QVariant::fromValue(main), QVariant::fromValue(lines)}},
         {QStringLiteral("SetParms"), {parameters, QString(), QVariant::fromValue(grid)}}},
        shell::WindowShow::Modeless, shell::WindowInstance::New);
    request.owner = billbrowser::MainWindowWidget();
    shell::OpenWindow(request);
}

} // namespace

// Tells the user itself when the file is missing, so callers only decide whether to go on.
bool dlgFindOrder::TemplateFound(const QString& path) const {
    if (QFileInfo::exists(path))
        return true;
    platform::ui::MsgBox(QStringLiteral("报表文件[") + path +
                             QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                         platform::ui::vbExclamation);
    return false;
}

// Returns codes rather than rows, because the print reads its lines from the database by BillCode.
// An empty result has already been reported to the user here, and the caller just stops.
QStringList dlgFindOrder::SelectedCodes(bool selectAll) {
    GridControl& grid = *mGrdPage;
    // Selecting all really changes the grid's selection, so one loop serves both cases. With one
    // fixed row and 20 rows in all, rows 1 to 19 are taken; a grid with nothing but its fixed rows
    // is left as it is.
    if (selectAll && grid.Rows() > grid.FixedRows())
        grid.Select(grid.FixedRows(), 1, grid.Rows() - 1, grid.Cols() - 1);
    QStringList codes;
    for (int i = 0; i < grid.SelectedRows(); ++i) {
        const int row = grid.SelectedRow(i);
        // A selection can reach into the header, whose text must not be taken for a bill code.
        if (row < grid.FixedRows())
            continue;
        const QString code = Cell(row, QStringLiteral("Code"));
        if (!code.isEmpty())
            codes << code;
    }
    if (codes.isEmpty())
        platform::ui::MsgBox(QStringLiteral("请选中要打印的单据！"), platform::ui::vbExclamation);
    return codes;
}

// Mode 1 opens the template for design and needs no selected bills. Any other mode prints, and
// reaches the preview as mode 0 once the template, its form and the selection have passed their
// checks.
void dlgFindOrder::PrintOrderList(bool selectAll, long mode) {
    try {
        const core::ProgressShown progress(QStringLiteral("开始套打"));
        const QString path = TemplatePath();
        const bool found = TemplateFound(path);
        // The design window is where a missing template is made, so it opens
        // anyway; a print without its template has nothing to print on.
        if (mode == 1) {
            OpenPreview(1, path, nullptr, nullptr, {}, nullptr);
            return;
        }
        if (!found)
            return;
        // All the bills' lines go into one report without a header record, so
        // only a template that groups lines can show them.
        platform::report::ReportControl report;
        if (report.OpenTabFile(path) && report.CellUserValue(1, 1) == 1) {
            platform::ui::MsgBox(QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！"),
                                 platform::ui::vbExclamation);
            return;
        }
        const QStringList codes = SelectedCodes(selectAll);
        if (codes.isEmpty())
            return;
        // One placeholder for each code keeps the values out of the SQL text: three codes give "In
        // (?,?,?)". The list can't be empty here, which matters because "In ()" is not valid SQL.
        QStringList marks;
        QVariantList values;
        for (const QString& code : codes) {
            marks << QStringLiteral("?");
            values << code;
        }
        QVariantMap parameters;
        mdlJxc::BuildRptParm(parameters, clsOrder(), mlngOrderType, QString());
        // The sort by BillCode keeps a bill's lines together, as a grouped report needs, and
        // OrderNo orders them within the bill.
        const auto lines = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From v_cjio Where BillCode In (") +
                                                          marks.join(QLatin1Char(',')) +
                                                          QStringLiteral(") Order By BillCode, OrderNo"),
                                                      values);
        OpenPreview(0, path, nullptr, lines, parameters, nullptr);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("PrintOrderList"));
    }
}

// Prints the list rather than single bills: it runs the query held in mstrSql again, so the report
// shows the database as it is now and not the cells of the grid. A missing template stops every
// mode here, design included.
void dlgFindOrder::ProcPrintPreview(long mode) {
    try {
        const QString path = TemplatePath();
        const QDateTime begin = billbrowser::DayStart(mDtpStart->date());
        const QDateTime end = billbrowser::DayEnd(mDtpEnd->date());
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        // The dates go out twice: here as text for the report's named parameters, and below in
        // parameterRow as real date values.
        QVariantMap parameters{{QStringLiteral("begindate"), begin.toString(format)},
                               {QStringLiteral("enddate"), end.toString(format)},
                               {QStringLiteral("billman"), core::gUserName}};
        // Each Sys_Info row becomes a parameter named after its code in lower case, so code "Tel"
        // is reached as "l_tel". If two codes differ only in case, the later row wins.
        if (auto info = core::gDbAdo->OpenRs(QStringLiteral("Select * From Sys_Info")))
            for (; !info->Eof(); info->MoveNext())
                parameters.insert(QStringLiteral("l_") + info->Value(QStringLiteral("Code")).toString().toLower(),
                                  info->Value(QStringLiteral("Cont")).toString());
        // One row of the report's own parameters.
        QVariantMap parameterRow{{QStringLiteral("BeginDate"), begin},
                                 {QStringLiteral("EndDate"), end},
                                 {QStringLiteral("BillMan"), core::gUserName}};
        const auto lines = core::gDbAdo->OpenRsParams(mstrSql.sql, mstrSql.params);
        if (!QFileInfo::exists(path)) {
            platform::ui::MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"),
                                 platform::ui::vbExclamation);
            return;
        }
        // The one-row list stands where OpenPreview passes its main record set. The grid is
        // wrapped explicitly as QObject*, since a variant made from GridControl* would hold a
        // different type.
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::PrintPreview, QStringLiteral("打印预览"),
            {{QStringLiteral("Init"),
              {qlonglong(mode), path, QVariantList{parameterRow}, QVariant::fromValue(lines)}},
             {QStringLiteral("SetParms"), {parameters, QString(), QVariant::fromValue<QObject*>(mGrdPage)}}},
            shell::WindowShow::Modeless, shell::WindowInstance::New);
        request.owner = billbrowser::MainWindowWidget();
        shell::OpenWindow(request);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPrintPreview"));
    }
}

// Writes the ticks of the input dialog to OrderList.IsHide. The type box is not refilled here;
// LoadOrderList leaves out the hidden types the next time it runs.
void dlgFindOrder::SetHiddenOrderTypes() {
    try {
        dlgInput input(billbrowser::MainWindowWidget());
        input.Init(dlgInput::kModeHiddenBillTypes, QString(), QString());
        controls::ShowModal(input);
        if (input.mRet != 1 || !core::gDbSys)
            return;
        // All the rows are written in one transaction, so the hidden set changes as a whole. Each
        // row is written whether or not its tick changed, and unticking a type stores 0 and brings
        // it back.
        platform::db::Transaction transaction(*core::gDbSys);
        for (int i = 0; i < input.lstBox->count(); ++i) {
            const QListWidgetItem* item = input.lstBox->item(i);
            transaction.Exec(QStringLiteral("Update OrderList Set IsHide=? Where ID=?"),
                             {item->checkState() == Qt::Checked ? 1 : 0, item->data(Qt::UserRole)});
        }
        if (!transaction.Commit())
            mdlFile::WriteErrorLog(this, QStringLiteral("SetOrderList"), QString(), core::gDbSys->ErrorText());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SetOrderList"));
    }
}
