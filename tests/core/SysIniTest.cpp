/*
 * Checks how the program reads its settings file at start, and what it does when the file is
 * missing, marks a first run or cannot be created. The tests put ini text into a temporary program
 * folder, run the reader and then look at the globals it filled, the file, the registry store and
 * the dialogs recorded by the scripted UI. The end of the program arrives as an exception, which a
 * fixture helper turns into a bool. Connection settings are read by a second call, made after the
 * general one.
 */
#include "core/SysIni.h"

#include "SettingsTestSupport.h"
#include "core/MachineSystemInfo.h"
#include "core/PasswordText.h"
#include "platform/base/AppError.h"
#include "platform/settings/RegistryStore.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace core;
using platform::settings::RegistryStore;
using settingstest::ProgramEnded;

using settingstest::kBase;

class SysIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The part names Postion and Setting given here are the keys that the first-run test fills
        // and then expects to be gone.
        mdlReg::InitRegKey(kBase, "Postion", "Setting", "WzdFile", "RecentFile");
        mdlReg::SetRegIni(dir.filePath("qvcfg.ini"));
    }

    // ASSERT_TRUE leaves only this helper, not the test that called it, so after a failed write
    // the calling test still runs on.
    void WriteSysIni(const QByteArray& text) { ASSERT_TRUE(settingstest::WriteBytes(SysIniPath(), text)); }

    // Runs the reader; true when it ended the program.
    bool InitIniInfoEnded() {
        // Only ProgramEnded counts as an end. An exception of another type passes through and
        // fails the test, so it cannot be mistaken for a normal ending.
        try {
            mdlSystem::InitIniInfo();
            return false;
        } catch (const ProgramEnded&) {
            return true;
        }
    }

    QString IniText() { return settingstest::FileText(SysIniPath()); }

    settingstest::SettingsSandbox sandbox;
    // The folder has to be declared before programDir, whose initialiser asks it for its path.
    // Members are destroyed in reverse order, so the environment override goes before the folder
    // does.
    QTemporaryDir dir;
    settingstest::ScopedEnv programDir{"QV_PROGRAM_DIR", dir.path()};
    platform::ui::ScriptedUi ui;
};

TEST_F(SysIniTest, AMissingFileIsReportedCreatedAndReadWithDefaults) {
    // The answer is queued before the call because the message box comes up while the reader is
    // running.
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_FALSE(InitIniInfoEnded());
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, QStringLiteral("系统文件 qvsys.ini 丢失,程序将不能正常运行!"));
    EXPECT_EQ(ui.Shown()[0].style, platform::ui::vbExclamation);
    EXPECT_TRUE(QFile::exists(SysIniPath()));
    EXPECT_EQ(gRunInfo, 1);
    EXPECT_EQ(gShowDebug, 1);
    EXPECT_EQ(gFirstRun, 0);
    EXPECT_EQ(gEmail, "mailto:");
    EXPECT_EQ(gStrAudit, QStringLiteral("审核"));

    // The test wrote no DBSet section, so these values are the defaults that follow from the file
    // the reader has just made.
    mdlSystem::InitDBSetInfo();
    EXPECT_EQ(gDBSource, "127.0.0.1");
    EXPECT_EQ(gDBType, 0);
    EXPECT_EQ(gDBUser, "sa");
    EXPECT_EQ(gDBPwd, "");
    EXPECT_EQ(gDBProj, platform::sys::ProgramName() + "_mgr");
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(SysIniTest, SysInfoKeysAreReadByTheirKind) {
    WriteSysIni("[SysInfo]\r\nRunInfo= 2.5\r\nShowDebug=abc\r\nHTProjName=1x\r\nAnitCodeMode=3.5\r\n"
                "Email=help@example.invalid\r\nURL=\r\nExternExe3=/usr/bin/calc | 计算器\r\n"
                "LanMul=1\r\nLanKind=1.0\r\nLanDebug=0.5\r\n");
    // The file is made read-only after it has been written, so that the permission check at the
    // end can show that the reader lifted the protection.
    QFile::setPermissions(SysIniPath(), QFileDevice::ReadOwner);
    EXPECT_FALSE(InitIniInfoEnded());
    EXPECT_EQ(gRunInfo, 2) << "2.5 rounds to the even neighbour";
    EXPECT_EQ(gShowDebug, 0) << "no leading number";
    // Text after a leading number is ignored, so 1x reads as 1, while abc has no leading number
    // and reads as 0.
    EXPECT_EQ(gHTProjName, 1);
    // The same rounding that takes 2.5 down to 2 takes 3.5 up to 4, as halves go to the even
    // neighbour.
    EXPECT_EQ(gAnitCodeMode, 4);
    EXPECT_EQ(gEmail, "mailto:help@example.invalid");
    EXPECT_EQ(gURL, "");
    EXPECT_EQ(gExternExe[2], QStringLiteral("/usr/bin/calc | 计算器")) << "kept whole; the main window splits it";
    EXPECT_EQ(gExternExe[0], "");
    // This setting keeps its fraction and type in a variant. Read like RunInfo, 0.5 would round to
    // 0.
    EXPECT_EQ(gLanDebug.typeId(), QMetaType::Double);
    EXPECT_EQ(gLanDebug.toDouble(), 0.5);
    // LanKind is written as 1.0 and still counts as one, so it is compared as a number and not as
    // text.
    EXPECT_EQ(gStrAudit, "Audit");
    EXPECT_EQ(gStrUnAudit, "UnAudit");
    EXPECT_TRUE(QFile::permissions(SysIniPath()).testFlag(QFileDevice::WriteOwner)) << "made writable";
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(SysIniTest, AuditCaptionsChangeOnlyForLanguageKindOne) {
    WriteSysIni("[SysInfo]\r\nLanMul=1\r\nLanKind=0\r\n");
    EXPECT_FALSE(InitIniInfoEnded());
    EXPECT_EQ(gStrAudit, QStringLiteral("审核"));
    EXPECT_EQ(gStrUnAudit, QStringLiteral("反审"));
}

TEST_F(SysIniTest, ConnectionSettingsDecodeThePasswordAndRejectANonNumericType) {
    // The stored form is made with the program's own encoder, so the test checks the round trip.
    // The Chinese character covers text beyond ASCII.
    const QString encoded = mdlString::EncodePwd(QStringLiteral("s3cret密"));
    WriteSysIni("[DBSet]\r\nDBSource= db.local,1433 \r\nDBType=1\r\nDBUser=qv\r\nDBPwd=" + encoded.toUtf8() +
                "\r\nDBProj=qv_mgr\r\n");
    EXPECT_FALSE(InitIniInfoEnded());
    mdlSystem::InitDBSetInfo();
    EXPECT_EQ(gDBSource, "db.local,1433");
    EXPECT_EQ(gDBType, 1);
    EXPECT_EQ(gDBUser, "qv");
    EXPECT_EQ(gDBPwd, QStringLiteral("s3cret密"));
    EXPECT_EQ(gDBProj, "qv_mgr");
    // Reading must not write the decoded password back into the file.
    EXPECT_FALSE(IniText().contains("s3cret"));

    // Unlike ShowDebug=abc, which quietly becomes 0, a connection type without a number raises
    // error 13, the VB type mismatch.
    SysIniFile().WriteString("DBSet", "DBType", "net");
    try {
        mdlSystem::InitDBSetInfo();
        FAIL() << "a type that is no number goes to the caller's trap";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.Number(), 13);
    }
}

TEST_F(SysIniTest, AFirstRunClearsTheRegistryPartAndEndsTheProgram) {
    RegistryStore store;
    store.WriteDWord(kBase + "\\Setting", "Old", 1);
    // This value lies one key deeper than Postion, so the clean-up has to remove a key together
    // with its subkeys.
    store.WriteDWord(kBase + "\\Postion\\frmMain", "State", 2);
    store.WriteString(kBase + "\\Postion\\dlgBackRestore", "cmbPath", "C:\\a\r");
    WriteSysIni("[SysInfo]\r\nFirstRun=1\r\n");

    EXPECT_TRUE(InitIniInfoEnded());
    EXPECT_FALSE(store.KeyExists(kBase + "\\Setting"));
    EXPECT_FALSE(store.KeyExists(kBase + "\\Postion"));
    // The mark is set back to 0 before the program ends. If it stayed at 1, each later start would
    // clear the registry part and end again.
    EXPECT_EQ(SysIniFile().ReadString("SysInfo", "FirstRun"), "0");
    EXPECT_EQ(SysIniFile().ReadString("SysInfo", "RegTimes"), "1");
    const QStringList shown = ui.Messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("系统正在初始化配置控件，")));
    // Lines in this message are parted by a bare carriage return, so the text has four of them and
    // no line feed.
    EXPECT_EQ(shown[0].count(QChar(13)), 4);
    EXPECT_FALSE(shown[0].contains(QChar(10)));
    EXPECT_EQ(shown[1], QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！"));
    // The step opens the program folder and its read-me and starts the
    // registration batch files beside the program.
    const QString programDir = platform::sys::ProgramDir();
    const auto opened = ui.ShownOf(platform::ui::DialogKind::ShellOpen);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].text, programDir);
    EXPECT_EQ(opened[1].text, QDir(programDir).filePath(QStringLiteral("说明.txt")));
    const auto started = ui.ShownOf(platform::ui::DialogKind::StartProgram);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].text, QDir(programDir).filePath(QStringLiteral("绿化.bat")));
    // Which second batch file is started depends on the machine running the test, so the expected
    // name is worked out with the same IsWow64 call.
    EXPECT_EQ(started[1].text, QDir(programDir).filePath(mdlSystem::IsWow64() != 0
                                                             ? QStringLiteral("强制绿化-64位.bat")
                                                             : QStringLiteral("强制绿化.bat")));

    // The next start runs normally.
    ui.Reset();
    EXPECT_FALSE(InitIniInfoEnded());
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(SysIniTest, ASecondRegistrationGivesTheSystemHintAndEnds) {
    // One registration is already on record. The step raises the count to 2 and shows the hint
    // about the operating system in place of the first-run text.
    WriteSysIni("[SysInfo]\r\nRegTimes=1\r\n");
    // RegisterControls is called directly, without InitIniInfo before it, so the test itself
    // points the ini object at the file.
    SysIniFile().SpecifyIni(SysIniPath(), true);
    bool ended = false;
    try {
        mdlSystem::RegisterControls();
    } catch (const ProgramEnded&) {
        ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(SysIniFile().ReadString("SysInfo", "RegTimes"), "2");
    const QStringList shown = ui.Messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("系统检测到您的操作系统是[") + mdlSystem::GetOSName() + "],"));
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::MessageBox)[1].style, platform::ui::vbOKOnly);
}

TEST_F(SysIniTest, AFileThatCannotBeMadeRunsTheRegistrationStepAndEnds) {
    // This overrides the fixture's folder for the length of the test. Because the folder does not
    // exist, the missing file cannot be created in it, and the reader goes on from its warning to
    // the registration step.
    settingstest::ScopedEnv missingFolder("QV_PROGRAM_DIR", dir.filePath("no/such/folder"));
    EXPECT_TRUE(InitIniInfoEnded());
    const QStringList shown = ui.Messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("系统文件 qvsys.ini")));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("系统正在初始化配置控件")));
}

} // namespace
