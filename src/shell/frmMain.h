#pragma once

#include "MainCommandTable.h"
#include "MainTimers.h"
#include "SystemCommands.h"

#include <QMainWindow>
#include <array>
#include <vector>

class QLabel;
class QMdiArea;
class QProgressBar;
class QTimer;

namespace platform::cmdbars {
class CommandBarControl;
class CommandBars;
}

// The MDI main window: the frame every document window opens in, its menu
// bar and toolbar (command bars by numeric command id), its status bar with
// the progress display the core services report to, and the exit
// confirmation.
class frmMain : public QMainWindow, private shell::MainCommandHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Loads the window without showing it: the designed command bars with
    // the run-time menu and toolbar adjustments, the status bar, the timers.
    void LoadWindow();

    void SetProgressOn(const QString& text);
    void SetProgressValue(int percent);
    void SetProgressOff(const QString& unused = QString());

    // The active document window when it is an object list window.
    QWidget* GetActiveDoc() const;

    // Opens the account set for the edition (soft id 0) or the given soft
    // id: in stand-alone mode connects the account-set file and logs the user
    // in; then loads the account set's options, the user's rights and
    // department, fills the status bar and writes the login row.
    bool OpenFile(long& softID);

    // Asks before the program ends and records the logout; false when the
    // user cancels.
    bool ConfirmExit();

    // The single-login rule, once a minute in network mode.
    void CheckLogin();
    // The minute count of the account set: reminders and the daily web page.
    void UpdateTick();
    long MinutesOpen() const { return mSchedule.Minutes(); }

    // Runs a command by its id: the permission check (the switch of user
    // skips it), the main window's row of the command (MainCommandTable.h),
    // then the command goes on to the document window that was active when
    // it arrived, unless the row ends it or a refusal or cancel stopped it.
    // False when the main window has no row for the id.
    bool ExecuteCommand(long commandID, platform::cmdbars::CommandBarControl* control = nullptr);

    // A command picked on the menus, the toolbar or a key. An id that
    // neither the main window nor an active document serves tells the user
    // that the function is not available yet.
    void OnCommandExecute(long commandID, platform::cmdbars::CommandBarControl* control = nullptr);

    // The run-time changes of the designed bars, once per load: the 操作 and
    // 工具 menus (record commands, user programs), and the toolbar (run-time
    // buttons, icon size, the saved layout when the user keeps it).
    static void InitMenuTheme(platform::cmdbars::CommandBars& bars);
    static void InitToolBarTherme(platform::cmdbars::CommandBars& bars, long lShowIconSize);
    // The toolbar layout in section "ToolBar" of the system INI; written at
    // every exit, read back only when the user keeps a customised toolbar.
    static void SaveToolBar(platform::cmdbars::CommandBars& bars);
    static void LoadToolBar(platform::cmdbars::CommandBars& bars);

    platform::cmdbars::CommandBars& CmdBars() const { return *mCmdBars; }
    QMdiArea* MdiArea() const { return mMdi; }
    QLabel* StatusPanel(int index) const { return mPanels[size_t(index)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Stand-alone mode: the account-set file, made from the template on
    // first use.
    bool PrepareStandAloneAccountSet();
    void BuildCommandBars();
    // The system commands that the designed menus lack go to the 文件 menu.
    void AddSystemCommands();
    enum MenuPosition { kFileMenuPosition = 1, kToolsMenuPosition = 5 };
    void AddMenuCommands(int menuPosition, const std::vector<shell::SystemCommand>& commands);
    void UpdateCommand(platform::cmdbars::CommandBarControl& control);
    // Another user logs in while document windows stay open: the old
    // user's login row is closed, the new one's written, and rights, group
    // rights and department reloaded for him.
    void SwitchUser();
    void LoadUserRights();
    void FillStatusBar();

    // What the command rows use of the main window.
    QWidget* Owner() override { return this; }
    QMdiArea& Mdi() override { return *mMdi; }
    platform::cmdbars::CommandBars& Bars() override { return *mCmdBars; }
    void ToggleStatusBar() override;
    void SwitchUserCommand() override;
    void OpenSoftID(long softID) override;
    void CompactAccountSet() override;
    void CloseMainWindow() override { close(); }

    QMdiArea* mMdi;
    platform::cmdbars::CommandBars* mCmdBars;
    QTimer* mLoginCheck;
    QTimer* mUpdateTimer;
    shell::MinuteSchedule mSchedule;
    shell::SingleLoginGuard mLoginGuard;
    bool mLoggedIn = false;
    QProgressBar* mProgress;
    std::array<QLabel*, 5> mPanels{};
};
