/*
 * Keeps the ordered controls of one bar and mirrors them as actions on the Qt widget that draws
 * it. The bar owns its controls, and each one puts two actions on the widget: its separator, then
 * its own action. Controls can be added before or after a widget exists, because SetWidget replays
 * those already there. Title, icon size and visibility are likewise stored first and passed on
 * when there is a widget to take them.
 */
#include "platform/cmdbars/CommandBar.h"

#include "platform/cmdbars/CommandBars.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace platform::cmdbars {

CommandBar::CommandBar(CommandBars* owner, BarKind kind, const QString& title, int position,
                       CommandBarControl* parentControl)
    : mOwner(owner), mKind(kind), mTitle(title), mPosition(position), mParentControl(parentControl) {
    // A pop-up has its menu from the start, so Menu() can be used right after construction. Menu
    // bars and toolbars wait for SetWidget.
    if (kind == BarKind::Popup) {
        mOwnMenu = std::make_unique<QMenu>(title);
        QObject::connect(mOwnMenu.get(), &QMenu::aboutToShow, owner, [owner, this] { owner->OnMenuAboutToShow(this); });
        SetWidget(mOwnMenu.get());
    }
}

CommandBar::~CommandBar() {
    // The controls' actions go before the menu that shows them.
    mControls.clear();
}

void CommandBar::SetTitle(const QString& title) {
    mTitle = title;
    if (QMenu* menu = Menu())
        menu->setTitle(title);
    else if (mWidget)
        mWidget->setWindowTitle(title);
}

CommandBarControl* CommandBar::Item(int position) const {
    if (position < 1 || position > Count())
        return nullptr;
    return mControls[size_t(position - 1)].get();
}

CommandBarControl* CommandBar::FindControl(long id) const {
    for (const auto& control : mControls)
        if (control->Id() == id)
            return control.get();
    return nullptr;
}

// This level is searched completely before any sub-menu. If a pop-up holds id 7 and a later button
// on this bar has id 7 too, the button is returned.
CommandBarControl* CommandBar::FindControlDeep(long id) const {
    if (CommandBarControl* found = FindControl(id))
        return found;
    for (const auto& control : mControls)
        if (CommandBar* sub = control->SubBar())
            if (CommandBarControl* found = sub->FindControlDeep(id))
                return found;
    return nullptr;
}

CommandBarControl* CommandBar::Add(ControlType type, long id, const QString& caption, int position, bool temporary) {
    std::unique_ptr<CommandBarControl> created(new CommandBarControl(this, type, id, caption, temporary));
    CommandBarControl* control = created.get();
    // With 3 controls, position 2 inserts before the second; 4, 0 or -1 append.
    const bool insert = position >= 1 && position <= Count();
    // Must be read before the insertion below, which shifts the positions.
    CommandBarControl* before = insert ? Item(position) : nullptr;
    auto where = insert ? mControls.begin() + (position - 1) : mControls.end();
    mControls.insert(where, std::move(created));
    InsertActionsOf(control, before);
    return control;
}

void CommandBar::InsertActionsOf(CommandBarControl* control, CommandBarControl* before) {
    if (!mWidget)
        return;
    // Inserting before the next control's separator, not its action, keeps every separator beside
    // its own control. A null action makes Qt append.
    QAction* beforeAction = before ? before->SeparatorAction() : nullptr;
    mWidget->insertAction(beforeAction, control->SeparatorAction());
    mWidget->insertAction(beforeAction, control->Action());
    // A toolbar creates its button only when the action is inserted, so the sync made in the
    // control's constructor could not style it yet.
    control->SyncAction();
}

bool CommandBar::Remove(CommandBarControl* control) {
    auto found = std::find_if(mControls.begin(), mControls.end(),
                              [control](const auto& item) { return item.get() == control; });
    if (found == mControls.end())
        return false;
    // Takes ownership first, so the control is destroyed after the list has already closed up.
    std::unique_ptr<CommandBarControl> removed = std::move(*found);
    mControls.erase(found);
    return true;
}

bool CommandBar::DeleteById(long id) {
    CommandBarControl* control = FindControl(id);
    return control && Remove(control);
}

void CommandBar::Clear() {
    // The controls delete their actions, and Qt takes a deleted action off its widgets.
    mControls.clear();
}

int CommandBar::IndexOf(const CommandBarControl* control) const {
    for (size_t i = 0; i < mControls.size(); ++i)
        if (mControls[i].get() == control)
            return int(i) + 1;
    return 0;
}

void CommandBar::SetIconSize(const QSize& size) {
    mIconSize = size;
    if (auto* toolbar = qobject_cast<QToolBar*>(mWidget.data()))
        toolbar->setIconSize(size);
}

bool CommandBar::Visible() const {
    return mVisible;
}

void CommandBar::SetVisible(bool visible) {
    mVisible = visible;
    // Only toolbars follow the flag; for other kinds it is merely stored.
    if (mWidget && mKind == BarKind::ToolBar)
        mWidget->setVisible(visible);
}

QMenu* CommandBar::Menu() const {
    return qobject_cast<QMenu*>(mWidget.data());
}

void CommandBar::SetWidget(QWidget* widget) {
    mWidget = widget;
    if (!widget)
        return;
    if (auto* toolbar = qobject_cast<QToolBar*>(widget))
        toolbar->setIconSize(mIconSize);
    for (const auto& control : mControls)
        InsertActionsOf(control.get(), nullptr);
}

} // namespace platform::cmdbars
