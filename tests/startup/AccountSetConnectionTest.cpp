/*
 * Drives a program start on a stand-alone management file and the connection to a stand-alone
 * account set, with scripted answers standing in for the user. ShowWzdFile and DBAdoConnect take
 * their input from globals such as core::gDBSource and core::gDBType and leave their results in
 * core::gDbMng and core::gDbAdo, so a test sets the globals first and inspects the connections
 * afterwards. The messages, dialogs and soft ids recorded along the way show which path the start
 * took.
 */
#include "AccountSetChooserFixture.h"

#include "core/RunGlobals.h"
#include "startup/DataFolder.h"

#include <QFile>
#include <QFileInfo>

namespace {


class StandAloneConnectionTest : public testsupport::AccountSetChooserFixture {};

TEST_F(StandAloneConnectionTest, StartCopiesTheManagementFileAndOpensTheStandAloneSet) {
    const QString working = work.filePath("Data/dbmng.sys");
    // Checked before the call, so that the file found later must have been made by ShowWzdFile.
    ASSERT_FALSE(QFileInfo::exists(working));
    EXPECT_TRUE(mdlSystem::ShowWzdFile(0));
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_TRUE(QFileInfo::exists(working)) << "the work folder's Data folder is made for it";
    ASSERT_TRUE(core::gDbMng && core::gDbMng->IsOpen());
    EXPECT_EQ(core::gDbMng->DataSource, working);
    EXPECT_EQ(openedSoftIds, std::vector<long>{0});
    EXPECT_TRUE(shownDialogs.isEmpty()) << "no chooser at a stand-alone start";
}

TEST_F(StandAloneConnectionTest, DataFolderModeWorksOnItsTestCopy) {
    // With gRunInfo at 1 the working file lies beside the master under another name, instead of in
    // the work folder's Data folder as in the start above.
    core::gRunInfo = 1;
    const startup::ManagementFiles files = startup::ManagementDatabaseFiles();
    EXPECT_EQ(files.master, startup::DataFile("dbmng.sys"));
    EXPECT_EQ(files.working, startup::DataFile("dbmngtest.sys"));
    EXPECT_EQ(files.serverBackup, startup::DataFile("dbmng.mdf"));
}

TEST_F(StandAloneConnectionTest, WithoutAnyManagementFileNothingOpens) {
    // The work folder holds no copy yet, so removing the master leaves nothing to copy from. The
    // message names the working path, not the master's.
    ASSERT_TRUE(QFile::remove(folder.DataFile("dbmng.sys")));
    EXPECT_FALSE(mdlSystem::ShowWzdFile(0));
    EXPECT_EQ(ui.Messages(), QStringList{work.filePath("Data/dbmng.sys") +
                                         QStringLiteral(" 文件丢失，请修复或重新安装！")});
    EXPECT_TRUE(openedSoftIds.empty());
}

// Asked for from the main window, the chooser left without a choice returns
// to the account set that was open, its connection and user as they were.
TEST_F(StandAloneConnectionTest, AnotherSetGoesThroughTheChooserAndItsCancelReturnsToTheOpenSet) {
    ASSERT_TRUE(mdlSystem::ShowWzdFile(0));
    ASSERT_TRUE(core::gDbMng->ExecSql(
        "Insert Into DBList (DBName, ChineseName, DBSource) Values ('zt01', 'A', 'nowhere.sys')"));
    core::gDBSource = work.filePath("zt.sys");
    ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), core::gDBSource));
    ASSERT_TRUE(mdlSystem::DBAdoConnect(core::gDbAdo));
    // Kept only to compare addresses: a replaced connection to the same file would have an equal
    // DataSource and go unnoticed.
    const platform::db::DbGate11* open = core::gDbAdo.get();
    core::gUserName = QStringLiteral("Admin");

    EXPECT_NO_THROW(EXPECT_FALSE(mdlSystem::ShowWzdFile(-1)));
    EXPECT_EQ(shownDialogs, QStringList{"dlgWzdFile"});
    EXPECT_EQ(openedSoftIds, std::vector<long>{0}) << "only the first call opened a set";
    EXPECT_EQ(core::gDbAdo.get(), open);
    EXPECT_TRUE(core::gDbAdo->IsOpen());
    EXPECT_EQ(core::gDBSource, work.filePath("zt.sys"));
    EXPECT_EQ(core::gUserName, QStringLiteral("Admin"));
}

TEST_F(StandAloneConnectionTest, AnUnknownDatabaseKindEndsAtTheManagementConnection) {
    // Neither 0, the stand-alone kind, nor 1, the server kind.
    core::gDBType = 2;
    EXPECT_THROW(mdlSystem::ShowWzdFile(0), startup::ProgramEndRequest);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().at(0).startsWith(QStringLiteral("数据库可能处于装载状态中,请先删除")));
}

TEST_F(StandAloneConnectionTest, ConnectsAStandAloneSetAndReportsAMissingOne) {
    core::gDBSource = work.filePath("zt.sys");
    ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), core::gDBSource));
    EXPECT_TRUE(mdlSystem::DBAdoConnect(core::gDbAdo));
    ASSERT_TRUE(core::gDbAdo);
    EXPECT_TRUE(core::gDbAdo->IsOpen());
    EXPECT_EQ(core::gDbAdo->Password, startup::DataFilePassword());

    // The earlier success matters here: gDbAdo holds an open connection, so the null pointer below
    // shows that the failing call let it go.
    core::gDBSource = work.filePath("missing.sys");
    EXPECT_FALSE(mdlSystem::DBAdoConnect(core::gDbAdo));
    EXPECT_FALSE(core::gDbAdo) << "a failed stand-alone connection is released";
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().at(0).startsWith(QStringLiteral("连接失败！")));
    EXPECT_FALSE(QFileInfo::exists(core::gDBSource)) << "connecting never makes the file";
}

} // namespace
