#pragma once

#include <QColor>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "platform/cmdbars/CommandBar.h"
#include "platform/cmdbars/CommandBarControl.h"

class QAction;
class QMenu;

// The command bars of one window: its menu bar, toolbars and run-time
// pop-up menus, every command addressed by a numeric id. The window handles
// one Execute signal for every pick (menu, toolbar, pop-up, key binding) and
// one Update signal before a control is shown (menu entries when their menu
// opens, menu-bar and toolbar controls while they are on screen), in which it
// may set caption, tooltip, visible, enabled and check mark.
namespace platform::cmdbars {

// ShowPopup flags.
enum PopupFlag : int {
    kPopupNone = 0,
    kPopupReturnCommand = 256,  // answer the chosen id instead of raising Execute
};

// Command-bar themes by number.
enum Theme : int {
    kThemeOffice2000 = 0,
    kThemeOfficeXP = 1,
    kThemeOffice2003 = 2,
    kThemeNativeWinXP = 3,
    kThemeWhidbey = 4,
};

// One command of the catalogue the user's toolbar customisation draws on.
struct CatalogueCommand {
    long id = 0;
    QString caption;
    QString category;
};

class CommandBars : public QObject {
    Q_OBJECT
public:
    explicit CommandBars(QObject* parent = nullptr);
    ~CommandBars() override;

    // Draws the bars in the window: bar 1 (a menu bar) becomes its menu bar,
    // toolbars dock at their positions, key bindings and the periodic update
    // of visible controls start. Bars added later are drawn as they come.
    void AttachTo(QMainWindow* window);
    QMainWindow* Window() const { return mWindow; }

    // Bars by position in the collection, from 1 (pop-up bars are not counted).
    int Count() const { return int(mBars.size()); }
    CommandBar* Bar(int index) const;
    CommandBar* ActiveMenuBar() const;
    // Adds the menu bar (at most one; the existing one is answered again).
    CommandBar* AddMenuBar(const QString& title);
    // Adds a toolbar docked at kBarTop..kBarFloating.
    CommandBar* AddToolBar(const QString& title, int position = kBarTop);
    // A run-time pop-up bar (name "Popup", position 5): fill it, then
    // ShowPopup. It lives until DeletePopupBar or the command bars end.
    CommandBar* AddPopupBar(const QString& title = QStringLiteral("Popup"));
    void DeletePopupBar(CommandBar* bar);

    // The first control with the id on any bar, sub-menus included.
    CommandBarControl* FindControl(long id) const;

    // Shows the pop-up bar at the position (the mouse when omitted) and waits
    // for the user. With kPopupReturnCommand the chosen id is answered and
    // Execute is not raised; otherwise Execute is raised for the chosen
    // control and its id answered. 0 when nothing was chosen.
    long ShowPopup(CommandBar* bar, int flags = kPopupNone, const QPoint* position = nullptr);

    // Key bindings: the key raises Execute with the id (and the control of
    // that id when one exists).
    void AddKeyBinding(const QKeySequence& key, long id);
    void RemoveKeyBinding(const QKeySequence& key);
    long KeyBindingId(const QKeySequence& key) const;  // 0 when unbound

    // Raises Execute for the id as a pick of its control would.
    void ExecuteId(long id);
    // Raises Update for every control of the bar's own level (and, for the
    // menu bar, its top-level entries only).
    void UpdateControls(CommandBar* bar);
    // Raises Update for the menu bar and every visible toolbar.
    void UpdateVisibleBars();

    // Redraws the bars after a change of status bar, icon size or contents.
    void RecalcLayout();

    // The icon of a command by id, in the bar's size; the provider is asked
    // whenever a control without its own icon is drawn.
    using IconProvider = std::function<QIcon(long id)>;
    void SetIconProvider(IconProvider provider);
    QIcon IconFor(long id) const;

    // Theme number (see Theme) and a colour of the current theme by number.
    int CurrentTheme() const { return mTheme; }
    void SetTheme(int theme);
    QColor ThemeColor(int index) const;

    // The commands the user may add to a toolbar through its customisation
    // menu (right click on the toolbar).
    void SetCatalogue(std::vector<CatalogueCommand> commands);
    const std::vector<CatalogueCommand>& Catalogue() const { return mCatalogue; }
    // Builds the customisation menu of a toolbar: one checked entry per
    // control to show or hide it, and the catalogue by category to add one.
    std::unique_ptr<QMenu> CustomizeMenu(CommandBar* toolbar);

signals:
    // id is the picked command; control is null only for a key binding whose
    // id stands on no bar.
    void Execute(long id, platform::cmdbars::CommandBarControl* control);
    void Update(platform::cmdbars::CommandBarControl* control);
    void ThemeChanged(int theme);

private:
    friend class CommandBar;
    friend class CommandBarControl;
    struct Private;
    void OnTriggered(CommandBarControl* control);
    void OnMenuAboutToShow(CommandBar* bar);
    void DrawBar(CommandBar* bar);

    QPointer<QMainWindow> mWindow;
    std::vector<std::unique_ptr<CommandBar>> mBars;
    std::vector<std::unique_ptr<CommandBar>> mPopupBars;
    std::vector<CatalogueCommand> mCatalogue;
    IconProvider mIconProvider;
    int mTheme = kThemeOfficeXP;
    bool mInPopup = false;
    std::unique_ptr<Private> d;
};

// Showing a pop-up menu. The program runs the menu's own loop; a test
// installs a runner that plays the user and answers the chosen action (or
// null), so no test waits on a menu.
using PopupRunner = std::function<QAction*(QMenu& menu, const QPoint& position)>;
void SetPopupRunner(PopupRunner runner);
void ResetPopupRunner();

} // namespace platform::cmdbars
