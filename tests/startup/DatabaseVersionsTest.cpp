/*
 * Checks how version numbers are read from an account set and from the configuration database.
 * Each case builds a new file database from a list of SQL statements and expects the largest
 * stored value, or 0 when the rows or the table are missing. GetDBVer also stores its result in
 * core::gDBVer and can change startup::gUsePermGroup, so these are set before each call and reset
 * after each test.
 */
#include "startup/AccountSetParameters.h"
#include "startup/DatabaseVersions.h"

#include "core/StructureVersions.h"
#include "platform/db/DbGate11.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::db::DbGate11;

// A fresh file database for each case, with the statements run on it.
class DatabaseVersionsTest : public ::testing::Test {
protected:
    void TearDown() override {
        core::gDBVer = 0;
        startup::ResetParmSet();
    }

    // Gives null when the file cannot be made or opened, or at the first statement that fails, so
    // callers check the result before using it.
    std::unique_ptr<DbGate11> NewDb(const QStringList& statements) {
        auto db = std::make_unique<DbGate11>();
        // Counting up gives v1.sys, v2.sys and so on, which lets one test hold several databases
        // in the same folder.
        db->DataSource = dir.filePath(QStringLiteral("v%1.sys").arg(++made));
        if (!DbGate11::CreateFileDB(db->DataSource) || !db->OpenDB())
            return nullptr;
        for (const QString& sql : statements)
            if (!db->ExecSql(sql))
                return nullptr;
        return db;
    }

    QTemporaryDir dir;
    int made = 0;
};

// The largest version counts, whatever the row order; an account set above
// 14 switches the permission groups on, one at 14 or below leaves the switch
// as the caller had it; a table without rows or no table at all is version 0.
TEST_F(DatabaseVersionsTest, TheAccountSetVersionIsTheLargestAndAbove14SwitchesOnPermissionGroups) {
    const struct {
        const char* name;
        QStringList statements;
        long version;
        long usePermGroup; // starting from 7
    } cases[] = {
        {"14 and 15",
         {"CREATE TABLE Sys_DBInfo (DBVer int)", "INSERT INTO Sys_DBInfo (DBVer) VALUES (15)",
          "INSERT INTO Sys_DBInfo (DBVer) VALUES (14)"},
         15, 1},
        {"largest 14",
         {"CREATE TABLE Sys_DBInfo (DBVer int)", "INSERT INTO Sys_DBInfo (DBVer) VALUES (14)",
          "INSERT INTO Sys_DBInfo (DBVer) VALUES (9)"},
         14, 7},
        {"no rows", {"CREATE TABLE Sys_DBInfo (DBVer int)"}, 0, 7},
        {"no table", {}, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto db = NewDb(c.statements);
        ASSERT_TRUE(db);
        // No case has version 99, so a call that failed to store its result would show up. The 7
        // likewise tells an untouched switch from one set to 1.
        core::gDBVer = 99;
        startup::gUsePermGroup = 7;
        EXPECT_EQ(mdlSystem::GetDBVer(*db), c.version);
        EXPECT_EQ(core::gDBVer, c.version);
        EXPECT_EQ(startup::gUsePermGroup, c.usePermGroup);
    }
    // Never opened, so there is no version to read; the 99 left in the global must still be
    // replaced by 0.
    DbGate11 closed;
    core::gDBVer = 99;
    EXPECT_EQ(mdlSystem::GetDBVer(closed), 0);
    EXPECT_EQ(core::gDBVer, 0);
}

TEST_F(DatabaseVersionsTest, TheConfigurationVersionsAreTheLargestOfTheirTablesAndZeroWithoutThem) {
    // The largest value is in the last row of DBInfo (3, then 7) and in the first row of SysVer
    // (12, then 4), so taking simply the first or the last row would fail one of the checks.
    const auto versioned =
        NewDb({"CREATE TABLE DBInfo (DBVer int, DBSysVer int)", "INSERT INTO DBInfo (DBVer, DBSysVer) VALUES (1, 3)",
               "INSERT INTO DBInfo (DBVer, DBSysVer) VALUES (1, 7)", "CREATE TABLE SysVer (ValueF int)",
               "INSERT INTO SysVer (ValueF) VALUES (12)", "INSERT INTO SysVer (ValueF) VALUES (4)"});
    ASSERT_TRUE(versioned);
    EXPECT_EQ(mdlSystem::GetDBSysVer(*versioned), 7);
    EXPECT_EQ(mdlSystem::GetSysVer(*versioned), 12);

    // A database without tables, which must read as version 0 and not as an error.
    const auto bare = NewDb({});
    ASSERT_TRUE(bare);
    EXPECT_EQ(mdlSystem::GetDBSysVer(*bare), 0);
    EXPECT_EQ(mdlSystem::GetSysVer(*bare), 0);
}

} // namespace
