#pragma once

#include <QString>

class QMdiArea;
class QWidget;

namespace platform::cmdbars {
class CommandBarControl;
class CommandBars;
class SkinFramework;
} // namespace platform::cmdbars

// What the main window does for each of its command ids, as a table: the
// row's action, then whether the command goes on to the active document
// window (forward) or ends there. The main window runs the permission check
// before a row and the forward after it.
namespace shell {

// The parts of the main window that command actions use.
class MainCommandHost {
public:
    virtual ~MainCommandHost() = default;
    virtual QWidget* Owner() = 0;
    virtual QMdiArea& Mdi() = 0;
    virtual platform::cmdbars::CommandBars& Bars() = 0;
    virtual platform::cmdbars::SkinFramework& Skin() = 0;
    virtual void ToggleStatusBar() = 0;
    // Log in again (no child window open) or switch to another user.
    virtual void SwitchUserCommand() = 0;
    virtual void OpenSoftID(long softID) = 0;
    // Compacts the account set and connects it again.
    virtual void CompactAccountSet() = 0;
    // Windows other than the main window are open.
    virtual bool HasLoadedWindows() const = 0;
    // Closes them all: they hold the account set's connection.
    virtual void UnloadAllWindows() = 0;
    virtual void CloseMainWindow() = 0;
};

// One command as a row sees it.
struct MainCommandCall {
    MainCommandHost& host;
    long id;
    platform::cmdbars::CommandBarControl* control; // may be null
    bool hadDocument;                               // a document window was active when it arrived

    QString Caption() const;
    void SetCaption(const QString& caption) const;
    // The focused control of the active child window, null without one.
    QWidget* FocusedControl() const;
};

enum class AfterCommand { Forward, End };

// An action answers false when a refusal or a cancel inside it ends the
// command (no forward).
using MainCommandAction = bool (*)(const MainCommandCall&);

struct MainCommandRow {
    long id;
    MainCommandAction action;
    AfterCommand then;
};

// The row of an id; null for ids only the document window serves.
const MainCommandRow* FindMainCommand(long id);

// The switch-user commands skip the permission check.
bool SkipsPermissionCheck(long id);

} // namespace shell
