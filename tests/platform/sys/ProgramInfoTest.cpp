/*
 * Checks where the program believes it is installed, what it is called and what it says about the
 * operating system. QV_PROGRAM_DIR overrides the folder Qt reports, and the tests set it through
 * ScopedEnv.
 */
#include "support/ScopedEnv.h"

#include "platform/sys/OsInfo.h"
#include "platform/sys/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace programinfotests {

using testsupport::ScopedEnv;
using namespace platform::sys;

TEST(ProgramInfo, ProgramDirIsTheExecutablesFolderUnlessOverridden) {
    {
        ScopedEnv unset("QV_PROGRAM_DIR", std::nullopt);
        EXPECT_EQ(ProgramDir(), QCoreApplication::applicationDirPath());
    }
    {
        // A value of nothing but spaces counts as no override.
        ScopedEnv blank("QV_PROGRAM_DIR", QByteArray("  "));
        EXPECT_EQ(ProgramDir(), QCoreApplication::applicationDirPath());
    }
    ScopedEnv overridden("QV_PROGRAM_DIR", QByteArray("/opt/qv/bin/"));
    EXPECT_EQ(ProgramDir(), QStringLiteral("/opt/qv/bin")) << "no trailing separator";
}

TEST(ProgramInfo, ProgramNameIsTheExecutableWithoutExtension) {
    // Tied to the name of the test binary: renaming that target breaks this expectation.
    EXPECT_EQ(ProgramName(), QStringLiteral("platform_tests"));
}

TEST(OsInfo, DescribesTheSystemThisBuildRunsOn) {
    EXPECT_FALSE(OsVersionText().isEmpty());
    EXPECT_GE(OsMajorVersion(), 0);
    // WordSize describes the build, not the system. A 32-bit build may run on either kind of
    // system, so nothing is asserted for it.
    if (QSysInfo::WordSize == 64) {
        EXPECT_TRUE(Is64BitOs());
        EXPECT_FALSE(Is32BitProgramOn64BitOs()) << "a 64-bit build is no 32-bit program";
    }
}

} // namespace programinfotests
