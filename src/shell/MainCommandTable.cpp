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

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <vector>

namespace shell {

QString MainCommandCall::Caption() const { return control ? control->Caption() : QString(); }

void MainCommandCall::SetCaption(const QString& caption) const {
    if (control)
        control->SetCaption(caption);
}

QWidget* MainCommandCall::FocusedControl() const {
    QMdiSubWindow* active = host.Mdi().activeSubWindow();
    return active ? active->focusWidget() : nullptr;
}

namespace {

const QString kCR = QStringLiteral("\r");

// User settings and the database upgrade need both rights 1073 and 1249.
bool HoldsAdministratorRights() { return mdlSystem::IsAdministratorMsg(); }

bool Go(QString target) {
    mdlSystem::GoWebURL(target);
    return true;
}

// Opens the window of the command through the registry; a window still to
// come is announced by name.
bool OpenCommandWindow(const MainCommandCall& call) {
    if (const std::optional<WindowRequest> request = MainCommandWindowOf(call.id, call.Caption()))
        OpenWindow(*request);
    return true;
}

// Before the account set changes under them, every window that holds its
// connection closes (after the question); false when the user keeps them.
bool CloseDataWindows(const MainCommandCall& call, const QString& question) {
    if (!call.host.HasLoadedWindows())
        return true;
    if (platform::ui::MsgBox(question, platform::ui::vbYesNo) != platform::ui::vbYes)
        return false;
    call.host.UnloadAllWindows();
    return true;
}

bool Arrange(const MainCommandCall& call, ChildArrangement arrangement) {
    ArrangeChildWindows(call.host.Mdi(), arrangement);
    return true;
}

bool RouteOn(const MainCommandCall& call) {
    long id = call.id;
    mdlNav::WinCmdMsg(id);
    return true;
}

bool ToolProgram(const MainCommandCall& call) {
    mdlSystem::RunToolProgram(call.id);
    return true;
}

bool UserProgram(const MainCommandCall& call) {
    mdlSystem::RunExternExe(call.id);
    return true;
}

bool IconSize(const MainCommandCall& call) {
    mdlSystem::SetToolBarIconSize(call.host.Bars(), IconSizeOptionOf(call.id));
    return true;
}

bool OpenSoftID(const MainCommandCall& call, long softID) {
    call.host.OpenSoftID(softID);
    return true;
}

bool UpgradeQuestion(const MainCommandCall&) {
    if (!HoldsAdministratorRights())
        return false;
    const int answer = platform::ui::MsgBox(
        QStringLiteral("数据库升级可能会导致意外的失败，建议您在升级之前做好数据库备份！") + kCR + kCR +
            QStringLiteral("单击是备份数据库后再升级，单击否则直接升级数据库，取消则退出升级！"),
        platform::ui::vbYesNoCancel | platform::ui::vbQuestion);
    if (answer == platform::ui::vbCancel)
        return false;
    // The structure is kept current by the program itself; the command only
    // offers the backup that should precede an upgrade.
    if (answer == platform::ui::vbYes)
        mdlSystem::ShowBackRestore(0, 1);
    return true;
}

bool ClearData(const MainCommandCall& call) {
    if (mdlSystem::IsNoPermMsg(kCmdClearData, 2))
        return false;
    dlgDBClear dialog(call.host.Owner());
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
    if (caption == SystemLockCaption())
        return RouteOn(call);
    call.SetCaption(caption == QStringLiteral("显示工作台") ? QStringLiteral("隐藏工作台")
                                                              : QStringLiteral("显示工作台"));
    return true;
}

using R = MainCommandRow;
constexpr AfterCommand F = AfterCommand::Forward;
constexpr AfterCommand E = AfterCommand::End;

const std::vector<MainCommandRow>& Rows() {
    static const std::vector<MainCommandRow> rows = [] {
        std::vector<MainCommandRow> table{
            R{3, [](const MainCommandCall& c) {
                  if (QMdiSubWindow* active = c.host.Mdi().activeSubWindow())
                      active->close();
                  return true;
              }, E},
            R{1020, [](const MainCommandCall&) { return Go(core::gEmail); }, F},
            R{1021, [](const MainCommandCall&) { return Go(core::gURL); }, F},
            R{1022, [](const MainCommandCall&) { mdlSystem::ShowHelp(); return true; }, F},
            R{1026, [](const MainCommandCall&) { StartCalculator(); return true; }, F},
            R{1027, ToolProgram, F},
            R{1028, ToolProgram, F},
            R{1029, OpenCommandWindow, F},
            R{1030, ToolProgram, F},
            R{1031, OpenCommandWindow, F},
            R{1043, OpenCommandWindow, F},
            R{1064, [](const MainCommandCall& c) { mdlGridEx::SelectAll(c.FocusedControl()); return true; }, F},
            R{1073, [](const MainCommandCall& c) {
                  if (!HoldsAdministratorRights())
                      return false;
                  security::ShowPermissionEditor(kCmdUserSettings, c.host.Owner());
                  return true;
              }, F},
            R{1074, [](const MainCommandCall& c) { security::ShowChangePassword(c.host.Owner()); return true; }, F},
            R{1077, OpenCommandWindow, E},
            R{1078, [](const MainCommandCall& c) { c.host.SwitchUserCommand(); return true; }, F},
            R{1093, [](const MainCommandCall& c) {
                  ShowOptionWindow(c.host.Owner(), c.host.Bars(), c.host.Skin());
                  return true;
              }, F},
            R{1097, IconSize, F},
            R{1100, IconSize, F},
            R{1103, IconSize, F},
            R{1104, ToolProgram, F},
            R{1118, [](const MainCommandCall&) { return Go(core::gURLAdv); }, F},
            R{1156, OpenCommandWindow, F},
            R{1160, ToolProgram, F},
            R{1161, OpenCommandWindow, F},
            R{1175, OpenCommandWindow, E},
            R{1182, OpenCommandWindow, F},
            R{1183, [](const MainCommandCall& c) { c.host.SwitchUserCommand(); return true; }, F},
            R{1184, ClearData, F},
            R{1185, [](const MainCommandCall&) { StartTextEditor(); return true; }, F},
            R{1186, [](const MainCommandCall&) { mdlSystem::ShowBackRestore(0, 0); return true; }, E},
            R{1187, [](const MainCommandCall&) { mdlSystem::ShowBackRestore(1, 0); return true; }, E},
            R{1188, Compact, E},
            R{1189, OpenCommandWindow, E},
            R{1191, OpenCommandWindow, F},
            R{1192, OpenCommandWindow, E},
            R{1193, UpgradeQuestion, F},
            R{1197, [](const MainCommandCall&) { return Go(core::gURLAdv); }, F},
            R{1198, OpenCommandWindow, E},
            R{1199, OpenCommandWindow, F},
            R{1203, OpenCommandWindow, F},
            R{1204, OpenCommandWindow, F},
            R{1205, OpenCommandWindow, F},
            R{1207, OpenCommandWindow, F},
            R{1208, OpenCommandWindow, F},
            R{1212, [](const MainCommandCall& c) { return OpenSoftID(c, 4); }, F},
            R{1213, OpenCommandWindow, F},
            R{1214, [](const MainCommandCall& c) { return OpenSoftID(c, 79); }, F},
            R{1219, OpenCommandWindow, F},
            R{1220, RouteOn, F},
            R{1431, RouteOn, F},
            R{1434, RouteOn, F},
            R{1435, RouteOn, F},
            // The router's category sets and the salary month-end.
            R{1218, RouteOn, F},
            R{1303, RouteOn, F},
            R{1308, RouteOn, F},
            R{1355, RouteOn, F},
            R{1357, RouteOn, F},
            // Router commands the designed 文件 menu carries.
            R{kCmdUserRights, RouteOn, F},
            // The 单据 menu: a new bill of a kind, the bill browsers. They neither
            // close nor replace the document window, so it still gets the id
            // (and ignores it).
            R{1381, RouteOn, F},
            R{1090, RouteOn, F},
            R{1088, RouteOn, F},
            R{1221, RouteOn, F},
            R{1268, RouteOn, F},
            R{1382, RouteOn, F},
            R{1400, RouteOn, F},
            R{1401, RouteOn, F},
            R{1402, RouteOn, F},
            R{1403, RouteOn, F},
            R{1474, RouteOn, F},
            R{1475, RouteOn, F},
            R{1485, RouteOn, F},
            R{1601, RouteOn, F},
            R{1602, RouteOn, F},
            R{1603, RouteOn, F},
            R{1604, RouteOn, F},
            R{1605, RouteOn, F},
            R{1611, RouteOn, F},
            R{1612, RouteOn, F},
            R{1613, RouteOn, F},
            R{1404, RouteOn, F},
            R{1405, RouteOn, F},
            R{kCmdChangePasswordRouted, RouteOn, F},
            R{1302, [](const MainCommandCall& c) { return OpenSoftID(c, core::gSoftID); }, F},
            R{1705, OpenCommandWindow, F},
            R{1802, OpenCommandWindow, F},
            R{1807, OpenCommandWindow, F},
            R{1906, WorkbenchOrLock, F},
            R{57601, OpenAnotherAccountSet, E},
            R{57602, [](const MainCommandCall& c) { c.host.CloseMainWindow(); return true; }, F},
            R{57634, [](const MainCommandCall& c) { mdlControl::EditCopy(c.FocusedControl()); return true; }, F},
            R{57635, [](const MainCommandCall& c) { mdlControl::EditCut(c.FocusedControl()); return true; }, F},
            R{57637, [](const MainCommandCall& c) { mdlControl::EditPaste(c.FocusedControl()); return true; }, F},
            R{57649, [](const MainCommandCall& c) { return Arrange(c, ChildArrangement::TileVertical); }, F},
            R{57650, [](const MainCommandCall& c) { return Arrange(c, ChildArrangement::Cascade); }, F},
            R{57651, [](const MainCommandCall& c) { return Arrange(c, ChildArrangement::TileHorizontal); }, F},
            R{57664, [](const MainCommandCall& c) { ShowAbout(c.host.Owner()); return true; }, F},
            R{57665, [](const MainCommandCall& c) { c.host.CloseMainWindow(); return true; }, F},
            R{59393, [](const MainCommandCall& c) { c.host.ToggleStatusBar(); return true; }, F},
        };
        for (long id = 1651; id <= 1655; ++id)
            table.push_back(R{id, UserProgram, F});
        // The plan searches and the contract approval list open the bill
        // browser (1076 stays the document's import command).
        for (const long id : {1473L, 1606L, 1607L, 1608L, 1609L})
            table.push_back(R{id, RouteOn, F});
        // The 单据 menu's entries of bill kinds whose command id belongs to another command.
        for (const long id : BillMenuCommandIDs())
            table.push_back(R{id, [](const MainCommandCall& c) { OpenNewBillFromMenu(c.id); return true; }, F});
        std::sort(table.begin(), table.end(), [](const R& a, const R& b) { return a.id < b.id; });
        return table;
    }();
    return rows;
}

} // namespace

const MainCommandRow* FindMainCommand(long id) {
    const std::vector<MainCommandRow>& rows = Rows();
    auto it = std::lower_bound(rows.begin(), rows.end(), id, [](const R& row, long key) { return row.id < key; });
    return it != rows.end() && it->id == id ? &*it : nullptr;
}

bool SkipsPermissionCheck(long id) { return id == kCmdSwitchUser || id == kCmdSwitchUserToolbar; }

} // namespace shell
