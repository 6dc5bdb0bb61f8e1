// The browser's commands: its toolbar, its pop-up ids, the attachments of the
// selected bill, export and template printing.
#include "MainWindowOwner.h"
#include "dlgFindOrder.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "grid/GridTableRows.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordForms.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "shell/windows/PendingWindows.h"
#include "shell/windows/WindowRegistry.h"

#include <QApplication>

using namespace billbrowser;

void dlgFindOrder::tbrTop_ButtonClick(const QString& key) {
    if (key == QLatin1String("FindOrder")) {
        LoadRsOrderToGrid();
    } else if (key == QLatin1String("Build")) {
        ProcBuildOrder(mlngMsgID);
    } else if (key == QLatin1String("Export")) {
        shell::OpenWindow(shell::MakeWindowRequest(
            shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
            {{QStringLiteral("ProcExport"), {QVariant::fromValue<QObject*>(mGrdPage), windowTitle()}}},
            shell::WindowShow::Modal));
    } else if (key == QLatin1String("PrintPreview")) {
        shell::ShowPendingFunction();
    } else if (key == QLatin1String("Exit")) {
        close();
    }
}

void dlgFindOrder::WinCmdMsg(long commandID) {
    try {
        switch (commandID) {
        case 1: ProcSeeOrder(); return;
        case 5:
        case 6: ProcBuildOrder(mlngMsgID); return;
        case 7: InsertSelMtls(); return;
        case 9: ProcAuthSel(); return;
        case 1124:
        case 1125:
        case 1126: break;
        default: return;
        }
        // Attachments of a bill are the bill type's to change: its command's
        // add, edit and delete rights.
        const long operation = commandID == 1124 ? 2 : commandID == 1125 ? 3 : 4;
        if (mdlSystem::IsNoPermMsg(mdlSystem::GetMsgIDByOrderType(mlngOrderType), operation))
            return;
        if (!IsPlainName(mstrTable) || !core::gDbAdo)
            return;
        const QString table = mstrTable + QStringLiteral("FJ");
        if (commandID == 1126) {
            mdlGridEx::GridDelFromDB(*mGrdProp, core::gDbAdo.get(), table, false, false, 0);
            return;
        }
        auto header = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From ") + mstrTable + QStringLiteral(" Where ID=?"),
                                                 {qlonglong(mlngSelID)});
        if (commandID == 1124 && (!header || header->Eof())) {
            platform::ui::MsgBox(QStringLiteral("未选定左边单据内容，无法上传附件"), platform::ui::vbExclamation);
            return;
        }
        mdlDoc::RecordRequest request;
        request.operation = commandID == 1124 ? 2 : 3;
        request.parentID = mlngSelID;
        request.grid = mGrdProp;
        request.gridType = mlngGridTypeFJ;
        request.table = table;
        request.parentRecord = header;
        mdlDoc::ObjectAddEdit(request, billbrowser::MainWindowWidget());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("WinCmdMsg"));
    }
}
