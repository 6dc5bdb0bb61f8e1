#include "frmMain.h"

#include "AccountSetNeed.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/FilePaths.h"
#include "core/RunGlobals.h"
#include "core/Twips.h"
#include "core/UserOptions.h"
#include "frontdesk/FrontDeskWindows.h"
#include "grid/mdlColor.h"
#include "grid/mdlGridExState.h"
#include "lists/TypeLists.h"
#include "printing/FZGroups.h"
#include "core/MemberCaches.h"
#include "security/UserPermissions.h"
#include "windows/DialogUnload.h"
#include "windows/DocumentCommands.h"
#include "SystemCommands.h"
#include "MainCommandBars.h"
#include "MainCommandStates.h"
#include "MainStatusBar.h"
#include "DialogToolBars.h"
#include "mdlSkin.h"
#include "paneDoc.h"
#include "windows/ListDocument.h"
#include "WindowLookups.h"
#include "core/FormPlacement.h"
#include "platform/cmdbars/DockingPanes.h"
#include "platform/cmdbars/ShortcutBar.h"
#include "platform/cmdbars/CommandBars.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetConnection.h"
#include "startup/DatabaseCompaction.h"
#include "startup/AccountSetLogin.h"
#include "startup/BackRestoreCommand.h"
#include "startup/AccountSetParameters.h"
#include "startup/DamagedAccountSet.h"
#include "startup/DataFolder.h"
#include "startup/DefaultAccountSet.h"
#include "startup/LoginRecord.h"
#include "startup/NewAccountSetData.h"
#include "startup/ProgramEnd.h"
#include "startup/ReadOnlyAccountSet.h"
#include "startup/mdlSoftParm.h"
#include "startup/UserLogin.h"
#include "platform/sys/ProgramInfo.h"
#include "core/MainWindowProgress.h"
#include "core/OperationLog.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "security/DataScope.h"
#include "core/SysIni.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/Dialogs.h"
#include "windows/CommandIds.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QKeySequence>
#include <QStatusBar>

namespace {

using core::kTwipsPerPixel;
// The placement of a first run: maximised, and restored to this size.
constexpr int kDefaultLeftTwips = 1000;
constexpr int kDefaultTopTwips = 1000;
constexpr int kDefaultWidthTwips = 10000;
constexpr int kDefaultHeightTwips = 7000;
constexpr int kMaximised = 2;
// F3 moves the focus into the active list window's query input.
constexpr long kQueryInputCommand = 65532;
constexpr long kNavigationPane = 2;
constexpr long kTipPane = 4;
constexpr long kCloseCommand = 3;

// Soft ids whose opening takes the account set into use without a list window.
bool OpensNoListWindow(long softID) {
    static const QSet<long> ids{21, 22, 23, 24, 26, 27, 28, 29, 32, 94, 95, 98, 99, 104};
    return ids.contains(softID);
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), mMdi(new QMdiArea(this)), mCmdBars(new platform::cmdbars::CommandBars(this)),
      mPanes(new platform::cmdbars::DockingPanes(this)), mStatus(new shell::MainStatusBar(*statusBar())),
      mLoginCheck(new QTimer(this)), mUpdateTimer(new QTimer(this)),
      mSchedule({[] { return shell::RemindOptions{core::gShowRemind, core::gShowRemindMinutesFlag, core::gRemindMinutes}; },
                 // The reminder list is the report window's; without it the
                 // count still runs so the schedule stays right.
                 [] {
                     if (shell::HasWindowOpener(shell::WindowKind::Reminders))
                         shell::OpenWindow(shell::MakeWindowRequest(shell::WindowKind::Reminders,
                                                                    QStringLiteral("提醒显示"),
                                                                    {{QStringLiteral("ShowRemind"), {}}}));
                 },
                 [] { shell::OpenDailyWebPage(QDate::currentDate()); }}),
      mLoginGuard({[] { return mdlSystem::CheckUserLogin(QString(), QString()); },
                   [] { mdlSystem::UpdateLoginState(QString(), 0); },
                   // Leaves every event loop once the current event is done:
                   // no exit question, no logout row, no saved layout.
                   [] { QCoreApplication::exit(0); }}) {
    setObjectName(QStringLiteral("frmMain"));
    shell::SetDialogUnloader([this](const QString& name) { UnloadDlg(name); });
    mMdi->setObjectName(QStringLiteral("MDIArea"));
    mMdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mMdi);
    resize(kDefaultWidthTwips / kTwipsPerPixel, kDefaultHeightTwips / kTwipsPerPixel);
    mLoginCheck->setObjectName(QStringLiteral("timDog"));
    mLoginCheck->setInterval(60000);
    connect(mLoginCheck, &QTimer::timeout, this, &frmMain::CheckLogin);
    mUpdateTimer->setObjectName(QStringLiteral("timUpdate"));
    mUpdateTimer->setInterval(60000);
    connect(mUpdateTimer, &QTimer::timeout, this, &frmMain::UpdateTick);
    // A restore closes the window the user works in (the active document,
    // else the active child window); the others stay open.
    startup::SetActiveDocumentCloser([this] {
        QWidget* window = GetActiveDoc();
        if (!window)
            if (QMdiSubWindow* current = mMdi->currentSubWindow())
                window = current->widget();
        shell::UnloadWindow(window);
    });
    connect(mPanes, &platform::cmdbars::DockingPanes::AttachPane, this, &frmMain::AttachPane);
}

void frmMain::AttachPane(long id, QDockWidget* pane) {
    if (id != kNavigationPane || mPaneDoc)
        return;
    mPaneDoc = new paneDoc(shell::NavigationHost{*mCmdBars, [this](long softID) { OpenFile(softID); }}, pane);
    pane->setWidget(mPaneDoc);
}

void frmMain::ShowNavigationPane() {
    // Made once; a pane the user closed stays closed.
    if (!mPanes->FindPane(kNavigationPane))
        mPanes->CreatePane(kNavigationPane, QStringLiteral("功能导航"), Qt::LeftDockWidgetArea);
}

void frmMain::BuildCommandBars() {
    if (mCmdBars->Count() > 0)
        return;
    shell::LoadMainCommandDesign(*mCmdBars);
    mCmdBars->AttachTo(this);
    InitMenuTheme(*mCmdBars);
    InitToolBarTherme(*mCmdBars, core::gShowIconSize);
    AddSystemCommands();
    connect(mCmdBars, &platform::cmdbars::CommandBars::Execute, this,
            [this](long id, platform::cmdbars::CommandBarControl* control) { OnCommandExecute(id, control); });
    connect(mCmdBars, &platform::cmdbars::CommandBars::Update, this,
            [this](platform::cmdbars::CommandBarControl* control) { UpdateCommand(*control); });
    // The bars show their states (and Chinese tool tips) from the start,
    // not only from the first tick of the update timer.
    for (int index = 1; index <= mCmdBars->Count(); ++index)
        mCmdBars->UpdateControls(mCmdBars->Bar(index));
}

void frmMain::AddSystemCommands() {
    AddMenuCommands(kFileMenuPosition, shell::SystemMenuCommands());
}

void frmMain::AddMenuCommands(int menuPosition, const std::vector<shell::SystemCommand>& commands) {
    platform::cmdbars::CommandBar* menuBar = mCmdBars->Bar(1);
    platform::cmdbars::CommandBarControl* menu = menuBar ? menuBar->Item(menuPosition) : nullptr;
    platform::cmdbars::CommandBar* popup = menu ? menu->SubBar() : nullptr;
    if (!popup)
        return;
    int position = 1;
    for (const shell::SystemCommand& command : commands)
        if (!mCmdBars->FindControl(command.id))
            popup->Add(platform::cmdbars::ControlType::Button, command.id, command.caption, position++);
    if (position > 1 && popup->Item(position))
        popup->Item(position)->SetBeginGroup(true);
}

void frmMain::UpdateCommand(platform::cmdbars::CommandBarControl& control) {
    shell::UpdateMainCommandState(control, {mCmdBars->CurrentTheme(), mMdi->activeSubWindow() != nullptr,
                                            !statusBar()->isHidden()});
}

void frmMain::ToggleStatusBar() {
    statusBar()->setHidden(!statusBar()->isHidden());
    mCmdBars->RecalcLayout();
}

void frmMain::OnCommandExecute(long commandID, platform::cmdbars::CommandBarControl* control) {
    // An id that neither the main window nor an active document serves
    // does nothing after the permission check.
    ExecuteCommand(commandID, control);
}

void frmMain::LoadUserRights() {
    // A failed load leaves every command refused; the user must know why. A
    // damaged account set is said as such, with the restore offered: the
    // administrator could do nothing about it in the rights.
    if (mdlSystem::InitUserPerm(0))
        return;
    if (core::gDbAdo && startup::AccountSetIsDamaged(*core::gDbAdo)) {
        startup::OfferRestoreOfDamagedAccountSet(*core::gDbAdo);
        return;
    }
    platform::ui::MsgBox(QStringLiteral("读取用户权限失败，各项功能暂不可用，请联系系统管理员！"),
                         platform::ui::vbExclamation);
}

void frmMain::SwitchUserCommand() {
    if (!mMdi->activeSubWindow()) {
        mLoggedIn = false;
        OpenSoftID(0);
        return;
    }
    SwitchUser();
}

void frmMain::SwitchUser() {
    const startup::LoginOutcome login = startup::ShowLogin(this);
    if (login.modal != 1)
        return;
    mdlSystem::UpdateLoginState(QString(), 0);
    core::gUserName = login.userName;
    core::gUserID = login.loginID.toLong();
    startup::gUserPwd = login.userPwd;
    LoadUserRights();
    mdlSystem::InitUserGroupPerm(mdlSystem::GetGroupPermID(startup::gTableGroup), core::gUserID);
    mdlSystem::InitUserInfo(core::gUserName);
    FillStatusBar();
}

void frmMain::OpenSoftID(long softID) { OpenFile(softID); }

void frmMain::CompactAccountSet() {
    mdlSystem::DBCompactDatabase(core::gDbAdo);
    // Compaction closes the account set's connection; the user goes on
    // working in the same set, so it is connected again (also after a
    // failed compaction, which leaves the file as it was).
    if (!core::gDbAdo || !core::gDbAdo->IsOpen())
        mdlSystem::DBAdoConnect(core::gDbAdo);
    mLoggedIn = core::gDbAdo && core::gDbAdo->IsOpen();
}

bool frmMain::HasLoadedWindows() const { return !shell::LoadedWindows(*this, *mMdi).empty(); }

namespace {

// A closed child window is hidden at once and deleted later.
bool StillOpen(const QPointer<QWidget>& document) {
    if (!document)
        return false;
    auto* frame = qobject_cast<QMdiSubWindow*>(document->parentWidget());
    return !frame || !frame->isHidden();
}

} // namespace

bool frmMain::ExecuteCommand(long commandID, platform::cmdbars::CommandBarControl* control) {
    // The document is taken before anything runs: a command that opens or
    // closes windows still goes on to the one that was active.
    QPointer<QWidget> document = GetActiveDoc();
    const shell::MainCommandRow* row = shell::FindMainCommand(commandID);
    // Only the main window's own commands open windows on the data; the
    // others go to a document window, which no account set means none of.
    if (row && shell::RefusedWithoutAccountSet(commandID))
        return true;
    if (!shell::SkipsPermissionCheck(commandID) && mdlSystem::IsNoPermMsg(commandID, shell::RecordOperation::Browse))
        return true;
    bool goOn = true;
    if (row) {
        // A failing statement is passed over without a word: a window still
        // opens with what of its set-up worked, and the command goes on to
        // the document as its row says.
        core::ResumingSteps steps;
        try {
            goOn = row->action(shell::MainCommandCall{*this, commandID, control, document != nullptr}) &&
                   row->then == shell::AfterCommand::Forward;
        } catch (const startup::ProgramEndRequest&) {
            throw;
        } catch (...) {
            goOn = row->then == shell::AfterCommand::Forward;
        }
    }
    if (goOn && StillOpen(document))
        if (auto* target = dynamic_cast<shell::DocumentCommandTarget*>(document.data()))
            target->WinCmdMsg(commandID);
    return row != nullptr;
}

frmMain::~frmMain() {
    core::ResetProgressDisplay();
    startup::ResetActiveDocumentCloser();
    shell::ResetDialogUnloader();
}

void frmMain::LoadWindow() {
    mdlSkin::LoadAppSkin(*this, mSkin);
    // A first run opens maximised; restored, it stands at its designed place
    // and size.
    PlaceAsDesigned();
    mdlReg::LoadFormPos(*this, false, kDefaultLeftTwips, kDefaultTopTwips, kDefaultWidthTwips, kDefaultHeightTwips,
                        kMaximised);
    mCmdBars->AddKeyBinding(QKeySequence(Qt::Key_F3), kQueryInputCommand);
    mPanes->SetPaneIcons(shell::PaneIcons());
    setWindowTitle(platform::ui::ApplicationTitle());
    setWindowIcon(shell::ToolBarPicture(QStringLiteral("HT")));
    BuildCommandBars();
    QString support = QStringLiteral("技术支持电话：") + core::gMobile;
    if (!core::gQQ.isEmpty())
        support += QStringLiteral(" QQ:") + core::gQQ;
    mStatus->SetSupportText(support);
    mStatus->SetText(shell::MainStatusBar::kUser, QStringLiteral("当前用户：") + core::gUserName);
    core::SetProgressDisplay({[this](const QString& text) { SetProgressOn(text); },
                              [this](int percent) { SetProgressValue(percent); }, [this] { SetProgressOff(); }});
    mLoginCheck->start();
}

void frmMain::PlaceAsDesigned() {
    // The settings store's database mode keeps a window's own placement when
    // it has none stored: the designed one.
    setGeometry(core::TwipsToPixels(kDefaultLeftTwips), core::TwipsToPixels(kDefaultTopTwips),
                core::TwipsToPixels(kDefaultWidthTwips), core::TwipsToPixels(kDefaultHeightTwips));
    // Only a first run starts maximised: switching the state on and off
    // again before the window shows can leave a stored normal placement
    // with the maximised size on some platforms.
    if (!mdlReg::HasFormPos(*this))
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void frmMain::ShowHideWork(const QString&) {}

void frmMain::HideTip() { mPanes->ClosePane(kTipPane); }

void frmMain::ShowPopupMenu(int iType) {
    try {
        platform::cmdbars::CommandBar* popup = mCmdBars->AddPopupBar();
        if (iType == 0)
            popup->Add(platform::cmdbars::ControlType::Button, kCloseCommand, QStringLiteral("关闭"));
        mCmdBars->ShowPopup(popup);
        mCmdBars->DeletePopupBar(popup);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"), QString(), core::CurrentError().Description);
    }
}

bool frmMain::PrepareStandAloneAccountSet() {
    core::gDBPwd.clear();
    // The account set the user works in (the one the chooser opened) stays
    // the data source; the default file only when none is connected yet.
    if (core::gDbAdo && core::gDbAdo->IsOpen() && core::gDbAdo->DBType == 0 && !core::gDbAdo->DataSource.isEmpty()) {
        core::gDBSource = core::gDbAdo->DataSource;
        return true;
    }
    if (core::gRunInfo == 1) {
        core::gDBSource = startup::DataFile(QStringLiteral("qvtmp.sys"));
        return true;
    }
    core::gDBSource = startup::DefaultAccountSetFile();
    if (QFileInfo::exists(core::gDBSource))
        return true;
    // First run: the account set is a copy of the template with the
    // demonstration company and the goods library.
    if (!QFile::copy(startup::DataFile(QStringLiteral("qvtmp.sys")), core::gDBSource)) {
        platform::ui::MsgBox(QStringLiteral("无法创建帐套文件【") + core::gDBSource + QStringLiteral("】！"),
                             platform::ui::vbExclamation);
        return false;
    }
    QFile::setPermissions(core::gDBSource, QFile::permissions(core::gDBSource) | QFileDevice::WriteOwner);
    mdlSystem::DBInitCorpInfo(core::gDBSource, QStringLiteral("sa"), QString());
    return true;
}

bool frmMain::LogInStandAlone() {
    if (!mdlSystem::DBAdoConnect(core::gDbAdo) || !core::gDbAdo || !core::gDbAdo->IsOpen())
        return false;
    const startup::LoginOutcome login = startup::ShowLogin(this);
    if (login.modal != 1)
        startup::EndProgram(0);
    core::gUserName = login.userName;
    core::gUserID = login.loginID.toLong();
    startup::gUserPwd = login.userPwd;
    return true;
}

void frmMain::ReloadAccountSetCaches() {
    // The drop-down load ends with the units, currencies and options
    // (Pub_ParmSet), after its version check: once per open.
    mdlSystem::InitSysComboList(*core::gDbAdo);
    LoadUserRights();
    mdlJxc::LoadFZGroup(QStringLiteral("Color"), printing::gDicColorGroup, printing::gStrColorGroupList);
    mdlJxc::LoadFZGroup(QStringLiteral("Size"), printing::gDicSizeGroup, printing::gStrSizeGroupList);
    mdlColor::InitGridColorDispFromDB(startup::gTableColor, startup::gColorObjID);
    mdlGridEx::ClearColorKeys();
    mdlSystem::InitYHType();
    // Another account set has its own grades.
    mdlSystem::InitMemGrade();
    mdlSystem::InitUserInfo(core::gUserName);
}

bool frmMain::OpenFile(long& softID) {
    if (softID == 0)
        softID = core::gSoftID;
    if (core::gRunInfo == 1)
        if (QWidget* open = GetActiveDocEx(softID, 0, 0)) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
                mMdi->setActiveSubWindow(frame);
            return false;
        }
    if (core::gDBType == 0) {
        if (!PrepareStandAloneAccountSet())
            return false;
        if (!mLoggedIn) {
            if (!LogInStandAlone())
                return false;
            mLoggedIn = true;
            if (const QString problem = startup::AccountSetWriteProblem(*core::gDbAdo); !problem.isEmpty())
                platform::ui::MsgBox(problem, platform::ui::vbExclamation);
        }
    }
    ReloadAccountSetCaches();
    mLoggedIn = true;
    FillStatusBar();
    if (softID == 0)
        startup::EndProgram(1);
    if (!OpensNoListWindow(softID))
        OpenListWindow(softID);
    // The front-desk editions start on their resource board.
    if (frontdesk::IsFrontDeskEdition(softID))
        shell::OpenWindow(shell::MakeWindowRequest(shell::WindowKind::FrontDesk, QStringLiteral("前台管理"),
                                                   {{QStringLiteral("LoadMainRs"), {qlonglong(softID)}}}));
    // Every opening is a login of the operation log (when it is kept).
    mdlJxc::AddLoginLog();
    // Enabled, not restarted: a running timer keeps its minute, so reopening
    // a set does not push the next reminder check back.
    if (!mUpdateTimer->isActive())
        mUpdateTimer->start();
    ShowNavigationPane();
    return true;
}

void frmMain::OpenListWindow(long softID) {
    if (GetActiveDocEx(softID, 0, 0))
        return;
    std::unique_ptr<QWidget> document = shell::MakeListDocument(softID);
    if (!document)
        return;
    QMdiSubWindow* frame = mMdi->addSubWindow(document.release());
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A module's list is the workbench: it takes the whole area.
    frame->showMaximized();
}

void frmMain::FillStatusBar() {
    using shell::MainStatusBar;
    const platform::db::DbGate11* db = core::gDbAdo.get();
    const bool server = db ? db->DBType != 0 : core::gDBType != 0;
    const QString source = db ? db->DataSource : core::gDBSource;
    mStatus->SetText(MainStatusBar::kMode, server ? QStringLiteral("网络版") : QStringLiteral("单机版"));
    mStatus->SetText(MainStatusBar::kDataSource,
                     server ? QStringLiteral("数据库服务器:") + source + QStringLiteral("数据库:") +
                                  (db ? db->DBName : startup::gDBName)
                            : source);
    mStatus->SetText(MainStatusBar::kUser, QStringLiteral("当前用户：") + core::gUserName);
    setWindowTitle(platform::ui::ApplicationTitle() + startup::gDBChineseName);
}

QLabel* frmMain::StatusPanel(int panel) const { return mStatus->PanelLabel(panel); }

void frmMain::CheckLogin() {
    if (!mLoggedIn || core::gDBType == 0)
        return;
    mLoginGuard.Tick();
}

void frmMain::UpdateTick() { mSchedule.Tick(); }

void frmMain::SetProgressOn(const QString& strProg) { mStatus->ProgressOn(strProg); }
void frmMain::SetProgressOff(const QString&) { mStatus->ProgressOff(); }
void frmMain::SetProgressValue(long lngProg) { mStatus->ProgressValue(lngProg); }
void frmMain::SetProgressStep(long lngStep) { mStatus->ProgressStep(lngStep); }
long frmMain::GetProgressValue() const { return mStatus->ProgressValueNow(); }

QWidget* frmMain::GetActiveDoc() const {
    QMdiSubWindow* active = mMdi->activeSubWindow();
    QWidget* doc = active ? active->widget() : nullptr;
    return doc && doc->objectName() == QLatin1String("frmDocument") ? doc : nullptr;
}

QWidget* frmMain::GetActiveDocEx(long lngSoftID, long lMsgID, long lAuthState, const QVariant& wParam,
                                 const QVariant&) const {
    return shell::FindListDocument(shell::LoadedWindows(*this, *mMdi), lngSoftID, lMsgID, lAuthState, wParam);
}

QWidget* frmMain::GetActiveFormByName(const QString& sName) const {
    return shell::FindWindowByName(shell::LoadedWindows(*this, *mMdi), sName);
}

QWidget* frmMain::GetActiveFrmIO(long lMsgID, long lAuthState) const {
    return shell::FindIOWindow(shell::LoadedWindows(*this, *mMdi), lMsgID, lAuthState);
}

void frmMain::UnloadAllFroms() {
    for (QWidget* window : shell::LoadedWindows(*this, *mMdi))
        shell::UnloadWindow(window);
}

void frmMain::UnloadDlg(const QString& sDlgName) {
    if (sDlgName == QLatin1String("dlgOrder"))
        shell::UnloadWindow(GetActiveFormByName(sDlgName));
}

bool frmMain::ConfirmExit() {
    if (platform::ui::MsgBox(QStringLiteral("确定要退出系统吗？"), platform::ui::vbQuestion | platform::ui::vbOKCancel) !=
        platform::ui::vbOK)
        return false;
    if (!mLoggedIn)
        return true;
    mdlSystem::UpdateLoginState(QString(), 0);
    if (core::gDbAdo && core::gDbAdo->IsOpen())
        mdlJxc::AddLogInfoEx(QStringLiteral("LoginOut"), QStringLiteral("退出登陆"), QStringLiteral("退出"), 0);
    return true;
}

void frmMain::Unload() {
    // The program ends anyway: a window that fails to close, or a placement
    // or layout that cannot be stored, must not keep it open.
    core::PassOver([this] { UnloadAllFroms(); });
    core::PassOver([this] { mdlReg::SaveFormPos(*this); });
    core::PassOver([this] { SaveToolBar(*mCmdBars); });
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!ConfirmExit()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}
