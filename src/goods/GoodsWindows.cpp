// The goods window as the window registry's goods opener: the catalogue and
// the pickers of the bill editor, the bill browser and the input form share
// one window; a request for a new instance (the field rules, SelGoods) gets
// its own, released after a modal show.
#include "GoodsState.h"
#include "frmGoods.h"

#include "controls/ModalShow.h"
#include "windows/ListPickReceiver.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QPointer>

namespace {

QWidget* MainWindow() { return shell::MainWindowWidget(); }

QPointer<frmGoods>& Shared() {
    static QPointer<frmGoods> shared;
    return shared;
}

template <class Receiver> Receiver* ReceiverIn(const std::any& receiver) {
    if (const auto* held = std::any_cast<Receiver*>(&receiver))
        return *held;
    return nullptr;
}

// Where chosen goods go: the receiver the request names, else the calling
// window itself when it takes goods.
void ApplyReceiver(frmGoods& window, const shell::WindowRequest& request, QObject* caller) {
    shell::GoodsLineReceiver* goods = ReceiverIn<shell::GoodsLineReceiver>(request.receiver);
    shell::ListPickReceiver* list = ReceiverIn<shell::ListPickReceiver>(request.receiver);
    for (QObject* candidate : {caller, static_cast<QObject*>(request.owner)}) {
        if (goods || list || !candidate)
            break;
        goods = dynamic_cast<shell::GoodsLineReceiver*>(candidate);
        list = dynamic_cast<shell::ListPickReceiver*>(candidate);
    }
    window.SetReceiver(goods);
    window.SetListReceiver(goods ? nullptr : list);
}

void Apply(frmGoods& window, const shell::WindowRequest& request) {
    bool msgIDSet = false;
    for (const shell::SetUpCall& call : request.setUp) {
        if (call.name == QLatin1String("Init")) {
            QObject* caller = call.args.value(1).value<QObject*>();
            const clsMtlPtr item = call.args.value(2).value<clsMtlPtr>();
            const QWidget* named = caller && caller->isWidgetType() ? static_cast<QWidget*>(caller) : request.owner;
            window.Init(long(call.args.value(0).toLongLong()), named ? named->objectName() : QString(), item);
            ApplyReceiver(window, request, caller);
        } else if (call.name == QLatin1String("SetMsgID")) {
            window.SetMsgID(long(call.args.value(0).toLongLong()));
            msgIDSet = true;
        } else if (call.name == QLatin1String("SetEditTextBox")) {
            window.SetEditTextBox();
        } else if (call.name == QLatin1String("SetSCBOM")) {
            window.SetSCBOM();
        }
    }
    if (!msgIDSet)
        window.SetMsgID(0);
}

bool OpenGoodsWindow(const shell::WindowRequest& request) {
    QWidget* owner = request.owner ? request.owner : MainWindow();
    const bool own = request.instance == shell::WindowInstance::New;
    if (!own && request.instance == shell::WindowInstance::Replaced && Shared())
        Shared()->close();
    frmGoods* window = own ? nullptr : Shared().data();
    const bool made = !window;
    if (made) {
        window = new frmGoods(owner);
        window->setWindowFlag(Qt::Window);
        if (!own)
            Shared() = window;
    } else {
        // An open window is set up again for this caller.
        window->Form_Unload();
    }
    Apply(*window, request);
    window->Form_Load();
    if (request.show == shell::WindowShow::Modal) {
        const QPointer<frmGoods> guard(window);
        // Modal before it is shown, so what it opens knows it cannot be left.
        window->setWindowModality(Qt::ApplicationModal);
        controls::ShowModal(*window);
        if (guard) {
            guard->setWindowModality(Qt::NonModal);
            guard->Form_Unload();
            if (own || made)
                delete guard.data();
        }
        return true;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace

namespace goods {

void RegisterWindows() { shell::RegisterWindowOpener(shell::WindowKind::GoodsWindow, OpenGoodsWindow); }

} // namespace goods
