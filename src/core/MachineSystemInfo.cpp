/*
 * Answers questions about the running machine by asking the platform layer and Qt, then shaping
 * the result. An address look-up first passes the socket start-up check and gives an empty address
 * if that refuses. The version functions work in two steps: one reads the running system into a
 * platform family with major and minor numbers, the other maps such numbers to a result and can be
 * called with any values. Start-up stores the address and the two names in run globals.
 */
#include "MachineSystemInfo.h"

#include "RunGlobals.h"

#include "platform/sys/MachineInfo.h"
#include "platform/sys/OsInfo.h"

#include <QOperatingSystemVersion>

#include <limits>

namespace mdlMachine {

namespace {

// The platform's sockets (Qt's) need no start-up call; this is what they
// offer when asked as a socket layer would answer.
SocketStartup PlatformSocketStartup() {
    // Result 0, the largest possible socket count and version 2.2, which together pass every check
    // in AcceptSocketStartup.
    return {0, std::numeric_limits<long>::max(), 0x0202};
}

} // namespace

QString GetIPAddress(const QString& hostName) {
    QString message;
    if (!StartWinsock(message))
        return {};
    // Trimming comes before the test for empty, so a name of blanks also asks for this computer's
    // own address.
    const QString name = hostName.trimmed();
    return name.isEmpty() ? platform::sys::LocalIPv4() : platform::sys::HostIPv4(name);
}

QString GetMachineName() {
    return platform::sys::ComputerName();
}

QString GetWinUserName() {
    return platform::sys::UserName();
}

bool AcceptSocketStartup(const SocketStartup& startup, QString& message) {
    if (startup.result != 0) {
        message = QStringLiteral("The 32-bit Windows Socket is not responding.");
        return false;
    }
    if (startup.maxSockets < 1) {
        message = QStringLiteral("This application requires a minimum of 1 supported sockets.");
        return false;
    }
    const int major = LoByte(startup.version);
    const int minor = HiByte(startup.version);
    // The minor number matters only for major 1: 0x0101 is 1.1 and passes, 0x0001 is 1.0 and is
    // refused, 0x0002 is 2.0 and passes.
    if (major < 1 || (major == 1 && minor < 1)) {
        message = QStringLiteral("Sockets version %1.%2 is not supported by 32-bit Windows Sockets.")
                      .arg(major)
                      .arg(minor);
        return false;
    }
    return true;
}

bool StartWinsock(QString& message) {
    return AcceptSocketStartup(PlatformSocketStartup(), message);
}

void StopWinsock() {}

int LoByte(quint32 value) {
    return static_cast<int>(value & 0xFF);
}

int HiByte(quint32 value) {
    // The shift brings bits 8 to 15 down and the mask drops those above: 0x0201 gives 2 here and 1
    // from LoByte.
    return static_cast<int>((value >> 8) & 0xFF);
}

} // namespace mdlMachine

namespace mdlSystem {

namespace {

struct OsVersion {
    int platformId = OsPlatformOther;
    int major = 0;
    int minor = 0;
};

OsVersion CurrentOsVersion() {
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    // Any system but Windows keeps the defaults, platform 0 and version 0.0, from which OsVerFor
    // gives 0 and OsNameFor "Failed".
    if (os.type() != QOperatingSystemVersion::Windows)
        return {};
    return {OsPlatformNT, os.majorVersion(), os.minorVersion()};
}

} // namespace

short IsWow64() {
    return platform::sys::Is32BitProgramOn64BitOs() ? 1 : 0;
}

long GetOSVer() {
    const OsVersion os = CurrentOsVersion();
    return OsVerFor(os.platformId, os.major);
}

long OsVerFor(int platformId, int major) {
    if (platformId == OsPlatformWin9x)
        return 1;
    if (platformId == OsPlatformNT)
        return major;
    return 0;
}

QString GetOSName() {
    const OsVersion os = CurrentOsVersion();
    return OsNameFor(os.platformId, os.major, os.minor);
}

QString OsNameFor(int platformId, int major, int minor) {
    if (platformId == OsPlatformWin9x) {
        // Within this family the minor number alone picks the name; major is not consulted.
        switch (minor) {
        case 0: return QStringLiteral("Windows 95");
        case 10: return QStringLiteral("Windows 98");
        case 90: return QStringLiteral("Windows Mellinnium");
        default: return {};
        }
    }
    // From here on only the NT family is left, so the major numbers below cannot be mistaken for
    // another system's.
    if (platformId != OsPlatformNT)
        return QStringLiteral("Failed");
    switch (major) {
    case 3: return QStringLiteral("Windows NT 3.51");
    case 4: return QStringLiteral("Windows NT 4.0");
    case 5:
        switch (minor) {
        case 0: return QStringLiteral("Windows 2000");
        case 1: return QStringLiteral("Windows XP");
        case 2: return QStringLiteral("Windows 2003");
        default: return {};
        }
    case 6: return QStringLiteral("Windows Vista");
    case 7: return QStringLiteral("Windows 7");
    case 8: return QStringLiteral("Windows 8");
    default: return {};
    }
}

} // namespace mdlSystem

namespace core {

void InitMachineGlobals() {
    gLocalIP = mdlMachine::GetIPAddress(QString());
    gComputerName = mdlMachine::GetMachineName();
    gWinUserName = mdlMachine::GetWinUserName();
}

} // namespace core
