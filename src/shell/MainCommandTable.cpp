/*
 * Turns a main-window command id into the action that carries it out. The table is built on first
 * use from the fixed rows, the range of user-program ids, some bill browser ids and the bill menu
 * entries, then sorted by id so that FindMainCommand can search it by halves. An action gets a
 * MainCommandCall, whose host gives it the windows, the bars and the dialog owner. It returns
 * false when a missing right or the user's answer stops it, otherwise true. The row's AfterCommand
 * value is kept apart from that result.
 */
#include "MainCommandTable.h"

#include "BillMenuCommands.h"

#include "ChildWindowArrangement.h"
#include "MainCommandBars.h"
#include "OutsidePrograms.h"
#include "MainCommandWindows.h"
#include "SystemCommands.h"
#include "frmAbout.h"
#include "frmOption.h"
#include "mdlNav.h"

#include "controls/EditCommands.h"
#include "controls/ModalShow.h"
#include "core/ShellHelpers.h"
#include "core/SysIni.h"
#include "grid/GridRowOperations.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "accounts/UserManagementCommands.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetConnection.h"
#include "startup/BackRestoreCommand.h"
#include "startup/LoginRecord.h"
#include "startup/dlgDBClear.h"
#include "startup/mdlSoftParm.h"
#include "core/Edition.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "windows/CommandIds.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <vector>

namespace shell {

// A command can be called without a control; its caption is then empty and SetCaption does
// nothing, so actions that compare captions have to allow for the empty one.
QString MainCommandCall::Caption() const { return control ? control->Caption() : QString(); }

void MainCommandCall::SetCaption(const QString& caption) const {
    if (control)
        control->SetCaption(caption);
}

// The focus is asked of the child window and not of the application, so the field last used there
// is found even while a menu or toolbar has the focus. The result is null without an active child
// window or when nothing in it has taken the focus, and the edit actions pass it on as it is.
QWidget* MainCommandCall::FocusedControl() const {
    QMdiSubWindow* active = host.Mdi().activeSubWindow();
    return active ? active->focusWidget() : nullptr;
}

namespace {

// Two in a row put an empty line between the paragraphs of the upgrade question.
const QString kCR = QStringLiteral("\r");

// User settings and the database upgrade need both rights, 用户设置 and 操作员管理.
bool HoldsAdministratorRights() { return mdlSystem::IsAdministratorMsg(); }

// The address is taken by value, so GoWebURL works on a copy and globals such as core::gURL keep
// their text.
bool Go(QString target) {
    mdlSystem::GoWebURL(target);
    return true;
}

// Opens the window of the command through the registry; a window still to
// come is announced by name.
bool OpenCommandWindow(const MainCommandCall& call) {
    // The command counts as carried out even when no window request is found for its id.
    if (const std::optional<WindowRequest> request = MainCommandWindowOf(call.id, call.Caption()))
        OpenWindow(*request);
    return true;
}

// Before the account set changes under them, every window that holds its
// connection closes (after the question); false when the user keeps them.
bool CloseDataWindows(const MainCommandCall& call, const QString& question) {
    // With no window loaded nothing has to close, so the question is left out and the caller goes
    // straight on.
    if (!call.host.HasLoadedWindows())
        return true;
    // Any answer but Yes counts as a refusal, and no window has been touched by then.
    if (platform::ui::MsgBox(question, platform::ui::vbYesNo) != platform::ui::vbYes)
        return false;
    call.host.UnloadAllWindows();
    return true;
}

// By the rows below, Command::ArrangeIcons tiles the windows side by side, while Command::Tile
// puts them one above the other.
bool Arrange(const MainCommandCall& call, ChildArrangement arrangement) {
    ArrangeChildWindows(call.host.Mdi(), arrangement);
    return true;
}

bool RouteOn(const MainCommandCall& call) {
    // The call is const, so WinCmdMsg gets a local copy of the id.
    long id = call.id;
    mdlNav::WinCmdMsg(id);
    return true;
}

// Several rows share this action; RunToolProgram tells the tools apart by the command id alone.
bool ToolProgram(const MainCommandCall& call) {
    mdlSystem::RunToolProgram(call.id);
    return true;
}

// The id is kFirstUserProgram plus the index in gExternExe, as AddUserPrograms gave it to the menu
// entry.
bool UserProgram(const MainCommandCall& call) {
    mdlSystem::RunExternExe(call.id);
    return true;
}

// Shared by the three icon-size rows: the id becomes an option, and SetToolBarIconSize resizes the
// toolbar and stores the choice.
bool IconSize(const MainCommandCall& call) {
    mdlSystem::SetToolBarIconSize(call.host.Bars(), IconSizeOptionOf(call.id));
    return true;
}

// The number comes from the row: Contracts passes 4, ContainerChart 79, and row 1302 the current
// core::gSoftID.
bool OpenSoftID(const MainCommandCall& call, long softID) {
    call.host.OpenSoftID(softID);
    return true;
}

bool UpgradeQuestion(const MainCommandCall&) {
    // The rights are checked before the question, so a user without them is not asked about a
    // backup.
    if (!HoldsAdministratorRights())
        return false;
    const int answer = platform::ui::MsgBox(
        QStringLiteral("数据库升级可能会导致意外的失败，建议您在升级之前做好数据库备份！") + kCR + kCR +
            QStringLiteral("单击是备份数据库后再升级，单击否则直接升级数据库，取消则退出升级！"),
        platform::ui::vbYesNoCancel | platform::ui::vbQuestion);
    // Cancel is the only answer that returns false; Yes and No both return true, and Yes opens the
    // backup window first.
    if (answer == platform::ui::vbCancel)
        return false;
    // The structure is kept current by the program itself; the command only
    // offers the backup that should precede an upgrade.
    if (answer == platform::ui::vbYes)
        mdlSystem::ShowBackRestore(0, 1);
    return true;
}

bool ClearData(const MainCommandCall& call) {
    // IsNoPermMsg is true when the right is missing, the opposite sense of IsAdministratorMsg.
    if (mdlSystem::IsNoPermMsg(Command::ClearData, RecordOperation::Add))
        return false;
    dlgDBClear dialog(call.host.Owner());
    // The dialog gets a plain pointer out of gDbAdo, so the connection has to stay in place until
    // ShowModal returns.
    dialog.Init(core::gDbAdo.get());
    controls::ShowModal(dialog);
    return true;
}

// Without open windows the chooser comes at once; with them, only after the
// user agrees to close them.
bool OpenAnotherAccountSet(const MainCommandCall& call) {
    if (!CloseDataWindows(call, QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭")))
        return false;
    mdlSystem::ShowWzdFile(-1);
    return true;
}

bool Compact(const MainCommandCall& call) {
    // The question has to be settled before CompactAccountSet runs; a refusal leaves both the
    // windows and the database as they are.
    if (!CloseDataWindows(call, QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭")))
        return false;
    call.host.CompactAccountSet();
    return true;
}

// The workbench command alternates its caption (any caption but 显示工作台
// becomes 显示工作台); only the 文件 menu's 系统锁定 entry, which shares its id,
// locks the account set through the router.
bool WorkbenchOrLock(const MainCommandCall& call) {
    const QString caption = call.Caption();
    // The lock entry has to be tested first, or its caption would be overwritten by the
    // alternation below.
    if (caption == SystemLockCaption())
        return RouteOn(call);
    // Two clicks bring the caption back: 显示工作台 becomes 隐藏工作台, and that becomes 显示工作台 again.
    call.SetCaption(caption == QStringLiteral("显示工作台") ? QStringLiteral("隐藏工作台")
                                                              : QStringLiteral("显示工作台"));
    return true;
}

using N = MainCommandRow; // a row of an id no command design names (the navigation's own items)

// Builds a row from a named command; rows written with N give the number itself.
MainCommandRow R(Command id, MainCommandAction action, AfterCommand then) { return {Id(id), action, then}; }
// With F the document window still gets the id after the action, with E the command ends there.
// The choice belongs to the row and not to the action: OpenCommandWindow forwards for Persons but
// ends for Goods.
constexpr AfterCommand F = AfterCommand::Forward;
constexpr AfterCommand E = AfterCommand::End;

const std::vector<MainCommandRow>& Rows() {
    // The lambda fills and sorts the table before it becomes const, so no search can meet it half
    // built or unsorted.
    static const std::vector<MainCommandRow> rows = [] {
        std::vector<MainCommandRow> table{
            N{kCloseChildWindow, [](const MainCommandCall& c) {
                  // close() lets the child window refuse through its close event; the command
                  // counts as carried out either way.
                  if (QMdiSubWindow* active = c.host.Mdi().activeSubWindow())
                      active->close();
                  return true;
              }, E},
            R(Command::EmailUs, [](const MainCommandCall&) { return Go(core::gEmail); }, F),
            R(Command::HomePage, [](const MainCommandCall&) { return Go(core::gURL); }, F),
            R(Command::HelpManual, [](const MainCommandCall&) { mdlSystem::ShowHelp(); return true; }, F),
            R(Command::Calculator, [](const MainCommandCall&) { StartCalculator(); return true; }, F),
            R(Command::PhoneArea, ToolProgram, F),
            R(Command::IpAddress, ToolProgram, F),
            R(Command::SystemOptions, OpenCommandWindow, F),
            R(Command::Calendar, ToolProgram, F),
            R(Command::SystemLog, OpenCommandWindow, F),
            R(Command::Persons, OpenCommandWindow, F),
            R(Command::SelectAll, [](const MainCommandCall& c) { mdlGridEx::SelectAll(c.FocusedControl()); return true; }, F),
            R(Command::UserSettings, [](const MainCommandCall& c) {
                  // The permission editor opens only with administrator rights; without them the
                  // action returns false, as UpgradeQuestion does.
                  if (!HoldsAdministratorRights())
                      return false;
                  security::ShowPermissionEditor(Id(Command::UserSettings), c.host.Owner());
                  return true;
              }, F),
            R(Command::ChangePassword, [](const MainCommandCall& c) { security::ShowChangePassword(c.host.Owner()); return true; }, F),
            R(Command::Statistics, OpenCommandWindow, E),
            R(Command::SwitchUser, [](const MainCommandCall& c) { c.host.SwitchUserCommand(); return true; }, F),
            R(Command::Scheme, [](const MainCommandCall& c) {
                  ShowOptionWindow(c.host.Owner(), c.host.Bars(), c.host.Skin());
                  return true;
              }, F),
            R(Command::LargeIcons, IconSize, F),
            R(Command::MiddleIcons, IconSize, F),
            R(Command::SmallIcons, IconSize, F),
            R(Command::PostCode, ToolProgram, F),
            R(Command::Notice, [](const MainCommandCall&) { return Go(core::gURLAdv); }, F),
            R(Command::ShowReminders, OpenCommandWindow, F),
            R(Command::IdCardCheck, ToolProgram, F),
            R(Command::FrontDeskMenu, OpenCommandWindow, F),
            R(Command::Goods, OpenCommandWindow, E),
            R(Command::SystemSettings, OpenCommandWindow, F),
            R(Command::SwitchUserOnToolbar, [](const MainCommandCall& c) { c.host.SwitchUserCommand(); return true; }, F),
            R(Command::ClearData, ClearData, F),
            R(Command::Notepad, [](const MainCommandCall&) { StartTextEditor(); return true; }, F),
            R(Command::Backup, [](const MainCommandCall&) { mdlSystem::ShowBackRestore(0, 0); return true; }, E),
            R(Command::Restore, [](const MainCommandCall&) { mdlSystem::ShowBackRestore(1, 0); return true; }, E),
            R(Command::Compact, Compact, E),
            R(Command::Members, OpenCommandWindow, E),
            R(Command::CompanySettings, OpenCommandWindow, F),
            R(Command::Staff, OpenCommandWindow, E),
            R(Command::UpgradeDatabase, UpgradeQuestion, F),
            R(Command::WebPage, [](const MainCommandCall&) { return Go(core::gURLAdv); }, F),
            R(Command::Technicians, OpenCommandWindow, E),
            R(Command::Tokens, OpenCommandWindow, F),
            R(Command::RepairPlans, OpenCommandWindow, F),
            R(Command::InspectionPlans, OpenCommandWindow, F),
            R(Command::EquipmentInOut, OpenCommandWindow, F),
            R(Command::EquipmentTests, OpenCommandWindow, F),
            R(Command::Repairs, OpenCommandWindow, F),
            R(Command::Contracts, [](const MainCommandCall& c) { return OpenSoftID(c, 4); }, F),
            R(Command::Customers, OpenCommandWindow, F),
            R(Command::ContainerChart, [](const MainCommandCall& c) { return OpenSoftID(c, 79); }, F),
            R(Command::Pd, OpenCommandWindow, F),
            N{1220, RouteOn, F},
            R(Command::ApprovalsToDo, RouteOn, F),
            R(Command::MyApplications, RouteOn, F),
            R(Command::ApprovalsDone, RouteOn, F),
            // The router's category sets and the salary month-end.
            R(Command::WorkflowSettings, RouteOn, F),
            R(Command::SalaryAccountSets, RouteOn, F),
            R(Command::MonthEnd, RouteOn, F),
            N{1355, RouteOn, F},
            R(Command::Definitions, RouteOn, F),
            // Router commands the designed 文件 menu carries.
            R(Command::UserRights, RouteOn, F),
            // The 单据 menu: a new bill of a kind, the bill browsers. They neither
            // close nor replace the document window, so it still gets the id
            // (and ignores it).
            R(Command::PurchaseReceipt, RouteOn, F),
            R(Command::MaterialIssue, RouteOn, F),
            R(Command::ConsignmentIssue, RouteOn, F),
            R(Command::PurchaseOrder, RouteOn, F),
            R(Command::FundTransfer, RouteOn, F),
            R(Command::StockCount, RouteOn, F),
            R(Command::StoreReceipt, RouteOn, F),
            R(Command::StorePayment, RouteOn, F),
            R(Command::StoreSale, RouteOn, F),
            R(Command::StorePurchase, RouteOn, F),
            R(Command::MaterialDemandSummary, RouteOn, F),
            R(Command::OutsourcingOrder, RouteOn, F),
            R(Command::ProductionOrder, RouteOn, F),
            R(Command::OtherPayable, RouteOn, F),
            R(Command::OtherReceivable, RouteOn, F),
            R(Command::MaterialPurchasePlan, RouteOn, F),
            R(Command::SalesQuotation, RouteOn, F),
            R(Command::MaterialDemand, RouteOn, F),
            R(Command::ExpenseApplication, RouteOn, F),
            R(Command::PaymentRequest, RouteOn, F),
            R(Command::InternalTransferOrder, RouteOn, F),
            R(Command::Receivables, RouteOn, F),
            R(Command::Payables, RouteOn, F),
            R(Command::ChangePasswordRouted, RouteOn, F),
            N{1302, [](const MainCommandCall& c) { return OpenSoftID(c, core::gSoftID); }, F},
            N{1705, OpenCommandWindow, F},
            N{1802, OpenCommandWindow, F},
            N{1807, OpenCommandWindow, F},
            R(Command::AccountSetLock, WorkbenchOrLock, F),
            R(Command::OpenAccountSet, OpenAnotherAccountSet, E),
            R(Command::Exit, [](const MainCommandCall& c) { c.host.CloseMainWindow(); return true; }, F),
            R(Command::Copy, [](const MainCommandCall& c) { mdlControl::EditCopy(c.FocusedControl()); return true; }, F),
            R(Command::Cut, [](const MainCommandCall& c) { mdlControl::EditCut(c.FocusedControl()); return true; }, F),
            R(Command::Paste, [](const MainCommandCall& c) { mdlControl::EditPaste(c.FocusedControl()); return true; }, F),
            R(Command::ArrangeIcons, [](const MainCommandCall& c) { return Arrange(c, ChildArrangement::TileVertical); }, F),
            R(Command::Cascade, [](const MainCommandCall& c) { return Arrange(c, ChildArrangement::Cascade); }, F),
            R(Command::Tile, [](const MainCommandCall& c) { return Arrange(c, ChildArrangement::TileHorizontal); }, F),
            R(Command::About, [](const MainCommandCall& c) { ShowAbout(c.host.Owner()); return true; }, F),
            R(Command::ExitAll, [](const MainCommandCall& c) { c.host.CloseMainWindow(); return true; }, F),
            R(Command::StatusBar, [](const MainCommandCall& c) { c.host.ToggleStatusBar(); return true; }, F),
        };
        // Each id of the range gets a row, both ends included, whether or not a program is set for
        // it. An entry of gExternExe numbered past kLastUserProgram would have a menu button but
        // no row from this loop.
        for (long id = kFirstUserProgram; id <= kLastUserProgram; ++id)
            table.push_back(N{id, UserProgram, F});
        // The plan searches and the contract approval list open the bill
        // browser (1076 stays the document's import command).
        for (const long id : {1473L, 1606L, 1607L, 1608L, 1609L})
            table.push_back(N{id, RouteOn, F});
        // The 单据 menu's entries of bill kinds whose command id belongs to another command.
        for (const long id : BillMenuCommandIDs())
            table.push_back(N{id, [](const MainCommandCall& c) { OpenNewBillFromMenu(c.id); return true; }, F});
        // The search needs this order, so rows must be added above this line. Ids have to be
        // unique across all the sources: std::sort does not keep equal ids in their written order,
        // so which of two such rows is found would be left open.
        std::sort(table.begin(), table.end(), [](const MainCommandRow& a, const MainCommandRow& b) { return a.id < b.id; });
        return table;
    }();
    return rows;
}

} // namespace

// Gives null for an id without a row. The pointer leads into the static table, which does not
// change once built, so callers may keep it but do not own it.
const MainCommandRow* FindMainCommand(long id) {
    const std::vector<MainCommandRow>& rows = Rows();
    auto it = std::lower_bound(rows.begin(), rows.end(), id, [](const MainCommandRow& row, long key) { return row.id < key; });
    // lower_bound stops at the first id not below the one sought, so the match has to be checked:
    // with 1302 and 1355 as neighbours, a search for 1320 stops at 1355 and gives null. The test
    // against end() comes first because end() must not be dereferenced.
    return it != rows.end() && it->id == id ? &*it : nullptr;
}

// Both ids run the same SwitchUserCommand, so they have to be exempt together, or the same action
// would be checked under one id and not under the other.
bool SkipsPermissionCheck(long id) { return id == Id(Command::SwitchUser) || id == Id(Command::SwitchUserOnToolbar); }

} // namespace shell
