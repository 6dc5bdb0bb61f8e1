/*
 * Keeps dock widgets by numeric id, creating one at the first request and answering the same one
 * afterwards. The map holds guarded pointers, so the id of a destroyed pane reads as null and
 * CreatePane builds it anew.
 */
#include "platform/cmdbars/DockingPanes.h"

#include <QDockWidget>

namespace platform::cmdbars {

DockingPanes::DockingPanes(QMainWindow* window) : QObject(window), mWindow(window) {}

QDockWidget* DockingPanes::CreatePane(long id, const QString& title, Qt::DockWidgetArea area) {
    if (QDockWidget* existing = FindPane(id))
        return existing;
    if (!mWindow)
        return nullptr;
    auto* pane = new QDockWidget(title, mWindow);
    pane->setObjectName(QStringLiteral("Pane%1").arg(id));
    // Icons are read here and not again, so SetPaneIcons has to come before CreatePane.
    pane->setWindowIcon(mIcons.value(id));
    mWindow->addDockWidget(area, pane);
    // Stored before the signal, so an AttachPane handler can already find the pane by id.
    mPanes[id] = pane;
    emit AttachPane(id, pane);
    return pane;
}

QDockWidget* DockingPanes::FindPane(long id) const {
    auto found = mPanes.find(id);
    return found == mPanes.end() ? nullptr : found->second.data();
}

bool DockingPanes::ClosePane(long id) {
    QDockWidget* pane = FindPane(id);
    if (!pane)
        return false;
    pane->close();
    return true;
}

} // namespace platform::cmdbars
