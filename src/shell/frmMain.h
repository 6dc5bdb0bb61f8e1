#pragma once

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
class frmMain : public QMainWindow {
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

    // Runs a command by its id: the permission check (the switch of user
    // skips it), then the command: the system services, the icon size, the
    // status bar, the window arrangement, exit, the web and help commands,
    // the calculator and text editor, the user programs and the tool
    // program. False when the id is not one of the main window's.
    bool ExecuteCommand(long commandID);

    // A command picked on the menus, the toolbar or a key: the main window's
    // own commands run through ExecuteCommand; any other id tells the user
    // that the function is not available yet.
    void OnCommandExecute(long commandID);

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
    void ToggleStatusBar();
    void SwitchUser();
    void LoadUserRights();
    // User settings and the database upgrade need both administrator rights
    // (1073 and 1249); true after the refusal was shown.
    static bool RefuseUnlessAdministrator();
    // The upgrade question: Yes backs the account set up first.
    static void AskBackupBeforeUpgrade();
    // Closes the active child window after asking; false when the user keeps it.
    bool CloseActiveDocument(const QString& question);
    void FillStatusBar();

    QMdiArea* mMdi;
    platform::cmdbars::CommandBars* mCmdBars;
    QTimer* mLoginCheck;
    bool mLoggedIn = false;
    QProgressBar* mProgress;
    std::array<QLabel*, 5> mPanels{};
};
