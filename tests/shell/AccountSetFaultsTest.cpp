// An account set the program cannot work in as usual: its pages damaged, its
// file read-only, or none open at all. The user is told which, in Chinese,
// when it matters (at login, before the work), and led to the way out.
#include "shell/AccountSetNeed.h"
#include "shell/SystemCommands.h"
#include "shell/frmMain.h"
#include "shell/mdlNav.h"

#include "core/Connections.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "startup/dlgBackRestore.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::ui::vbNo;
using platform::ui::vbYes;

constexpr long kCustomersCommand = 1213;

class AccountSetFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backups.isValid());
        session.emplace(testsupport::Engine::StandAlone);
        ASSERT_TRUE(session->IsReady()) << session->ErrorText().toStdString();
        core::gDftPathBackup = backups.path();
        session->Window().MdiArea()->closeAllSubWindows();
        testsupport::MainWindowSession::Settle();
        accountSet = core::gDbAdo->DataSource;
    }

    void TearDown() override {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), accountSet});
    }

    platform::ui::ScriptedUi& Ui() { return session->Ui(); }

    // Something is done to the file while no connection holds it, as another
    // program or the disk would do it between two sessions.
    template <typename Change>
    void WithTheFileClosed(Change change) {
        core::gDbAdo->CloseDB();
        change();
        ASSERT_TRUE(core::gDbAdo->OpenDB()) << core::gDbAdo->ErrorText().toStdString();
    }

    // The rights table's first page overwritten, as a failing disk leaves it.
    void DamageTheRightsTable() {
        const auto root = core::gDbAdo->OpenRs(
            QStringLiteral("Select rootpage From sqlite_master Where name = 'Sys_Permission'"));
        ASSERT_TRUE(root && !root->Eof());
        const qint64 page = root->Value(0).toLongLong();
        const auto size = core::gDbAdo->OpenRs(QStringLiteral("PRAGMA page_size"));
        ASSERT_TRUE(size && !size->Eof());
        const qint64 pageSize = size->Value(0).toLongLong();
        WithTheFileClosed([&] {
            QFile file(accountSet);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek((page - 1) * pageSize));
            ASSERT_EQ(file.write(QByteArray(pageSize, '\xff')), pageSize);
        });
    }

    // A backup of the account set as the backup command names it, taken at `stamp`.
    QString BackupAt(const QString& folder, const QString& stamp) {
        const QString path = QDir(folder).filePath(QFileInfo(accountSet).fileName() + stamp + QStringLiteral(".bak"));
        EXPECT_TRUE(QFile::copy(accountSet, path));
        return path;
    }

    // 切换用户 with no window open: the login of the account set again.
    void LogInAgain() { EXPECT_TRUE(session->Pick(shell::Command::SwitchUser)); }

    QTemporaryDir backups;
    std::optional<testsupport::MainWindowSession> session;
    QString accountSet;
    bool immutable = false;
};

TEST_F(AccountSetFaultsTest, ADamagedAccountSetIsSaidAsSuchAndTheNewestBackupIsOffered) {
    BackupAt(backups.path(), QStringLiteral("20250101080000"));
    const QString newest = BackupAt(QFileInfo(accountSet).absolutePath(), QStringLiteral("20261201080000"));
    BackupAt(backups.path(), QStringLiteral("20260601080000"));
    DamageTheRightsTable();

    QString proposed;
    Ui().AnswerMsgBox(vbYes); // restore now?
    Ui().AnswerMsgBox(vbYes); // the restore closes the windows
    session->LoginAs(QStringLiteral("Admin"), QString());
    session->OnNextModal([&](QDialog& dialog) {
        auto& restore = static_cast<dlgBackRestore&>(dialog);
        restore.show();
        proposed = restore.txtFileName->text();
        restore.cmdClose_Click();
    });
    LogInAgain();

    ASSERT_GE(Ui().Messages().size(), 1);
    const QString told = Ui().Messages().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("帐套数据已损坏，无法正常读取"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(accountSet))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("最近的备份：") + QDir::toNativeSeparators(newest))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("权限"))) << "not blamed on rights: " << told.toStdString();
    EXPECT_EQ(proposed, newest) << "the restore opens with the newest backup chosen";
    EXPECT_EQ(session->ModalsShown().filter(QStringLiteral("dlgBackRestore")).size(), 1);
}

TEST_F(AccountSetFaultsTest, RightsThatFailToLoadOnASoundAccountSetStillSaySo) {
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Drop Table Sys_Permission")));
    LogInAgain();
    ASSERT_GE(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages().first(), QStringLiteral("读取用户权限失败，各项功能暂不可用，请联系系统管理员！"));
}

TEST_F(AccountSetFaultsTest, AReadOnlyAccountSetIsSaidAtLogin) {
    WithTheFileClosed([&] {
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), accountSet}) == 0;
    });
    if (!immutable)
        GTEST_SKIP() << "this machine cannot make a file read-only for its administrator (chattr +i)";
    LogInAgain();
    ASSERT_GE(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages().first(),
              QStringLiteral("帐套文件【") + QDir::toNativeSeparators(accountSet) +
                  QStringLiteral("】是只读的（或所在文件夹不允许写入），本次只能查看数据，任何修改都无法保存！\r\n"
                                 "请检查文件属性和文件夹权限，或把帐套复制到可写入的文件夹后再打开。"));
}

TEST_F(AccountSetFaultsTest, AWritableAccountSetSaysNothingAtLoginAndKeepsItsData) {
    const auto before = core::gDbAdo->OpenRs(QStringLiteral("PRAGMA user_version"));
    ASSERT_TRUE(before && !before->Eof());
    LogInAgain();
    EXPECT_TRUE(Ui().Messages().isEmpty()) << Ui().Messages().join('|').toStdString();
    const auto after = core::gDbAdo->OpenRs(QStringLiteral("PRAGMA user_version"));
    ASSERT_TRUE(after && !after->Eof());
    EXPECT_EQ(after->Value(0), before->Value(0)) << "the write that tried the file was rolled back";
}

TEST_F(AccountSetFaultsTest, WithoutAnAccountSetDataCommandsAreRefusedAndTheWayOutIsNot) {
    core::gDbAdo->CloseDB();
    const QString refusal = QString::fromUtf16(shell::kNoAccountSetOpen);

    // From the menu and from the navigation pane alike.
    EXPECT_TRUE(session->Pick(kCustomersCommand));
    long routed = kCustomersCommand;
    mdlNav::WinCmdMsg(routed);
    testsupport::MainWindowSession::Settle();
    EXPECT_EQ(Ui().Messages(), QStringList(2, refusal));
    EXPECT_TRUE(session->Window().MdiArea()->subWindowList().isEmpty()) << "no window opened";

    // The restore is the way out: it is asked for, not refused.
    Ui().Reset();
    Ui().AnswerMsgBox(vbNo);
    EXPECT_TRUE(session->Pick(shell::Command::Restore));
    EXPECT_EQ(Ui().Messages(), QStringList{QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？")});
    using shell::Command;
    for (const Command command : {Command::OpenAccountSet, Command::HelpManual, Command::Exit, Command::StatusBar})
        EXPECT_TRUE(shell::WorksWithoutAccountSet(shell::Id(command))) << shell::Id(command);
    ASSERT_TRUE(core::gDbAdo->OpenDB());
}

} // namespace
