/*
 * Runs the program's real start procedure inside a test process and plays the user on the dialogs
 * it raises. The constructor prepares the folder and, in network mode, the server databases;
 * Start() then installs the layer services and a modal runner before calling the start procedure,
 * because the login comes up inside it. From then on modal windows shown through that runner land
 * in RunModal(), which takes a queued script or falls back to a default. Errors gather in mError,
 * whose first entry blocks later steps. The destructor takes the main window down before it resets
 * the globals, which all sessions of a process share.
 */
#include "MainWindowSession.h"

#include "support/CoreGlobalsReset.h"

#include "controls/ControlSources.h"
#include "controls/ModalShow.h"
#include "core/FormPlacement.h"
#include "core/MainWindowProgress.h"
#include "core/ProgramExit.h"
#include "core/UnitsCurrencies.h"
#include "grid/GridCopyRows.h"
#include "grid/GridDispCache.h"
#include "grid/mdlColor.h"
#include "grid/mdlGridExState.h"
#include "lists/DropDownGlobals.h"
#include "lists/TypeLists.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/grid/GridControl.h"
#include "printing/FZGroups.h"
#include "core/FieldCmb.h"
#include "core/MemberCaches.h"
#include "security/PasswordHash.h"
#include "security/UserPermissions.h"
#include "windows/ListDocument.h"
#include "windows/WindowRegistry.h"
#include "shell/MainWindowHost.h"
#include "shell/ChineseLocale.h"
#include "shell/QtTranslations.h"
#include "app/ServiceWiring.h"
#include "shell/frmMain.h"
#include "shell/mdlSkin.h"
#include "startup/AccountSetConnection.h"
#include "startup/AccountSetGrid.h"
#include "startup/AccountSetParameters.h"
#include "startup/BackRestoreCommand.h"
#include "startup/ChooserGridServices.h"
#include "startup/DefinitionRefresh.h"
#include "startup/LoginRecord.h"
#include "startup/ProgramEnd.h"
#include "startup/UserLogin.h"
#include "startup/dlgWzdFile.h"
#include "startup/frmLogin.h"
#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <stdexcept>

namespace testsupport {

namespace {

// Sessions in parallel test processes never share the instance lock.
QString UniqueInstanceKey() {
    // The process id separates parallel processes and the counter separates sessions within one:
    // in process 4711 the first key is qv-session-4711-1, the next ends in -2.
    static QAtomicInt counter;
    return QStringLiteral("qv-session-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

// Members are initialised in the order the class declares them, so HOME and QV_REGISTRY_DIR
// already point into the temporary home when mFolder is built.
MainWindowSession::MainWindowSession(Engine engine, bool startNow)
    : mEngine(engine), mHomeEnv("HOME", mHome.path()), mRegistryEnv("QV_REGISTRY_DIR", mHome.filePath("registry")),
      mGuard(UniqueInstanceKey()) {
    // Each start logs Admin in, which hashes the password anew; at the
    // program's own cost that was half the processor time of a session.
    // The test process keeps the least cost for good: what is tested is that
    // hashes verify, not how long they take.
    security::SetPasswordHashCost(security::PasswordHashCost::Least());
    // The chain keeps the first failure only, and the server databases are made only once the home
    // and the program folder are usable.
    if (!mHome.isValid())
        mError = QStringLiteral("no temporary home folder");
    else if (!mFolder.IsValid())
        mError = mFolder.ErrorText();
    else if (mEngine == Engine::Network)
        PrepareNetwork();
    if (!mError.isEmpty()) {
        ADD_FAILURE() << "MainWindowSession: " << mError.toStdString();
        return;
    }
    if (startNow)
        Start();
}

// Both databases stay unset stand-alone; RunModal() relies on that to tell whether there is an
// account set to pick in the chooser.
void MainWindowSession::PrepareNetwork() {
    mManagement.emplace(QStringLiteral("dbmng"));
    mAccountSet.emplace(QStringLiteral("qvtmp"));
    mError = PrepareNetworkProgram(mFolder, *mManagement, *mAccountSet);
}

QString ListAccountSetOnServer(PgTestDatabase& management, PgTestDatabase& accountSet) {
    if (!management.IsReady())
        return management.ErrorText();
    if (!accountSet.IsReady())
        return accountSet.ErrorText();
    // The values are bound in column order: name, caption, data source. PlayChooser() later finds
    // its row by this same DBName.
    if (!management.Db().ExecSqlParams(
            QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, IsDft) Values (?, ?, ?, 1)"),
            {accountSet.Name(), QStringLiteral("测试帐套"), accountSet.Server().DataSource()}))
        return management.Db().ErrorText();
    return QString();
}

// The INI is written only after the listing succeeded, so an error leaves the folder's settings
// untouched.
QString PrepareNetworkProgram(TestProgramFolder& folder, PgTestDatabase& management, PgTestDatabase& accountSet) {
    if (const QString error = ListAccountSetOnServer(management, accountSet); !error.isEmpty())
        return error;
    // The connection settings a network installation keeps in its system INI.
    const PgServer& server = accountSet.Server();
    folder.SetSysIniValue(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("1"));
    folder.SetSysIniValue(QStringLiteral("DBSet"), QStringLiteral("DBSource"), server.DataSource());
    folder.SetSysIniValue(QStringLiteral("DBSet"), QStringLiteral("DBUser"), server.user);
    folder.SetSysIniValue(QStringLiteral("DBSet"), QStringLiteral("DBProj"), management.Name());
    return QString();
}

bool MainWindowSession::Start() {
    if (!mError.isEmpty() || mStarted)
        return IsReady();
    // Set before the attempt, so a failed start is not repeated either: a second call just returns
    // the outcome of the first.
    mStarted = true;
    // What main() and its application object do before the start procedure;
    // the test process runs a plain QApplication.
    shell::UseChineseLocale();
    shell::InstallQtTranslations();
    startup::InstallProgramEndHandler();
    shell::InstallLayerServices();
    // The runner captures this session, so it must not outlive it; ResetProgramGlobals() removes
    // it in the destructor.
    controls::SetModalRunner([this](QDialog& dialog) { RunModal(dialog); });
    // A request to end the program arrives here as an exception and becomes an error text, which
    // keeps the test process alive. Other exceptions pass through to the caller.
    try {
        mPort = mdlMain::Main({}, shell::MakeStartWindows(), mGuard);
        if (!mPort)
            mError = QStringLiteral("the start procedure gave no main window");
    } catch (const startup::ProgramEndRequest& end) {
        mError = QStringLiteral("the program ended during start-up (exit code %1)").arg(end.exitCode);
    }
    // A main window alone is not enough: the connection must be open and a user name set. An
    // earlier error is kept, as it is nearer the cause.
    if (mError.isEmpty() && !(core::gDbAdo && core::gDbAdo->IsOpen() && !core::gUserName.isEmpty()))
        mError = QStringLiteral("no account set was opened and logged into");
    if (!mError.isEmpty())
        ADD_FAILURE() << "MainWindowSession: " << mError.toStdString() << "; messages: "
                      << mUi.Messages().join(QLatin1Char('|')).toStdString();
    Settle();
    return IsReady();
}

MainWindowSession::~MainWindowSession() {
    // The main window goes first, while the services it uses are in place;
    // the connections close before the server databases are dropped.
    mPort.reset();
    // Carries out deletions the closing window deferred while the services are still installed.
    // The databases, the folder and the home are members, so they go only after this body, in
    // reverse order of declaration.
    Settle();
    ResetProgramGlobals();
}

frmMain& MainWindowSession::Window() const {
    auto* window = mPort ? qobject_cast<frmMain*>(mPort->Widget()) : nullptr;
    if (!window)
        throw std::logic_error("MainWindowSession: the program has no main window");
    return *window;
}

// The result tells whether a menu or toolbar entry carried the id, not whether the command
// succeeded; without an action the id is still raised on the bars.
bool MainWindowSession::Pick(long commandID) {
    platform::cmdbars::CommandBars& bars = Window().CmdBars();
    platform::cmdbars::CommandBarControl* control = bars.FindControl(commandID);
    QAction* action = control ? control->Action() : nullptr;
    if (action)
        action->trigger();
    else
        bars.ExecuteId(commandID);
    Settle();
    return action != nullptr;
}

bool MainWindowSession::AddToolbarButton(const QString& category, const QString& caption) {
    platform::cmdbars::CommandBars& bars = Window().CmdBars();
    platform::cmdbars::CommandBar* toolbar = nullptr;
    // Bars are numbered from 1, and the first one with the title ends the search.
    for (int index = 1; index <= bars.Count() && !toolbar; ++index)
        if (bars.Bar(index)->Title() == QStringLiteral("标准"))
            toolbar = bars.Bar(index);
    if (!toolbar)
        return false;
    // The menu owns the submenus and entries found below, so it has to live until the entry has
    // been triggered and its events have run.
    const std::unique_ptr<QMenu> menu = bars.CustomizeMenu(toolbar);
    const auto subMenu = [](const QMenu* parent, const QString& title) -> QMenu* {
        for (QAction* action : parent->actions())
            if (action->menu() && action->menu()->title() == title)
                return action->menu();
        return nullptr;
    };
    const QMenu* add = subMenu(menu.get(), QStringLiteral("添加按钮"));
    const QMenu* group = add ? subMenu(add, category) : nullptr;
    if (!group)
        return false;
    for (QAction* entry : group->actions())
        if (entry->text() == caption) {
            entry->trigger();
            Settle();
            return true;
        }
    return false;
}

void MainWindowSession::Settle() {
    // Called outside a running event loop, processEvents() leaves deferred deletions pending, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void MainWindowSession::OnNextModal(ModalScript script) { mModalScripts.push_back(std::move(script)); }

void MainWindowSession::LoginAs(const QString& userName, const QString& password) {
    OnNextModal([userName, password](QDialog& dialog) { PlayLogin(dialog, userName, password); });
}

// The order decides: a queued script comes before the built-in login, which is how LoginAs()
// replaces Admin. Stand-alone, a chooser falls through to the unscripted handler.
void MainWindowSession::RunModal(QDialog& dialog) {
    mModalsShown.append(dialog.objectName());
    if (!mModalScripts.empty()) {
        // Taken off the queue before it runs, since a script may open another modal window and
        // re-enter this method, which must then find the next script.
        const ModalScript script = std::move(mModalScripts.front());
        mModalScripts.pop_front();
        script(dialog);
        return;
    }
    if (qobject_cast<frmLogin*>(&dialog)) {
        PlayLogin(dialog, QStringLiteral("Admin"), QString());
        return;
    }
    if (qobject_cast<dlgWzdFile*>(&dialog) && mAccountSet) {
        PlayChooser(dialog);
        return;
    }
    if (mUnscripted) {
        mUnscripted(dialog);
        return;
    }
    ADD_FAILURE() << "MainWindowSession: a modal window without a script: " << dialog.objectName().toStdString();
    dialog.reject();
}

void MainWindowSession::PlayLogin(QDialog& dialog, const QString& userName, const QString& password) {
    auto* login = qobject_cast<frmLogin*>(&dialog);
    if (!login) {
        ADD_FAILURE() << "MainWindowSession: a login was expected, not " << dialog.objectName().toStdString();
        dialog.reject();
        return;
    }
    // The handlers are called directly, and the fields are filled after loading so that nothing
    // the load puts there can replace the given name and password.
    login->Form_Load();
    login->cmbUserID->setEditText(userName);
    login->txtPwd->setText(password);
    login->cmdOK_Click();
}

void MainWindowSession::PlayChooser(QDialog& dialog) {
    // The cast is unchecked: RunModal() has already tested the type and that mAccountSet is set.
    auto& chooser = static_cast<dlgWzdFile&>(dialog);
    const platform::grid::GridControl& grid = *chooser.grdPage;
    for (int row = 0; row < grid.Rows(); ++row)
        if (startup::IsDataRow(grid, row) && startup::CellText(grid, row, QStringLiteral("DBName")) == mAccountSet->Name()) {
            // ProcOpenFile() takes no row, so the row is made current first.
            chooser.grdPage->SetRow(row);
            chooser.ProcOpenFile();
            return;
        }
    ADD_FAILURE() << "MainWindowSession: the chooser does not list " << mAccountSet->Name().toStdString();
    chooser.reject();
}

QWidget* MainWindowSession::OpenWindow(const QString& objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == objectName)
            return widget;
    return nullptr;
}

QStringList MainWindowSession::OpenWindowNames() {
    QStringList names;
    // Only plain windows and dialogs count, which leaves out popups, tool tips and splash screens;
    // OpenWindow() has no such filter. Sorting makes the list independent of Qt's order.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            names << widget->objectName();
    names.sort();
    return names;
}

// Anything a start fills that is not put back here carries over into the next session of the same
// process. The main window must be gone by now, as it uses these services.
void ResetProgramGlobals() {
    controls::ResetModalRunner();
    core::SetProgramExitHandler({});
    core::ResetProgressDisplay();
    core::ResetWindowCaptionServices();
    core::ResetUnitCaches();
    ResetCoreGlobals();
    startup::ResetSoftParm();
    startup::ResetParmSet();
    startup::ResetLoginRecord();
    startup::ResetUserLogin();
    startup::ResetAccountSetConnection();
    startup::ResetAccountSetEditing();
    startup::ResetChooserGridServices();
    startup::ResetActiveDocumentCloser();
    mdlSystem::SetGridDefinitionLoader({});
    mdlSystem::SetDefinitionImport({});
    security::ResetPermissions();
    lists::ResetTypeLists();
    lists::ResetDropDownGlobals();
    rules::ResetFieldCmbSources();
    rules::ResetMemberCaches();
    controls::ResetControlSources();
    grid::ResetGridDispCache();
    grid::ResetGoodsLineServices();
    mdlColor::ResetGridColorCache();
    mdlGridEx::ResetGridEx();
    printing::ResetFZGroups();
    shell::ResetListDocumentFactory();
    shell::ResetWindowOpeners();
    mdlSkin::ResetSkinState();
    platform::cmdbars::ResetPopupRunner();
}

} // namespace testsupport
