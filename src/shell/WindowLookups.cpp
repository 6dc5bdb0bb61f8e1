#include "WindowLookups.h"

#include "ListDocument.h"
#include "core/Numbers.h"
#include "security/DataScope.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace shell {

namespace {

// An unloaded window lives on until the event loop deletes it; the mark
// keeps it out of the look-ups meanwhile.
constexpr char kUnloaded[] = "qvUnloaded";

bool IsUnloaded(const QWidget& widget) { return widget.property(kUnloaded).toBool(); }

// Forms the main window owns: dialogs and windows of their own, not its
// docking panes, toolbars or pop-up menus.
bool IsOwnedForm(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    if (qobject_cast<const QDockWidget*>(&widget) || qobject_cast<const QToolBar*>(&widget))
        return false;
    return !IsUnloaded(widget);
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
    for (QObject* child : main.children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && IsOwnedForm(*widget))
            windows.push_back(widget);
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
