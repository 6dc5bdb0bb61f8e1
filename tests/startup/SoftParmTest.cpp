/*
 * Checks how one edition's row of SoftParm is loaded into program-wide globals, and what happens
 * when the row, the table or the database is gone. Each test gets its own program folder with an
 * open configuration database, calls mdlSoftParm::InitSoftParm() and then reads the globals.
 * Between calls the tests change the table, core::gSysVer or core::gSoftID, since these decide
 * what is read. The globals outlive a test, so TearDown() resets them.
 */
#include "startup/ProgramEnd.h"
#include "startup/mdlSoftParm.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/StructureVersions.h"
#include "platform/ui/ActiveUi.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class SoftParmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        startup::InstallProgramEndHandler();
        core::gDbSys = std::make_unique<platform::db::DbGate11>();
        core::gDbSys->DataSource = folder.DataFile("qvcfg.sys");
        ASSERT_TRUE(core::gDbSys->OpenDB()) << core::gDbSys->ErrorText().toStdString();
        mdlSoftParm::InitSoftID();
        // Above 3, the lowest version at which a test below sees CheckList read, so tests start
        // with that column included.
        core::gSysVer = 5;
    }
    void TearDown() override {
        core::ResetConnections();
        core::ResetEdition();
        startup::ResetSoftParm();
        core::ResetStructureVersions();
        core::SetProgramExitHandler({});
    }

    QString LogText() {
        QFile f(folder.Path() + "/Log/ErrorOper.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    testsupport::TestProgramFolder folder;
};

// InitSoftID() has already run in SetUp(), so the edition number and the title are there before
// InitSoftParm() reads the row.
TEST_F(SoftParmTest, TheEditionIdentityAndItsRowFillTheGlobals) {
    EXPECT_EQ(core::gSoftID, 4);
    EXPECT_EQ(platform::ui::ApplicationTitle(), QStringLiteral("沐岚合同管理"));
    mdlSoftParm::InitSoftParm();
    EXPECT_EQ(core::gSoftCaption, QStringLiteral("合同管理"));
    EXPECT_EQ(startup::gSoftGridType, 4001);
    EXPECT_EQ(startup::gTableName, QStringLiteral("HTB"));
    EXPECT_EQ(startup::gTabPropInfo, QStringLiteral("TabPropInfo"));
    EXPECT_EQ(platform::ui::ApplicationTitle(), QStringLiteral("沐岚合同管理")) << "the title stays as first set";
}

TEST_F(SoftParmTest, OlderDefinitionsLeaveTheNewerColumnsAlone) {
    ASSERT_TRUE(core::gDbSys->ExecSql("UPDATE SoftParm SET CheckList = '5,6', GridType = Null, ColorObjID = Null "
                                      "WHERE SoftID = 4"));
    // Version 2 is too old for CheckList, so its '5,6' is ignored. GridType is read even here, and
    // its Null replaces the 77 with 0.
    core::gSysVer = 2;
    startup::gSoftGridType = 77;
    mdlSoftParm::InitSoftParm();
    EXPECT_TRUE(startup::gCheckList.isEmpty());
    EXPECT_EQ(startup::gSoftGridType, 0) << "a null number reads as 0";
    core::gSysVer = 3;
    mdlSoftParm::InitSoftParm();
    EXPECT_EQ(startup::gCheckList, QStringLiteral("5,6"));
}

TEST_F(SoftParmTest, WithoutItsRowTheProgramEndsAndTheLogSaysWhy) {
    // This fixture does not load the user options, the start-up step that makes the log folder, so
    // the test makes it.
    ASSERT_TRUE(QDir(folder.Path()).mkdir("Log"));
    // Each step takes away a little more: the row, the table, the database.
    const struct {
        const char* removal; // nullptr: the configuration database itself
        QString logged;
    } cases[] = {
        {"DELETE FROM SoftParm WHERE SoftID = 4", QStringLiteral("mdlSoftPramInitSoftParm() Err(0):无法读取软件配置信息")},
        {"DROP TABLE SoftParm", QStringLiteral("rs 为空 数据库访问出错！4")},
        {nullptr, QStringLiteral("gDbSys 错误数据库访问出错！4")},
    };
    // The order matters: no row can be deleted once the table is dropped, and no SQL can run once
    // gDbSys is reset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged.toStdString());
        if (c.removal)
            ASSERT_TRUE(core::gDbSys->ExecSql(c.removal));
        else
            core::gDbSys.reset();
        EXPECT_THROW(mdlSoftParm::InitSoftParm(), startup::ProgramEndRequest);
        EXPECT_TRUE(LogText().contains(c.logged)) << LogText().toStdString();
    }

    // gDbSys is still null after the last case, so edition 0 must return before it needs the
    // database.
    core::gSoftID = 0;
    startup::gTableName = QStringLiteral("HTB");
    EXPECT_NO_THROW(mdlSoftParm::InitSoftParm()) << "edition 0 reads nothing";
    EXPECT_EQ(startup::gTableName, QStringLiteral("HTB"));
}

// Edition 0 reads nothing, even with the row there: every global keeps what
// it had.
TEST_F(SoftParmTest, EditionZeroKeepsTheEarlierValues) {
    mdlSoftParm::InitSoftParm();
    // Changes the row after the first load, so a second read would show up as 新标题 and X.
    ASSERT_TRUE(core::gDbSys->ExecSql("UPDATE SoftParm SET Caption = '新标题', TableName = 'X' WHERE SoftID = 4"));
    core::gSoftID = 0;
    mdlSoftParm::InitSoftParm();
    EXPECT_EQ(core::gSoftCaption, QStringLiteral("合同管理"));
    EXPECT_EQ(startup::gTableName, QStringLiteral("HTB"));
}

// A column the table lacks leaves its global as it was; the columns after
// it are still read.
TEST_F(SoftParmTest, AMissingColumnKeepsItsValueAndTheRestIsRead) {
    ASSERT_TRUE(core::gDbSys->ExecSql("ALTER TABLE SoftParm DROP COLUMN TableColor")) << core::gDbSys->ErrorText().toStdString();
    ASSERT_TRUE(core::gDbSys->ExecSql("UPDATE SoftParm SET DftCfgFile = 'cfg.sys', ColorObjID = 9 WHERE SoftID = 4"));
    // This text is not in the table, so finding it afterwards shows that the missing column did
    // not clear the global.
    startup::gTableColor = QStringLiteral("earlier");
    mdlSoftParm::InitSoftParm();
    EXPECT_EQ(startup::gTableColor, QStringLiteral("earlier"));
    EXPECT_EQ(startup::gDftCfgFile, QStringLiteral("cfg.sys"));
    EXPECT_EQ(startup::gColorObjID, 9);
    EXPECT_EQ(startup::gTabPropInfo, QStringLiteral("TabPropInfo"));
}

} // namespace
