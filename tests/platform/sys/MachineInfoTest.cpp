/*
 * Checks the functions that report the user name, the computer name and IPv4 addresses. ScopedEnv
 * sets the environment variables for one block at a time, so the user name cases stay independent
 * of the account running them. The computer name and address tests ask the real machine, and so
 * check only what holds on differing hosts.
 */
#include "support/ScopedEnv.h"

#include "platform/sys/MachineInfo.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace machineinfotests {

using testsupport::ScopedEnv;
using namespace platform::sys;

TEST(MachineInfo, UserNameComesFromUsernameThenUser) {
    {
        ScopedEnv windowsName("USERNAME", QByteArray("张三"));
        ScopedEnv unixName("USER", QByteArray("zhangsan"));
        EXPECT_EQ(UserName(), QStringLiteral("张三"));
    }
    {
        // Without USERNAME the lookup falls through to USER; above, with both set, USERNAME won.
        ScopedEnv windowsName("USERNAME", std::nullopt);
        ScopedEnv unixName("USER", QByteArray("zhangsan"));
        EXPECT_EQ(UserName(), QStringLiteral("zhangsan"));
    }
    ScopedEnv windowsName("USERNAME", std::nullopt);
    ScopedEnv unixName("USER", std::nullopt);
    EXPECT_EQ(UserName(), QString());
}

TEST(MachineInfo, ComputerNameIsKnown) {
    EXPECT_FALSE(ComputerName().isEmpty());
}

TEST(MachineInfo, HostAddressResolvesTrimmedNamesAndAddresses) {
    EXPECT_EQ(HostIPv4(QStringLiteral("  192.168.10.20 ")), QStringLiteral("192.168.10.20"));
    EXPECT_EQ(HostIPv4(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    // The .invalid domain is reserved and resolves nowhere, so this exercises a failed lookup,
    // which yields an empty string.
    EXPECT_EQ(HostIPv4(QStringLiteral("no-such-host.invalid")), QString());
    EXPECT_EQ(HostIPv4(QStringLiteral("   ")), QString());
}

TEST(MachineInfo, LocalAddressIsAnIPv4AddressOthersCanReach) {
    // Empty on a machine without a network: no loopback address stands in.
    const QString text = LocalIPv4();
    if (text.isEmpty())
        return;
    // The only captured group is the first octet, which is enough to tell 127.x.x.x apart below.
    static const QRegularExpression dottedQuad(QStringLiteral(R"(^(\d{1,3})\.\d{1,3}\.\d{1,3}\.\d{1,3}$)"));
    const QRegularExpressionMatch match = dottedQuad.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_NE(match.captured(1), QLatin1String("127"));
}

} // namespace machineinfotests
