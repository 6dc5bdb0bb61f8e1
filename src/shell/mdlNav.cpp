/*
 * Runs one command id from check to window. WinCmdMsg refuses the command without account set or
 * right, asks RouteOf for its route, checks the route's further right and hands it to Perform.
 * Perform either calls a service directly and is done, or leaves its switch and opens the window
 * that WindowRequestOf describes. An id without a route ends silently. The router keeps no state
 * of its own between commands.
 */
#include "mdlNav.h"

#include "AccountSetNeed.h"
#include "mdlNavRoutes.h"
#include "mdlNavWindows.h"

#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/mdlReg.h"
#include "lists/TypeLists.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "accounts/UserManagementCommands.h"
#include "security/UserPermissions.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"
#include "startup/BackRestoreCommand.h"
#include "startup/LoginRecord.h"
#include "windows/CommandIds.h"

#include <QApplication>
#include <QWidget>
#include <QDir>
#include <QFileInfo>

namespace mdlNav {

namespace {

const QString kCR = QStringLiteral("\r");

// A null variant counts as absent, the same as an invalid one, so RouteOf sees empty text for
// both.
QString TextOf(const QVariant& value) { return value.isValid() && !value.isNull() ? value.toString() : QString(); }

// The main window owns what the router opens.
QWidget* MainWindow() {
    QWidget* main = shell::MainWindowWidget();
    return main ? main : QApplication::activeWindow();
}

void ShowUserRights() {
    // A second gate behind the command's own right: without administrator rights nothing opens.
    // The Permissions route opens the same editor under another id and without this test.
    if (!mdlSystem::IsAdministratorMsg())
        return;
    security::ShowPermissionEditor(shell::Id(shell::Command::UserSettings), MainWindow());
}

void OpenShareFolder() {
    const QString folder = startup::gServerSharePath;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        platform::ui::ShellOpen(folder);
        return;
    }
    platform::ui::MsgBox(QStringLiteral("无法打开") + folder + QStringLiteral("请确保能够正确访问该共享资源") + kCR +
                             QStringLiteral("可在【工具】-【系统选项】-【文件设置】设置共享资源"),
                         platform::ui::vbExclamation);
}

// A sibling program in the program folder; false when it is not there.
// The ones looked for first start minimised, yet in front.
bool StartSibling(const NavRoute& route) {
    const QString path = QDir(platform::sys::ProgramDir()).filePath(route.text);
    // Programs 2 and 3 are started without looking for the file and are reported as started. For
    // the others a missing file gives false, and Perform goes on to the route's list: 1711 without
    // qvcontracts opens the shared list, while 1712 and 1713 have no steps and open nothing.
    const bool tested = route.number != 2 && route.number != 3;
    if (tested && !QFileInfo::exists(path))
        return false;
    platform::ui::StartProgram(path, {}, {},
                               tested ? platform::ui::ProgramWindow::MinimisedFocused
                                      : platform::ui::ProgramWindow::Normal);
    return true;
}

void Perform(const NavRoute& route, long msgID, QVariant& wParam, QVariant& lParam) {
    switch (route.kind) {
    case RouteKind::NewBill: ShowNewOrder(route.number, msgID); return;
    case RouteKind::ListCommand: ShowListByMsgID(msgID); return;
    case RouteKind::UserRights: ShowUserRights(); return;
    case RouteKind::Permissions: security::ShowPermissionEditor(shell::Id(shell::Command::UserRights), MainWindow()); return;
    case RouteKind::Backup: mdlSystem::ShowBackRestore(0, 0); return;
    case RouteKind::Restore: mdlSystem::ShowBackRestore(1, 0); return;
    case RouteKind::ChangePassword: security::ShowChangePassword(MainWindow()); return;
    case RouteKind::ShareFolder: OpenShareFolder(); return;
    case RouteKind::SysLock: mdlSystem::ProcSysLock(); return;
    case RouteKind::Sibling:
        if (StartSibling(route))
            return;
        break;
    case RouteKind::AuthFlag:
        if (route.passArguments) {
            ProcAuthFlag(msgID, wParam, lParam, 0);
        } else {
            QVariant none1, none2;
            ProcAuthFlag(msgID, none1, none2, 0);
        }
        return;
    case RouteKind::Reserved: ProcReserved(qlonglong(route.number), route.text); return;
    case RouteKind::BillBrowser:
        // The save is a step of its own, so a failure there does not keep the browser from
        // opening.
        if (route.saveListIndex)
            core::ResumeStep([&] {
                mdlReg::SaveRegSetting(QStringLiteral("OrderListIndex"), QString::number(route.number));
            });
        break;
    default: break;
    }
    // Reached by the kinds that left the switch with break; a kind without a window gives no
    // request and ends here.
    if (const std::optional<shell::WindowRequest> request = WindowRequestOf(route, msgID))
        shell::OpenWindow(*request);
}

} // namespace

void WinCmdMsg(long& msgID, const QVariant& wParamIn, const QVariant& lParamIn) {
    // A failing step does not stop the command: the window still comes, with
    // what of its set-up worked; the failure is reported once at the end.
    core::ResumingSteps steps;
    try {
        if (shell::RefusedWithoutAccountSet(msgID) || mdlSystem::IsNoPermMsg(msgID, shell::RecordOperation::Browse))
            return;
        // Copies, because ProcAuthFlag writes the text form back through its references; the
        // caller's arguments stay as they were.
        QVariant wParam = wParamIn;
        QVariant lParam = lParamIn;
        const std::optional<NavRoute> route = RouteOf(msgID, TextOf(wParam), TextOf(lParam), &mdlSystem::GetTypeListID);
        if (!route)
            return;
        // Command 1607, for one, needs its own right and then that of 1474.
        if (route->extraRight != 0 && mdlSystem::IsNoPermMsg(route->extraRight, shell::RecordOperation::Browse))
            return;
        Perform(*route, msgID, wParam, lParam);
    } catch (...) {
        steps.NoteCurrent();
    }
    steps.ReportLast(
        [] { mdlFile::WriteErrorLog("mdlNav", "WinCmdMsg", QString(), core::CurrentError().Description); });
}

// Checks the right itself, since it can be called without WinCmdMsg; a routed command has then
// been checked twice under the same id.
void ShowNewOrder(long billKind, long msgID) {
    if (mdlSystem::IsNoPermMsg(msgID, shell::RecordOperation::Browse))
        return;
    shell::OpenWindow(NewOrderRequest(billKind, msgID));
}

// The permission check lies with the caller; WinCmdMsg has made it before Perform comes here.
void ShowListByMsgID(long msgID) { shell::OpenWindow(ListByMsgIDRequest(msgID)); }

void ProcAuthFlag(long, QVariant& wParam, QVariant& lParam, long) {
    wParam = TextOf(wParam);
    lParam = TextOf(lParam);
}

void ProcReserved(const QVariant&, const QVariant&) {}

} // namespace mdlNav
