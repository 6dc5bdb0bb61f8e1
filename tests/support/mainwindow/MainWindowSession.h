#pragma once

#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"
#include "windows/CommandIds.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class frmMain;

namespace startup {
class MainWindowPort;
}

namespace testsupport {

// Which database engine the session's account set lives on.
enum class Engine {
    StandAlone, // SQLite files in the session's program folder
    Network,    // PostgreSQL databases on the test server (skip the test first without one)
};

// The program as a user runs it, in this process: a program folder, a home
// and a registry of its own, the layer services the program installs, Qt's
// Chinese texts as the program's application object loads them, and
// the real start procedure with the real main window and splash. The user
// logs in as Admin without a password (stand-alone: in the login dialog;
// network: the account set is picked in the chooser first). Only the
// dialogs are scripted: message boxes and file dialogs through Ui(), modal
// windows through OnNextModal(). Every global the run touched is put back
// when the session ends.
//
//     testsupport::MainWindowSession session;   // started and logged in
//     session.Ui().AnswerMsgBox(platform::ui::vbYes);
//     session.Pick(shell::Command::Restore);    // as the menu entry would
//     auto* dialog = session.OpenWindowOf<dlgBackRestore>("dlgBackRestore");
//
// Network mode makes a management database and an account set from the
// template on the test server, and registers the account set in the
// management list; both are dropped at the end.
class MainWindowSession {
public:
    // A modal window's part in the script: plays the user on the dialog (calls
    // its handlers, which close it).
    using ModalScript = std::function<void(QDialog& dialog)>;

    // Starts at once unless startNow is false (then call Start(), after
    // preparing the program folder for example).
    explicit MainWindowSession(Engine engine = Engine::StandAlone, bool startNow = true);
    ~MainWindowSession();
    MainWindowSession(const MainWindowSession&) = delete;
    MainWindowSession& operator=(const MainWindowSession&) = delete;

    // The start procedure as main() runs it. False (with ErrorText) when the
    // program did not come up with its main window; a failure is also
    // reported to the running test.
    bool Start();
    bool IsReady() const { return mPort != nullptr && mError.isEmpty(); }
    const QString& ErrorText() const { return mError; }

    frmMain& Window() const;
    platform::ui::ScriptedUi& Ui() { return mUi; }
    Engine DatabaseEngine() const { return mEngine; }
    TestProgramFolder& Folder() { return mFolder; }
    QString HomePath() const { return mHome.path(); }
    // Network mode: the account set and the management database on the
    // server; null stand-alone.
    PgTestDatabase* AccountSetDatabase() { return mAccountSet ? &*mAccountSet : nullptr; }
    PgTestDatabase* ManagementDatabase() { return mManagement ? &*mManagement : nullptr; }

    // Picks the command as the user does: its menu or toolbar entry when the
    // main window's command bars carry one, else the command id raised on the
    // command bars as a key binding does; either way it reaches the main
    // window's command handler. Then the event loop runs once, as after a
    // real click. False when no menu or toolbar entry carries the id.
    bool Pick(long commandID);
    bool Pick(shell::Command command) { return Pick(shell::Id(command)); }
    // Adds the command's button to the toolbar "标准" from the catalogue of
    // its customisation menu (添加按钮 > category > caption), as the user
    // does. False when the catalogue offers no such entry.
    bool AddToolbarButton(const QString& category, const QString& caption);

    // Lets the event loop run: posted events, deferred deletions included.
    static void Settle();

    // The next modal window shown is played by the script; scripts queue up
    // and are taken in order. A modal window without a script: the login
    // dialog logs Admin in, the network chooser opens the session's account
    // set; any other is closed as by its close box and reported as a failure
    // of the running test.
    void OnNextModal(ModalScript script);
    // Plays every modal window that has no queued script and is not the
    // login or the chooser, in place of failing the test (a walk over many
    // commands answers them all alike, by cancelling say). Empty: fail again.
    void PlayUnscriptedModals(ModalScript script) { mUnscripted = std::move(script); }
    // Queues a login of this user with this password.
    void LoginAs(const QString& userName, const QString& password);
    // The objectNames of the modal windows shown so far, in order.
    const QStringList& ModalsShown() const { return mModalsShown; }

    // The first visible top-level window of the program with that objectName
    // (its designed name), owned by any window or by none; null when none is
    // open.
    static QWidget* OpenWindow(const QString& objectName);
    template <typename Window>
    static Window* OpenWindowOf(const QString& objectName) {
        return qobject_cast<Window*>(OpenWindow(objectName));
    }
    // The objectNames of the visible top-level windows, for failure messages.
    static QStringList OpenWindowNames();

    // Plays a login dialog: this user and password, then OK.
    static void PlayLogin(QDialog& dialog, const QString& userName, const QString& password);

private:
    void PrepareNetwork();
    void RunModal(QDialog& dialog);
    void PlayChooser(QDialog& dialog);

    Engine mEngine;
    QTemporaryDir mHome;
    ScopedEnv mHomeEnv;
    ScopedEnv mRegistryEnv;
    TestProgramFolder mFolder;
    platform::ui::ScriptedUi mUi;
    std::optional<PgTestDatabase> mManagement;
    std::optional<PgTestDatabase> mAccountSet;
    platform::sys::SingleInstanceGuard mGuard;
    std::deque<ModalScript> mModalScripts;
    ModalScript mUnscripted;
    QStringList mModalsShown;
    QString mError;
    bool mStarted = false;
    std::unique_ptr<startup::MainWindowPort> mPort;
};

// Makes a network installation of the program folder: the account set is
// listed as the default in the management database and the system INI points
// at the server. The error text, empty on success.
QString PrepareNetworkProgram(TestProgramFolder& folder, PgTestDatabase& management, PgTestDatabase& accountSet);
// The server half of it: the account set listed, as "测试帐套" and the
// default, in the management database. The error text, empty on success.
QString ListAccountSetOnServer(PgTestDatabase& management, PgTestDatabase& accountSet);

// Puts back every global the program's start, its main window and its
// account set fill: the core globals, the start-up and account-set state,
// the caches of the account set and the services the program installs.
void ResetProgramGlobals();

} // namespace testsupport
