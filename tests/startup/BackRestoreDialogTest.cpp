/*
 * Exercises the backup and restore dialog on real data, first with a file account set in temporary
 * folders, then with databases on a PostgreSQL server. Tests load the dialog through Loaded, where
 * operation 0 means backup and 1 means restore, set its widgets, call a click handler and compare
 * the recorded messages with what is then on disk or in the database. The dialog works from
 * globals such as core::gDbAdo and core::gDftPathBackup, so these must be set before it is loaded.
 * A restore that succeeds leaves its handler by throwing startup::ProgramEndRequest instead of
 * returning.
 */
#include "LocalAccountSetFixture.h"

#include "startup/BackupFiles.h"
#include "startup/ServerBackup.h"
#include "startup/dlgBackRestore.h"

#include "support/PgTestDatabase.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

using platform::ui::vbNo;
using platform::ui::vbYes;

// The name is what follows the last slash or backslash, then year, month, day, hour, minute and
// second padded with zeros, then .bak: 15:30:05 on 19 February 2019 becomes 20190219153005. A name
// without a folder is kept whole, so qvbiz0 runs straight into the year.
TEST(BackupFileName, IsTheDatabaseFileNameFollowedByTheTime) {
    const QDateTime at(QDate(2019, 2, 19), QTime(15, 30, 5));
    EXPECT_EQ(startup::BackupFileName("D:\\data\\zt.sys", at), "zt.sys20190219153005.bak");
    EXPECT_EQ(startup::BackupFileName("/srv/data/zt.sys", at), "zt.sys20190219153005.bak");
    EXPECT_EQ(startup::BackupFileName("qvbiz0", at), "qvbiz020190219153005.bak");
}

// A file that cannot be opened gives the same empty array as a file without content.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BackRestoreDialogTest : public testsupport::LocalAccountSetFixture {
protected:
    void SetUp() override {
        LocalAccountSetFixture::SetUp();
        ASSERT_TRUE(backups.isValid());
        // Has to be set before Form_Load, which offers this folder when no folder history is
        // saved.
        core::gDftPathBackup = backups.path();
    }

    // The dialog loaded for the account set, as the show would load it.
    std::unique_ptr<dlgBackRestore> Loaded(long operation) {
        auto dialog = std::make_unique<dlgBackRestore>();
        // Init takes a raw pointer, so core::gDbAdo stays the owner of the connection. It must
        // come before Form_Load, which fills the widgets for that connection and operation.
        dialog->Init(core::gDbAdo.get(), operation);
        dialog->Form_Load();
        return dialog;
    }

    // A backup of the account set holding one more customer than it.
    QString BackupWithExtraCustomer() {
        const QString backup = backups.filePath("zt.sys20240101000000.bak");
        // QFile::copy refuses an existing target and the name is fixed, so this helper can succeed
        // only once per test.
        EXPECT_TRUE(QFile::copy(accountSet, backup));
        auto db = OpenFile(backup);
        EXPECT_TRUE(db->ExecSql("Insert Into Pub_Customer (Code, Name) Values ('K1', '备份客户')"));
        return backup;
    }

    // A new folder for each test, deleted with its contents when the fixture object is destroyed.
    QTemporaryDir backups;
};

TEST_F(BackRestoreDialogTest, BackupCopiesTheFileUnderItsNameAndTimeAndKeepsWorking) {
    auto dialog = Loaded(0);
    EXPECT_EQ(dialog->lblMsg->text(), QStringLiteral("注意：网络版只能在安装PostgreSQL的服务器上执行备份恢复操作"));
    EXPECT_TRUE(dialog->optDbType[0]->isChecked());
    // isVisibleTo tells whether the widget would appear if the dialog were shown. The dialog is
    // not shown here, so isVisible would be false even for widgets that belong to the operation.
    EXPECT_FALSE(dialog->cmdRestore->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->cmbBrow->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->cmbDB->currentText(), accountSet);
    EXPECT_EQ(dialog->cmbFilePath->currentText(), backups.path());
    // The time of loading is not known to the test, so only its shape is checked: 14 digits, four
    // for the year and two each for month, day, hour, minute and second.
    EXPECT_TRUE(QRegularExpression("^zt\\.sys\\d{14}\\.bak$").match(dialog->txtFileName->text()).hasMatch())
        << dialog->txtFileName->text().toStdString();

    dialog->optDbType[1]->click(); // shows the kind only: the file is still copied
    // Queued before the click, because the success message comes up while cmdBackup_Click is still
    // running.
    ui.AnswerMsgBox(platform::ui::vbOK);
    dialog->cmdBackup_Click();

    const QString target = backups.filePath(dialog->txtFileName->text());
    EXPECT_EQ(Contents(target), Contents(accountSet));
    EXPECT_EQ(ui.Messages(), QStringList{"数据库" + accountSet + "备份成功！"});
    EXPECT_TRUE(core::gDbAdo->IsOpen()) << "the account set is open again after the copy";
    EXPECT_EQ(ui.ScriptProblems().toStdString(), "");
}

// Makes the same backup over a file that already lies at the target. With No the old text stays
// and the question is the only message; with Yes the account set's bytes replace it and the
// success message follows, which makes two.
TEST_F(BackRestoreDialogTest, AnExistingBackupIsReplacedOnlyWhenTheUserAgrees) {
    for (const int answer : {vbNo, vbYes}) {
        auto dialog = Loaded(0);
        const QString target = backups.filePath(dialog->txtFileName->text());
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old backup") > 0);
        // Closing writes the buffered text to disk, so the dialog finds a complete old file.
        old.close();
        // Clears what the previous pass left, so that at(0) below is this pass's question.
        ui.Reset();
        ui.AnswerMsgBox(answer);
        // Only an agreed overwrite goes on to the success message, which needs an answer of its
        // own.
        if (answer == vbYes)
            ui.AnswerMsgBox(platform::ui::vbOK);

        dialog->cmdBackup_Click();

        EXPECT_EQ(ui.Messages().at(0), "文件[" + target + "] 已经存在，确实要覆盖吗？");
        EXPECT_EQ(Contents(target), answer == vbYes ? Contents(accountSet) : QByteArray("old backup"));
        EXPECT_EQ(ui.Messages().size(), answer == vbYes ? 2 : 1);
        EXPECT_TRUE(core::gDbAdo->IsOpen());
        EXPECT_EQ(ui.ScriptProblems().toStdString(), "");
        // The next pass may propose the same name if it loads within the same second, so it starts
        // without this file.
        QFile::remove(target);
    }
}

// Three folders have the indexes 0 to 2, so a saved 3, just past the end, and a saved 5 must both
// fall back to 2, which is C:\three.
TEST_F(BackRestoreDialogTest, SavedFolderIndexBeyondTheHistorySelectsTheLastFolder) {
    {
        auto first = Loaded(0);
        first->cmbFilePath->clear();
        for (const char* folderName : {"C:\\one", "C:\\two", "C:\\three"})
            first->cmbFilePath->addItem(folderName);
        first->cmbFilePath->setCurrentIndex(0);
        // Closing saves the folder list, which the dialogs loaded below read back as their
        // history.
        first->cmdClose_Click();
    }
    for (const int saved : {3, 5}) {
        // Written directly to the settings, since a combo box with three entries could not itself
        // produce such an index.
        mdlReg::SaveRegSetting("BackFilePathIndex", saved);
        EXPECT_EQ(Loaded(0)->cmbFilePath->currentText(), "C:\\three") << saved;
    }
}

TEST_F(BackRestoreDialogTest, EmptyHistoryAndNoBackupFolderGiveOneEmptyEntry) {
    // Takes back the folder given by SetUp, before the load, so the dialog has nothing to offer.
    core::gDftPathBackup.clear();
    auto dialog = Loaded(0);
    ASSERT_EQ(dialog->cmbFilePath->count(), 1);
    EXPECT_EQ(dialog->cmbFilePath->currentIndex(), 0);
    EXPECT_EQ(dialog->cmbFilePath->currentText(), "");
}

TEST_F(BackRestoreDialogTest, RestoreReplacesTheAccountSetAndEndsTheProgram) {
    const QString backup = BackupWithExtraCustomer();
    // Counted before the click, because the restore replaces the file behind core::gDbAdo.
    // Afterwards the rows are counted through a connection of their own and must be one more.
    const long customers = RowCount(*core::gDbAdo, "Pub_Customer");
    auto dialog = Loaded(1);
    EXPECT_TRUE(dialog->txtFileName->text().isEmpty());
    EXPECT_FALSE(dialog->cmdBackup->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->cmbFilePath->isVisibleTo(dialog.get()));
    dialog->txtFileName->setText(backup);

    EXPECT_THROW(dialog->cmdRestore_Click(), startup::ProgramEndRequest);

    EXPECT_EQ(ui.Messages(), QStringList{"数据库" + accountSet + "恢复成功！请重新启动系统 使恢复的数据生效！"});
    auto restored = OpenFile(accountSet);
    EXPECT_EQ(RowCount(*restored, "Pub_Customer"), customers + 1);
}

// A refusal shows one message and returns normally. A ProgramEndRequest thrown here would escape
// the test body and fail it.
TEST_F(BackRestoreDialogTest, RestoreRefusesWhatCannotBeRestored) {
    struct Case {
        QString file;
        const char* message;
    };
    const Case cases[] = {
        {"", "请选需要恢复的库！"},
        {backups.filePath("missing.bak"), "所选择的库不存在，请重新选择！"},
    };
    for (const Case& c : cases) {
        ui.Reset();
        auto dialog = Loaded(1);
        dialog->txtFileName->setText(c.file);
        dialog->cmdRestore_Click();
        EXPECT_EQ(ui.Messages(), QStringList{QString::fromUtf8(c.message)});
    }
    // A live file that cannot be replaced: the warning names it and nothing ends.
    core::gDbAdo->DataSource = work.path();
    auto dialog = Loaded(1);
    dialog->txtFileName->setText(BackupWithExtraCustomer());
    ui.Reset();
    dialog->cmdRestore_Click();
    ASSERT_EQ(ui.Messages().size(), 1);
    // Only the beginning is compared; the text that follows it is left open.
    EXPECT_TRUE(ui.Messages().at(0).startsWith("当前库[" + work.path() + "]正在使用，无法恢复，"))
        << ui.Messages().at(0).toStdString();
    EXPECT_TRUE(QFileInfo(work.path()).isDir());
}

// Network mode: the management list registers two account sets of the
// server; the dialog offers those and nothing else of the server.
class ServerBackRestoreDialogTest : public BackRestoreDialogTest {
protected:
    // The check for a server comes first, so that no database is created when there is none.
    void SetUp() override {
        QV_SKIP_WITHOUT_PG_SERVER();
        BackRestoreDialogTest::SetUp();
        openDb = std::make_unique<testsupport::PgTestDatabase>("qvtmp");
        otherDb = std::make_unique<testsupport::PgTestDatabase>("qvtmp");
        managementDb = std::make_unique<testsupport::PgTestDatabase>("dbmng");
        ASSERT_TRUE(open().IsReady() && other().IsReady() && managementDb->IsReady());
        core::gDBSource = open().Server().DataSource();
        core::gDBUser = open().Server().user;
        // Takes the place of the file account set opened by the base SetUp, so dialogs loaded from
        // here on work in server mode.
        core::gDbAdo = Connect(open().Name());
        core::gDbMng = Connect(managementDb->Name());
        for (const QString& name : {open().Name(), other().Name()})
            ASSERT_TRUE(core::gDbMng->ExecSql("Insert Into DBList (DBName, ChineseName) Values ('" + name + "', '帐套')"));
        // Only other() gets the MARK row, so finding it later tells which database a backup was
        // taken from.
        ASSERT_TRUE(other().Db().ExecSql("Insert Into Pub_Customer (Code, Name) Values ('MARK', '另一帐套')"));
    }

    // Opens a further connection to a database on the test server, DBType 1 being the server kind.
    // A failed open is recorded as a test failure, but the object is returned all the same, so
    // callers do not get null.
    std::unique_ptr<platform::db::DbGate11> Connect(const QString& name) {
        auto db = std::make_unique<platform::db::DbGate11>();
        db->DBType = 1;
        db->DataSource = open().Server().DataSource();
        db->UserID = open().Server().user;
        db->DBName = name;
        EXPECT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
        return db;
    }

    testsupport::PgTestDatabase& open() { return *openDb; }
    testsupport::PgTestDatabase& other() { return *otherDb; }

    // Held by pointer because the databases may be created only after SetUp has found a server.
    std::unique_ptr<testsupport::PgTestDatabase> openDb;
    std::unique_ptr<testsupport::PgTestDatabase> otherDb;
    std::unique_ptr<testsupport::PgTestDatabase> managementDb;
};

TEST_F(ServerBackRestoreDialogTest, ListsOnlyRegisteredAccountSetsAndBacksUpTheChosenOne) {
    auto dialog = Loaded(0);
    EXPECT_TRUE(dialog->optDbType[1]->isChecked());
    QStringList listed;
    for (int i = 0; i < dialog->cmbDB->count(); ++i)
        listed << dialog->cmbDB->itemText(i);
    // Only membership matters, so both lists are sorted before they are compared.
    listed.sort();
    QStringList expected{open().Name(), other().Name()};
    expected.sort();
    EXPECT_EQ(listed, expected) << "no system database and not the management database";
    EXPECT_EQ(dialog->cmbDB->currentText(), open().Name());

    // Choosing another account set must change the proposed file name at once, before the click.
    dialog->cmbDB->setCurrentText(other().Name());
    EXPECT_TRUE(dialog->txtFileName->text().startsWith(other().Name()));
    dialog->cmdBackup_Click();
    EXPECT_EQ(ui.Messages(), QStringList{"数据库" + other().Name() + "备份成功！"});

    // The file holds the chosen account set, not the open one.
    const QString copyName = other().Name() + "_check";
    const QString backup = backups.filePath(dialog->txtFileName->text());
    // Restored under a name of its own, because other() already holds the MARK row and restoring
    // over it would prove nothing.
    ASSERT_EQ(mdlSystem::DBRestoreDatabase(backup, copyName, QString(), 1, true), "");
    auto copy = Connect(copyName);
    const auto rs = copy->OpenRs("Select Count(*) From Pub_Customer Where Code='MARK'");
    EXPECT_TRUE(rs && rs->Value(0).toInt() == 1);
    // PostgreSQL will not drop a database that still has connections, so the copy is closed first.
    copy->CloseDB();
    QString error;
    // The copy belongs to none of the fixture's PgTestDatabase objects, so the test drops it
    // itself.
    dataset::DropServerDatabase(open().Server().Login(), copyName, &error);
}

// The server's reason goes to the error log; the user is told the backup
// failed and nothing more.
TEST_F(ServerBackRestoreDialogTest, AFailedServerBackupIsToldInOneLine) {
    auto dialog = Loaded(0);
    dialog->cmbFilePath->addItem("/sys"); // a folder no one may write into
    // The appended entry is the last one, and it has to be selected because the folder offered at
    // load is still in the list.
    dialog->cmbFilePath->setCurrentIndex(dialog->cmbFilePath->count() - 1);
    dialog->cmdBackup_Click();
    EXPECT_EQ(ui.Messages(), QStringList{"数据库备份失败！"});
}

// One dialog is used twice: a missing file is refused and leaves it usable, then a real backup
// goes through. The backup comes from other() and is restored into open(), so the MARK row in
// open() shows that the data really moved.
TEST_F(ServerBackRestoreDialogTest, RestoresIntoTheChosenAccountSetAndEndsTheProgram) {
    // The quoted text is a literal file name, not a call.
    const QString backup = backups.filePath("other().bak");
    ASSERT_EQ(mdlSystem::DBBackupDatabase(backup, other().Name(), other().Db(), false), "");
    auto dialog = Loaded(1);
    dialog->txtFileName->setText(backups.filePath("missing.bak"));
    dialog->cmdRestore_Click();
    // Server mode names the missing file, while file mode answers the same case with a fixed text
    // without a path.
    EXPECT_EQ(ui.Messages(), QStringList{"文件【" + backups.filePath("missing.bak") + "】不存在，请重新选择！"});

    ui.Reset();
    dialog->txtFileName->setText(backup);
    EXPECT_THROW(dialog->cmdRestore_Click(), startup::ProgramEndRequest);
    EXPECT_EQ(ui.Messages(), QStringList{"数据库" + open().Name() + "恢复成功！请重新启动系统 使恢复的数据生效！"});
    auto restored = Connect(open().Name());
    const auto rs = restored->OpenRs("Select Count(*) From Pub_Customer Where Code='MARK'");
    EXPECT_TRUE(rs && rs->Value(0).toInt() == 1);
}

} // namespace
