#include "ApprovalBatch.h"

#include "ApprovalFlows.h"
#include "ApprovalRights.h"
#include "ApprovalStep.h"
#include "RecordValues.h"
#include "core/TableNames.h"

#include "admin/dlgInput.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/SqlLookupSupport.h"
#include "grid/mdlGridExAuth.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridColor.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "core/FieldKinds.h"
#include "windows/MainWindowLookup.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStringList>

#include <cmath>

namespace mdlDoc {

namespace {

void SetBatchCell(platform::grid::GridControl& grid, int row, const char* key, const QString& text) {
    const int col = grid.ColIndex(QLatin1String(key));
    if (col > 0)
        grid.SetTextMatrix(row, col, text);
}

// The table that holds the records of a record type (its DBTblList row).
QString RecordTable(long dbID) {
    if (!core::gDbSys)
        return QString();
    const auto rs =
        core::gDbSys->OpenRsParams(QStringLiteral("Select tblName From DBTblList Where ID=?"), {qlonglong(dbID)});
    return rs && !rs->Eof() ? core::ValueText(rs->Value(0)) : QString();
}

QWidget* FlowDialogOwner(platform::grid::GridControl& grid) {
    QWidget* window = grid.window();
    for (QWidget* w = &grid; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w))
            window = nullptr;
    if (window && window->objectName() != QLatin1String("frmMain"))
        return window;
    if (QWidget* main = shell::MainWindowWidget())
        return main;
    return window;
}

// A record-type number or a tick the batch cannot read is an error of the
// run, like any other; an empty tick cell is an unticked box.
bool IsNumberText(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number);
}

bool IsTickText(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || IsNumberText(trimmed);
}

void LogUnreadableCell() {
    mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("SaveAuthInfoAll"), QString(), QStringLiteral("类型不匹配"));
}

} // namespace

void SetAuthGridCols(long authState, platform::grid::GridControl& grid, const QString& nodeText) {
    try {
        if (authState == 1 || nodeText == QStringLiteral("未提交/未通过")) {
            const int first = grid.FixedRows();
            const int current = grid.Row();
            grid.SetRows(grid.Rows() + 1);
            grid.SetRowPosition(grid.Rows() - 1, first);
            if (current >= first)
                grid.SetRow(current + 1);
            if (grid.Cols() > 1)
                grid.SetCell(platform::grid::CellBackColor, first, 1, first, grid.Cols() - 1,
                             QVariant(static_cast<qlonglong>(platform::grid::SysColor(24))));
            mdlGridEx::SetAuthSubmitColHidden(grid, false);
        } else {
            mdlGridEx::SetAuthSubmitColHidden(grid, true);
        }
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            for (const char* key : {"@AuthSubmit", "@AuthPass", "@AuthNoPass"})
                SetBatchCell(grid, row, key, QStringLiteral("False"));
    } catch (const std::exception& error) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("SetAuthGridCols"), QString(), QString::fromUtf8(error.what()));
    }
}

void SaveAuthInfoAll(long authState, const QString& caption, platform::grid::GridControl& grid, long dbID,
                     const QString& tableName) {
    long chosenFlow = 0;
    const bool severalTypes = grid.ColIndex(QStringLiteral("DBID")) > 0;
    // Entries of several record types go again under their own flows: one
    // flow chosen for all of them would belong to one type at most.
    if (authState == 0 && !severalTypes) {
        dlgInput flows(FlowDialogOwner(grid));
        flows.SetGridType(dbID);
        flows.Init(dlgInput::kModeFlow, QString(), QString());
        controls::ShowModal(flows);
        if (flows.mRet != 1)
            return;
        chosenFlow = flows.SelectedID();
        if (chosenFlow == 0) {
            platform::ui::MsgBox(QStringLiteral("还未选定审核流程!"), platform::ui::vbExclamation);
            return;
        }
    }
    long ticked = 0;
    long failed = 0;
    // The tick-all row names no record; neither does any other row without
    // an ID, so such rows are passed over wherever they stand.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString rowCaption = grid.ColIndex(QStringLiteral("OrderCaption")) > 0
                                       ? records::GridCell(grid, row, QStringLiteral("OrderCaption"))
                                       : caption;
        long rowType = dbID;
        long id = 0;
        QString table = tableName;
        if (severalTypes) {
            rowType = core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("DBID")));
            id = core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("ObjID")));
            // The record lives in its own type's table, not in the list's.
            table = RecordTable(rowType);
        } else {
            id = core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("ID")));
        }
        if (id < 1)
            continue;
        if (severalTypes && !IsNumberText(records::GridCell(grid, row, QStringLiteral("DBID")))) {
            LogUnreadableCell();
            return;
        }
        // Without the makers no default flow can be found: nothing is done.
        if (grid.ColIndex(QStringLiteral("BillMan")) < 0) {
            mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("SaveAuthInfoAll"), QStringLiteral("缺少BillMan字段"));
            // The maker's cell is read all the same; the read's own error
            // is logged too and ends the run.
            try {
                (void)grid.TextMatrix(row, grid.ColIndex(QStringLiteral("BillMan")));
            } catch (const platform::AppError& error) {
                mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("SaveAuthInfoAll"), QString(), error.Description());
            }
            return;
        }
        const QString billMan = records::GridCell(grid, row, QStringLiteral("BillMan"));
        QString result;
        QString note;
        const QStringList ticks = authState == 1 ? QStringList{QStringLiteral("@AuthPass"), QStringLiteral("@AuthNoPass")}
                                                 : QStringList{QStringLiteral("@AuthSubmit")};
        for (const QString& tick : ticks)
            if (!IsTickText(records::GridCell(grid, row, tick))) {
                LogUnreadableCell();
                return;
            }
        if (authState == 1) {
            const bool pass = StrToBool(records::GridCell(grid, row, QStringLiteral("@AuthPass")));
            const bool noPass = StrToBool(records::GridCell(grid, row, QStringLiteral("@AuthNoPass")));
            if (!pass && !noPass)
                continue;
            // Each tick counts; a row ticked both ways is rejected.
            ticked += long(pass) + long(noPass);
            result = noPass ? QStringLiteral("未通过") : QStringLiteral("通过");
            note = records::GridCell(grid, row, QStringLiteral("@AuthNote"));
        } else {
            if (!StrToBool(records::GridCell(grid, row, QStringLiteral("@AuthSubmit"))))
                continue;
            ++ticked;
        }
        if (grid.ColIndex(QStringLiteral("FlowID")) < 0) {
            platform::ui::MsgBox(
                QStringLiteral("缺少流程ID 【FlowID】字段将无法正确保存,请在显示隐藏列操作中增加FlowID字段！ "),
                platform::ui::vbInformation);
            return;
        }
        long flow = chosenFlow;
        if (flow != 0) {
            SetBatchCell(grid, row, "FlowID", QString::number(flow));
        } else {
            flow = core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("FlowID")));
            if (flow == 0)
                flow = GetUserFlowID(billMan, rowType);
        }
        // Being named is checked by the action itself, row by row; deciding
        // a step also needs the approval right. A row refused so counts
        // among those not done.
        const bool mayAct = core::gDbAdo && records::IsPlainName(table) &&
                            (authState != 1 || StepDecisionRefusal(rowType, 0).isEmpty());
        const ApprovalOutcome outcome =
            mayAct ? RunApprovalAction(*core::gDbAdo, core::gUserName,
                                       {rowCaption, flow, rowType, table, id, result, note, QString()})
                   : ApprovalOutcome{};
        if (outcome.done)
            SetBatchCell(grid, row, "@IsLock", QStringLiteral("True"));
        else
            ++failed;
    }
    QString summary = ticked > 0 ? QStringLiteral("已经提交[") + QString::number(ticked) + QStringLiteral("]条记录")
                                 : QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!");
    if (failed > 0)
        summary += QStringLiteral("\r[") + QString::number(failed) + QStringLiteral("]条记录信息不全不能通过审批!");
    platform::ui::MsgBox(summary, platform::ui::vbInformation);
}

} // namespace mdlDoc
