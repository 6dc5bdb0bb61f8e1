// The registry's openers of this folder: the set-up calls of a request
// applied in order to a new window, shown as the request asks.
#include "BrowserWindows.h"

#include "MainWindowOwner.h"
#include "dlgFindOrder.h"
#include "dlgRelOrder.h"

#include "controls/ModalShow.h"
#include "core/PassOver.h"
#include "windows/LineReceivers.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QPointer>

namespace {

// A missing argument, or one that cannot be read as a number, counts as 0.
long LongArg(const shell::SetUpCall& call, int index) {
    return index < call.args.size() ? static_cast<long>(call.args.at(index).toLongLong()) : 0;
}

// The pointer form of any_cast returns null on a type mismatch instead of throwing. The request
// must hold exactly Receiver*; a pointer to a derived class is not recognised.
template <typename Receiver>
Receiver* ReceiverOf(const shell::WindowRequest& request) {
    if (const auto* held = std::any_cast<Receiver*>(&request.receiver))
        return *held;
    return nullptr;
}

// Holds the browser that later requests may reuse or replace. QPointer turns null once the dialog
// is destroyed, so a closed window is not touched again.
QPointer<dlgFindOrder>& OpenBrowser() {
    static QPointer<dlgFindOrder> browser;
    return browser;
}

// The window may be gone when this returns, so callers must not use it afterwards. A modal one is
// deleted here, with the guard covering the case that it was destroyed while open; a modeless one
// deletes itself on closing.
void ShowWindow(QDialog& window, const shell::WindowRequest& request) {
    if (request.show == shell::WindowShow::Modal) {
        const QPointer<QDialog> guard(&window);
        controls::ShowModal(window);
        if (guard)
            delete guard.data();
        return;
    }
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.show();
    window.raise();
}

bool OpenFindOrder(const shell::WindowRequest& request) {
    QPointer<dlgFindOrder>& open = OpenBrowser();
    // Only a request without set-up calls can reuse the open window; with any, the window is
    // replaced below so that the calls start from a fresh one.
    if (open && request.instance == shell::WindowInstance::Shared && request.setUp.empty()) {
        open->show();
        open->raise();
        return true;
    }
    if (open && request.instance != shell::WindowInstance::New) {
        open->close();
        delete open.data();
    }
    auto* browser = new dlgFindOrder(request.owner ? request.owner : billbrowser::MainWindowWidget());
    browser->setWindowFlag(Qt::Window);
    for (const shell::SetUpCall& call : request.setUp) {
        core::ResumeStep([&] {
            // Init has no receiver, so lines have nowhere to go; InitEx takes it from the request.
            // Argument 0 is not read in either case.
            if (call.name == QLatin1String("Init"))
                browser->Init(nullptr, LongArg(call, 1));
            else if (call.name == QLatin1String("InitEx"))
                browser->InitEx(ReceiverOf<shell::GoodsLineReceiver>(request), LongArg(call, 1));
            else if (call.name == QLatin1String("InitAuth"))
                browser->InitAuth();
            else if (call.name == QLatin1String("InitJH"))
                browser->InitJH(call.args.value(0).value<QObject*>(), LongArg(call, 1), call.args.value(2).toString(),
                                LongArg(call, 3));
            else if (call.name == QLatin1String("SetMsgID"))
                browser->SetMsgID(LongArg(call, 0));
        });
    }
    // A new modal browser stays out of the slot, so the modeless one already open remains the one
    // later requests find.
    if (request.instance != shell::WindowInstance::New || request.show == shell::WindowShow::Modeless)
        open = browser;
    // Form_Load comes after the set-up calls and before showing, so it can work with what they
    // set.
    browser->Form_Load();
    ShowWindow(*browser, request);
    return true;
}

// Each request gets its own picker; none is kept for reuse. The receiver is fetched once and
// handed to whichever Init call the request names, and is null when the request holds no
// SourceLineReceiver.
bool OpenSourcePicker(const shell::WindowRequest& request) {
    auto* picker = new dlgRelOrder(request.owner ? request.owner : billbrowser::MainWindowWidget());
    auto* receiver = ReceiverOf<shell::SourceLineReceiver>(request);
    for (const shell::SetUpCall& call : request.setUp) {
        const QVariantList& a = call.args;
        if (call.name == QLatin1String("Init"))
            picker->Init(a.value(0).toString(), a.value(1).toString(), LongArg(call, 2), LongArg(call, 3), receiver);
        else if (call.name == QLatin1String("InitEx"))
            picker->InitEx(LongArg(call, 0), LongArg(call, 1), LongArg(call, 2), receiver);
        else if (call.name == QLatin1String("InitRel"))
            picker->InitRel(a.value(0).toString(), a.value(1).toString(), LongArg(call, 2), receiver);
        else if (call.name == QLatin1String("SetRelOrderType"))
            picker->SetRelOrderType(LongArg(call, 0));
    }
    picker->Form_Load();
    ShowWindow(*picker, request);
    return true;
}

} // namespace

namespace billbrowser {

void RegisterWindows() {
    shell::RegisterWindowOpener(shell::WindowKind::BillBrowser, OpenFindOrder);
    shell::RegisterWindowOpener(shell::WindowKind::SourceBillPicker, OpenSourcePicker);
}

} // namespace billbrowser
