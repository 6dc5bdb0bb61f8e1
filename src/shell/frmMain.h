#pragma once

#include "MainCommandTable.h"
#include "MainTimers.h"
#include "SystemCommands.h"
#include "platform/cmdbars/SkinFramework.h"

#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <vector>

class QDockWidget;
class QLabel;
class QMdiArea;
class paneDoc;
class QTimer;

namespace platform::cmdbars {
class CommandBarControl;
class CommandBars;
class DockingPanes;
}

namespace shell {
class MainStatusBar;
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

    // The window's load, without showing it: the skin, the stored placement
    // (maximised at first), the F3 key for the list window's query input,
    // the docking panes' icons, the caption and icon, the designed command
    // bars with their run-time adjustments, the status bar texts, the timers.
    void LoadWindow();

    // No effect: the workbench has nothing to show here.
    void ShowHideWork(const QString& strCaption);
    void LoadTip() {}
    // Closes the tip pane (docking pane 4) when there is one.
    void HideTip();

    // The progress display for long operations.
    void SetProgressOn(const QString& strProg);
    void SetProgressOff(const QString& strProg = QString());
    void SetProgressCaption(const QString&) {}
    void SetProgressValue(long lngProg);
    void SetProgressStep(long lngStep);
    long GetProgressValue() const;

    // Window look-ups (WindowLookups.h): the active list window, an open
    // list window by soft id or message id, a loaded window by name.
    QWidget* GetActiveDoc() const;
    QWidget* GetActiveDocEx(long lngSoftID, long lMsgID, long lAuthState, const QVariant& wParam = QVariant(),
                            const QVariant& lParam = QVariant()) const;
    QWidget* GetActiveFormByName(const QString& sName) const;
    QWidget* GetActiveFrmIO(long lMsgID, long lAuthState) const;
    // Every loaded window but the main window.
    void UnloadAllFroms();
    // Only the bill editor ("dlgOrder") is unloaded; other names are reused
    // by their callers and stay open.
    void UnloadDlg(const QString& sDlgName);

    // Takes the account set into use and opens the list window of the soft
    // id (0: the edition's, written back). Stand-alone: the account set in
    // use (the template copy on first run) is connected and the user logs
    // in when no one is. Then the account set's caches are reloaded, the
    // caption and status bar filled, the list window opened (or kept) and
    // the login row written. False when only an open window came to the
    // front or the account set could not be connected.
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
    bool ExecuteCommand(shell::Command command) { return ExecuteCommand(shell::Id(command)); }

    // A command picked on the menus, the toolbar or a key.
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

    // A pop-up at the mouse; type 0 holds "关闭" (command 3).
    void ShowPopupMenu(int iType);

    platform::cmdbars::CommandBars& CmdBars() const { return *mCmdBars; }
    platform::cmdbars::DockingPanes& DockingPaneManager() const { return *mPanes; }
    QMdiArea* MdiArea() const { return mMdi; }
    // Status-bar panels 1 to 7.
    QLabel* StatusPanel(int panel) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Stand-alone mode: the account set in use, or the per-user account-set
    // file made from the template on first use.
    bool PrepareStandAloneAccountSet();
    bool LogInStandAlone();
    void ReloadAccountSetCaches();
    void OpenListWindow(long softID);
    void BuildCommandBars();
    // The placement of a first run: maximised, restored to the designed
    // place and size.
    void PlaceAsDesigned();
    // The system commands that the designed menus lack go to the 文件 menu.
    void AddSystemCommands();
    enum MenuPosition { kFileMenuPosition = 1 };
    void AddMenuCommands(int menuPosition, const std::vector<shell::SystemCommand>& commands);
    void UpdateCommand(platform::cmdbars::CommandBarControl& control);
    // Another user logs in while document windows stay open: the old
    // user's login row is closed (the new one writes none), and rights,
    // group rights and department reloaded for him.
    void SwitchUser();
    void LoadUserRights();
    void FillStatusBar();
    // Unload: the other windows, then the placement and the toolbar layout.
    void Unload();
    // The navigation pane (docking pane 2), once the account set is open.
    void ShowNavigationPane();
    void AttachPane(long id, QDockWidget* pane);

    // What the command rows use of the main window.
    QWidget* Owner() override { return this; }
    QMdiArea& Mdi() override { return *mMdi; }
    platform::cmdbars::CommandBars& Bars() override { return *mCmdBars; }
    platform::cmdbars::SkinFramework& Skin() override { return mSkin; }
    void ToggleStatusBar() override;
    void SwitchUserCommand() override;
    void OpenSoftID(long softID) override;
    void CompactAccountSet() override;
    bool HasLoadedWindows() const override;
    void UnloadAllWindows() override { UnloadAllFroms(); }
    void CloseMainWindow() override { close(); }

    platform::cmdbars::SkinFramework mSkin;
    QMdiArea* mMdi;
    platform::cmdbars::CommandBars* mCmdBars;
    platform::cmdbars::DockingPanes* mPanes;
    shell::MainStatusBar* mStatus;
    QPointer<paneDoc> mPaneDoc;
    QTimer* mLoginCheck;
    QTimer* mUpdateTimer;
    shell::MinuteSchedule mSchedule;
    shell::SingleLoginGuard mLoginGuard;
    bool mLoggedIn = false;
};
