#include "FakeListDocument.h"
#include "windows/DocumentCommands.h"
#include "windows/ListDocument.h"
#include "shell/MainCommandBars.h"
#include "shell/paneDoc.h"
#include "platform/cmdbars/DockingPanes.h"
#include "platform/cmdbars/ShortcutBar.h"
#include <QDockWidget>
#include <QThread>
#include <QTimer>
#include "shell/SystemCommands.h"
#include "shell/frmAbout.h"
#include "shell/mdlNav.h"
#include "platform/cmdbars/CommandBars.h"
#include "shell/frmMain.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "core/Twips.h"
#include "core/PassOver.h"
#include "platform/base/AppError.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramInfo.h"
#include "windows/WindowRegistry.h"
#include "platform/db/DbGate11.h"
#include "lists/TypeLists.h"
#include "printing/FZGroups.h"
#include "core/MemberCaches.h"
#include "security/PasswordHash.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetConnection.h"
#include "startup/AccountSetParameters.h"
#include "startup/LoginRecord.h"
#include "startup/ProgramEnd.h"
#include "startup/UserLogin.h"
#include "startup/frmLogin.h"
#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/CoreGlobalsReset.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QStatusBar>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Rows of the operation log with this action in the open account set.
long LogRowsOf(const QString& action) {
    auto rs = core::gDbAdo->OpenRsParams("Select Count(*) As N From Sys_Log Where Action = ?", {action});
    return rs ? rs->Value("N").toInt() : -1;
}

// The stand-alone road through the main window: start-up in a program folder
// of its own, the account set made from the template, the login played by
// the test, the login row, and the logout row at exit.
class frmMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each login hashes Admin's password anew; these tests check that
        // logins work, not how long a hash takes.
        security::SetPasswordHashCost(security::PasswordHashCost::Least());
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(home.isValid());
        registryEnv.emplace("QV_REGISTRY_DIR", home.filePath("registry"));
        homeEnv.emplace("HOME", home.path());
        startup::InstallProgramEndHandler();
        mdlSoftParm::InitSoftID();
        mdlSystem::InitSysInfo();
        ASSERT_TRUE(core::gDbSys && core::gDbSys->IsOpen());
    }
    void TearDown() override {
        testsupport::ResetProgramGlobals();
        registryEnv.reset();
        homeEnv.reset();
    }

    // List windows come from a factory of fake ones that notes each soft id in `made`.
    static void MakeFakeListWindows(QList<long>& made) {
        shell::SetListDocumentFactory([&made](long softID) -> std::unique_ptr<QWidget> {
            made.append(softID);
            return std::make_unique<testsupport::FakeListDocument>(softID);
        });
    }

    // The user types a name and a password and presses OK.
    void LoginAs(const QString& name, const QString& password) {
        controls::SetModalRunner([name, password](QDialog& dialog) {
            auto* login = qobject_cast<frmLogin*>(&dialog);
            ASSERT_NE(login, nullptr);
            login->Form_Load();
            login->cmbUserID->setEditText(name);
            login->txtPwd->setText(password);
            login->cmdOK_Click();
        });
    }

    // A started main window with Admin logged in.
    void OpenLoggedIn(frmMain& window) {
        window.LoadWindow();
        LoginAs(QStringLiteral("Admin"), QString());
        long softID = 0;
        ASSERT_TRUE(window.OpenFile(softID)) << ui.Messages().join('\n').toStdString();
        window.show();
    }

    // Rights of the logged-in user: "A" grants an operation, "X" refuses it.
    void SetRights(long commandID, const QString& operations) {
        security::clsPerm entry;
        entry.UserID = security::gPermUserID;
        entry.MsgID = commandID;
        entry.PermString = operations;
        security::gDicPerm.insert(entry.Key(), entry);
    }

    testsupport::TestProgramFolder folder;
    QTemporaryDir home;
    std::optional<testsupport::ScopedEnv> registryEnv;
    std::optional<testsupport::ScopedEnv> homeEnv;
    platform::ui::ScriptedUi ui;
};

// A document window that records the commands handed on to it.
class RecordingDocument : public QWidget, public shell::DocumentCommandTarget {
public:
    RecordingDocument() { setObjectName(QStringLiteral("frmDocument")); }
    void WinCmdMsg(long msgID) override { received.append(msgID); }
    QList<long> received;
};

RecordingDocument* OpenDocument(frmMain& window) {
    auto* document = new RecordingDocument;
    QMdiSubWindow* frame = window.MdiArea()->addSubWindow(document);
    frame->show();
    window.MdiArea()->setActiveSubWindow(frame);
    return document;
}

const QString kRefusal = QStringLiteral("用户Admin没有对该操作的权限");

// The program started as main() starts it: the account set made from the
// template on first run, the login, the login row; 退出 on the 文件 menu
// asks, then writes the logout row and closes the window.
TEST(MainWindowStart, StandAloneOpensTheAccountSetLogsInAndRecordsTheLogout) {
    testsupport::MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(session.ModalsShown(), QStringList{QStringLiteral("frmLogin")});
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(core::gDBSource)) << "the account set was made from the template";
    EXPECT_EQ(core::gUserName, QStringLiteral("Admin"));
    EXPECT_EQ(window.StatusPanel(3)->text(), QStringLiteral("单机版"));
    EXPECT_EQ(window.StatusPanel(5)->text(), QStringLiteral("当前用户：Admin"));
    EXPECT_EQ(LogRowsOf(QStringLiteral("Login")), 1);

    core::gAutoLog = 1; // the operation log on: the logout is one of its rows
    session.Ui().AnswerMsgBox(platform::ui::vbOK);
    EXPECT_TRUE(session.Pick(shell::Command::Exit)) << "退出 is on the 文件 menu";
    EXPECT_EQ(session.Ui().Messages().last(), QStringLiteral("确定要退出系统吗？"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(LogRowsOf(QStringLiteral("退出")), 1);
}

// On the server the user picks the account set in the chooser and logs in
// there; the main window then opens it without a second login.
TEST(MainWindowStart, NetworkOpensTheChosenAccountSetWithOneLogin) {
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::MainWindowSession session(testsupport::Engine::Network);
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    EXPECT_EQ(session.ModalsShown(), (QStringList{QStringLiteral("dlgWzdFile"), QStringLiteral("frmLogin")}));
    const testsupport::PgTestDatabase& accountSet = *session.AccountSetDatabase();
    EXPECT_EQ(window.StatusPanel(3)->text(), QStringLiteral("网络版"));
    EXPECT_EQ(window.StatusPanel(4)->text(), QStringLiteral("数据库服务器:") + accountSet.Server().DataSource() +
                                                 QStringLiteral("数据库:") + accountSet.Name());
    EXPECT_EQ(LogRowsOf(QStringLiteral("Login")), 1);
    EXPECT_FALSE(mdlSystem::IsNoPerm(1029, 1)) << "the administrator's rights were loaded from the server";
}

TEST_F(frmMainTest, ACancelledLoginEndsTheProgram) {
    frmMain window;
    window.LoadWindow();
    controls::SetModalRunner([](QDialog& dialog) {
        auto* login = qobject_cast<frmLogin*>(&dialog);
        login->Form_Load();
        login->cmdCancel_Click();
    });
    long softID = 0;
    EXPECT_THROW(window.OpenFile(softID), startup::ProgramEndRequest);
}

// Nothing stored yet: the window opens maximised and, restored, stands at
// its designed place and size whatever its bars would like.
TEST_F(frmMainTest, AFirstRunOpensMaximisedAndRestoresToItsDesignedPlace) {
    frmMain window;
    window.LoadWindow();
    EXPECT_TRUE(window.isMaximized());
    const QRect designed(core::TwipsToPixels(1000), core::TwipsToPixels(1000), core::TwipsToPixels(10000),
                         core::TwipsToPixels(7000));
    EXPECT_EQ(window.normalGeometry(), designed);
    window.show();
    window.showNormal();
    EXPECT_EQ(window.size(), designed.size());
}

TEST_F(frmMainTest, ExitCanBeCancelled) {
    frmMain window;
    window.LoadWindow();
    ui.AnswerMsgBox(platform::ui::vbCancel);
    EXPECT_FALSE(window.ConfirmExit());
}

TEST_F(frmMainTest, SystemCommandsRunTheirServices) {
    frmMain window;
    window.LoadWindow();
    LoginAs(QStringLiteral("Admin"), QString());
    long softID = 0;
    ASSERT_TRUE(window.OpenFile(softID));
    EXPECT_FALSE(window.ExecuteCommand(99999)) << "not a command of the main window";
    EXPECT_TRUE(window.ExecuteCommand(shell::Command::Compact));
    ASSERT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen()) << "the account set is connected again after compaction";
    EXPECT_TRUE(core::gDbAdo->OpenRs(QStringLiteral("Select Count(*) From Sys_Users"))) << "and answers queries";
}

TEST_F(frmMainTest, OpeningTheAccountSetLoadsItsDropDownDefinitions) {
    frmMain window;
    OpenLoggedIn(window);
    EXPECT_GT(lists::gDicTypeList.Count(), 0);
}

// User settings and the database upgrade need both administrator rights; a
// user refused either gets the refusal and nothing opens.
TEST_F(frmMainTest, AdministratorCommandsNeedBothAdministratorRights) {
    frmMain window;
    OpenLoggedIn(window);
    SetRights(shell::Id(shell::Command::UserRights), QStringLiteral("XXXXXXXXXXXXXXX"));
    for (long command : {shell::Id(shell::Command::UserSettings), shell::Id(shell::Command::UpgradeDatabase)}) {
        const qsizetype shown = ui.Messages().size();
        EXPECT_TRUE(window.ExecuteCommand(command));
        ASSERT_EQ(ui.Messages().size(), shown + 1) << command;
        EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("用户Admin没有对该操作的权限"))) << command;
    }
}

TEST_F(frmMainTest, TheUpgradeQuestionCancelledDoesNothing) {
    frmMain window;
    OpenLoggedIn(window);
    ui.AnswerMsgBox(platform::ui::vbCancel);
    EXPECT_TRUE(window.ExecuteCommand(shell::Command::UpgradeDatabase));
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("数据库升级可能会导致意外的失败")));
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
}

// The permission rules and the end-or-forward column of the main command
// table, with a document window open that records what reaches it.
TEST_F(frmMainTest, CommandsCheckRightsThenRunTheirRowThenForwardOrEnd) {
    struct Case {
        const char* what;
        long id;
        std::vector<std::pair<long, QString>> rights;
        std::vector<int> answers;
        QStringList shownStarts; // each message shown, by its beginning
        bool forwarded;
    };
    const QString m1 = QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以");
    const std::vector<Case> cases{
        {"refused command", 1029, {{1029, "X"}}, {}, {kRefusal}, false},
        {"refused id without a row", 1035, {{1035, "X"}}, {}, {kRefusal}, false},
        // The fixture registers no windows: a row that opens one shows nothing.
        {"a row opening a window", 1029, {}, {}, {}, true},
        {"an end row", 1077, {}, {}, {}, false},
        {"id only the document serves", 1035, {}, {}, {}, true},
        {"clearing needs operation 2", 1184, {{1184, "AX"}}, {}, {kRefusal}, false},
        {"user settings need right 1249 too", 1073, {{1249, "X"}}, {}, {m1}, false},
        {"upgrade cancelled", 1193, {}, {platform::ui::vbCancel}, {QStringLiteral("数据库升级可能")}, false},
        {"upgrade without backup", 1193, {}, {platform::ui::vbNo}, {QStringLiteral("数据库升级可能")}, true},
        {"upgrade refused right 1249", 1193, {{1249, "X"}}, {}, {m1}, false},
        {"keep the document: no other account set", 57601, {}, {platform::ui::vbNo}, {QStringLiteral("打开新的帐套")}, false},
        {"keep the document: no compaction", 1188, {}, {platform::ui::vbNo}, {QStringLiteral("压缩数据库必须")}, false},
        {"switch user skips the check; login cancelled", 1078, {{1078, "X"}}, {}, {}, true},
        {"the router's own check", 1220, {}, {}, {}, true},
        {"a new bill of the 单据 menu", 1381, {}, {}, {}, true},
        {"a new bill under its menu's own id", 28041, {}, {}, {}, true},
        {"a bill browser of the 单据 menu", 1404, {}, {}, {}, true},
    };
    frmMain window;
    OpenLoggedIn(window);
    controls::SetModalRunner([](QDialog& dialog) {
        if (auto* login = qobject_cast<frmLogin*>(&dialog)) {
            login->Form_Load();
            login->cmdCancel_Click();
        }
    });
    const security::PermDictionary loaded = security::gDicPerm;
    for (const Case& c : cases) {
        security::gDicPerm = loaded;
        for (const auto& [id, operations] : c.rights)
            SetRights(id, operations);
        RecordingDocument* document = OpenDocument(window);
        ui.Reset();
        for (int answer : c.answers)
            ui.AnswerMsgBox(answer);
        const QString user = core::gUserName;
        window.ExecuteCommand(c.id);
        const QStringList shown = ui.Messages();
        ASSERT_EQ(shown.size(), c.shownStarts.size()) << c.what << ": " << shown.join('|').toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(c.shownStarts[i])) << c.what << ": " << shown[i].toStdString();
        EXPECT_EQ(document->received, c.forwarded ? QList<long>{c.id} : QList<long>{}) << c.what;
        EXPECT_EQ(core::gUserName, user) << c.what;
        EXPECT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen()) << c.what;
        for (QMdiSubWindow* frame : window.MdiArea()->subWindowList())
            delete frame;
    }
}

TEST_F(frmMainTest, AnIdServedByTheDocumentAloneShowsNoNotice) {
    frmMain window;
    OpenLoggedIn(window);
    int billsOpened = 0;
    shell::RegisterWindowOpener(shell::WindowKind::BillEditor, [&](const shell::WindowRequest&) {
        ++billsOpened;
        return true;
    });
    // 1035 a group command; 1084 显示隐藏属性 of the toolbar's View commands,
    // whose number the bill kinds' table also holds: no new bill opens.
    for (const long id : {1035L, 1084L}) {
        RecordingDocument* document = OpenDocument(window);
        ui.Reset();
        window.OnCommandExecute(id);
        EXPECT_TRUE(ui.Messages().isEmpty()) << id;
        EXPECT_EQ(document->received, QList<long>{id});
    }
    EXPECT_EQ(billsOpened, 0);
    shell::UnregisterWindowOpener(shell::WindowKind::BillEditor);
}

// Another user logs in while a document window stays open: the earlier
// user's login row is closed, the switch writes none, and his own rights
// apply at once.
TEST_F(frmMainTest, SwitchingUserWithAnOpenDocumentLogsTheNewUserInAndReloadsRights) {
    frmMain window;
    OpenLoggedIn(window);
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral(
        "Insert Into Sys_Users (ID, Name, Pwd, ParentID, OrderNo, GroupID, Code, IsGroup, IsTemp, UserAuthID, PermID, "
        "AuthGrade) Values (3, '张三', '', 1, 3, 0, '', 0, 0, 0, 0, 0)")));
    // 张三 may open the system options, Admin may not: Admin's refusal must not carry over.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral(
        "Insert Into Sys_Permission (UserID, RoleID, PermString) Select 3, ID, 'AXXXXXXXXXXXXXX' From Sys_Roles "
        "Where Code='1029'")));
    SetRights(1029, QStringLiteral("X"));
    RecordingDocument* document = OpenDocument(window);
    LoginAs(QStringLiteral("张三"), QString());
    ui.Reset();
    window.ExecuteCommand(shell::Command::SwitchUser);
    EXPECT_EQ(core::gUserName, QStringLiteral("张三")) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(core::gUserID, 3);
    EXPECT_EQ(window.StatusPanel(5)->text(), QStringLiteral("当前用户：张三"));
    EXPECT_EQ(LogRowsOf(QStringLiteral("Login")), 1) << "Admin's, from the start";
    auto rs = core::gDbAdo->OpenRsParams(
        "Select Count(*) As N From Sys_Log Where Action = 'Login' And Resultion = '1'", {});
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Value("N").toInt(), 0) << "Admin's login row is closed";
    EXPECT_FALSE(mdlSystem::IsNoPerm(1029, 1)) << "the rights were reloaded for the new user";
    EXPECT_EQ(document->received, QList<long>{shell::Id(shell::Command::SwitchUser)});
}

TEST_F(frmMainTest, WindowArrangementsAndTheWorkbenchCaption) {
    frmMain window;
    OpenLoggedIn(window);
    window.resize(1000, 700);
    OpenDocument(window);
    OpenDocument(window);
    window.ExecuteCommand(shell::Command::ArrangeIcons); // side by side
    const QList<QMdiSubWindow*> frames = window.MdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0]->y(), frames[1]->y());
    EXPECT_NE(frames[0]->x(), frames[1]->x());
    window.ExecuteCommand(shell::Command::Tile); // one above the other
    EXPECT_EQ(frames[0]->x(), frames[1]->x());
    EXPECT_NE(frames[0]->y(), frames[1]->y());

    platform::cmdbars::CommandBarControl* control = window.CmdBars().FindControl(1906);
    ASSERT_NE(control, nullptr);
    SetRights(1906, QStringLiteral("A"));
    control->SetCaption(QStringLiteral("显示工作台"));
    window.ExecuteCommand(1906, control);
    EXPECT_EQ(control->Caption(), QStringLiteral("隐藏工作台")) << ui.Messages().join('|').toStdString();
    window.ExecuteCommand(1906, control);
    EXPECT_EQ(control->Caption(), QStringLiteral("显示工作台"));
    // A restored layout may give the id another caption: it turns into the
    // workbench entry; only 系统锁定 locks the account set.
    control->SetCaption(QStringLiteral("工作台"));
    window.ExecuteCommand(1906, control);
    EXPECT_EQ(control->Caption(), QStringLiteral("显示工作台"));
    EXPECT_TRUE(ui.Messages().filter(QStringLiteral("锁定")).isEmpty()) << ui.Messages().join('|').toStdString();
}

TEST_F(frmMainTest, TheAboutBoxShowsTitleVersionAndContact) {
    frmMain window;
    OpenLoggedIn(window);
    core::gTelePhone = QStringLiteral("010-88886666");
    core::gMobile = QStringLiteral("13900000000");
    QString caption, version, contact;
    QStringList labels;
    controls::SetModalRunner([&](QDialog& dialog) {
        auto* about = qobject_cast<frmAbout*>(&dialog);
        ASSERT_NE(about, nullptr);
        caption = about->windowTitle();
        version = about->lblVersion->text();
        contact = about->lblTelePhone->text();
        for (const QLabel* label : about->findChildren<QLabel*>())
            labels << label->objectName();
    });
    window.ExecuteCommand(shell::Command::About);
    EXPECT_EQ(caption, QStringLiteral("关于 ") + platform::ui::ApplicationTitle());
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"lblDisclaimer", "lblTelePhone", "lblVersion", "picSoft"}))
        << "the program's name is in the caption alone";
    EXPECT_TRUE(version.startsWith(QStringLiteral("版本：")));
    EXPECT_TRUE(version.endsWith(QLatin1Char(' ')));
    EXPECT_EQ(contact, QStringLiteral("技术支持电话：010-88886666 手机：13900000000"));
}

// The about box opens centred on the screen the first time, keeps that as
// its placement, and later opens where the user left it.
TEST_F(frmMainTest, TheAboutBoxOpensCentredAndThenWhereTheUserLeftIt) {
    frmMain window;
    OpenLoggedIn(window);
    ASSERT_TRUE(mdlReg::RegUseDB());
    QList<QPoint> opened;
    QPoint centre;
    QVariantList stored;
    controls::SetModalRunner([&](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        opened << dialog.pos();
        if (opened.size() == 1) {
            const QRect area = dialog.screen()->availableGeometry();
            centre = QPoint(area.x() + (area.width() - dialog.width()) / 2,
                            area.y() + (area.height() - dialog.height()) / 2);
            const auto rs = mdlReg::RegDB()->OpenRsParams(
                QStringLiteral("Select [Left], [Top] From RegPostion Where Name = ?"), {QStringLiteral("frmAbout")});
            if (rs && !rs->Eof())
                stored = {rs->Value(0).toInt(), rs->Value(1).toInt()};
            dialog.move(40, 50);
        }
        dialog.accept();
    });
    window.ExecuteCommand(shell::Command::About);
    window.ExecuteCommand(shell::Command::About);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(centre, QPoint(0, 0));
    EXPECT_EQ(opened[0], centre);
    EXPECT_EQ(stored, (QVariantList{core::PixelsToTwips(centre.x()), core::PixelsToTwips(centre.y())}));
    EXPECT_EQ(opened[1], QPoint(40, 50));
}

// What the router shows for ids whose rights or targets are missing.
TEST_F(frmMainTest, TheRouterChecksItsRightsAndNamesWhatIsMissing) {
    frmMain window;
    OpenLoggedIn(window);
    startup::gServerSharePath = QDir(home.path()).filePath(QStringLiteral("no-share"));
    struct Case {
        const char* what;
        long id;
        QVariant wParam;
        std::vector<std::pair<long, QString>> rights;
        QStringList shownStarts;
    };
    const QString m1 = QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以");
    const std::vector<Case> cases{
        {"id without a route", 1829, {}, {}, {}},
        {"refused id without a route", 1829, {}, {{1829, "X"}}, {kRefusal}},
        {"user rights need 1249 too", 1073, {}, {{1249, "X"}}, {m1}},
        {"1249 refused once", 1249, {}, {{1249, "X"}}, {kRefusal}},
        {"bill browser's extra right", 1607, {}, {{1474, "X"}}, {kRefusal}},
        // The fixture registers no windows: a route to one shows nothing.
        {"new bill's own check", 1047, {}, {}, {}},
        {"absent share folder", 1419, {}, {}, {QStringLiteral("无法打开") + startup::gServerSharePath}},
        {"absent contract program", 1711, {}, {}, {}},
        {"absent hotel program", 1712, {}, {}, {}},
        {"reserved id", 1219, QStringLiteral("authflag"), {}, {}},
        {"report by number", 1077, QStringLiteral("12"), {}, {}},
    };
    const security::PermDictionary loaded = security::gDicPerm;
    for (const Case& c : cases) {
        security::gDicPerm = loaded;
        for (const auto& [id, operations] : c.rights)
            SetRights(id, operations);
        ui.Reset();
        long id = c.id;
        mdlNav::WinCmdMsg(id, c.wParam);
        const QStringList shown = ui.Messages();
        ASSERT_EQ(shown.size(), c.shownStarts.size()) << c.what << ": " << shown.join('|').toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(c.shownStarts[i])) << c.what << ": " << shown[i].toStdString();
        EXPECT_EQ(id, c.id);
    }
}

// A sibling program found in the program folder starts minimised, yet in
// front, and opens no window of this program; the untested ones start as
// they are.
TEST_F(frmMainTest, APresentSiblingProgramStartsMinimisedInFront) {
    frmMain window;
    OpenLoggedIn(window);
    QFile program(QDir(platform::sys::ProgramDir()).filePath(QStringLiteral("qvcontracts")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    const qsizetype windows = window.MdiArea()->subWindowList().size();
    ui.Reset();
    long contracts = 1711;
    mdlNav::WinCmdMsg(contracts);
    long materials = 2;
    mdlNav::WinCmdMsg(materials);
    const auto started = ui.ShownOf(platform::ui::DialogKind::StartProgram);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].text, program.fileName());
    EXPECT_EQ(started[0].programWindow, platform::ui::ProgramWindow::MinimisedFocused);
    EXPECT_EQ(started[1].programWindow, platform::ui::ProgramWindow::Normal);
    EXPECT_EQ(window.MdiArea()->subWindowList().size(), windows) << "the program, not its list, opens";
    EXPECT_TRUE(ui.Messages().isEmpty());
}

// The lines of the program folder's error log.
QStringList ErrorLogLines(const testsupport::TestProgramFolder& folder) {
    QFile file(QDir(folder.Path()).filePath(QStringLiteral("Log/ErrorOper.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return platform::sys::DecodeText(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A command whose window fails in one of its set-up steps still opens it
// with the rest of its set-up. Through the router (项目设置, 1220) the
// failure is logged once; a main-window command passes it over quietly.
// Either way the active document still receives the command.
TEST_F(frmMainTest, AFailingStepOfACommandLeavesTheRestOfItToRun) {
    frmMain window;
    OpenLoggedIn(window);
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("Log")));
    QStringList applied;
    bool shown = false;
    QString failing;
    shell::RegisterWindowOpener(shell::WindowKind::ListWindow, [&](const shell::WindowRequest& request) {
        for (const shell::SetUpCall& call : request.setUp)
            core::ResumeStep([&] {
                if (call.name == failing)
                    throw platform::AppError(3021, QStringLiteral("定义行无法读取"));
                applied << call.name;
            });
        shown = true;
        return true;
    });
    struct Case {
        const char* what;
        long id;
        const char* failing;
        QStringList applied;
        int logLines;
    } cases[] = {
        {"routed: the definition fails", 1220, "InitEx", {"SetMsgID", "SetShowNav"}, 1},
        {"main window's own list: its first call fails", 1213, "Init", {}, 0},
    };
    for (const Case& c : cases) {
        RecordingDocument* document = OpenDocument(window);
        QFile::remove(QDir(folder.Path()).filePath(QStringLiteral("Log/ErrorOper.log")));
        applied.clear();
        shown = false;
        failing = QString::fromLatin1(c.failing);
        window.ExecuteCommand(c.id);
        EXPECT_TRUE(shown) << c.what;
        for (const QString& call : c.applied)
            EXPECT_TRUE(applied.contains(call)) << c.what << ": " << call.toStdString();
        const QStringList lines = ErrorLogLines(folder);
        ASSERT_EQ(lines.size(), c.logLines) << c.what << ": " << lines.join('|').toStdString();
        if (c.logLines == 1) {
            EXPECT_TRUE(lines[0].contains(QStringLiteral("mdlNavWinCmdMsg() Err(3021):定义行无法读取"))) << lines[0].toStdString();
        }
        EXPECT_EQ(document->received, QList<long>{c.id}) << c.what;
    }
    shell::UnregisterWindowOpener(shell::WindowKind::ListWindow);
}

// A failure outside any set-up step ends the main window's command row
// without a word, and the document still receives the command.
TEST_F(frmMainTest, AMainCommandThatFailsIsPassedOverQuietly) {
    frmMain window;
    OpenLoggedIn(window);
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("Log")));
    RecordingDocument* document = OpenDocument(window);
    shell::RegisterWindowOpener(shell::WindowKind::ListWindow, [](const shell::WindowRequest&) -> bool {
        throw platform::AppError(3021, QStringLiteral("窗口无法装入"));
    });
    window.ExecuteCommand(shell::Command::Customers);
    EXPECT_TRUE(ErrorLogLines(folder).isEmpty()) << ErrorLogLines(folder).join('|').toStdString();
    EXPECT_TRUE(ui.Messages().isEmpty());
    EXPECT_EQ(document->received, QList<long>{1213});
    shell::UnregisterWindowOpener(shell::WindowKind::ListWindow);
}

// List windows come from the registered factory, one per soft id; modules
// without a list window still take the account set into use.
TEST_F(frmMainTest, OpeningAModuleOpensItsListWindowOnce) {
    QList<long> made;
    MakeFakeListWindows(made);
    frmMain window;
    OpenLoggedIn(window);
    ASSERT_EQ(made, QList<long>{4}) << "the edition's start window";
    for (long softID : {25L, 25L, 26L}) {
        long id = softID;
        EXPECT_TRUE(window.OpenFile(id)) << softID;
    }
    EXPECT_EQ(made, (QList<long>{4, 25})) << "no second window for 25, none at all for 26";
    EXPECT_EQ(window.MdiArea()->subWindowList().size(), 2);
    EXPECT_NE(window.GetActiveDocEx(25, 0, 0), nullptr);
    EXPECT_EQ(LogRowsOf(QStringLiteral("Login")), 4) << "a login row at every opening, the start's included";

    core::gRunInfo = 1; // an open window only comes to the front
    long id = 4;
    EXPECT_FALSE(window.OpenFile(id));
    EXPECT_EQ(window.GetActiveDoc(), window.GetActiveDocEx(4, 0, 0));
    EXPECT_EQ(LogRowsOf(QStringLiteral("Login")), 4) << "bringing a window to the front is no login";
}

// Each opening enables the reminder timer; one that already runs keeps its
// minute, so opening modules does not push the next reminder check back.
TEST_F(frmMainTest, OpeningAModuleKeepsTheRunningMinuteOfTheReminderTimer) {
    QList<long> made;
    MakeFakeListWindows(made);
    frmMain window;
    OpenLoggedIn(window);
    auto* timer = window.findChild<QTimer*>(QStringLiteral("timUpdate"));
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isActive());
    const int before = timer->remainingTime();
    QThread::msleep(60);
    long id = 25;
    ASSERT_TRUE(window.OpenFile(id));
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->remainingTime(), before - 40) << "the minute runs on, it does not start again";
}

TEST_F(frmMainTest, TheNavigationPaneOpensTheChosenModule) {
    QList<long> made;
    MakeFakeListWindows(made);
    frmMain window;
    OpenLoggedIn(window);
    QDockWidget* pane = window.DockingPaneManager().FindPane(2);
    ASSERT_NE(pane, nullptr) << "the pane comes with the open account set";
    EXPECT_FALSE(shell::PaneIcons().value(2).isNull());
    EXPECT_EQ(pane->windowIcon().cacheKey(), shell::PaneIcons().value(2).cacheKey())
        << "the pane's picture comes from the panes' own list";
    auto* navigation = qobject_cast<paneDoc*>(pane->widget());
    ASSERT_NE(navigation, nullptr);
    navigation->wndShortcutBar().SetSelected(navigation->wndShortcutBar().FindGroup(7));
    EXPECT_EQ(made, (QList<long>{4, 7}));
    EXPECT_NE(window.GetActiveDocEx(7, 0, 0), nullptr);
}

TEST_F(frmMainTest, AModuleWithoutItsListWindowOpensTheAccountSetQuietly) {
    frmMain window;
    OpenLoggedIn(window);
    EXPECT_TRUE(ui.Messages().isEmpty()) << "the start stays quiet: " << ui.Messages().join('|').toStdString();
    long softID = 4;
    EXPECT_TRUE(window.OpenFile(softID));
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
}

// An account set without its option table: opening it tells the user once
// that its structure is old, not once for each cache that needs the options.
TEST_F(frmMainTest, AnAccountSetWithoutItsOptionTableWarnsOnceWhenOpened) {
    frmMain window;
    OpenLoggedIn(window);
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Drop Table Pub_ParmSet")));
    const qsizetype before = ui.Messages().size();
    ui.AnswerMsgBox(platform::ui::vbOK);
    long softID = 4;
    ASSERT_TRUE(window.OpenFile(softID));
    EXPECT_EQ(ui.Messages().mid(before),
              QStringList{QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！")});
}

// The account set the user chose stays the one the main window names and
// connects again, not the default file of the first run.
TEST_F(frmMainTest, TheChosenAccountSetStaysTheDataSource) {
    frmMain window;
    OpenLoggedIn(window);
    const QString chosen = home.filePath(QStringLiteral("branch.sys"));
    ASSERT_TRUE(QFile::copy(core::gDBSource, chosen));
    QFile::setPermissions(chosen, QFile::permissions(chosen) | QFileDevice::WriteOwner);
    core::gDBSource = chosen;
    ASSERT_TRUE(mdlSystem::DBAdoConnect(core::gDbAdo));
    long softID = 26;
    ASSERT_TRUE(window.OpenFile(softID));
    EXPECT_EQ(core::gDBSource, chosen);
    EXPECT_EQ(core::gDbAdo->DataSource, chosen);
    EXPECT_EQ(window.StatusPanel(4)->text(), chosen);
}

// Compaction, restore and another account set replace the connection that
// every open window uses: all of them close first.
TEST_F(frmMainTest, CompactionClosesEveryDataWindow) {
    frmMain window;
    OpenLoggedIn(window);
    OpenDocument(window);
    OpenDocument(window);
    ui.AnswerMsgBox(platform::ui::vbYes);
    EXPECT_TRUE(window.ExecuteCommand(shell::Command::Compact));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen());
}

TEST_F(frmMainTest, ClosingTheMainWindowUnloadsTheOthersAndKeepsItsPlacement) {
    {
        frmMain window;
        OpenLoggedIn(window);
        OpenDocument(window);
        window.showNormal();
        window.setGeometry(40, 50, 800, 600);
        ui.AnswerMsgBox(platform::ui::vbOK);
        EXPECT_TRUE(window.close());
        EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty()
                    || window.MdiArea()->subWindowList().first()->isHidden());
    }
    frmMain again;
    again.LoadWindow();
    EXPECT_EQ(again.size(), QSize(800, 600)) << "the stored placement, not the first-run default";
}

} // namespace
