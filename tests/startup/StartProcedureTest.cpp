/*
 * Checks how the command line is cleaned and how the start-up sequence runs as a whole: what it
 * fills in, where a failure stops it, and what a missing database or a second copy leads to. A
 * sequence test prepares the files of its own program folder, calls StartSequence(), which starts
 * from reset globals, and then reads globals, messages and the error log. Only the test of the
 * second copy goes through mdlMain::Main().
 */
#include "StartSequenceFixture.h"

#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/sys/SingleInstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Cut at the first TAB, then at the first "/" (a line beginning with one
// cleans to nothing), quotes gone, blanks trimmed.
TEST(GetCmdLine, CutsAtTheFirstTabThenAtTheFirstSlash) {
    struct Case {
        QStringList arguments;
        const char* cleaned;
    };
    // For " x /y\tz" the TAB cut leaves " x /y", the slash cut " x " and trimming "x". A quoted
    // path that starts with a slash keeps only its opening quote after the cut, and that is
    // removed too. The backslash paths contain no "/", so they survive with their inner blank.
    const Case cases[] = {
        {{}, ""},
        {{"   "}, ""},
        {{"\"\"\"\""}, ""},
        {{"/s"}, ""},
        {{"/Debug"}, ""},
        {{"word", "/x"}, "word"},
        {{"/s", "/home/u/zt.sys"}, ""},
        {{"a\tb /c"}, "a"},
        {{"a /b\tc"}, "a"},
        {{"a\t/b"}, "a"},
        {{" x /y\tz"}, "x"},
        {{"/home/u/zt.sys"}, ""},
        {{"/2024"}, ""},
        {{"a/b"}, "a"},
        {{"\"/data/my file.sys\""}, ""},
        {{"\"D:\\data\\my file.sys\""}, "D:\\data\\my file.sys"},
        {{"D:\\data\\zt.sys", "/s"}, "D:\\data\\zt.sys"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlMain::GetCmdLine(c.arguments), QString::fromUtf8(c.cleaned)) << c.arguments.join('|').toStdString();
}

using StartSequenceTest = testsupport::StartSequenceFixture;

TEST_F(StartSequenceTest, ReadsEverySettingAndOpensTheLocalDatabases) {
    // Takes away any log folder already there, so the one found after the start was made by the
    // start.
    ASSERT_TRUE(QDir(folder.Path() + "/Log").removeRecursively());
    StartSequence();
    EXPECT_EQ(ui.ScriptProblems(), "");
    ASSERT_TRUE(core::gDbSys && core::gDbSys->IsOpen());
    EXPECT_TRUE(core::gDbLan) << "the language database object exists even when closed";
    EXPECT_EQ(core::gRunInfo, 0);
    EXPECT_EQ(core::gSoftCaption, QStringLiteral("合同管理"));
    EXPECT_GT(core::gSysVer, 0);
    EXPECT_FALSE(core::gComputerName.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(core::gLoginTime).hasMatch());
    EXPECT_TRUE(QDir(folder.Path() + "/Log").exists()) << "the user options make the log folder";
    // Count(*) gives a row even for an empty table, so the check is that the start left no hide
    // flag Null.
    auto rs = core::gDbSys->OpenRs("Select Count(*) As N From AnlyList Where IsHide Is Null");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("N").toInt(), 0);
    EXPECT_EQ(LogLines(), QStringList());
}

// A run-time error in one step (here the connection kind of the system INI
// is no number) ends the sequence there: the steps before it have done their
// work, none after it runs, and the error log gets one line.
TEST_F(StartSequenceTest, TheFirstFailingStepSkipsTheRestAndIsLoggedOnce) {
    folder.SetSysIniValue("SysInfo", "Mobile", "13800000000");
    // This text cannot become a number, which raises error 13. The sequence handles the error
    // itself, so StartSequence() returns normally and the globals show how far it came.
    folder.SetSysIniValue("DBSet", "DBType", "abc");
    StartSequence();
    EXPECT_EQ(core::gStrAudit, QStringLiteral("审核"));
    EXPECT_EQ(core::gMobile, QStringLiteral("13800000000")) << "the system INI was read";
    EXPECT_EQ(core::gDBSource, QStringLiteral("127.0.0.1")) << "read before the failing value";
    EXPECT_EQ(core::gDBUser, QString()) << "read after it";
    EXPECT_EQ(core::gRemindMinutes, 0) << "the user options were not loaded";
    EXPECT_FALSE(core::gDbSys) << "the local databases were not opened";
    EXPECT_EQ(startup::gStrGridListIndex, QString()) << "the edition's row was not read";
    EXPECT_EQ(core::gComputerName, QString());
    EXPECT_EQ(core::gLoginTime, QString());
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" mdlSystemInitSysInfo() Err(13):类型不匹配"))) << lines[0].toStdString();
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StartSequenceTest, AMissingConfigurationDatabaseEndsTheProgramWithItsMessage) {
    ASSERT_TRUE(QFile::remove(folder.DataFile("qvcfg.sys")));
    // Unlike the failed conversion above, a missing database is not just logged: the end of the
    // program leaves StartSequence() as an exception, after the message was shown.
    EXPECT_THROW(StartSequence(), startup::ProgramEndRequest);
    ASSERT_FALSE(ui.Messages().isEmpty());
    EXPECT_EQ(ui.Messages().last(),
              QStringLiteral("系统文件丢失【") + folder.DataFile("qvcfg.sys") + QStringLiteral("】，请重新安装软件！"));
}

TEST_F(StartSequenceTest, ASecondCopyOnlySaysSo) {
    // The second guard finds the name taken by the first, which stays in scope until the test
    // ends.
    const platform::sys::SingleInstanceGuard first(QStringLiteral("qv-start-test"));
    const platform::sys::SingleInstanceGuard second(QStringLiteral("qv-start-test"));
    ASSERT_TRUE(second.AlreadyRunning());
    bool windowMade = false;
    // The factory only records that it was called. It can return no window, because Main() has to
    // leave before it needs one.
    startup::StartWindows windows{nullptr, [&] {
                                      windowMade = true;
                                      return std::unique_ptr<startup::MainWindowPort>();
                                  }};
    EXPECT_EQ(mdlMain::Main({}, windows, second), nullptr);
    EXPECT_FALSE(windowMade);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("程序") + platform::sys::ProgramName() +
                                         QStringLiteral(" 已经运行！")});
    // Without this file, the second copy stopped before any settings were written to the folder.
    EXPECT_FALSE(QFile::exists(folder.Path() + "/qvcfg.ini"));
}

} // namespace
