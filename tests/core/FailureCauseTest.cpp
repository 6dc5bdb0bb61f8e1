// The words the user reads for a failed save or read: what the engines and
// the file system say in English becomes a cause in Chinese, with what to do.
#include "core/FailureCause.h"

#include <gtest/gtest.h>

namespace {

struct FaultCase {
    const char* description;
    core::StorageFault fault;
};

TEST(FailureCauseTest, EngineAndFileSystemWordsTellTheFault) {
    const FaultCase cases[] = {
        {"database or disk is full", core::StorageFault::DiskFull},
        {"could not extend file \"base/16384/2619\": No space left on device", core::StorageFault::DiskFull},
        {"ERROR:  could not write to file \"pg_wal/xlogtemp\": No space left on device", core::StorageFault::DiskFull},
        {"attempt to write a readonly database Unable to fetch row", core::StorageFault::ReadOnly},
        {"Read-only file system", core::StorageFault::ReadOnly},
        {"ERROR:  cannot execute UPDATE in a read-only transaction", core::StorageFault::ReadOnly},
        {"Permission denied (D:/backup/zt.sys20260101.bak)", core::StorageFault::ReadOnly},
        {"database disk image is malformed Unable to execute statement", core::StorageFault::Damaged},
        {"file is not a database", core::StorageFault::Damaged},
        {"ERROR:  invalid page in block 4 of relation base/16384/16402", core::StorageFault::Damaged},
        {"UNIQUE constraint failed: Pub_Customer.Code", core::StorageFault::Other},
        {"", core::StorageFault::Other},
    };
    for (const FaultCase& c : cases)
        EXPECT_EQ(core::StorageFaultOf(QString::fromUtf8(c.description)), c.fault) << c.description;
}

TEST(FailureCauseTest, EachFaultIsSaidInItsOwnWordsAndOtherEngineTextsStayInTheLog) {
    using core::FailureCauseForUser;
    using core::ReadFailureCauseForUser;
    EXPECT_EQ(FailureCauseForUser(QStringLiteral("database or disk is full"), false),
              QString::fromUtf16(core::kDiskFullCause));
    EXPECT_EQ(FailureCauseForUser(QStringLiteral("attempt to write a readonly database"), false),
              QString::fromUtf16(core::kReadOnlyCause));
    EXPECT_EQ(FailureCauseForUser(QStringLiteral("database disk image is malformed"), false),
              QString::fromUtf16(core::kDamagedCause));
    // A dropped connection is said as such whatever the engine's words.
    EXPECT_EQ(FailureCauseForUser(QStringLiteral("server closed the connection unexpectedly"), true),
              QString::fromUtf16(core::kConnectionLostCause));
    EXPECT_EQ(ReadFailureCauseForUser(QStringLiteral("no connection to the server"), true),
              QString::fromUtf16(core::kConnectionLostCause));
    // The system's own reasons stand; an engine's other words never reach the user.
    EXPECT_EQ(FailureCauseForUser(QStringLiteral("单据明细无法保存"), false), QStringLiteral("单据明细无法保存"));
    EXPECT_EQ(FailureCauseForUser(QStringLiteral("no such column: NoSuchColumn"), false),
              QStringLiteral("数据库未能完成这次保存，详细原因已写入错误日志。"));
    EXPECT_EQ(ReadFailureCauseForUser(QStringLiteral("no such column: NoSuchColumn"), false),
              QStringLiteral("数据库未能读出这些数据，详细原因已写入错误日志。"));
}

} // namespace
