#include "WindowLookups.h"

#include "windows/ListDocument.h"
#include "core/Numbers.h"
#include "security/DataScope.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

namespace shell {

namespace {

// An unloaded window lives on until the event loop deletes it; the mark
// keeps it out of the look-ups meanwhile.
constexpr char kUnloaded[] = "qvUnloaded";

bool IsUnloaded(const QWidget& widget) { return widget.property(kUnloaded).toBool(); }

// Forms of the program: dialogs and windows of their own, not docking
// panes, toolbars or pop-up menus.
bool IsForm(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    if (qobject_cast<const QDockWidget*>(&widget) || qobject_cast<const QToolBar*>(&widget))
        return false;
    return !IsUnloaded(widget);
}

// The forms a widget owns, each followed by the forms it owns in turn, in
// the order they were made; the search goes through every widget, so a
// window owned by a control inside a document or a dialog is found too.
// An unloaded window takes the windows it owns with it.
void AddOwnedForms(const QWidget& owner, std::vector<QWidget*>& windows) {
    for (QObject* child : owner.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || IsUnloaded(*widget))
            continue;
        if (IsForm(*widget))
            windows.push_back(widget);
        AddOwnedForms(*widget, windows);
    }
}

// The windows without an owner, in the order they were first shown. A
// widget without an owner that never appeared on screen is no window of the
// program but a helper some code keeps.
std::vector<QWidget*> UnownedWindows(const QMainWindow& main) {
    const QWindowList shownOrder = QGuiApplication::allWindows();
    std::vector<std::pair<qsizetype, QWidget*>> unowned;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != &main && !widget->parentWidget() && widget->windowHandle() && IsForm(*widget))
            unowned.emplace_back(shownOrder.indexOf(widget->windowHandle()), widget);
    std::sort(unowned.begin(), unowned.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> windows;
    for (const auto& entry : unowned)
        windows.push_back(entry.second);
    return windows;
}

long EffectiveMessageID(long msgID, const QVariant& wParam) {
    if (msgID != 1550)
        return msgID;
    const double gridType = core::LeadingNumber(wParam.toString());
    if (gridType <= 0)
        return msgID;
    return mdlSystem::GetGridPermID(long(core::RoundHalfEven(gridType)));
}

} // namespace

std::vector<QWidget*> LoadedWindows(const QMainWindow& main, const QMdiArea& mdi) {
    std::vector<QWidget*> windows;
    for (QMdiSubWindow* frame : mdi.subWindowList(QMdiArea::CreationOrder))
        if (frame->widget() && !IsUnloaded(*frame))
            windows.push_back(frame->widget());
    AddOwnedForms(main, windows);
    for (QWidget* window : UnownedWindows(main)) {
        windows.push_back(window);
        AddOwnedForms(*window, windows);
    }
    return windows;
}

QWidget* FindListDocument(const std::vector<QWidget*>& windows, long softID, long msgID, long authState,
                          const QVariant& wParam) {
    const long wanted = msgID != 0 ? EffectiveMessageID(msgID, wParam) : 0;
    for (QWidget* window : windows) {
        if (window->objectName() != QLatin1String("frmDocument"))
            continue;
        const auto* document = dynamic_cast<const ListDocument*>(window);
        if (!document)
            continue;
        if (document->SoftID() == softID)
            return window;
        if (msgID != 0 && document->GetMsgID() == wanted && document->GetAuthState() == authState)
            return window;
    }
    return nullptr;
}

QWidget* FindWindowByName(const std::vector<QWidget*>& windows, const QString& name) {
    for (QWidget* window : windows)
        if (window->objectName() == name)
            return window;
    return nullptr;
}

QWidget* FindIOWindow(const std::vector<QWidget*>& windows, long msgID, long authState) {
    for (QWidget* window : windows) {
        if (window->objectName() != QLatin1String("frmIO"))
            continue;
        const auto* document = dynamic_cast<const ListDocument*>(window);
        if (document && document->GetMsgID() == msgID && document->GetAuthState() == authState)
            return window;
    }
    return nullptr;
}

void UnloadWindow(QWidget* window) {
    if (!window)
        return;
    QWidget* target = window;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        target = frame;
    // A window that refuses to close (one still loading) stays loaded.
    target->setAttribute(Qt::WA_DeleteOnClose);
    if (target->close())
        target->setProperty(kUnloaded, true);
}

} // namespace shell
