/*
 * Opens the dictionary windows that the shell asks for by window kind. Each opener creates its
 * window, replays the request's set-up calls on it, runs Form_Load and then shows it, so the
 * set-up values are in place before loading. Modal windows are read for their result after they
 * close and are gone when the opener returns; modeless ones delete themselves on closing. The
 * period window differs in that a visible modeless one is reused.
 */
#include "DictionaryWindows.h"

#include "dlgTypeSet.h"
#include "dlgTypeSetEx.h"
#include "dlgWzdGZ.h"

#include "controls/ModalShow.h"
#include "core/PassOver.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "objlist/ListNavigation.h"
#include "windows/ListPickReceiver.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QPointer>

namespace dictionaries {

namespace {

using shell::SetUpCall;
using shell::WindowRequest;

QWidget* MainWindow() { return shell::MainWindowWidget(); }

QWidget* OwnerOf(const WindowRequest& request) { return request.owner ? request.owner : MainWindow(); }

// A missing argument reads as 0, and so does text that is no number, so callers may leave out
// trailing arguments.
long LongArg(const SetUpCall& call, int index) {
    return index < call.args.size() ? long(call.args.at(index).toLongLong()) : 0;
}
QString TextArg(const SetUpCall& call, int index) {
    return index < call.args.size() ? call.args.at(index).toString() : QString();
}

// The connection a set-up argument names or carries; null for "no database".
platform::db::DbGate11* DatabaseArg(const SetUpCall& call, int index) {
    // value() gives an invalid variant for a missing index, which then fails the type test and
    // falls through to the names. A carried pointer is returned as it is; the named connections
    // stay owned by their globals.
    const QVariant arg = call.args.value(index);
    if (arg.metaType() == QMetaType::fromType<platform::db::DbGate11*>())
        return arg.value<platform::db::DbGate11*>();
    const QString name = TextArg(call, index);
    if (name == shell::SystemDatabaseArg())
        return core::gDbSys.get();
    if (name == shell::AccountSetDatabaseArg())
        return core::gDbAdo.get();
    return nullptr;
}

// Replays the calls in the order the request lists them; a name that matches no branch is ignored.
// Missing arguments take defaults: an Init with two arguments gets an empty third text and false
// as the fourth.
void ApplyTypeSet(dlgTypeSet& window, const WindowRequest& request) {
    for (const SetUpCall& call : request.setUp) {
        core::ResumeStep([&] {
            const QString& member = call.name;
            if (member == QLatin1String("Init"))
                window.Init(TextArg(call, 0), DatabaseArg(call, 1), TextArg(call, 2), call.args.value(3).toBool());
            else if (member == QLatin1String("InitEx"))
                window.InitEx(LongArg(call, 0), TextArg(call, 1));
            else if (member == QLatin1String("SetMsgID"))
                window.SetMsgID(LongArg(call, 0));
            else if (member == QLatin1String("SetParm"))
                window.SetParm(call.args.value(0).toBool(), TextArg(call, 1));
            else if (member == QLatin1String("SetReadMode"))
                window.SetReadMode();
            else if (member == QLatin1String("SetGridShowTree"))
                window.SetGridShowTree(LongArg(call, 0));
        });
    }
    // A caller that takes a choice back makes the window a picker.
    if (const auto* receiver = std::any_cast<shell::ListPickReceiver*>(&request.receiver); receiver && *receiver)
        window.SetParentInfo();
}

// Hands a confirmed window's choice to the caller's receiver.
void HandBack(const dlgTypeSet& window, const WindowRequest& request) {
    if (window.ModalResult != 1)
        return;
    // The pointer form of any_cast gives null for another type instead of throwing, and the second
    // test covers a null receiver. The request holds one receiver of one type, so at most one of
    // the two blocks runs.
    if (const auto* receiver = std::any_cast<shell::ListPickReceiver*>(&request.receiver); receiver && *receiver) {
        // A confirmed window without a chosen entry leaves the receiver's control untouched.
        if (const std::optional<dlgTypeSet::Entry> entry = window.ChosenEntry())
            (*receiver)->SetControlText(entry->code, entry->text, entry->id);
    }
    if (const auto* receiver = std::any_cast<objlist::NavIndexReceiver*>(&request.receiver); receiver && *receiver)
        (*receiver)->SetNavIndex(window.mstrNavIndex);
    // Written only after a confirmation, so on any other outcome the caller keeps the value it put
    // there.
    if (request.result)
        *request.result = window.ModalResult;
}

// True means the window was opened, not that the user confirmed it.
bool OpenTypeSet(const WindowRequest& request) {
    if (request.show == shell::WindowShow::Modal) {
        dlgTypeSet window(OwnerOf(request));
        ApplyTypeSet(window, request);
        if (!window.Form_Load())
            return false;
        // The window lives on the stack, so its choice can still be read after the modal loop
        // ends; HandBack has to run before this scope closes.
        controls::ShowModal(window);
        window.Form_Unload();
        HandBack(window, request);
        return true;
    }
    auto* window = new dlgTypeSet(OwnerOf(request));
    window->setAttribute(Qt::WA_DeleteOnClose);
    ApplyTypeSet(*window, request);
    if (!window->Form_Load()) {
        // A window that failed to load is never shown or closed, so the delete-on-close attribute
        // would not free it.
        delete window;
        return false;
    }
    window->show();
    return true;
}

// Same replay as ApplyTypeSet for the three calls this window knows; here the first SetParm
// argument is a number, not a flag.
void ApplyTypeSetEx(dlgTypeSetEx& window, const WindowRequest& request) {
    for (const SetUpCall& call : request.setUp) {
        core::ResumeStep([&] {
            if (call.name == QLatin1String("Init"))
                window.Init(LongArg(call, 0), DatabaseArg(call, 1), LongArg(call, 2));
            else if (call.name == QLatin1String("SetParm"))
                window.SetParm(LongArg(call, 0));
            else if (call.name == QLatin1String("SetMsgID"))
                window.SetMsgID(LongArg(call, 0));
        });
    }
}

bool OpenTypeSetEx(const WindowRequest& request) {
    if (request.show == shell::WindowShow::Modal) {
        dlgTypeSetEx window(OwnerOf(request));
        ApplyTypeSetEx(window, request);
        if (!window.Form_Load())
            return false;
        controls::ShowModal(window);
        window.Form_Unload();
        return true;
    }
    auto* window = new dlgTypeSetEx(OwnerOf(request));
    window->setAttribute(Qt::WA_DeleteOnClose);
    ApplyTypeSetEx(*window, request);
    if (!window->Form_Load()) {
        delete window;
        return false;
    }
    window->show();
    return true;
}

bool OpenPeriods(const WindowRequest& request) {
    // QPointer turns null when the window deletes itself, so the test below never follows a dead
    // pointer.
    static QPointer<dlgWzdGZ> open;
    // A visible window is only brought to the front; the new request's set-up calls are not
    // applied to it.
    if (open && open->isVisible()) {
        open->raise();
        return true;
    }
    auto* window = new dlgWzdGZ(OwnerOf(request));
    for (const SetUpCall& call : request.setUp)
        if (call.name == QLatin1String("Init"))
            window->Init(LongArg(call, 0));
    window->Form_Load();
    if (request.show == shell::WindowShow::Modal) {
        // The window can be destroyed while the modal loop runs, for example together with its
        // owner. The guard is then null, the result is not read, and deleting null does nothing.
        const QPointer<dlgWzdGZ> guard(window);
        controls::ShowModal(*window);
        if (request.result && guard)
            *request.result = guard->ModalResult;
        delete guard.data();
        return true;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Only the modeless window is remembered, since the modal one is already deleted when this
    // function returns.
    open = window;
    window->show();
    return true;
}

} // namespace

// Ties each window kind to its opener; it has to run before the shell can open these kinds through
// the functions above.
void RegisterWindows() {
    shell::RegisterWindowOpener(shell::WindowKind::Dictionary, OpenTypeSet);
    shell::RegisterWindowOpener(shell::WindowKind::CategorySet, OpenTypeSetEx);
    shell::RegisterWindowOpener(shell::WindowKind::SalaryAccountSet, OpenPeriods);
}

} // namespace dictionaries
