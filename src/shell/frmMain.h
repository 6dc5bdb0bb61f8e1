#pragma once

#include <QMainWindow>
#include <array>

class QLabel;
class QMdiArea;
class QProgressBar;
class QTimer;

// The MDI main window: the frame every document window opens in, its status
// bar with the progress display the core services report to, and the exit
// confirmation. Command bars arrive with the main-window subsystem.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Loads the window without showing it.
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
    // skips it), then the command. False when the id is not one of the
    // main window's.
    bool ExecuteCommand(long commandID);

    QMdiArea* MdiArea() const { return mMdi; }
    QLabel* StatusPanel(int index) const { return mPanels[size_t(index)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Stand-alone mode: the account-set file, made from the template on
    // first use.
    bool PrepareStandAloneAccountSet();
    void BuildSystemMenu();
    void SwitchUser();
    // Closes the active child window after asking; false when the user keeps it.
    bool CloseActiveDocument(const QString& question);
    void FillStatusBar();

    QMdiArea* mMdi;
    QTimer* mLoginCheck;
    bool mLoggedIn = false;
    QProgressBar* mProgress;
    std::array<QLabel*, 5> mPanels{};
};
