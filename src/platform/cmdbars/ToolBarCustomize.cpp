/*
 * Builds a toolbar's customisation menu: checkable entries that show or hide its controls, then a
 * submenu of catalogue commands to add, grouped by category. The menu is a snapshot of the toolbar
 * and catalogue when built, while its entries act on the live toolbar when picked. The caller owns
 * the menu.
 */
#include "platform/cmdbars/ToolBarCustomize.h"

#include "platform/cmdbars/CommandBars.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <map>

namespace platform::cmdbars {

namespace {

void AddShowHideEntries(QMenu& menu, CommandBar& toolbar) {
    for (const auto& item : toolbar.Controls()) {
        CommandBarControl* control = item.get();
        if (!control->Visible())
            continue;  // taken off by the window itself, not the user's to show
        QAction* entry = menu.addAction(control->Icon(), control->Action()->iconText());
        entry->setCheckable(true);
        // Set before the connection below, so the initial state doesn't fire the handler.
        entry->setChecked(!(control->HideFlags() & kHideCustomize));
        // The control may be destroyed while the menu is still open; the guarded pointer turns
        // null and the toggle does nothing.
        QPointer<CommandBarControl> guarded(control);
        QObject::connect(entry, &QAction::toggled, &menu, [guarded](bool shown) {
            if (!guarded)
                return;
            // Just the customise flag is changed, so a control hidden for another reason as well
            // keeps that flag when the user ticks it.
            const int others = guarded->HideFlags() & ~kHideCustomize;
            guarded->SetHideFlags(shown ? others : others | kHideCustomize);
        });
    }
}

void AddCatalogueEntries(QMenu& menu, CommandBars& bars, CommandBar& toolbar) {
    if (bars.Catalogue().empty())
        return;
    QMenu* add = menu.addMenu(QStringLiteral("添加按钮"));
    std::map<QString, QMenu*> byCategory;
    for (const CatalogueCommand& command : bars.Catalogue()) {
        if (command.id <= 0 || command.caption.isEmpty())
            continue;
        // A reference into the map: a new category starts as null and the submenu made below is
        // stored in place, so later commands of that category share it. Submenus appear in the
        // order their categories are first met.
        QMenu*& category = byCategory[command.category];
        if (!category)
            category = add->addMenu(command.category);
        QAction* entry = category->addAction(bars.IconFor(command.id), command.caption);
        // The command is captured by value, so the entry still works if the catalogue is replaced
        // meanwhile. The toolbar as context ends the connection when it is destroyed, which keeps
        // the captured reference valid.
        QObject::connect(entry, &QAction::triggered, &toolbar, [&toolbar, command] {
            CommandBarControl* added = toolbar.Add(ControlType::Button, command.id, command.caption);
            added->SetCategory(command.category);
        });
    }
}

} // namespace

std::unique_ptr<QMenu> BuildCustomizeMenu(CommandBars& bars, CommandBar& toolbar) {
    auto menu = std::make_unique<QMenu>(QStringLiteral("自定义"));
    AddShowHideEntries(*menu, toolbar);
    menu->addSeparator();
    AddCatalogueEntries(*menu, bars, toolbar);
    return menu;
}

} // namespace platform::cmdbars
