#include "shell/SystemCommands.h"
#include "bills/frmGridDemo.h"
#include "shell/frmMain.h"
#include "shell/mdlNav.h"

#include "core/Connections.h"
#include "core/FilePaths.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "startup/ProgramEnd.h"
#include "startup/ServerBackup.h"
#include "startup/dlgBackRestore.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;
using testsupport::Engine;

const QString kRestoreQuestion = QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？");

// A window that tells when it is closed.
class ClosingWatcher : public QWidget {
public:
    explicit ClosingWatcher(std::function<void()> onClose) : mOnClose(std::move(onClose)) {
        setObjectName(QStringLiteral("frmWatcher"));
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        mOnClose();
        QWidget::closeEvent(event);
    }

private:
    std::function<void()> mOnClose;
};

// Backup and restore of the open account set from the main window, on
// either engine: the commands picked as the user picks them, the real
// window-closer, the real dialog.
class BackRestoreCommandTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Network && !testsupport::PgTestServer())
            GTEST_SKIP() << testsupport::kNoPgServerMessage;
        ASSERT_TRUE(backups.isValid());
        session.emplace(GetParam());
        ASSERT_TRUE(session->IsReady()) << session->ErrorText().toStdString();
        core::gDftPathBackup = backups.path();
        // The start window is closed first: the document window below is the one a restore must close.
        Mdi().closeAllSubWindows();
        testsupport::MainWindowSession::Settle();
    }

    platform::ui::ScriptedUi& Ui() { return session->Ui(); }
    frmMain& Window() { return session->Window(); }
    QMdiArea& Mdi() { return *Window().MdiArea(); }

    // A document window of the program: the trial bill.
    void OpenDocumentWindow() {
        bills::ShowGridDemo(Mdi());
        ASSERT_EQ(Mdi().subWindowList().size(), 1) << Ui().Messages().join('|').toStdString();
    }

    // The account set's name as the dialog lists it: the file stand-alone,
    // the database on the server.
    static QString AccountSetName() {
        return core::gDbAdo->DBType == 0 ? core::gDbAdo->DataSource : core::gDbAdo->DBName;
    }

    // The account set as the success messages show it.
    static QString Shown() { return AccountSetName(); }

    // A connection of its own to the open account set, as the next start
    // would make it.
    static std::unique_ptr<platform::db::DbGate11> ConnectAgain() {
        auto db = std::make_unique<platform::db::DbGate11>();
        db->DBType = core::gDbAdo->DBType;
        db->DataSource = core::gDbAdo->DataSource;
        db->DBName = core::gDbAdo->DBName;
        db->UserID = core::gDbAdo->UserID;
        db->Password = core::gDbAdo->Password;
        EXPECT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
        return db;
    }

    static long Customers(platform::db::DbGate11& db, const QString& code) {
        const auto rs =
            db.OpenRsParams(QStringLiteral("Select Count(*) As N From Pub_Customer Where Code = ?"), {code});
        return rs ? rs->Value(QStringLiteral("N")).toLongLong() : -1;
    }

    // 备份数据 on the 文件 menu, into the backup folder; answers the file.
    QString BackUpFromTheMenu() {
        EXPECT_TRUE(session->Pick(shell::Command::Backup));
        auto* dialog = session->OpenWindowOf<dlgBackRestore>(QStringLiteral("dlgBackRestore"));
        if (!dialog) {
            ADD_FAILURE() << "no backup dialog; open: " << session->OpenWindowNames().join('|').toStdString();
            return {};
        }
        Ui().AnswerMsgBox(vbOK);
        dialog->cmdBackup_Click();
        EXPECT_EQ(Ui().Messages().last(), QStringLiteral("数据库") + Shown() + QStringLiteral("备份成功！"));
        const QString file = mdlFile::CombinePath(dialog->cmbFilePath->currentText(), dialog->txtFileName->text());
        dialog->cmdClose_Click();
        testsupport::MainWindowSession::Settle();
        EXPECT_TRUE(QFile::exists(file)) << Ui().Messages().join('|').toStdString();
        return file;
    }

    // 恢复数据 on the 文件 menu, the question answered Yes: the dialog the
    // user then sees, or null.
    dlgBackRestore* RestoreFromTheMenu() {
        Ui().AnswerMsgBox(vbYes);
        EXPECT_TRUE(session->Pick(shell::Command::Restore));
        return session->OpenWindowOf<dlgBackRestore>(QStringLiteral("dlgBackRestore"));
    }

    QTemporaryDir backups;
    std::optional<testsupport::MainWindowSession> session;
};

TEST_P(BackRestoreCommandTest, RestoreFromTheMenuClosesTheActiveWindowAndPutsTheBackupInPlace) {
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('MARK', '备份前')")));
    const QString backup = BackUpFromTheMenu();
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Delete From Pub_Customer Where Code = 'MARK'")));
    OpenDocumentWindow();
    Ui().Reset();

    dlgBackRestore* dialog = RestoreFromTheMenu();
    ASSERT_NE(dialog, nullptr) << "open: " << session->OpenWindowNames().join('|').toStdString();
    EXPECT_EQ(Ui().Messages(), QStringList{kRestoreQuestion});
    EXPECT_TRUE(Mdi().subWindowList().isEmpty()) << "the document window closed";
    EXPECT_FALSE(core::gDbAdo->IsOpen());
    EXPECT_EQ(dialog->cmbDB->currentText(), AccountSetName());

    dialog->txtFileName->setText(backup);
    Ui().AnswerMsgBox(vbOK);
    EXPECT_THROW(dialog->cmdRestore_Click(), startup::ProgramEndRequest) << Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Ui().Messages().last(),
              QStringLiteral("数据库") + Shown() + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"));
    EXPECT_EQ(Customers(*ConnectAgain(), QStringLiteral("MARK")), 1) << "the next start finds the backup's data";
    if (GetParam() == Engine::StandAlone) {
        // The replaced account set stays beside it, named as a backup of it.
        const QFileInfo live(AccountSetName());
        const QStringList kept = live.dir().entryList({live.fileName() + QStringLiteral("*.bak")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << live.dir().entryList().join('|').toStdString();
        platform::db::DbGate11 before;
        before.DBType = 0;
        before.DataSource = live.dir().filePath(kept.first());
        ASSERT_TRUE(before.OpenDB());
        EXPECT_EQ(Customers(before, QStringLiteral("MARK")), 0) << "the copy holds the data as it was";
    }
    EXPECT_EQ(Ui().ScriptProblems(), QString());
}

// The restore reached from the menu and through the command router: the
// dialog outlives the closing of the other windows, and closed without a
// restore it leaves the account set open for work.
TEST_P(BackRestoreCommandTest, ARestoreNotCarriedOutLeavesTheAccountSetUsable) {
    const std::vector<std::pair<const char*, std::function<void()>>> routes{
        {"menu", [this] { session->Pick(shell::Command::Restore); }},
        {"router", [] {
             long id = 1248;
             mdlNav::WinCmdMsg(id);
             testsupport::MainWindowSession::Settle();
         }},
    };
    for (const auto& [route, pick] : routes) {
        OpenDocumentWindow();
        Ui().Reset();
        Ui().AnswerMsgBox(vbYes);
        pick();
        auto* dialog = session->OpenWindowOf<dlgBackRestore>(QStringLiteral("dlgBackRestore"));
        ASSERT_NE(dialog, nullptr) << route << "; open: " << session->OpenWindowNames().join('|').toStdString();
        EXPECT_TRUE(Mdi().subWindowList().isEmpty()) << route;
        EXPECT_FALSE(core::gDbAdo->IsOpen()) << route;

        dialog->cmdClose_Click();
        testsupport::MainWindowSession::Settle();
        EXPECT_EQ(session->OpenWindow(QStringLiteral("dlgBackRestore")), nullptr) << route;
        ASSERT_TRUE(core::gDbAdo->IsOpen()) << route;
        EXPECT_TRUE(core::gDbAdo->ExecSql(
            QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('AFTER', '恢复取消后')")))
            << route << ": " << core::gDbAdo->ErrorText().toStdString();
        EXPECT_EQ(Ui().Messages(), QStringList{kRestoreQuestion}) << route;
        EXPECT_EQ(Ui().ScriptProblems(), QString()) << route;
    }
}

// Only the window the user works in closes; another open window stays.
TEST_P(BackRestoreCommandTest, ARestoreClosesTheActiveWindowOnly) {
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("frmOther"));
    Mdi().addSubWindow(other)->show();
    bills::ShowGridDemo(Mdi()); // the active one
    ASSERT_EQ(Mdi().subWindowList().size(), 2) << Ui().Messages().join('|').toStdString();
    QWidget* active = Mdi().currentSubWindow()->widget();
    ASSERT_NE(active, other);
    Ui().AnswerMsgBox(vbYes);
    session->Pick(shell::Command::Restore);
    auto* dialog = session->OpenWindowOf<dlgBackRestore>(QStringLiteral("dlgBackRestore"));
    ASSERT_NE(dialog, nullptr) << "open: " << session->OpenWindowNames().join('|').toStdString();
    ASSERT_EQ(Mdi().subWindowList().size(), 1);
    EXPECT_EQ(Mdi().subWindowList().first()->widget(), other);
    dialog->cmdClose_Click();
    testsupport::MainWindowSession::Settle();
    EXPECT_EQ(Ui().ScriptProblems(), QString());
}

// The account set is closed before the window the user works in: what
// that window does as it closes no longer reaches the data the restore
// replaces.
TEST_P(BackRestoreCommandTest, ARestoreClosesTheAccountSetBeforeTheWindow) {
    auto openAsTheWindowCloses = std::make_shared<std::optional<bool>>();
    auto* window = new ClosingWatcher(
        [openAsTheWindowCloses] { *openAsTheWindowCloses = core::gDbAdo && core::gDbAdo->IsOpen(); });
    QMdiSubWindow* frame = Mdi().addSubWindow(window);
    frame->show();
    Mdi().setActiveSubWindow(frame);
    testsupport::MainWindowSession::Settle();
    ASSERT_EQ(Mdi().currentSubWindow(), frame);
    Ui().AnswerMsgBox(vbYes);
    session->Pick(shell::Command::Restore);
    auto* dialog = session->OpenWindowOf<dlgBackRestore>(QStringLiteral("dlgBackRestore"));
    ASSERT_NE(dialog, nullptr) << "open: " << session->OpenWindowNames().join('|').toStdString();
    ASSERT_TRUE(openAsTheWindowCloses->has_value()) << "the active window closed";
    EXPECT_FALSE(**openAsTheWindowCloses);
    dialog->cmdClose_Click();
    testsupport::MainWindowSession::Settle();
    EXPECT_EQ(Ui().ScriptProblems(), QString());
}

TEST_P(BackRestoreCommandTest, ARestoreAnsweredNoClosesNothing) {
    OpenDocumentWindow();
    Ui().AnswerMsgBox(vbNo);
    session->Pick(shell::Command::Restore);
    EXPECT_EQ(Ui().Messages().last(), kRestoreQuestion);
    EXPECT_EQ(Mdi().subWindowList().size(), 1);
    EXPECT_TRUE(core::gDbAdo->IsOpen());
    EXPECT_EQ(session->OpenWindow(QStringLiteral("dlgBackRestore")), nullptr);
}

// Files that are no backup of an account set, chosen in 恢复数据 from the
// menu: each is refused before anything is replaced, and the account set
// keeps its data, its file (stand-alone: nothing new beside it) and opens
// again once the dialog is closed.
TEST_P(BackRestoreCommandTest, ARestoreRefusesAFileThatIsNoBackupOfAnAccountSet) {
    const bool standAlone = GetParam() == Engine::StandAlone;
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('KEEP', '原有数据')")));
    const QString good = BackUpFromTheMenu();
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        const QString path = backups.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    };
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    // Another database than an account set, in the engine's own backup form.
    QString otherDatabase;
    if (standAlone) {
        otherDatabase = backups.filePath(QStringLiteral("other.bak"));
        ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(otherDatabase));
        platform::db::DbGate11 other;
        other.DBType = 0;
        other.DataSource = otherDatabase;
        ASSERT_TRUE(other.OpenDB() && other.ExecSql(QStringLiteral("Create Table Notes (ID int, Body text)")));
    } else {
        otherDatabase = backups.filePath(QStringLiteral("management.bak"));
        ASSERT_EQ(mdlSystem::DBBackupDatabase(otherDatabase, session->ManagementDatabase()->Name(),
                                              session->ManagementDatabase()->Db()),
                  QString());
    }
    const QString refused = QStringLiteral("所选文件不是有效的帐套备份文件，恢复已取消。");
    // The server cannot restore a file that is no backup of its own at all.
    const QString serverFailed = QStringLiteral("数据库导入失败 请确认是在安装PostgreSQL服务器的机器上导入数据库，"
                                                "并确定是否开启了PostgreSQL服务器!");
    struct Case {
        const char* what;
        QString file;
        QString message;
    };
    std::vector<Case> cases{
        {"a text file", write(QStringLiteral("text.bak"), "not a backup of an account set\n"),
         standAlone ? refused : serverFailed},
        {"a cut-off backup", write(QStringLiteral("cut.bak"), goodBytes.left(goodBytes.size() / 2)),
         standAlone ? refused : serverFailed},
        {"another database", otherDatabase, refused},
    };
    if (standAlone) // another database of this program
        cases.push_back({"the configuration database", session->Folder().DataFile(QStringLiteral("qvcfg.sys")), refused});
    const QString live = AccountSetName();
    const QStringList besideBefore = standAlone ? QFileInfo(live).dir().entryList(QDir::Files) : QStringList();

    for (const Case& c : cases) {
        dlgBackRestore* dialog = RestoreFromTheMenu();
        ASSERT_NE(dialog, nullptr) << c.what;
        dialog->txtFileName->setText(c.file);
        Ui().Reset();
        Ui().AnswerMsgBox(vbOK);
        EXPECT_NO_THROW(dialog->cmdRestore_Click()) << c.what;
        EXPECT_EQ(Ui().Messages(), QStringList{c.message}) << c.what;
        dialog->cmdClose_Click();
        testsupport::MainWindowSession::Settle();
        ASSERT_TRUE(core::gDbAdo->IsOpen()) << c.what;
        EXPECT_EQ(Customers(*core::gDbAdo, QStringLiteral("KEEP")), 1) << c.what << ": the account set keeps its data";
        if (standAlone) {
            EXPECT_EQ(QFileInfo(live).dir().entryList(QDir::Files), besideBefore) << c.what;
        }
        EXPECT_EQ(Ui().ScriptProblems(), QString()) << c.what;
    }
}

QV_ON_BOTH_ENGINES(Engines, BackRestoreCommandTest);

// Stand-alone only: a start that cannot open the account-set file (here:
// damaged after the session started) leaves no account set; 恢复数据 is the
// way out and puts a good backup in place of the damaged file.
class StandAloneRestoreCommandTest : public BackRestoreCommandTest {};

TEST_P(StandAloneRestoreCommandTest, RestoreMendsAnAccountSetThatCouldNotBeOpened) {
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('MARK', '备份前')")));
    const QString backup = BackUpFromTheMenu();
    const QString live = AccountSetName();
    core::gDbAdo.reset(); // as the start leaves it when the file does not open
    {
        QFile damaged(live);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly) && damaged.write("damaged") > 0);
    }
    Ui().Reset();

    dlgBackRestore* dialog = RestoreFromTheMenu();
    ASSERT_NE(dialog, nullptr) << Ui().Messages().join('|').toStdString();
    EXPECT_EQ(dialog->cmbDB->currentText(), live);
    dialog->txtFileName->setText(backup);
    Ui().AnswerMsgBox(vbOK);
    EXPECT_THROW(dialog->cmdRestore_Click(), startup::ProgramEndRequest) << Ui().Messages().join('|').toStdString();

    platform::db::DbGate11 restored;
    restored.DBType = 0;
    restored.DataSource = live;
    ASSERT_TRUE(restored.OpenDB()) << restored.ErrorText().toStdString();
    EXPECT_EQ(Customers(restored, QStringLiteral("MARK")), 1);
    EXPECT_EQ(Ui().ScriptProblems(), QString());
}

INSTANTIATE_TEST_SUITE_P(StandAlone, StandAloneRestoreCommandTest, ::testing::Values(Engine::StandAlone),
                         [](const ::testing::TestParamInfo<Engine>&) { return std::string("StandAlone"); });

// Network only: the list of account sets the server restore may write to.
class ServerRestoreCommandTest : public BackRestoreCommandTest {};

// A backup that the server cannot restore: the user is told, the dialog
// stays for another try, and the account set keeps its data and opens
// again for work once the dialog is closed.
TEST_P(ServerRestoreCommandTest, AFailedRestoreKeepsTheAccountSetAndItsData) {
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('KEEP', '原有数据')")));
    const QString broken = backups.filePath(QStringLiteral("broken.bak"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a backup of an account set") > 0);
    file.close();

    dlgBackRestore* dialog = RestoreFromTheMenu();
    ASSERT_NE(dialog, nullptr);
    dialog->txtFileName->setText(broken);
    Ui().Reset();
    Ui().AnswerMsgBox(vbOK);
    EXPECT_NO_THROW(dialog->cmdRestore_Click());
    EXPECT_EQ(Ui().Messages(), QStringList{QStringLiteral("数据库导入失败 请确认是在安装PostgreSQL服务器的机器上导入数据库，"
                                                          "并确定是否开启了PostgreSQL服务器!")});
    EXPECT_EQ(session->OpenWindow(QStringLiteral("dlgBackRestore")), dialog) << "the dialog stays open";

    dialog->cmdClose_Click();
    testsupport::MainWindowSession::Settle();
    ASSERT_TRUE(core::gDbAdo->IsOpen());
    EXPECT_EQ(Customers(*core::gDbAdo, QStringLiteral("KEEP")), 1) << "the account set keeps its data";
    EXPECT_EQ(Ui().ScriptProblems(), QString());
}

// The open account set missing from the management list: nothing is
// chosen, and a backup or a restore asks for a choice instead of taking
// another account set.
TEST_P(ServerRestoreCommandTest, WithoutTheOpenAccountSetInTheListNothingIsChosen) {
    testsupport::PgTestDatabase other(QStringLiteral("qvtmp"));
    ASSERT_TRUE(other.IsReady()) << other.ErrorText().toStdString();
    ASSERT_TRUE(other.Db().ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('OTHER', '另一帐套')")));
    platform::db::DbGate11& management = session->ManagementDatabase()->Db();
    ASSERT_TRUE(management.ExecSqlParams(QStringLiteral("Delete From DBList Where DBName = ?"),
                                         {session->AccountSetDatabase()->Name()}));
    ASSERT_TRUE(management.ExecSqlParams(QStringLiteral("Insert Into DBList (DBName, ChineseName) Values (?, '另一帐套')"),
                                         {other.Name()}));
    const QString backup = backups.filePath(QStringLiteral("other.bak"));
    ASSERT_EQ(mdlSystem::DBBackupDatabase(backup, other.Name(), other.Db()), QString());

    EXPECT_TRUE(session->Pick(shell::Command::Backup));
    auto* backupDialog = session->OpenWindowOf<dlgBackRestore>(QStringLiteral("dlgBackRestore"));
    ASSERT_NE(backupDialog, nullptr);
    EXPECT_EQ(backupDialog->cmbDB->currentIndex(), -1);
    Ui().Reset();
    backupDialog->cmdBackup_Click();
    EXPECT_EQ(Ui().Messages(), QStringList{QStringLiteral("请先在“数据库”列表中选择要备份的帐套数据库！")});
    backupDialog->cmdClose_Click();
    testsupport::MainWindowSession::Settle();

    dlgBackRestore* dialog = RestoreFromTheMenu();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->cmbDB->count(), 1);
    EXPECT_EQ(dialog->cmbDB->currentIndex(), -1);
    EXPECT_EQ(dialog->cmbDB->currentText(), QString());
    dialog->txtFileName->setText(backup);
    Ui().Reset();
    Ui().AnswerMsgBox(vbOK);
    EXPECT_NO_THROW(dialog->cmdRestore_Click());
    EXPECT_EQ(Ui().Messages(), QStringList{QStringLiteral("请先在“数据库”列表中选择要恢复的帐套数据库！")});
    EXPECT_EQ(Customers(other.Db(), QStringLiteral("OTHER")), 1) << "the other account set is untouched";
    dialog->cmdClose_Click();
    testsupport::MainWindowSession::Settle();
    EXPECT_TRUE(core::gDbAdo->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Server, ServerRestoreCommandTest, ::testing::Values(Engine::Network),
                         [](const ::testing::TestParamInfo<Engine>&) { return std::string("Network"); });

} // namespace
