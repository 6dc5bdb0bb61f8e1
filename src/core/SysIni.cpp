/*
 * Loads the settings of one INI file into global variables and steers start-up when that file is
 * missing, marks a first run or cannot be read. All reads and writes go through the single object
 * that SysIniFile hands out. InitIniInfo gives that object its path, so it has to run before
 * InitDBSetInfo, which only reads. A first run and a failure both pass through RegisterControls,
 * which keeps its own run counter in the same file and may end the program before its caller does.
 */
#include "SysIni.h"

#include "FilePaths.h"
#include "MachineSystemInfo.h"
#include "Numbers.h"
#include "PassOver.h"
#include "PasswordText.h"
#include "ProgramExit.h"
#include "SettingValues.h"
#include "mdlReg.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace core {

std::unique_ptr<clsIniFile> gSysIniFile;

QString gTelePhone;
QString gMobile;
QString gQQ;
QString gEmail;
QString gURL;
QString gURLAdv;
long gRunInfo = 0;
long gShowDebug = 0;
long gFirstRun = 0;
long gHTProjName = 0;
long gAnitCodeMode = 0;
std::array<QString, 5> gExternExe;
QVariant gLanMul;
QVariant gLanDebug;
QVariant gLanKind;

QString gStrAudit = QStringLiteral("审核");
QString gStrUnAudit = QStringLiteral("反审");

QString gDBSource;
long gDBType = 0;
QString gDBUser;
QString gDBPwd;
QString gDBProj;

clsIniFile& SysIniFile() {
    // The object is made again on the first call after ResetSysIni and then has no path from here
    // until SpecifyIni is called on it.
    if (!gSysIniFile)
        gSysIniFile = std::make_unique<clsIniFile>();
    return *gSysIniFile;
}

QString SysIniPath() { return platform::sys::ProgramDir() + QStringLiteral("/qvsys.ini"); }

QString SystemSkinDir() {
    const QString defaultDir = QStringLiteral("/usr/share/qvbiz/Skin");
    const QString value =
        SysIniFile().ReadStringEx(QStringLiteral("SysInfo"), QStringLiteral("SystemSkinDir"), defaultDir).toString();
    return value.isEmpty() ? defaultDir : value;
}

void ResetSysIni() {
    // References obtained earlier from SysIniFile are dangling after this, so callers should fetch
    // the object anew instead of keeping it.
    gSysIniFile.reset();
    // The list holds addresses so that clear works on the globals themselves and not on copies.
    for (QString* text : {&gTelePhone, &gMobile, &gQQ, &gEmail, &gURL, &gURLAdv, &gDBSource, &gDBUser, &gDBPwd,
                          &gDBProj})
        text->clear();
    gRunInfo = gShowDebug = gFirstRun = gHTProjName = gAnitCodeMode = gDBType = 0;
    gExternExe.fill(QString());
    gLanMul = gLanDebug = gLanKind = QVariant();
    // The captions must be put back by hand: ReadSysInfo can switch them to English but has no
    // branch that returns them to Chinese.
    gStrAudit = QStringLiteral("审核");
    gStrUnAudit = QStringLiteral("反审");
}

} // namespace core

namespace mdlSystem {

namespace {

const QString kSysInfo = QStringLiteral("SysInfo");
const QString kDBSet = QStringLiteral("DBSet");
const QString kSysIniName = QStringLiteral("qvsys.ini");

// The support contacts and web addresses shipped with the program; empty
// until the supplier's are known.
const char* const kDefaultTelePhone = "";
const char* const kDefaultMobile = "";
const char* const kDefaultQQ = "";
const char* const kDefaultEmail = "";
const char* const kDefaultURL = "";
const char* const kDefaultURLAdv = "";

// The value trimmed; the default when it is missing or empty.
QString Text(const QString& section, const QString& key, const QString& defaultValue) {
    return core::SysIniFile().ReadStringEx(section, key, defaultValue).toString();
}

// A SysInfo key read through the leading-number rule, as a whole number.
long Number(const QString& key, const QString& defaultValue) {
    return core::LeadingInteger(Text(kSysInfo, key, defaultValue));
}

// A SysInfo key read through the leading-number rule, kept as a floating-point number.
QVariant Decimal(const QString& key, const QString& defaultValue) {
    return core::LeadingNumber(Text(kSysInfo, key, defaultValue));
}

// Truncate would wipe a file that already has content, so this may be called only after a check
// that the path does not exist. The file is closed when the local object goes out of scope.
void CreateEmptyFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        core::ThrowPathFileAccess(path);
}

// A read-only file becomes writable, as resetting its attributes does.
void MakeWritable(const QString& path) {
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    // Only the owner's read and write bits are added; the bits for group and others stay as they
    // were.
    const QFileDevice::Permissions wanted = permissions | QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // When both bits are already set nothing is changed, which spares a start from failing where
    // the permissions are sufficient but may not be altered by this user.
    if (permissions != wanted && !QFile::setPermissions(path, wanted))
        core::ThrowPathFileAccess(path);
}

void ReadSysInfo() {
    using namespace core;
    gTelePhone = Text(kSysInfo, "TelePhone", QString::fromUtf8(kDefaultTelePhone));
    gMobile = Text(kSysInfo, "Mobile", QString::fromUtf8(kDefaultMobile));
    gQQ = Text(kSysInfo, "QQ", QString::fromUtf8(kDefaultQQ));
    // The prefix is added even to an empty address, so after a read gEmail is never empty; a test
    // for a missing address has to compare with the bare prefix.
    gEmail = QStringLiteral("mailto:") + Text(kSysInfo, "Email", QString::fromUtf8(kDefaultEmail));
    gURL = Text(kSysInfo, "URL", QString::fromUtf8(kDefaultURL));
    gURLAdv = Text(kSysInfo, "URLAdv", QString::fromUtf8(kDefaultURLAdv));
    // These two flags default to 1, so an INI file just created empty turns both on.
    gRunInfo = Number("RunInfo", "1");
    gShowDebug = Number("ShowDebug", "1");
    // The default 0 keeps a newly created empty file from counting as a first run; only a file
    // that carries a 1 starts that path.
    gFirstRun = Number("FirstRun", "0");
    gHTProjName = Number("HTProjName", "0");
    gAnitCodeMode = Number("AnitCodeMode", "0");
    // The keys count from 1 and the array from 0: i = 0 reads ExternExe1 and i = 4 reads
    // ExternExe5.
    for (std::size_t i = 0; i < gExternExe.size(); ++i)
        gExternExe[i] = Text(kSysInfo, QStringLiteral("ExternExe%1").arg(i + 1), QString());
    gLanMul = Decimal("LanMul", "0");
    gLanDebug = Decimal("LanDebug", "0");
    gLanKind = Decimal("LanKind", "0");
    // Both flags must equal 1. With LanMul 1 and LanKind 0, for example, the captions keep the
    // value they had.
    if (gLanMul.toDouble() == 1 && gLanKind.toDouble() == 1) {
        gStrAudit = QStringLiteral("Audit");
        gStrUnAudit = QStringLiteral("UnAudit");
    }
}

} // namespace

void InitIniInfo() {
    try {
        const QString path = core::SysIniPath();
        // The check comes before the creation because CreateEmptyFile would empty a file that is
        // there.
        if (!QFileInfo::exists(path)) {
            platform::ui::MsgBox(QStringLiteral("系统文件 ") + kSysIniName + QStringLiteral(" 丢失,程序将不能正常运行!"),
                                 platform::ui::vbExclamation);
            CreateEmptyFile(path);
        }
        // Write access is settled before the file is used, since FirstRun and RegTimes are written
        // back to it later in the start.
        MakeWritable(path);
        core::SysIniFile().SpecifyIni(path, true);
        ReadSysInfo();
        // An ordinary start ends here with the globals filled; everything below belongs to a first
        // run.
        if (core::gFirstRun != 1)
            return;
        // The flag is cleared only after both deletions. If one of them throws, FirstRun stays 1
        // in the file and the next start tries the clearing again.
        mdlReg::DelSettingKey();
        mdlReg::DelFormPosKey();
        core::SysIniFile().WriteString(kSysInfo, QStringLiteral("FirstRun"), QStringLiteral("0"));
    } catch (...) {
        // RegisterControls ends the program itself once its counter has reached two; the exit
        // after it covers the runs in which it returns.
        RegisterControls();
        core::ExitProgram();
    }
    // A first run: the registry part of the store is clear; the user starts
    // the program again.
    RegisterControls();
    QThread::msleep(1000);
    platform::ui::MsgBox(
        QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！"),
        platform::ui::vbInformation);
    core::ExitProgram();
}

void InitDBSetInfo() {
    using namespace core;
    gDBSource = Text(kDBSet, "DBSource", QStringLiteral("127.0.0.1"));
    // If this raises, gDBSource already holds the new value while the user, password and database
    // name still hold their earlier ones.
    gDBType = WholeNumberOf(SysIniFile().ReadStringEx(kDBSet, QStringLiteral("DBType"), 0));
    gDBUser = Text(kDBSet, "DBUser", QStringLiteral("sa"));
    gDBPwd = mdlString::DecodePwd(Text(kDBSet, "DBPwd", QString()));
    // The default follows the program's name: a program named abc gets abc_mgr.
    gDBProj = Text(kDBSet, "DBProj", platform::sys::ProgramName() + QStringLiteral("_mgr"));
}

// Each step has its own trap, so a failed message, launch or counter update does not keep the
// later steps from running. The function returns to its caller on the first counted run and ends
// the program from the second on.
void RegisterControls() {
    const QChar cr(13);
    try {
        platform::ui::MsgBox(
            QStringLiteral("系统正在初始化配置控件，请在配置完后再重新启动程序，在第一次运行程序时会出现该提示，以后将不会出现！") + cr +
                QStringLiteral(" 如果反复出现该提示，建议您仔细阅读查看一下 说明.txt，Windows Vista Win7及以上系统需要设置相应的权限才能安装！ ") +
                cr +
                QStringLiteral(" 对于Windows XP(SP2)补丁及以下系统，可能会提示某些控件版本过旧，这个时候需暂时关闭杀毒软件再点击【强制绿化.bat】如果是64位操作系统点击【强制绿化-64.bat】操作。") +
                cr + QStringLiteral(" 我们软件已经全部通过360安全认证和卡巴斯基，瑞星，金山毒霸等主流杀毒软件查杀无毒为绿色软件。") + cr +
                QStringLiteral(" 请确认是否关闭了杀毒软件，确认关闭后再单击确定即可正确修复绿化，确保我们的软件能用之后，请立即重新开启相关杀毒软件！"),
            platform::ui::vbInformation);
    } catch (...) {
    }
    // The program folder, its read-me and the registration batch files that
    // lie beside the program: a missing file or a shell that cannot open it
    // is not reported, since the user can open each by hand as the message says.
    const QString programDir = platform::sys::ProgramDir();
    const auto besideProgram = [&](const QString& name) { return QDir(programDir).filePath(name); };
    // Each launch is passed over separately; in one shared block, a missing read-me would also
    // keep the batch files from being started.
    core::PassOver([&] { platform::ui::ShellOpen(programDir); });
    core::PassOver([&] { platform::ui::ShellOpen(besideProgram(QStringLiteral("说明.txt"))); });
    core::PassOver([&] { platform::ui::StartProgram(besideProgram(QStringLiteral("绿化.bat")), {}, programDir); });
    core::PassOver([&] {
        platform::ui::StartProgram(besideProgram(mdlSystem::IsWow64() != 0 ? QStringLiteral("强制绿化-64位.bat")
                                                                           : QStringLiteral("强制绿化.bat")),
                                   {}, programDir);
    });
    // Zero stands for a counter that could not be read. If only the write fails, the increased
    // value is kept and still decides below.
    long times = 0;
    try {
        times = core::SysIniFile().ReadInt(kSysInfo, QStringLiteral("RegTimes")) + 1;
        core::SysIniFile().WriteString(kSysInfo, QStringLiteral("RegTimes"), QString::number(times));
    } catch (...) {
    }
    // A stored 0 becomes 1 and returns here; a stored 1 becomes 2 and goes on to the hint. An
    // unreadable counter also returns, leaving the exit to InitIniInfo.
    if (times < 2)
        return;
    try {
        platform::ui::MsgBox(QStringLiteral("系统检测到您的操作系统是[") + mdlSystem::GetOSName() +
                                 QStringLiteral("],如果反复出现该提示，对于Win7用户请在【控制面板】-【用户账户和家庭安全】-【用户帐户】-") +
                                 cr + QStringLiteral("【更改用户账户控制设置】，进入后将滑块下移到底，然后重新启动计算机之后再运行软件！"),
                             platform::ui::vbOKOnly);
    } catch (...) {
    }
    // Because the program ends here, the restart message of InitIniInfo is reached only while the
    // count is below two.
    core::ExitProgram();
}

} // namespace mdlSystem
