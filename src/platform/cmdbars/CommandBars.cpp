/*
 * Owns a window's command bars, draws them on the window and turns every pick into the Execute
 * signal. Bars and key bindings may be set up before a window exists; AttachTo then creates their
 * widgets and shortcuts, and later additions are drawn at once. Picks arrive from menus and
 * toolbars through OnTriggered, from shortcuts through ExecuteId and from run-time pop-ups through
 * ShowPopup. In the other direction, Update is emitted for controls when a menu opens and on a
 * timer, so that handlers can set their state.
 */
#include "platform/cmdbars/CommandBars.h"

#include "platform/cmdbars/ControlLists.h"
#include "platform/cmdbars/ToolBarCustomize.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <map>

namespace platform::cmdbars {

namespace {

// One runner for the whole process, shared by all CommandBars objects. While it is empty,
// ShowPopup uses QMenu::exec.
PopupRunner& ActivePopupRunner() {
    static PopupRunner runner;
    return runner;
}

Qt::ToolBarArea ToolBarAreaOf(int position) {
    switch (position) {
    case kBarBottom: return Qt::BottomToolBarArea;
    case kBarLeft: return Qt::LeftToolBarArea;
    case kBarRight: return Qt::RightToolBarArea;
    // Floating and unknown positions dock at the top as well.
    default: return Qt::TopToolBarArea;
    }
}

// Compares addresses only and never reads through the action. Separators and actions that belong
// to no control give null.
CommandBarControl* FindByAction(const CommandBar& bar, const QAction* action) {
    for (const auto& control : bar.Controls()) {
        if (control->Action() == action)
            return control.get();
        if (CommandBar* sub = control->SubBar())
            if (CommandBarControl* found = FindByAction(*sub, action))
                return found;
    }
    return nullptr;
}

// Restores a flag when the scope ends, whichever way it ends.
class FlagScope {
public:
    // Saves the old value instead of assuming false, so a pop-up opened from within another leaves
    // the flag true for the outer one.
    FlagScope(bool& flag, bool value) : mFlag(flag), mSaved(flag) { mFlag = value; }
    ~FlagScope() { mFlag = mSaved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mSaved;
};

} // namespace

void SetPopupRunner(PopupRunner runner) {
    ActivePopupRunner() = std::move(runner);
}

void ResetPopupRunner() {
    ActivePopupRunner() = nullptr;
}

struct CommandBars::Private {
    // The window owns the shortcut; the binding drops it when the binding
    // goes first.
    struct KeyBinding {
        long id = 0;
        // Turns null when the window deletes the shortcut, which makes a later Drop harmless.
        QPointer<QShortcut> shortcut;
        KeyBinding() = default;
        // A copy going out of scope would delete the shortcut the other one still uses.
        KeyBinding(const KeyBinding&) = delete;
        KeyBinding& operator=(const KeyBinding&) = delete;
        ~KeyBinding() { Drop(); }
        void Drop() { delete shortcut.data(); }
    };
    std::map<QString, KeyBinding> keyBindings;  // by portable key text
    QTimer updateTimer;
};

CommandBars::CommandBars(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    // In milliseconds. The timer does not run until AttachTo starts it.
    d->updateTimer.setInterval(250);
    connect(&d->updateTimer, &QTimer::timeout, this, &CommandBars::UpdateVisibleBars);
}

CommandBars::~CommandBars() {
    // Shortcuts and widgets belong to the window; the bars go first so that
    // no action outlives the menus it stands in.
    d->keyBindings.clear();
    mPopupBars.clear();
    mBars.clear();
}

void CommandBars::AttachTo(QMainWindow* window) {
    mWindow = window;
    for (const auto& bar : mBars)
        DrawBar(bar.get());
    // Bindings made before there was a window have no shortcut yet. Dropping first keeps a
    // repeated call from leaving two shortcuts on one key.
    for (auto& [text, binding] : d->keyBindings) {
        binding.Drop();
        binding.shortcut = new QShortcut(QKeySequence(text), window);
        connect(binding.shortcut, &QShortcut::activated, this, [this, id = binding.id] { ExecuteId(id); });
    }
    d->updateTimer.start();
}

void CommandBars::DrawBar(CommandBar* bar) {
    // Bars that already have a widget keep it.
    if (!mWindow || bar->Widget())
        return;
    if (bar->Kind() == BarKind::MenuBar) {
        auto* menuBar = new QMenuBar(mWindow);
        menuBar->setObjectName(QStringLiteral("CommandBarsMenuBar"));
        mWindow->setMenuBar(menuBar);
        bar->SetWidget(menuBar);
        return;
    }
    auto* toolbar = new QToolBar(bar->Title(), mWindow);
    const auto index = std::find_if(mBars.begin(), mBars.end(), [bar](const auto& item) { return item.get() == bar; });
    // The number is the place in mBars, counted from 1 and including the menu bar: after a menu
    // bar, the first toolbar is CommandBar2. QMainWindow::saveState tells toolbars apart by this
    // name, so the order in which bars are added matters. The bar must be in mBars before it is
    // drawn.
    toolbar->setObjectName(QStringLiteral("CommandBar%1").arg(index - mBars.begin() + 1));
    toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolbar, &QWidget::customContextMenuRequested, this, [this, bar, toolbar](const QPoint& at) {
        std::unique_ptr<QMenu> menu = CustomizeMenu(bar);
        menu->exec(toolbar->mapToGlobal(at));
    });
    connect(toolbar, &QToolBar::visibilityChanged, this, [bar](bool visible) {
        if (!visible && bar->Widget() && !bar->Widget()->isHidden())
            return;  // the window itself was hidden, not the toolbar
        // Written to the member directly, since the widget has already changed.
        bar->mVisible = visible;
    });
    mWindow->addToolBar(ToolBarAreaOf(bar->Position()), toolbar);
    bar->SetWidget(toolbar);
    // Applies a SetVisible(false) that was made before the toolbar existed.
    toolbar->setVisible(bar->Visible());
}

// Counts from 1 in the order of adding and gives null outside the range. Bars from AddPopupBar are
// kept separately and are not reached here.
CommandBar* CommandBars::Bar(int index) const {
    if (index < 1 || index > Count())
        return nullptr;
    return mBars[size_t(index - 1)].get();
}

CommandBar* CommandBars::ActiveMenuBar() const {
    for (const auto& bar : mBars)
        if (bar->Kind() == BarKind::MenuBar)
            return bar.get();
    return nullptr;
}

CommandBar* CommandBars::AddMenuBar(const QString& title) {
    // There is one menu bar at a time; a second call returns the first bar and ignores the new
    // title.
    if (CommandBar* existing = ActiveMenuBar())
        return existing;
    mBars.emplace_back(new CommandBar(this, BarKind::MenuBar, title, kBarTop));
    DrawBar(mBars.back().get());
    return mBars.back().get();
}

CommandBar* CommandBars::AddToolBar(const QString& title, int position) {
    mBars.emplace_back(new CommandBar(this, BarKind::ToolBar, title, position));
    DrawBar(mBars.back().get());
    return mBars.back().get();
}

CommandBar* CommandBars::AddPopupBar(const QString& title) {
    // No DrawBar is needed, as a pop-up brings its own menu.
    mPopupBars.emplace_back(new CommandBar(this, BarKind::Popup, title, kBarPopup));
    return mPopupBars.back().get();
}

void CommandBars::DeletePopupBar(CommandBar* bar) {
    // Destroys the bar with its controls. A pointer that is not among the pop-up bars is ignored.
    std::erase_if(mPopupBars, [bar](const auto& item) { return item.get() == bar; });
}

// Searches the menu bar and toolbars with their sub-menus, but not the bars from AddPopupBar.
CommandBarControl* CommandBars::FindControl(long id) const {
    for (const auto& bar : mBars)
        if (CommandBarControl* found = bar->FindControlDeep(id))
            return found;
    return nullptr;
}

long CommandBars::ShowPopup(CommandBar* bar, int flags, const QPoint* position) {
    QMenu* menu = bar ? bar->Menu() : nullptr;
    if (!menu)
        return 0;
    const QPoint at = position ? *position : QCursor::pos();
    QAction* chosen = nullptr;
    {
        // Picks inside the pop-up are answered below, not through triggered().
        FlagScope inPopup(mInPopup, true);
        // Needed besides the aboutToShow handler, because a custom runner may choose an action
        // without opening the menu.
        UpdateControls(bar);
        const PopupRunner& runner = ActivePopupRunner();
        chosen = runner ? runner(*menu, at) : menu->exec(at);
    }
    CommandBarControl* control = chosen ? FindByAction(*bar, chosen) : nullptr;
    // Nothing picked, an entry without a control, or a pop-up itself counts as no command.
    if (!control || control->IsPopup())
        return 0;
    // Undoes the flip a checkable action makes when it is picked.
    control->SyncAction();
    // Copied now because an Execute handler may delete the control.
    const long id = control->Id();
    if (!(flags & kPopupReturnCommand))
        emit Execute(id, control);
    return id;
}

void CommandBars::AddKeyBinding(const QKeySequence& key, long id) {
    // Portable text does not depend on the user's language, so the same key finds the same entry
    // everywhere.
    const QString text = key.toString(QKeySequence::PortableText);
    Private::KeyBinding& binding = d->keyBindings[text];
    binding.id = id;
    // Binding a key again replaces its command. Two live shortcuts on one key would be ambiguous
    // to Qt, and neither would fire activated.
    binding.Drop();
    if (mWindow) {
        binding.shortcut = new QShortcut(key, mWindow);
        connect(binding.shortcut, &QShortcut::activated, this, [this, id] { ExecuteId(id); });
    }
}

void CommandBars::RemoveKeyBinding(const QKeySequence& key) {
    // Erasing the entry also deletes its shortcut, through the destructor of KeyBinding.
    d->keyBindings.erase(key.toString(QKeySequence::PortableText));
}

long CommandBars::KeyBindingId(const QKeySequence& key) const {
    auto found = d->keyBindings.find(key.toString(QKeySequence::PortableText));
    return found == d->keyBindings.end() ? 0 : found->second.id;
}

void CommandBars::ExecuteId(long id) {
    // The control is null when the id stands on no searched bar, so handlers must be ready for
    // that.
    emit Execute(id, FindControl(id));
}

void CommandBars::OnTriggered(CommandBarControl* control) {
    // A checkable action flips itself when picked; the model decides.
    control->SyncAction();
    // During ShowPopup the pick is reported there; emitting here too would run the command twice.
    // A pop-up only opens its menu.
    if (mInPopup || control->IsPopup())
        return;
    emit Execute(control->Id(), control);
}

void CommandBars::OnMenuAboutToShow(CommandBar* bar) {
    UpdateControls(bar);
    RefreshControlLists(*this, *bar);
}

// Covers the bar's own level only; a sub-menu is updated when it is about to show.
void CommandBars::UpdateControls(CommandBar* bar) {
    if (!bar)
        return;
    // A handler may delete controls; positions are read afresh each time.
    for (int position = 1; position <= bar->Count(); ++position)
        emit Update(bar->Item(position));
}

void CommandBars::UpdateVisibleBars() {
    for (const auto& bar : mBars) {
        const QWidget* widget = bar->Widget();
        if (widget && widget->isVisible())
            UpdateControls(bar.get());
    }
}

// Pushes the state of the bars' own controls to their actions again, which also fetches their
// icons anew; SetIconProvider relies on this.
void CommandBars::RecalcLayout() {
    for (const auto& bar : mBars) {
        for (const auto& control : bar->Controls())
            control->SyncAction();
        if (QWidget* widget = bar->Widget())
            widget->updateGeometry();
    }
    if (mWindow)
        mWindow->update();
}

void CommandBars::SetIconProvider(IconProvider provider) {
    mIconProvider = std::move(provider);
    RecalcLayout();
}

QIcon CommandBars::IconFor(long id) const {
    return mIconProvider ? mIconProvider(id) : QIcon();
}

// Only stores the number and announces it; drawing is left to whoever listens.
void CommandBars::SetTheme(int theme) {
    mTheme = theme;
    emit ThemeChanged(theme);
}

// Colours come from the application palette, not from the theme number: index 50 gives Base, 49
// gives Window.
QColor CommandBars::ThemeColor(int index) const {
    const QPalette palette = QApplication::palette();
    // Light backgrounds of the panes, darker ones of the bars' borders.
    if (index >= 50)
        return palette.color(QPalette::Base);
    return palette.color(QPalette::Window);
}

void CommandBars::SetCatalogue(std::vector<CatalogueCommand> commands) {
    mCatalogue = std::move(commands);
}

std::unique_ptr<QMenu> CommandBars::CustomizeMenu(CommandBar* toolbar) {
    return BuildCustomizeMenu(*this, *toolbar);
}

} // namespace platform::cmdbars
