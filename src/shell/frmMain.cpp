#include "frmMain.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/FilePaths.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "grid/mdlColor.h"
#include "grid/mdlGridExState.h"
#include "lists/TypeLists.h"
#include "security/UserPermissions.h"
#include "DocumentCommands.h"
#include "SystemCommands.h"
#include "MainCommandBars.h"
#include "MainCommandStates.h"
#include "platform/cmdbars/CommandBars.h"
#include "startup/AccountSetConnection.h"
#include "startup/DatabaseCompaction.h"
#include "startup/AccountSetLogin.h"
#include "startup/BackRestoreCommand.h"
#include "startup/AccountSetParameters.h"
#include "startup/DataFolder.h"
#include "startup/LoginRecord.h"
#include "startup/NewAccountSetData.h"
#include "startup/ProgramEnd.h"
#include "startup/mdlSoftParm.h"
#include "startup/UserLogin.h"
#include "platform/sys/ProgramInfo.h"
#include "core/MainWindowProgress.h"
#include "core/OperationLog.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "security/DataScope.h"
#include "core/SysIni.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/Dialogs.h"

#include <QCloseEvent>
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
#include <QProgressBar>
#include <QStatusBar>

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), mMdi(new QMdiArea(this)), mCmdBars(new platform::cmdbars::CommandBars(this)),
      mLoginCheck(new QTimer(this)), mUpdateTimer(new QTimer(this)),
      mSchedule({[] { return shell::RemindOptions{core::gShowRemind, core::gShowRemindMinutesFlag, core::gRemindMinutes}; },
                 // The reminder list is the report window's; until it exists
                 // the count still runs so the schedule stays right.
                 {},
                 [] { shell::OpenDailyWebPage(QDate::currentDate()); }}),
      mLoginGuard({[] { return mdlSystem::CheckUserLogin(QString(), QString()); },
                   [] { mdlSystem::UpdateLoginState(QString(), 0); },
                   // Leaves every event loop once the current event is done:
                   // no exit question, no logout row, no saved layout.
                   [] { QCoreApplication::exit(0); }}),
      mProgress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("frmMain"));
    mMdi->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(mMdi);
    for (size_t i = 0; i < mPanels.size(); ++i) {
        mPanels[i] = new QLabel(this);
        mPanels[i]->setObjectName(QStringLiteral("sbStatusPanel%1").arg(i + 1));
        statusBar()->addWidget(mPanels[i], i == 0 ? 2 : 1);
    }
    mProgress->setObjectName(QStringLiteral("pbProgress"));
    mProgress->setRange(0, 100);
    mProgress->hide();
    statusBar()->addPermanentWidget(mProgress);
    resize(1024, 700);
    mLoginCheck->setObjectName(QStringLiteral("timLoginCheck"));
    mLoginCheck->setInterval(60000);
    connect(mLoginCheck, &QTimer::timeout, this, &frmMain::CheckLogin);
    mUpdateTimer->setObjectName(QStringLiteral("timUpdate"));
    mUpdateTimer->setInterval(60000);
    connect(mUpdateTimer, &QTimer::timeout, this, &frmMain::UpdateTick);
    startup::SetActiveDocumentCloser([this] {
        if (QMdiSubWindow* active = mMdi->activeSubWindow())
            active->close();
    });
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
}

void frmMain::AddSystemCommands() {
    AddMenuCommands(kFileMenuPosition, shell::SystemMenuCommands());
    AddMenuCommands(kToolsMenuPosition, shell::ToolMenuCommands());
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
    const bool documentServes = GetActiveDoc() != nullptr;
    if (!ExecuteCommand(commandID, control) && !documentServes)
        platform::ui::MsgBox(QStringLiteral("该功能尚未提供，敬请期待后续版本。"), platform::ui::vbInformation);
}

void frmMain::LoadUserRights() {
    // A failed load leaves every command refused; the user must know why.
    if (!mdlSystem::InitUserPerm(0))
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
    mdlSystem::AddLoginRecord();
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
    if (!shell::SkipsPermissionCheck(commandID) && mdlSystem::IsNoPermMsg(commandID, 1))
        return true;
    const shell::MainCommandRow* row = shell::FindMainCommand(commandID);
    bool goOn = true;
    if (row) {
        try {
            goOn = row->action(shell::MainCommandCall{*this, commandID, control, document != nullptr}) &&
                   row->then == shell::AfterCommand::Forward;
        } catch (const startup::ProgramEndRequest&) {
            throw;
        } catch (...) {
            mdlFile::WriteErrorLog(this, QStringLiteral("CmdBars_Execute"), QString::number(commandID),
                                   core::CurrentError().Description);
        }
    }
    if (goOn && StillOpen(document))
        if (auto* target = dynamic_cast<shell::DocumentCommandTarget*>(document.data()))
            target->WinCmdMsg(commandID);
    return row != nullptr;
}

frmMain::~frmMain() { core::ResetProgressDisplay(); }

void frmMain::LoadWindow() {
    setWindowTitle(platform::ui::ApplicationTitle());
    BuildCommandBars();
    QString support = QStringLiteral("技术支持电话：") + core::gMobile;
    if (!core::gQQ.isEmpty())
        support += QStringLiteral(" QQ:") + core::gQQ;
    mPanels[1]->setText(support);
    core::SetProgressDisplay({[this](const QString& text) { SetProgressOn(text); },
                              [this](int percent) { SetProgressValue(percent); }, [this] { SetProgressOff(); }});
    mLoginCheck->start();
}

bool frmMain::PrepareStandAloneAccountSet() {
    core::gDBPwd.clear();
    if (core::gRunInfo == 1) {
        core::gDBSource = startup::DataFile(QStringLiteral("qvtmp.sys"));
        return true;
    }
    core::gDBSource = mdlFile::CombinePath(core::gDftPathWork, platform::sys::ProgramName() + QStringLiteral("Data.sys"));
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

bool frmMain::OpenFile(long& softID) {
    if (softID == 0)
        softID = core::gSoftID;
    if (softID == 0)
        startup::EndProgram(1);
    if (core::gDBType == 0 && !PrepareStandAloneAccountSet())
        return false;
    if (!mLoggedIn) {
        if (core::gDBType == 0) {
            if (!mdlSystem::DBAdoConnect(core::gDbAdo) || !core::gDbAdo || !core::gDbAdo->IsOpen())
                return false;
            const startup::LoginOutcome login = startup::ShowLogin(this);
            if (login.modal != 1)
                startup::EndProgram(0);
            core::gUserName = login.userName;
            core::gUserID = login.loginID.toLong();
            startup::gUserPwd = login.userPwd;
        }
        mLoggedIn = true;
    }
    mdlSystem::InitSysParms();
    mdlSystem::InitSysComboList(*core::gDbAdo);
    mdlColor::InitGridColorDispFromDB(startup::gTableColor, startup::gColorObjID);
    mdlGridEx::ClearColorKeys();
    LoadUserRights();
    mdlSystem::InitUserInfo(core::gUserName);
    FillStatusBar();
    mdlSystem::AddLoginRecord();
    mUpdateTimer->start();
    return true;
}

void frmMain::FillStatusBar() {
    const bool server = core::gDBType != 0;
    mPanels[2]->setText(server ? QStringLiteral("网络版") : QStringLiteral("单机版"));
    mPanels[3]->setText(server ? QStringLiteral("数据库服务器:") + core::gDBSource + QStringLiteral("数据库:") +
                                     startup::gDBName
                               : core::gDBSource);
    mPanels[4]->setText(QStringLiteral("当前用户：") + core::gUserName);
    setWindowTitle(platform::ui::ApplicationTitle() +
                   (startup::gDBChineseName.isEmpty() ? QString() : QStringLiteral(" - ") + startup::gDBChineseName));
}

void frmMain::CheckLogin() {
    if (!mLoggedIn || core::gDBType == 0)
        return;
    mLoginGuard.Tick();
}

void frmMain::UpdateTick() { mSchedule.Tick(); }

void frmMain::SetProgressOn(const QString& text) {
    mPanels[0]->setText(text);
    mProgress->setValue(0);
    statusBar()->show();
    mProgress->show();
    QCoreApplication::processEvents();
}

void frmMain::SetProgressValue(int percent) { mProgress->setValue(qBound(0, percent, 100)); }

void frmMain::SetProgressOff(const QString&) {
    mPanels[0]->clear();
    mProgress->hide();
}

QWidget* frmMain::GetActiveDoc() const {
    QMdiSubWindow* active = mMdi->activeSubWindow();
    QWidget* doc = active ? active->widget() : nullptr;
    return doc && doc->objectName() == QLatin1String("frmDocument") ? doc : nullptr;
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

void frmMain::closeEvent(QCloseEvent* event) {
    if (!ConfirmExit()) {
        event->ignore();
        return;
    }
    SaveToolBar(*mCmdBars);
    event->accept();
}
