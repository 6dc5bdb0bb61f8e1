/*
 * Covers the start in network mode, where the account sets are listed in a management database on
 * a PostgreSQL server. The dialog tests fill frmLoginDB directly and read the result from the
 * system INI and the core globals. The others set those globals, queue players for the modal
 * dialogs and answers for the message boxes, and then call ShowWzdFile. That call returns true
 * once a set is opened, false when naming a new database is cancelled, and throws
 * ProgramEndRequest when the program is to end. Everything must be queued beforehand, because the
 * call runs through to its result.
 */
#include "AccountSetChooserFixture.h"

#include "startup/frmLoginDB.h"
#include "controls/dlgInputDB.h"
#include "core/PasswordText.h"
#include "startup/AccountSetGrid.h"
#include "platform/grid/GridControl.h"
#include "platform/settings/IniFile.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QUuid>

#include <optional>

namespace {

using platform::ui::vbCancel;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

// Opens the INI anew on each call, so it tells what has reached the file and not what a global
// holds.
QString DBSetValue(const testsupport::TestProgramFolder& folder, const QString& key) {
    clsIniFile ini;
    ini.SpecifyIni(folder.SysIniPath(), false);
    return ini.ReadString(QStringLiteral("DBSet"), key);
}

// Settings of the test server; a port nobody listens on stands for a server that is down.
const QString kNoServer = QStringLiteral("127.0.0.1,1");

class ServerConnectionDialogTest : public testsupport::AccountSetChooserFixture {
protected:
    // Filled through its fields and driven by calling its click handlers. Modal tells how it was
    // left: 0 undecided, 1 OK, 2 Cancel.
    frmLoginDB dialog;
};

TEST_F(ServerConnectionDialogTest, StoresTrimmedSettingsWithThePasswordEncoded) {
    dialog.txtServer->setText("  db-host,5433 ");
    dialog.txtUserName->setText(" sa ");
    // Only the outer blanks go; the one inside the password belongs to it, so " p w " is stored as
    // "p w".
    dialog.txtPwd->setText(" p w ");
    dialog.txtDBName->setText(" qm_dbmng ");
    // Apply stores at once and Cancel takes nothing back: the checks below find the new values in
    // the file and in the globals although the dialog ends as cancelled.
    dialog.cmdApply_Click();
    dialog.cmdCancel_Click();
    EXPECT_EQ(dialog.Modal, 2) << "Cancel after Apply still cancels";
    EXPECT_EQ(DBSetValue(folder, "DBSource"), "db-host,5433");
    EXPECT_EQ(DBSetValue(folder, "DBUser"), "sa");
    EXPECT_NE(DBSetValue(folder, "DBPwd"), "p w") << "never the password itself";
    EXPECT_EQ(mdlString::DecodePwd(DBSetValue(folder, "DBPwd")), "p w");
    EXPECT_EQ(DBSetValue(folder, "DBProj"), "qm_dbmng");
    EXPECT_EQ(DBSetValue(folder, "DBType"), "0") << "the database kind is not the dialog's";
    EXPECT_EQ(core::gDBSource, "db-host,5433");
    EXPECT_EQ(core::gDBPwd, "p w");
    EXPECT_EQ(core::gDBProj, "qm_dbmng");

    // An emptied password is a value like any other and replaces the "p w" applied before.
    dialog.txtPwd->clear();
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Modal, 1);
    EXPECT_EQ(core::gDBPwd, "");
}

TEST_F(ServerConnectionDialogTest, InitShowsTheConnectionsSettings) {
    // The gate is never opened; Init needs only its settings.
    platform::db::DbGate11 db;
    db.DataSource = "srv";
    db.UserID = "u";
    db.Password = "secret";
    db.DBName = "proj";
    dialog.Init(db);
    const QLabel* note = dialog.findChild<QLabel*>(QStringLiteral("lblMsg"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("说明：数据库服务器填写那台安装PostgreSQL的机器的机器名称 或者IP地址 "
                                           "用户名和密码填写登陆那台安装PostgreSQL机器登陆 PostgreSQL的用户名及密码    "));
    EXPECT_EQ(dialog.txtServer->text(), "srv");
    EXPECT_EQ(dialog.txtUserName->text(), "u");
    EXPECT_EQ(dialog.txtPwd->text(), "secret");
    // The stored password is filled in, but shown masked.
    EXPECT_EQ(dialog.txtPwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.txtDBName->text(), "proj");
}

TEST_F(ServerConnectionDialogTest, TestReportsServerAndDatabaseAndWritesNothing) {
    dialog.txtServer->setText(kNoServer);
    dialog.cmdTest_Click();
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().at(0).startsWith(
        QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息：")));
    // A failed test decides nothing: the dialog is neither accepted nor cancelled, and the server
    // just typed has not reached the INI.
    EXPECT_EQ(dialog.Modal, 0);
    EXPECT_EQ(DBSetValue(folder, "DBSource"), "");
}

TEST_F(ServerConnectionDialogTest, TestOnTheServerTellsAnExistingDatabaseFromANewOne) {
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::PgTestDatabase mng("dbmng");
    ASSERT_TRUE(mng.IsReady()) << mng.ErrorText().toStdString();
    dialog.txtServer->setText(mng.Server().DataSource());
    dialog.txtUserName->setText(mng.Server().user);
    dialog.txtDBName->setText(mng.Name());
    dialog.cmdTest_Click();
    // Only the database name changes between the two tests, so the second message shows that the
    // server was reached and the database alone is missing.
    dialog.txtDBName->setText("qm_not_there");
    dialog.cmdTest_Click();
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_EQ(ui.Messages().at(0), QStringLiteral("连接服务器和数据库成功!"));
    EXPECT_EQ(ui.Messages().at(1), QStringLiteral("连接服务器成功，但是数据库qm_not_there并不存在，建议先创建数据库！"));
}

// Network mode against the test server.
class NetworkConnectionTest : public testsupport::AccountSetChooserFixture {
protected:
    // Puts the program in network mode with the given server. The kind goes into the INI as well
    // as the global, since reading the settings again would otherwise bring back the stored kind.
    void UseServer(const testsupport::PgServer& server, const QString& project) {
        core::gDBType = 1;
        folder.SetSysIniValue("DBSet", "DBType", "1"); // the dialog reads the settings again
        core::gDBSource = server.DataSource();
        core::gDBUser = server.user;
        core::gDBPwd.clear();
        core::gDBProj = project;
    }
    // The chooser, shown, is closed with the list it loaded noted.
    void NoteChooser() {
        // Only queues the player, so it has to be called before ShowWzdFile. The values are copied
        // into members because the chooser is out of reach when the call returns.
        Play<dlgWzdFile>("dlgWzdFile", [this](dlgWzdFile& chooser) {
            chooserRows = startup::DataRowCount(*chooser.grdPage);
            setVisible = chooser.tbrTop->findChild<QAction*>("Set")->isVisible();
            chooser.reject();
        });
    }
    // No real list has -1 rows, so a chooser that never came up cannot pass for an empty one,
    // which counts 0.
    int chooserRows = -1;
    bool setVisible = false;
};

TEST_F(NetworkConnectionTest, ConnectsTheManagementDatabaseAndShowsTheChooser) {
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::PgTestDatabase mng("dbmng");
    ASSERT_TRUE(mng.IsReady()) << mng.ErrorText().toStdString();
    // The single registered set, which the chooser must show as its one row.
    ASSERT_TRUE(mng.Db().ExecSql("Insert Into DBList (DBName, ChineseName) Values ('zt01', 'A')"));
    UseServer(mng.Server(), mng.Name());
    NoteChooser();
    EXPECT_THROW(mdlSystem::ShowWzdFile(0), startup::ProgramEndRequest) << "closing the chooser ends the program";
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(shownDialogs, QStringList{"dlgWzdFile"});
    EXPECT_EQ(chooserRows, 1);
    EXPECT_TRUE(setVisible);
    EXPECT_EQ(core::gDbMng->DBName, mng.Name());
}

TEST_F(NetworkConnectionTest, SettingsCorrectedInTheDialogAreUsedForTheRun) {
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::PgTestDatabase mng("dbmng");
    ASSERT_TRUE(mng.IsReady()) << mng.ErrorText().toStdString();
    UseServer(mng.Server(), mng.Name());
    // Replaces only the server that UseServer set, so the first attempt to connect fails and the
    // settings dialog comes up with the wrong address in it.
    core::gDBSource = kNoServer;
    const QString right = mng.Server().DataSource();
    Play<frmLoginDB>("frmLoginDB", [&](frmLoginDB& settings) {
        EXPECT_EQ(settings.txtServer->text(), kNoServer);
        EXPECT_EQ(settings.txtDBName->text(), mng.Name());
        // The blanks must be gone both from the global and from the INI.
        settings.txtServer->setText(" " + right + " ");
        settings.cmdOK_Click();
    });
    NoteChooser();
    EXPECT_THROW(mdlSystem::ShowWzdFile(0), startup::ProgramEndRequest);
    EXPECT_EQ(shownDialogs, QStringList({"frmLoginDB", "dlgWzdFile"}));
    EXPECT_EQ(core::gDBSource, right);
    EXPECT_EQ(DBSetValue(folder, "DBSource"), right);
    // The server was reached with the corrected settings, and its register lists no set yet.
    EXPECT_EQ(chooserRows, 0);
}

TEST_F(NetworkConnectionTest, AnUnreachableServerOffersStandAloneForThisRun) {
    core::gDBType = 1;
    core::gDBSource = kNoServer;
    // The first answer closes the message about the failed connection, the second accepts the
    // change to stand-alone. No running server is needed, as the settings point to the closed
    // port.
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbYes);
    EXPECT_TRUE(mdlSystem::ShowWzdFile(0));
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(shownDialogs, QStringList{"frmLoginDB"});
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_TRUE(ui.Messages().at(0).startsWith(QStringLiteral("连接服务器错误")));
    EXPECT_TRUE(ui.Messages().at(1).endsWith(QStringLiteral("单击是自动转为单机版，单击否将退出程序")));
    EXPECT_EQ(core::gDBType, 0);
    EXPECT_EQ(DBSetValue(folder, "DBType"), "0");
    EXPECT_EQ(openedSoftIds, std::vector<long>{0}) << "the stand-alone set opened in the same call";

    // The accepted offer has set the kind to stand-alone, so network mode must be chosen again;
    // the reset clears the messages and answers of the first round.
    core::gDBType = 1;
    ui.Reset();
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbNo);
    EXPECT_THROW(mdlSystem::ShowWzdFile(0), startup::ProgramEndRequest);
}

TEST_F(NetworkConnectionTest, DataFolderModeAlwaysUsesItsOwnManagementDatabase) {
    core::gDBType = 1;
    core::gRunInfo = 1;
    core::gDBSource = kNoServer;
    // A project name that must not survive: in this mode it is replaced even though the connection
    // then fails and the program ends.
    core::gDBProj = "qm_other";
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbNo);
    EXPECT_THROW(mdlSystem::ShowWzdFile(0), startup::ProgramEndRequest);
    EXPECT_EQ(core::gDBProj, "qm_dbmng");
}

// The management database made from a server backup of the shipped one.
class ManagementCreationTest : public NetworkConnectionTest {
protected:
    void SetUp() override {
        NetworkConnectionTest::SetUp();
        // Leaves source empty, which TearDown checks; the tests then skip themselves.
        if (!testsupport::PgTestServer())
            return;
        source.emplace("dbmng");
        ASSERT_TRUE(source->IsReady()) << source->ErrorText().toStdString();
        // The settings name a database that does not exist yet, which is what makes ShowWzdFile
        // offer to create it.
        UseServer(source->Server(), newName);
        // Puts a real server backup where the program keeps its shipped management database, so
        // that the creation has something to restore from.
        ASSERT_TRUE(source->Db().ExecSql("backup database [" + source->Name() + "] to disk='" +
                                         folder.DataFile("dbmng.mdf") + "' with init"))
            << source->Db().ErrorText().toStdString();
    }
    // The program's connections go first, because PostgreSQL refuses to drop a database that is in
    // use. The drop runs over a connection of its own to another database, and only if the test
    // got as far as creating one.
    void TearDown() override {
        core::ResetConnections();
        if (source) {
            platform::db::DbGate11 master;
            master.DBType = 1;
            master.DataSource = source->Server().DataSource();
            master.UserID = source->Server().user;
            master.DBName = "master";
            if (master.OpenDB() && master.IsDBExist(newName))
                master.ExecSql("Drop Database " + newName);
        }
        NetworkConnectionTest::TearDown();
    }
    void NameIt(const QString& code) {
        Play<dlgInputDB>("dlgInputDB", [this, code](dlgInputDB& input) {
            proposals << input.txtCode->text();
            input.txtCode->setText(code);
            input.txtName->setText(QStringLiteral("项目库"));
            input.cmdOK_Click();
        });
    }

    std::optional<testsupport::PgTestDatabase> source;
    // The random part keeps runs on the same server apart. The Id128 form has no braces or dashes,
    // so the name remains a plain one.
    const QString newName = "qm_mng_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QStringList proposals;
};

TEST_F(ManagementCreationTest, CreatesAMissingManagementDatabaseFromTheBackup) {
    QV_SKIP_WITHOUT_PG_SERVER();
    // The first name is refused: it could change what the server's commands do.
    int asked = 0;
    // One player serves both showings of the dialog; the counter decides which name it types and
    // ends at 2.
    Play<dlgInputDB>("dlgInputDB", [&](dlgInputDB& input) {
        input.txtCode->setText(asked++ == 0 ? newName + "]; drop" : newName);
        input.txtName->setText(QStringLiteral("项目库"));
        input.cmdOK_Click();
    });
    NoteChooser();
    // The boxes in turn: the offer to create the database, the refused name, the success, and the
    // chooser's offer of a first set, which is declined.
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbOK).AnswerMsgBox(vbOK).AnswerMsgBox(vbCancel);
    EXPECT_THROW(mdlSystem::ShowWzdFile(0), startup::ProgramEndRequest);
    EXPECT_EQ(ui.ScriptProblems(), "");
    ASSERT_EQ(ui.Messages().size(), 4) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(ui.Messages().at(0),
              QStringLiteral("已经连接上远程PostgreSQL服务器，但是未创建项目库,单击确定创建项目库!"));
    EXPECT_EQ(ui.Messages().at(2), QStringLiteral("已经成功创建项目库！"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(DBSetValue(folder, "DBProj"), newName);
    EXPECT_EQ(shownDialogs.last(), "dlgWzdFile");
    EXPECT_EQ(chooserRows, 0) << "the chooser lists the new, empty register and offers the first set";
    ASSERT_TRUE(core::gDbMng);
    EXPECT_TRUE(core::gDbMng->IsDBExist(newName));
}

TEST_F(ManagementCreationTest, CancellingTheNameCreatesNothingAndKeepsTheProgram) {
    QV_SKIP_WITHOUT_PG_SERVER();
    // Only the offer is accepted. The name dialog that follows is cancelled, which returns false
    // to the caller instead of ending the program.
    ui.AnswerMsgBox(vbOK);
    EXPECT_FALSE(mdlSystem::ShowWzdFile(0));
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(shownDialogs, QStringList{"dlgInputDB"});
    // UseServer put the new name in the global only, so an empty entry shows that the cancelled
    // creation stored nothing.
    EXPECT_EQ(DBSetValue(folder, "DBProj"), "");

    // Declining the offer itself is the other way out, and this one does end the program.
    ui.AnswerMsgBox(vbCancel);
    EXPECT_THROW(mdlSystem::ShowWzdFile(0), startup::ProgramEndRequest) << "refusing to create ends the program";
}

} // namespace
