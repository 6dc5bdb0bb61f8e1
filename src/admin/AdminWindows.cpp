// The log viewer, the company information editor and the system options as
// the window registry's openers: the request's set-up applied in order, one
// window of each kind at a time, owned by the main window.
#include "AdminWindows.h"

#include "dlgSysInfo.h"
#include "dlgSysLog.h"
#include "dlgSysSet.h"

#include "controls/ModalShow.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QPointer>

#include <type_traits>

namespace admin {

namespace {

QWidget* MainWindow() { return shell::MainWindowWidget(); }

long LongArg(const shell::SetUpCall& call) {
    return call.args.isEmpty() ? 0 : static_cast<long>(call.args.at(0).toLongLong());
}

// The window still open is brought to the front instead of a second one.
template <class Window> bool RaiseOpen(QPointer<Window>& open) {
    if (!open || !open->isVisible())
        return false;
    open->raise();
    open->activateWindow();
    return true;
}

template <class Window> void Show(Window* window, const shell::WindowRequest& request) {
    if (request.show == shell::WindowShow::Modal) {
        const QPointer<Window> guard(window);
        controls::ShowModal(*window);
        delete guard.data();
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// Loads the window; a load that answers false refuses the opening.
template <class Window> bool Load(Window& window) {
    if constexpr (std::is_void_v<decltype(window.Form_Load())>) {
        window.Form_Load();
        return true;
    } else {
        return window.Form_Load();
    }
}

// One window of the kind at a time: the open one is raised, otherwise a new
// one owned by the caller (or the main window) takes the request's set-up in
// order, loads and shows.
template <class Window, class Apply>
bool OpenOnce(QPointer<Window>& open, const shell::WindowRequest& request, Apply apply) {
    if (RaiseOpen(open))
        return true;
    auto* window = new Window(request.owner ? request.owner : MainWindow());
    window->setWindowFlag(Qt::Window);
    for (const shell::SetUpCall& call : request.setUp)
        apply(*window, call);
    if (!Load(*window)) {
        delete window;
        return false;
    }
    open = window;
    Show(window, request);
    return true;
}

bool OpenSystemLog(const shell::WindowRequest& request) {
    static QPointer<dlgSysLog> open;
    return OpenOnce(open, request, [](dlgSysLog& window, const shell::SetUpCall& call) {
        if (call.name == QLatin1String("Init"))
            window.Init(LongArg(call));
    });
}

bool OpenCompanyInfo(const shell::WindowRequest& request) {
    static QPointer<dlgSysInfo> open;
    return OpenOnce(open, request, [](dlgSysInfo& window, const shell::SetUpCall& call) {
        if (call.name == QLatin1String("Init"))
            window.Init(LongArg(call));
        else if (call.name == QLatin1String("SetMsgID"))
            window.SetMsgID(LongArg(call));
    });
}

// The options dialog's page comes from "Init" (command 1266 asks for "01K");
// without it the page last applied.
bool OpenSystemOptions(const shell::WindowRequest& request) {
    static QPointer<dlgSysSet> open;
    const auto apply = [](dlgSysSet& window, const shell::SetUpCall& call) {
        if (call.name == QLatin1String("Init"))
            window.Init(call.args.value(0).toString());
        else if (call.name == QLatin1String("SetParm"))
            window.SetParm(call.args.value(0).toBool(), call.args.value(1).toString());
    };
    // The page asked for is remembered also when the dialog is open already.
    if (open && open->isVisible())
        for (const shell::SetUpCall& call : request.setUp)
            if (call.name == QLatin1String("Init"))
                apply(*open, call);
    return OpenOnce(open, request, apply);
}

} // namespace

void RegisterWindows() {
    shell::RegisterWindowOpener(shell::WindowKind::SystemLog, OpenSystemLog);
    shell::RegisterWindowOpener(shell::WindowKind::CompanyInfo, OpenCompanyInfo);
    shell::RegisterWindowOpener(shell::WindowKind::SystemOptions, OpenSystemOptions);
}

} // namespace admin
