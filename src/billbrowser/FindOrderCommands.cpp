// The browser's commands: its toolbar, its pop-up ids, the attachments of the
// selected bill, export and template printing.
#include "MainWindowOwner.h"
#include "dlgFindOrder.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "attachments/AttachmentRows.h"
#include "attachments/mdlDraw.h"
#include "grid/GridTableRows.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QHash>
#include <QMenu>

using namespace billbrowser;

namespace {

using shell::Command;
using shell::Id;
using shell::RecordOperation;

// It is constexpr so that the browser's own entries can be case labels in the same switches as the
// shared command ids from Id().
constexpr long Of(FindOrderEntry entry) { return static_cast<long>(entry); }

} // namespace

// Keys are matched exactly, case included, and an unknown key does nothing. The search button runs
// the same LoadRsOrderToGrid that applies the type, right and condition checks.
void dlgFindOrder::tbrTop_ButtonClick(const QString& key) {
    if (key == QLatin1String("FindOrder")) {
        LoadRsOrderToGrid();
    } else if (key == QLatin1String("Build")) {
        ProcBuildOrder(mlngMsgID);
    } else if (key == QLatin1String("Export")) {
        // Window arguments travel as QVariant values, so the grid goes as a plain QObject pointer.
        // The variant does not own it; the grid remains this dialog's.
        shell::OpenWindow(shell::MakeWindowRequest(
            shell::WindowKind::ImportExport, QStringLiteral("导出数据"),
            {{QStringLiteral("ProcExport"), {QVariant::fromValue<QObject*>(mGrdPage), windowTitle()}}},
            shell::WindowShow::Modal));
    } else if (key == QLatin1String("PrintPreview")) {
        PrintOrderList(true, 0);
    } else if (key == QLatin1String("Set")) {
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::Dictionary, QStringLiteral("字典设置"),
            {{QStringLiteral("Init"), {QString(), shell::AccountSetDatabaseArg(), QStringLiteral("Pub_TypeDetail"), true}}});
        request.owner = billbrowser::MainWindowWidget();
        shell::OpenWindow(request);
    } else if (key == QLatin1String("Exit")) {
        close();
    }
}

// PrintAll makes the same call as the PrintPreview button. PrintSel and PrintSet both pass false
// first and differ in the second argument, 0 against 1.
void dlgFindOrder::tbrTop_ButtonMenuClick(const QString& key) {
    if (key == QLatin1String("PrintList"))
        ProcPrintPreview(0);
    else if (key == QLatin1String("PrintAll"))
        PrintOrderList(true, 0);
    else if (key == QLatin1String("PrintSel"))
        PrintOrderList(false, 0);
    else if (key == QLatin1String("PrintSet"))
        PrintOrderList(false, 1);
    else if (key == QLatin1String("SetOrderList"))
        SetHiddenOrderTypes();
}

// The order of the tests decides the menu: kind 3 gives the attachment menu in whatever mode, then
// picker use gives its short menu, and the rest is built up step by step. For kind 0 outside
// picker and approval use, the Receivables command gets four entries: 查看, 显示隐藏列, 生成收款单 and 附件管理.
std::vector<std::pair<long, QString>> dlgFindOrder::PopupEntries(long kind) const {
    if (kind == 3)
        return {{Id(Command::PropAdd), QStringLiteral("插入")},    {Id(Command::PropEdit), QStringLiteral("修改")},
                {Id(Command::PropDelete), QStringLiteral("删除")}, {Id(Command::PropFind), QStringLiteral("查看")},
                {Id(Command::PropColumns), QStringLiteral("显示隐藏列")}};
    if (mlngSelMode == 1)
        return {{Of(FindOrderEntry::InsertLines), QStringLiteral("插入")}, {Of(FindOrderEntry::SeeBill), QStringLiteral("查看")},
                {Of(FindOrderEntry::ListColumns), QStringLiteral("显示隐藏列")}};
    std::vector<std::pair<long, QString>> entries{{Of(FindOrderEntry::SeeBill), QStringLiteral("查看")},
                                                  {Of(FindOrderEntry::ListColumns), QStringLiteral("显示隐藏列")}};
    // The receipt and payment entries have ids and captions of their own, but CmdBars_Execute
    // sends both to ProcBuildOrder, which is told them apart by mlngMsgID.
    if (mlngMsgID == Id(Command::Receivables))
        entries.push_back({Of(FindOrderEntry::MakeReceipt), QStringLiteral("生成收款单")});
    if (mlngMsgID == Id(Command::Payables))
        entries.push_back({Of(FindOrderEntry::MakePayment), QStringLiteral("生成付款单")});
    // The last entry depends on the mode: approval use offers the review in place of the
    // attachments. Approve has no case in CmdBars_Execute; it reaches ProcAuthSel through the
    // default branch and WinCmdMsg.
    entries.push_back(mlngAuthMode == 1 ? std::pair{Of(FindOrderEntry::Approve), QStringLiteral("审核")}
                                        : std::pair{Of(FindOrderEntry::Attachments), QStringLiteral("附件管理")});
    return entries;
}

void dlgFindOrder::ShowPopupMenu(long kind) {
    try {
        QMenu menu(this);
        bool first = true;
        for (const auto& [id, caption] : PopupEntries(kind)) {
            // The id is captured by value, since the action fires from exec after the loop and its
            // entry list are gone.
            QAction* action = menu.addAction(caption, this, [this, id] { CmdBars_Execute(id); });
            // For kind 0 outside picker use the first entry is 查看, which is also what a double
            // click on most cells does, so it is shown as the default action.
            if (first && kind == 0 && mlngSelMode != 1)
                menu.setDefaultAction(action);
            first = false;
        }
        menu.exec(QCursor::pos());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

// Takes the ids chosen in the pop-up menus. Ids it does not know itself go on to WinCmdMsg, which
// the attachment toolbar calls as well, so a menu entry and its button share one path.
void dlgFindOrder::CmdBars_Execute(long id) {
    // Both column entries use this helper. Each passes the grid's layout name, its type number and
    // the widget itself, and these three must belong to the same grid.
    auto designer = [this](const QString& grid, long gridType, QWidget* widget) {
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
            {{QStringLiteral("Init"), {grid, qlonglong(gridType), 0, QVariant()}}});
        request.owner = billbrowser::MainWindowWidget();
        request.receiver = shell::ColumnDesignerGrids{widget, nullptr};
        shell::OpenWindow(request);
    };
    switch (id) {
    case Of(FindOrderEntry::SeeBill): ProcSeeOrder(); break;
    case Of(FindOrderEntry::ListColumns): designer(QStringLiteral("grdPage"), mlngGridType, mGrdPage); break;
    case Of(FindOrderEntry::MakeReceipt):
    case Of(FindOrderEntry::MakePayment): ProcBuildOrder(mlngMsgID); break;
    case Of(FindOrderEntry::InsertLines): InsertSelMtls(); break;
    case Of(FindOrderEntry::Attachments): {
        const int row = mGrdPage->Row();
        if (row < mGrdPage->FixedRows() || row >= mGrdPage->Rows())
            break;
        // The bill ID is taken from the row when the ID column lies at index 1 or higher;
        // otherwise mlngSelID keeps its last value. The attachments are then loaded for that ID
        // before the pane opens.
        if (mGrdPage->ColIndex(QStringLiteral("ID")) > 0)
            mlngSelID = long(core::LeadingNumber(Cell(row, QStringLiteral("ID"))));
        LoadProp(mlngSelID);
        OpenAttachmentPane();
        break;
    }
    case Id(Command::PropColumns): designer(QStringLiteral("grdProp"), mlngGridTypeFJ, mGrdProp); break;
    default: WinCmdMsg(id); break;
    }
}

void dlgFindOrder::tbrPropEx_ButtonClick(const QString& key) {
    static const QHash<QString, long> commands{{QStringLiteral("Add"), Id(Command::PropAdd)},
                                               {QStringLiteral("Edit"), Id(Command::PropEdit)},
                                               {QStringLiteral("Delete"), Id(Command::PropDelete)},
                                               {QStringLiteral("Find"), Id(Command::PropFind)}};
    // The hash returns 0 for a key it does not hold, and 0 stands for no command here, so other
    // buttons of this toolbar are passed over.
    if (const long id = commands.value(key, 0); id != 0)
        WinCmdMsg(id);
}

// Approve and PropFind are finished inside the switch. Add, edit and delete break out of it to
// share the right check, the table name check and the attachment table name below; any other id
// returns at once.
void dlgFindOrder::WinCmdMsg(long commandID) {
    try {
        switch (commandID) {
        case Of(FindOrderEntry::Approve): ProcAuthSel(); return;
        case Id(Command::PropAdd):
        case Id(Command::PropEdit):
        case Id(Command::PropDelete): break;
        case Id(Command::PropFind): {
            // The bill's files lie under the bill type's folder and the
            // bill's number; their copies in the database are in the
            // type's attachment table.
            QString code;
            // The table name is joined into the statement as text, so it must be plain first. If
            // the bill cannot be read, code stays empty and the path ends with the separator. With
            // mstrParentPath "P" and code "A1" the path is P\A1.
            if (core::gDbAdo && IsPlainName(mstrTable))
                if (const auto header = core::gDbAdo->OpenRsParams(
                        QStringLiteral("Select Code From ") + mstrTable + QStringLiteral(" Where ID=?"),
                        {qlonglong(mlngSelID)});
                    header && !header->Eof())
                    code = header->Value(0).toString();
            mdlDraw::OpenGridFile(*mGrdProp, mstrParentPath + QLatin1Char('\\') + code,
                                  IsPlainName(mstrTable) ? mstrTable + QStringLiteral("FJ") : QString());
            return;
        }
        default: return;
        }
        // Attachments of a bill are the bill type's to change: its command's
        // add, edit and delete rights.
        const RecordOperation operation = commandID == Id(Command::PropAdd)    ? RecordOperation::Add
                                          : commandID == Id(Command::PropEdit) ? RecordOperation::Edit
                                                                               : RecordOperation::Delete;
        if (mdlSystem::IsNoPermMsg(mdlSystem::GetMsgIDByOrderType(mlngOrderType), operation))
            return;
        if (!IsPlainName(mstrTable) || !core::gDbAdo)
            return;
        // The attachment table is the bill table's name with FJ added: for a table named Abc it is
        // AbcFJ. LoadProp builds the same name, so the two must change together.
        const QString table = mstrTable + QStringLiteral("FJ");
        // Deleting works on the rows of the attachment grid and needs no bill header, so it is
        // done before the header is read.
        if (commandID == Id(Command::PropDelete)) {
            mdlGridEx::GridDelFromDB(*mGrdProp, core::gDbAdo.get(), table, false, false, 0);
            return;
        }
        auto header = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From ") + mstrTable + QStringLiteral(" Where ID=?"),
                                                 {qlonglong(mlngSelID)});
        // A new attachment stores the bill's ID in ObjID, so the bill must exist first; otherwise
        // the file would belong to nothing. An edit works on an attachment already listed and goes
        // past this test.
        if (commandID == Id(Command::PropAdd) && (!header || header->Eof())) {
            platform::ui::MsgBox(QStringLiteral("未选定左边单据内容，无法上传附件"), platform::ui::vbExclamation);
            return;
        }
        // The attachment tables are alike for every bill table and have no
        // input layout of their own: a file is picked and named, and an edit
        // renames the current attachment.
        if (commandID == Id(Command::PropAdd)) {
            // The list is read again only when the add reports success, so a cancelled pick leaves
            // the grid alone.
            if (mdlDraw::FtpAddFile(*mGrdProp, core::gDbAdo.get(), table, QStringLiteral("附件"), QStringLiteral("ObjID"),
                                    mlngSelID, QString()))
                LoadProp(mlngSelID);
        } else {
            mdlDraw::FtpEditFile(*mGrdProp, core::gDbAdo.get(), table, QStringLiteral("附件"), QStringLiteral("ObjID"),
                                 mlngSelID, QString());
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("WinCmdMsg"));
    }
}
