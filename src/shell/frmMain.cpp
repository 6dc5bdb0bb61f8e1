#include "frmMain.h"

#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "core/OperationLog.h"
#include "core/SysIni.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/Dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), mMdi(new QMdiArea(this)), mProgress(new QProgressBar(this)) {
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
