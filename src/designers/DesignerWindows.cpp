/*
 * Opens the designer windows that other parts of the program ask for through a WindowRequest.
 * RegisterWindows installs OpenDesigner, which works out from the names and arguments of the
 * request's set-up calls which designer is meant, then replays those calls on the new window
 * before loading it. The type designer runs modally, the column designer either way, and the tab
 * settings share one modeless window.
 */
#include "DesignerWindows.h"

#include "dlgDBStyle.h"
#include "dlgGridSet.h"
#include "dlgPropSet.h"

#include "controls/ModalShow.h"
#include "objlist/ListGroupEvents.h"
#include "platform/grid/GridControl.h"
#include "windows/DesignerRequests.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QPointer>

namespace designers {

namespace {

using shell::SetUpCall;
using shell::WindowRequest;

QWidget* MainWindow() { return shell::MainWindowWidget(); }

QWidget* OwnerOf(const WindowRequest& request) { return request.owner ? request.owner : MainWindow(); }

// A missing argument reads as 0, and as the empty text in TextArg, so a request may leave out
// trailing arguments.
long LongArg(const SetUpCall& call, int index) {
    return index < call.args.size() ? long(call.args.at(index).toLongLong()) : 0;
}
QString TextArg(const SetUpCall& call, int index) {
    return index < call.args.size() ? call.args.at(index).toString() : QString();
}

// The member a call names, without the window's name in front.
QString MemberOf(const SetUpCall& call) {
    // "dlgDBStyle.Init" gives "Init", and a name without a dot is returned whole, so both ways of
    // writing a call reach the same member.
    const qsizetype dot = call.name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? call.name : call.name.mid(dot + 1);
}

enum class Designer { TypeDesigner, ColumnDesigner, TabSettings };

// The first call that can be recognised decides, so later ones do not change the answer. A bare
// Init is told apart by its first argument: a string means the column designer, while a number or
// no argument means the type designer, which is also the answer when nothing matches.
Designer DesignerOf(const WindowRequest& request) {
    for (const SetUpCall& call : request.setUp) {
        if (call.name.startsWith(QLatin1String("dlgPropSet.")))
            return Designer::TabSettings;
        if (call.name.startsWith(QLatin1String("dlgGridSet.")) || call.name == QLatin1String("SetMsgID"))
            return Designer::ColumnDesigner;
        if (call.name.startsWith(QLatin1String("dlgDBStyle.")) || call.name == QLatin1String("InitEx") ||
            call.name == QLatin1String("SetGroupType"))
            return Designer::TypeDesigner;
        // The column designer's Init names its grid first; the bill-type
        // designer's passes numbers.
        if (call.name == QLatin1String("Init"))
            return call.args.value(0).typeId() == QMetaType::QString ? Designer::ColumnDesigner : Designer::TypeDesigner;
    }
    return Designer::TypeDesigner;
}

void Report(const WindowRequest& request, long result) {
    if (request.result)
        *request.result = result;
}

bool OpenTypeDesigner(const WindowRequest& request) {
    dlgDBStyle designer(OwnerOf(request));
    for (const SetUpCall& call : request.setUp) {
        const QString member = MemberOf(call);
        if (member == QLatin1String("Init"))
            designer.Init(LongArg(call, 0), LongArg(call, 1), TextArg(call, 2));
        else if (member == QLatin1String("InitEx"))
            designer.InitEx(LongArg(call, 0), LongArg(call, 1), TextArg(call, 2));
        else if (member == QLatin1String("SetGroupType"))
            designer.SetGroupType(LongArg(call, 0), LongArg(call, 1), TextArg(call, 2));
    }
    // A refused user ends here: the window is not shown and the request's result is left
    // untouched.
    if (!designer.Form_Load())
        return false;
    controls::ShowModal(designer);
    // Needed for endings that raise no close event; after a normal close it does nothing.
    designer.Form_Unload();
    Report(request, designer.mRet);
    // Only a result of 1 hands the selection on. The cast yields a pointer to the stored pointer,
    // so both levels are tested before use.
    if (designer.mRet == 1) {
        if (auto* const* receiver = std::any_cast<objlist::GroupGridTypeReceiver*>(&request.receiver); receiver && *receiver)
            (*receiver)->SetSelObj(designer.GetSelObj());
    }
    return true;
}

bool OpenColumnDesigner(const WindowRequest& request) {
    platform::grid::GridControl* grid = nullptr;
    platform::grid::GridControl* totals = nullptr;
    if (const auto* grids = std::any_cast<shell::ColumnDesignerGrids>(&request.receiver)) {
        // The cast gives null for an object that is absent or not a GridControl, so Init can be
        // called with null grids.
        grid = qobject_cast<platform::grid::GridControl*>(grids->grid.data());
        totals = qobject_cast<platform::grid::GridControl*>(grids->totals.data());
    }
    auto apply = [&](dlgGridSet& designer) {
        for (const SetUpCall& call : request.setUp) {
            const QString member = MemberOf(call);
            if (member == QLatin1String("SetMsgID"))
                designer.SetMsgID(LongArg(call, 0));
            else if (member == QLatin1String("Init"))
                designer.Init(grid, LongArg(call, 1), LongArg(call, 2), totals);
        }
    };
    // Only the modal branch can report a result, because it waits for the window to close. A
    // modeless window outlives this call, so it lives on the heap and deletes itself on closing.
    if (request.show == shell::WindowShow::Modal) {
        dlgGridSet designer(OwnerOf(request));
        apply(designer);
        designer.Form_Load();
        controls::ShowModal(designer);
        designer.Form_Unload();
        Report(request, designer.ModalResult);
        return true;
    }
    auto* designer = new dlgGridSet(OwnerOf(request));
    designer->setAttribute(Qt::WA_DeleteOnClose);
    apply(*designer);
    designer->Form_Load();
    designer->show();
    return true;
}

// One tab-settings window at a time: a second request takes it over.
QPointer<dlgPropSet>& OpenTabSettings() {
    // The window deletes itself on closing and the QPointer then turns null, so the next request
    // creates a new one instead of using a dead pointer.
    static QPointer<dlgPropSet> window;
    return window;
}

bool OpenTabSettingsWindow(const WindowRequest& request) {
    QPointer<dlgPropSet>& window = OpenTabSettings();
    // Has to be noted before the window is created, since afterwards the pointer is set in both
    // cases. Form_Load below runs for a new window only, while Init and the refresh callback are
    // applied to a reused one as well.
    const bool reused = !window.isNull();
    if (!reused) {
        window = new dlgPropSet(OwnerOf(request));
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    for (const SetUpCall& call : request.setUp)
        if (MemberOf(call) == QLatin1String("Init"))
            window->Init(nullptr, LongArg(call, 1), LongArg(call, 2));
    if (const auto* callback = std::any_cast<shell::TabPropertiesCallback>(&request.receiver))
        window->SetTabsRefresh(callback->refresh);
    if (!reused)
        window->Form_Load();
    window->show();
    window->raise();
    return true;
}

bool OpenDesigner(const WindowRequest& request) {
    switch (DesignerOf(request)) {
    case Designer::ColumnDesigner:
        return OpenColumnDesigner(request);
    case Designer::TabSettings:
        return OpenTabSettingsWindow(request);
    case Designer::TypeDesigner:
        break;
    }
    return OpenTypeDesigner(request);
}

} // namespace

// Has to run before the first designer request, because this is what ties that window kind to
// OpenDesigner.
void RegisterWindows() { shell::RegisterWindowOpener(shell::WindowKind::Designer, OpenDesigner); }

} // namespace designers
