#include "mdlMain.h"

#include "AccountSetConnection.h"
#include "AccountSetEditingInstall.h"
#include "ProgramEnd.h"
#include "UserLogin.h"
#include "mdlSoftParm.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QWidget>

#include <optional>

namespace mdlMain {

namespace {

// After a failed start-up step the configuration database may be closed
// and the user options (the work folder among them) unread: an account set
// opened now would be looked for, and its files made, in the wrong place.
// The main window stays empty and says why.
void ReportIncompleteStart() {
    platform::ui::MsgBox(QStringLiteral("系统初始化没有完成，没有打开帐套！请查看错误日志「") + platform::sys::ProgramDir() +
                             QStringLiteral("/Log/ErrorOper.log」，修复后重新启动程序。"),
                         platform::ui::vbExclamation);
}

} // namespace

QString GetCmdLine(const QStringList& arguments) {
    QString line = arguments.join(QLatin1Char(' ')).trimmed();
    if (const qsizetype tab = line.indexOf(QLatin1Char('\t')); tab >= 0)
        line.truncate(tab);
    // Only whether anything is left matters (a non-empty line keeps the
    // account set closed at start): switches and whatever follows them go.
    if (const qsizetype slash = line.indexOf(QLatin1Char('/')); slash >= 0)
        line.truncate(slash);
    line.remove(QLatin1Char('"'));
    return line.trimmed();
}

std::unique_ptr<startup::MainWindowPort> Main(const QStringList& arguments, const startup::StartWindows& windows,
                                              const platform::sys::SingleInstanceGuard& guard) {
    // The title first: the refusal below shows it as its caption.
    mdlSoftParm::InitSoftID();
    if (guard.AlreadyRunning()) {
        platform::ui::MsgBox(QStringLiteral("程序") + platform::sys::ProgramName() + QStringLiteral(" 已经运行！"),
                             platform::ui::vbCritical);
        return nullptr;
    }

    startup::InstallPermissionSettings();
    startup::InstallAccountSetEditing();

    std::unique_ptr<QWidget> splash = windows.makeSplash ? windows.makeSplash() : nullptr;
    // Every box of start-up opens over the window the user sees, never
    // behind it: the splash, and once it is gone the main window.
    std::optional<platform::ui::ScopedStartupWindow> boxOwner;
    boxOwner.emplace(splash.get());
    if (splash)
        splash->show();
    QCoreApplication::processEvents();

    const bool started = mdlSystem::InitSysInfo();
    QCoreApplication::processEvents();

    auto mainWindow = windows.makeMainWindow();
    mainWindow->LoadWindow();
    splash.reset();
    boxOwner.reset();
    boxOwner.emplace(mainWindow->Widget());
    QCoreApplication::processEvents();

    // Only whether a command line was given matters: with one, no account
    // set opens at start.
    const QString commandLine = GetCmdLine(arguments);
    mainWindow->ShowWindow();
    if (!started)
        ReportIncompleteStart();
    else if (commandLine.isEmpty())
        mdlSystem::ShowWzdFile(0);
    QCoreApplication::processEvents();
    return mainWindow;
}

} // namespace mdlMain
