#include "startup/ProgramEnd.h"
#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/ScriptedUi.h"
#include "support/CoreGlobalsReset.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(GetCmdLine, KeepsOnlyWhatStandsBeforeTabsAndSlashes) {
    struct Case {
        QStringList arguments;
        const char* cleaned;
    };
    const Case cases[] = {
        {{}, ""},
        {{"   "}, ""},
        {{"\"\"\"\""}, ""},
        {{"/s"}, ""},
        {{"word", "/x"}, "word"},
        {{"a\tb/c"}, "a"},
        {{"\"/data/my file.sys\""}, ""},
        {{"\"D:\\data\\my file.sys\""}, "D:\\data\\my file.sys"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlMain::GetCmdLine(c.arguments), QString::fromUtf8(c.cleaned)) << c.arguments.join('|').toStdString();
}

// A program folder of its own, a registry of its own and every start-up
// global in its start state.
class StartSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(registry.isValid());
        qputenv("QV_REGISTRY_DIR", registry.path().toUtf8());
        startup::InstallProgramEndHandler();
    }
    void TearDown() override {
        testsupport::ResetCoreGlobals();
        startup::ResetSoftParm();
        core::SetProgramExitHandler({});
        qunsetenv("QV_REGISTRY_DIR");
    }

    testsupport::TestProgramFolder folder;
    QTemporaryDir registry;
    platform::ui::ScriptedUi ui;
};

TEST_F(StartSequenceTest, ReadsEverySettingAndOpensTheLocalDatabases) {
    mdlSoftParm::InitSoftID();
    mdlSystem::InitSysInfo();
    EXPECT_EQ(ui.ScriptProblems(), "");
    ASSERT_TRUE(core::gDbSys && core::gDbSys->IsOpen());
    EXPECT_TRUE(core::gDbLan) << "the language database object exists even when closed";
    EXPECT_EQ(core::gRunInfo, 0);
    EXPECT_EQ(core::gSoftCaption, QStringLiteral("合同管理"));
    EXPECT_GT(core::gSysVer, 0);
    EXPECT_FALSE(core::gComputerName.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(core::gLoginTime).hasMatch());
    EXPECT_TRUE(QDir(folder.Path() + "/Log").exists()) << "the user options make the log folder";
    auto rs = core::gDbSys->OpenRs("Select Count(*) As N From AnlyList Where IsHide Is Null");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("N").toInt(), 0);
}

TEST_F(StartSequenceTest, AMissingConfigurationDatabaseEndsTheProgramWithItsMessage) {
    ASSERT_TRUE(QFile::remove(folder.DataFile("qvcfg.sys")));
    mdlSoftParm::InitSoftID();
    EXPECT_THROW(mdlSystem::InitSysInfo(), startup::ProgramEndRequest);
    ASSERT_FALSE(ui.Messages().isEmpty());
    EXPECT_EQ(ui.Messages().last(),
              QStringLiteral("系统文件丢失【") + folder.DataFile("qvcfg.sys") + QStringLiteral("】，请重新安装软件！"));
}

TEST_F(StartSequenceTest, ASecondCopyOnlySaysSo) {
    const platform::sys::SingleInstanceGuard first(QStringLiteral("qv-start-test"));
    const platform::sys::SingleInstanceGuard second(QStringLiteral("qv-start-test"));
    ASSERT_TRUE(second.AlreadyRunning());
    bool windowMade = false;
    startup::StartWindows windows{nullptr, [&] {
                                      windowMade = true;
                                      return std::unique_ptr<startup::MainWindowPort>();
                                  }};
    EXPECT_EQ(mdlMain::Main({}, windows, second), nullptr);
    EXPECT_FALSE(windowMade);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("程序") + platform::sys::ProgramName() +
                                         QStringLiteral(" 已经运行！")});
    EXPECT_FALSE(QFile::exists(folder.Path() + "/qvcfg.ini"));
}

} // namespace
