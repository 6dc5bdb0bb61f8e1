/*
 * Fills list controls in an opening menu with one checkable entry per toolbar or MDI child window.
 * RefreshControlLists drops the entries of the previous opening and builds new ones from the
 * current state, so nothing has to be kept in step while the menu is closed. The entries are
 * children of their list control and carry a shared object name, by which the next refresh finds
 * them again.
 */
#include "platform/cmdbars/ControlLists.h"

#include "platform/cmdbars/CommandBars.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace platform::cmdbars {

namespace {

const char* const kListEntryName = "cmdbarsListEntry";

QAction* AddEntry(CommandBarControl& list, const QString& text, bool checked) {
    auto* entry = new QAction(text, &list);
    entry->setObjectName(QString::fromLatin1(kListEntryName));
    entry->setCheckable(true);
    entry->setChecked(checked);
    // Each entry goes in before the list control's own action, so successive entries keep the
    // order in which they were added.
    list.Parent()->Widget()->insertAction(list.Action(), entry);
    return entry;
}

void FillToolbarList(CommandBars& bars, CommandBarControl& list) {
    for (int index = 1; index <= bars.Count(); ++index) {
        CommandBar* bar = bars.Bar(index);
        if (bar->Kind() != BarKind::ToolBar)
            continue;
        QAction* entry = AddEntry(list, bar->Title(), bar->Visible());
        // With the bar as context, the connection ends when the bar is destroyed.
        QObject::connect(entry, &QAction::triggered, bar, [bar] { bar->SetVisible(!bar->Visible()); });
    }
}

void FillWindowList(CommandBars& bars, CommandBarControl& list) {
    QMainWindow* window = bars.Window();
    auto* mdi = window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
    if (!mdi)
        return;
    int number = 0;
    for (QMdiSubWindow* child : mdi->subWindowList()) {
        ++number;
        // The second child titled "Report" reads "&2 Report", which makes 2 its menu key.
        const QString text = QStringLiteral("&%1 %2").arg(number).arg(child->windowTitle());
        QAction* entry = AddEntry(list, text, child == mdi->activeSubWindow());
        QObject::connect(entry, &QAction::triggered, mdi, [mdi, child] { mdi->setActiveSubWindow(child); });
    }
}

} // namespace

void RefreshControlLists(CommandBars& bars, CommandBar& menu) {
    if (!menu.Widget())
        return;
    for (const auto& control : menu.Controls()) {
        if (control->Type() != ControlType::ToolbarList && control->Type() != ControlType::WindowList)
            continue;
        // Deleting an action also takes it out of the menu. This comes before the IsShown test so
        // that a list hidden since the last opening loses its entries too.
        qDeleteAll(control->findChildren<QAction*>(QString::fromLatin1(kListEntryName), Qt::FindDirectChildrenOnly));
        if (!control->IsShown())
            continue;
        if (control->Type() == ControlType::ToolbarList)
            FillToolbarList(bars, *control);
        else
            FillWindowList(bars, *control);
    }
}

} // namespace platform::cmdbars
