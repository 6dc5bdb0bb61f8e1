#include "StartSequenceFixture.h"

#include "admin/clsPrint.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "grid/GridDispCache.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/MainWindowHost.h"
#include "app/ServiceWiring.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "startup/ProgramEnd.h"
#include "startup/frmLogin.h"
#include "startup/mdlMain.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::MainWindowSession;

// The normal start as main() runs it: every step of the start-up sequence,
// the splash gone before the main window shows, the account set opened and
// the user logged in. The default printer reaches the user options through
// the printer services the program installs, not through a test's own.
TEST(ProgramStart, ANormalStartRunsEveryStepAndKnowsTheDefaultPrinter) {
    MainWindowSession session(testsupport::Engine::StandAlone, false);
    admin::ResetPrint();
    ASSERT_TRUE(session.Start()) << session.ErrorText().toStdString();
    EXPECT_TRUE(session.Window().isVisible());
    EXPECT_EQ(MainWindowSession::OpenWindow(QStringLiteral("frmSplash")), nullptr);
    EXPECT_EQ(session.ModalsShown(), QStringList{QStringLiteral("frmLogin")});
    EXPECT_TRUE(session.Ui().Shown().empty()) << session.Ui().Messages().join('|').toStdString();
    EXPECT_EQ(core::gSoftCaption, QStringLiteral("合同管理"));
    EXPECT_NE(grid::FindGridDisp(119), nullptr) << "the grid definitions were loaded";
    EXPECT_FALSE(core::gLoginTime.isEmpty());

    EXPECT_NE(admin::gPrint, nullptr) << "the user options asked the program's printer object";
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    EXPECT_EQ(core::gPrinterDftNamePre, systemDefault);
    EXPECT_EQ(core::gPrinterDftNameAfter, systemDefault);
}

// Starts that do not end in a logged-in main window, through the program's
// own start procedure with the real splash and main window; the login
// dialog is played as Admin, every box is answered by the script.
class UnusualStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("Log")));
        InstallProgram();
    }
    void TearDown() override { Quit(); }

    // What main() installs before the start procedure, and the user's part
    // in the modal windows.
    void InstallProgram() {
        startup::InstallProgramEndHandler();
        shell::InstallLayerServices();
        controls::SetModalRunner([this](QDialog& dialog) {
            modals.append(dialog.objectName());
            if (qobject_cast<frmLogin*>(&dialog))
                MainWindowSession::PlayLogin(dialog, QStringLiteral("Admin"), QString());
            else
                dialog.reject();
        });
    }
    // The program gone: its window, and every global it filled.
    void Quit() {
        mainWindow.reset();
        MainWindowSession::Settle();
        testsupport::ResetProgramGlobals();
        modals.clear();
        ui.Reset();
    }

    void Start(const QStringList& arguments) {
        const platform::sys::SingleInstanceGuard guard(
            QStringLiteral("qv-unusual-start-%1").arg(QCoreApplication::applicationPid()));
        mainWindow = mdlMain::Main(arguments, shell::MakeStartWindows(), guard);
        MainWindowSession::Settle();
    }

    QStringList LogLines() const { return testsupport::ErrorLogLines(folder.Path()); }

    QTemporaryDir home;
    testsupport::ScopedEnv homeEnv{"HOME", home.path()};
    testsupport::ScopedEnv registryEnv{"QV_REGISTRY_DIR", home.filePath(QStringLiteral("registry"))};
    testsupport::TestProgramFolder folder;
    platform::ui::ScriptedUi ui;
    QStringList modals;
    std::unique_ptr<startup::MainWindowPort> mainWindow;
};

// A broken installation: the box that says so opens over the splash, which
// does not keep itself above other windows, so the user sees and answers it.
TEST_F(UnusualStart, TheBoxOfABrokenInstallationStandsOverTheSplash) {
    EXPECT_FALSE(frmSplash().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(QFile::remove(folder.DataFile(QStringLiteral("qvcfg.sys"))));
    EXPECT_THROW(Start({}), startup::ProgramEndRequest);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, QStringLiteral("系统文件丢失【") + folder.DataFile(QStringLiteral("qvcfg.sys")) +
                                      QStringLiteral("】，请重新安装软件！"));
    EXPECT_EQ(ui.Shown()[0].owner, QStringLiteral("frmSplash"));
}

// A run-time error in the start-up sequence (the connection kind of the
// system INI is no number) is logged once; the main window still comes up,
// but without the configuration database and the work folder no account set
// is opened: the user is told so instead of being asked to log in.
TEST_F(UnusualStart, AFailedStartUpStepBringsUpAnEmptyMainWindowAndSaysWhy) {
    folder.SetSysIniValue(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("abc"));
    const QString rootManagementFile = QDir::rootPath() + QStringLiteral("Data/dbmng.sys");
    const bool rootFileBefore = QFile::exists(rootManagementFile);
    Start({});
    ASSERT_TRUE(mainWindow);
    EXPECT_TRUE(mainWindow->Widget()->isVisible());
    EXPECT_EQ(MainWindowSession::OpenWindow(QStringLiteral("frmSplash")), nullptr);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("mdlSystemInitSysInfo"))) << lines[0].toStdString();
    EXPECT_TRUE(modals.isEmpty()) << "no login: " << modals.join(',').toStdString();
    EXPECT_FALSE(core::gDbAdo && core::gDbAdo->IsOpen());
    EXPECT_EQ(QFile::exists(rootManagementFile), rootFileBefore) << "nothing is made at the root of the file system";
    ASSERT_EQ(ui.Shown().size(), 1u) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(ui.Shown()[0].text, QStringLiteral("系统初始化没有完成，没有打开帐套！请查看错误日志「") + folder.Path() +
                                      QStringLiteral("/Log/ErrorOper.log」，修复后重新启动程序。"));
    EXPECT_EQ(ui.Shown()[0].style, platform::ui::vbExclamation);
    EXPECT_EQ(ui.Shown()[0].owner, QStringLiteral("frmMain"));
}

// Only an empty cleaned command line opens the account set at start: a word
// keeps it closed, a line that begins with a "/" cleans to nothing.
TEST_F(UnusualStart, OnlyAnEmptyCleanedCommandLineOpensTheAccountSet) {
    struct Case {
        QStringList arguments;
        bool opensAccountSet;
    };
    const Case cases[] = {{{QStringLiteral("zt.sys")}, false},
                          {{QStringLiteral("word"), QStringLiteral("/x")}, false},
                          {{QStringLiteral("/home/user/合同/zt.sys")}, true},
                          {{QStringLiteral("/s")}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        Start(c.arguments);
        ASSERT_TRUE(mainWindow);
        EXPECT_TRUE(mainWindow->Widget()->isVisible());
        EXPECT_EQ(bool(core::gDbAdo && core::gDbAdo->IsOpen()), c.opensAccountSet);
        EXPECT_EQ(modals, c.opensAccountSet ? QStringList{QStringLiteral("frmLogin")} : QStringList());
        EXPECT_EQ(ui.ScriptProblems(), "");
        Quit();
        InstallProgram();
    }
}

} // namespace
