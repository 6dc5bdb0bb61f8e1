/*
 * Checks host address lookup, the machine globals, the acceptance of a socket layer and the naming
 * of Windows versions. Acceptance and naming are run on tables of made-up inputs, so their results
 * do not depend on the machine running the tests. What does depend on it is checked only for its
 * form, for not being empty, or against a second reading.
 */
#include "core/MachineSystemInfo.h"
#include "core/RunGlobals.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

bool IsDottedIPv4(const QString& text) {
    // This tests the form alone, four groups of one to three digits, and does not hold a group to
    // 255. The pattern is static so that it is built once.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    return dotted.match(text).hasMatch();
}

TEST(MachineSystemInfoTest, AddressOfAHostIgnoresSurroundingBlanks) {
    const QString host = QStringLiteral("  127.0.0.1  ");
    EXPECT_EQ(mdlMachine::GetIPAddress(host), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(mdlMachine::GetIPAddress(QStringLiteral(" localhost")), QStringLiteral("127.0.0.1"));
    // The top-level name "invalid" is reserved and never resolves, so the lookup has to fail, and
    // a failure gives an empty text.
    EXPECT_EQ(mdlMachine::GetIPAddress(QStringLiteral("no-such-host.invalid")), QString());
    // An empty host stands for this machine, whose address is not known here; only its form can be
    // checked.
    EXPECT_TRUE(IsDottedIPv4(mdlMachine::GetIPAddress(QString())));
}

TEST(MachineSystemInfoTest, StartUpFillsTheMachineGlobals) {
    // The globals are cleared first so that their values can only come from the start-up call, and
    // cleared again at the end so that later tests do not inherit them.
    core::ResetRunGlobals();
    core::InitMachineGlobals();
    EXPECT_TRUE(IsDottedIPv4(core::gLocalIP)) << core::gLocalIP.toStdString();
    EXPECT_FALSE(core::gComputerName.isEmpty());
    EXPECT_EQ(core::gWinUserName, mdlMachine::GetWinUserName());
    core::ResetRunGlobals();
}

TEST(MachineSystemInfoTest, SocketLayerMustOfferVersionOnePointOneAndASocket) {
    // The version word holds the major number in its low byte and the minor in its high byte:
    // 0x0001 is 1.0, 0x0900 is 0.9 and 0x0202 is 2.2. An accepted start-up leaves the message
    // alone, which is why those rows still expect "before".
    const struct {
        mdlMachine::SocketStartup startup;
        bool accepted;
        const char* message;
    } cases[] = {
        {{0, 32767, 0x0101}, true, "before"},
        {{0, 1, 0x0202}, true, "before"},
        {{0, 32767, 0x0001}, false, "Sockets version 1.0 is not supported by 32-bit Windows Sockets."},
        {{0, 32767, 0x0900}, false, "Sockets version 0.9 is not supported by 32-bit Windows Sockets."},
        {{0, 0, 0x0101}, false, "This application requires a minimum of 1 supported sockets."},
        {{10091, 32767, 0x0101}, false, "The 32-bit Windows Socket is not responding."},
    };
    for (const auto& c : cases) {
        QString message = QStringLiteral("before");
        EXPECT_EQ(mdlMachine::AcceptSocketStartup(c.startup, message), c.accepted);
        EXPECT_EQ(message, QString::fromLatin1(c.message));
    }
    QString message;
    EXPECT_TRUE(mdlMachine::StartWinsock(message));
}

TEST(MachineSystemInfoTest, VersionNamesFollowTheFamilyAndVersion) {
    using namespace mdlSystem;
    // The version number is 1 for the whole 9x family, the major number for NT and 0 for anything
    // else. It does not hang on the name: NT 10.0 has no name here but still gives 10.
    const struct {
        int platformId, major, minor;
        long ver;
        const char* name;
    } cases[] = {
        {OsPlatformWin9x, 4, 0, 1, "Windows 95"},
        {OsPlatformWin9x, 4, 10, 1, "Windows 98"},
        {OsPlatformWin9x, 4, 90, 1, "Windows Mellinnium"},
        {OsPlatformWin9x, 4, 3, 1, ""},
        {OsPlatformNT, 3, 51, 3, "Windows NT 3.51"},
        {OsPlatformNT, 4, 0, 4, "Windows NT 4.0"},
        {OsPlatformNT, 5, 0, 5, "Windows 2000"},
        {OsPlatformNT, 5, 1, 5, "Windows XP"},
        {OsPlatformNT, 5, 2, 5, "Windows 2003"},
        {OsPlatformNT, 5, 3, 5, ""},
        {OsPlatformNT, 6, 1, 6, "Windows Vista"}, // Windows 7 reports 6.1
        {OsPlatformNT, 7, 0, 7, "Windows 7"},
        {OsPlatformNT, 8, 0, 8, "Windows 8"},
        {OsPlatformNT, 10, 0, 10, ""},
        {OsPlatformOther, 12, 0, 0, "Failed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OsNameFor(c.platformId, c.major, c.minor), QString::fromLatin1(c.name)) << c.major << "." << c.minor;
        EXPECT_EQ(OsVerFor(c.platformId, c.major), c.ver);
    }
#ifndef Q_OS_WIN
    // Away from Windows both functions answer as the OsPlatformOther row of the table does.
    EXPECT_EQ(GetOSName(), QStringLiteral("Failed"));
    EXPECT_EQ(GetOSVer(), 0);
#endif
}

} // namespace
