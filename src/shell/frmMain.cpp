#include "frmMain.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/FilePaths.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetConnection.h"
#include "startup/AccountSetLogin.h"
#include "startup/AccountSetParameters.h"
#include "startup/DataFolder.h"
#include "startup/LoginRecord.h"
#include "startup/NewAccountSetData.h"
#include "startup/ProgramEnd.h"
#include "startup/UserLogin.h"
#include "platform/sys/ProgramInfo.h"
#include "core/MainWindowProgress.h"
#include "core/OperationLog.h"
#include "core/SysIni.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/Dialogs.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), mMdi(new QMdiArea(this)), mLoginCheck(new QTimer(this)), mProgress(new QProgressBar(this)) {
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
}

frmMain::~frmMain() { core::ResetProgressDisplay(); }

void frmMain::LoadWindow() {
    setWindowTitle(platform::ui::ApplicationTitle());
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
    mdlSystem::InitUserPerm(0);
    mdlSystem::InitUserInfo(core::gUserName);
    FillStatusBar();
    mdlSystem::AddLoginRecord();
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
    if (!mdlSystem::CheckUserLogin(QString(), QString())) {
        mdlSystem::UpdateLoginState(QString(), 0);
        startup::EndProgram(0);
    }
}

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
    if (ConfirmExit())
        event->accept();
    else
        event->ignore();
}
