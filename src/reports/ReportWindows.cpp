// The report window as the window registry's report and reminder openers,
// and the entry points that open it.
#include "ReportSettings.h"
#include "frmReport.h"

#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/SysIni.h"
#include "windows/WindowRegistry.h"
#include "startup/mdlSoftParm.h"

#include <QApplication>
#include <QPointer>

namespace {

// The QPointer turns null by itself once the window is destroyed. The window deletes itself on
// close, so the next opener finds null here and builds a new one instead of using a dangling
// pointer.
QPointer<frmReport>& Shared() {
    static QPointer<frmReport> shared;
    return shared;
}

// The shared window, made over the main window when there is none.
frmReport& SharedOrNew(bool& made) {
    // Read before the pointer is filled below: the answer tells Present whether Form_Load is still
    // due.
    made = !Shared();
    if (made) {
        auto* window = new frmReport(reports::MainWindow());
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        Shared() = window;
    }
    return *Shared();
}

// Shows the window: a new one loads first, an open one comes forward.
void Present(frmReport& window, bool made) {
    // Callers apply Init, SetParm and the other set-up calls before this, so a new window already
    // has its settings when it loads. A window that was already open takes the new settings
    // without a second Form_Load.
    if (made)
        window.Form_Load();
    window.show();
    window.raise();
    window.activateWindow();
}

// A missing argument reads as 0, and so does one that can't be read as a whole number.
long LongArg(const shell::SetUpCall& call, int index) {
    return index < call.args.size() ? long(call.args.at(index).toLongLong()) : 0;
}

// A name not listed here is passed over without a message. Arguments left out become an empty text
// or false, because value() returns an empty variant beyond the list's end.
void Apply(frmReport& window, const shell::SetUpCall& call) {
    const QString& name = call.name;
    if (name == QLatin1String("Init"))
        window.Init(LongArg(call, 0), call.args.value(1).toString(), call.args.value(2).toString(),
                    call.args.value(3).toBool());
    else if (name == QLatin1String("SetParm"))
        window.SetParm(LongArg(call, 0));
    else if (name == QLatin1String("SetClickSql"))
        window.SetClickSql();
    else if (name == QLatin1String("SetRemindFlag"))
        window.SetRemindFlag();
    else if (name == QLatin1String("SetCaption"))
        window.SetCaption(call.args.value(0).toString());
}

bool OpenReportWindow(const shell::WindowRequest& request) {
    for (const shell::SetUpCall& call : request.setUp) {
        // Looked for before any window is made: a ShowReport anywhere in the request takes it
        // over, and its other calls are dropped. With SetCaption followed by ShowReport(3), just
        // ShowReport(3) runs.
        if (call.name == QLatin1String("ShowReport")) {
            mdlRpt::ShowReport(LongArg(call, 0), call.args.value(1).toBool());
            return true;
        }
    }
    bool made = false;
    frmReport& window = SharedOrNew(made);
    for (const shell::SetUpCall& call : request.setUp) {
        // The plan reports bring the plans' states up to date first.
        if (call.name == QLatin1String("UpdateJHStateAll")) {
            // The hook is optional; without one the call has no effect and the window still opens.
            if (const auto& planStates = reports::GetReportHooks().planStates)
                planStates(call.args.value(0).toString());
            continue;
        }
        Apply(window, call);
    }
    Present(window, made);
    return true;
}

// Runs the calls in their order and skips other names. The request counts as handled even when
// ShowRemind finds reminders switched off and opens nothing.
bool OpenReminders(const shell::WindowRequest& request) {
    for (const shell::SetUpCall& call : request.setUp) {
        if (call.name == QLatin1String("ShowRemind"))
            mdlRpt::ShowRemind();
        else if (call.name == QLatin1String("ShowRemindEx"))
            mdlRpt::ShowRemindEx(call.args.value(0).toString());
    }
    return true;
}

// Reuses the shared window, so an open report is switched over to the reminder set-up. The flag
// and the caption are set before Present, so they are in place when a new window loads.
void OpenRemindWindow() {
    bool made = false;
    frmReport& window = SharedOrNew(made);
    window.Init(reports::ReadLong(QStringLiteral("TipAnlyType"), 1), QStringLiteral("AnlyList"),
                startup::gRptStrIndex, true);
    window.SetParm(core::gShowDebug);
    window.SetRemindFlag();
    window.SetCaption(QStringLiteral("提醒显示"));
    Present(window, made);
}

} // namespace

namespace mdlRpt {

// Null while no report window is open, so callers must test it. It never creates one.
frmReport* SharedReport() { return Shared(); }

void ShowReport(long lAnlyType, bool bShowNav) {
    try {
        bool made = false;
        frmReport& window = SharedOrNew(made);
        window.Init(lAnlyType, QStringLiteral("AnlyList"), startup::gRptStrIndex, bShowNav);
        window.SetParm(core::gShowDebug);
        Present(window, made);
    } catch (...) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlRpt"), QStringLiteral("ShowReport"));
    }
}

// Opens the window just when the setting is exactly 1; any other number leaves reminders off.
void ShowRemind() {
    try {
        if (reports::ReadLong(reports::RemindSetting(), 0) != 1)
            return;
        OpenRemindWindow();
    } catch (...) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlRpt"), QStringLiteral("ShowRemind"));
    }
}

// Opens the window without the setting test that ShowRemind makes.
void ShowRemindEx(const QString&) { OpenRemindWindow(); }

} // namespace mdlRpt

namespace reports {

void RegisterWindows() {
    shell::RegisterWindowOpener(shell::WindowKind::ReportWindow, OpenReportWindow);
    shell::RegisterWindowOpener(shell::WindowKind::Reminders, OpenReminders);
}

} // namespace reports
