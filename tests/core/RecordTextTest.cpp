/*
 * Turns one database record into lines of "header: value" text and compares the whole result.
 * SetUp builds a file database with one row and installs a column lookup for grid type 30;
 * GetTextFromRs then combines that column list with the open recordset. The lookup and the program
 * folder variable are process-wide, so TearDown takes both back before another test runs.
 */
#include "core/RecordText.h"

#include "platform/db/DbGate11.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Grid type 30 shows a contract; its last column is never written out.
class RecordTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("QV_PROGRAM_DIR", dir.path().toUtf8());
        // The error log is written into this folder and read back by the null-recordset test.
        ASSERT_TRUE(QDir(dir.path()).mkpath("Log"));
        const QString file = dir.filePath("t.sys");
        ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(file));
        db.DataSource = file;
        ASSERT_TRUE(db.OpenDB());
        ASSERT_TRUE(db.ExecSql("CREATE TABLE HTB (ID int, Code varchar(20), Name varchar(50), SignDate datetime, "
                               "Amount float, Age int, age2 int, GroupName varchar(20), Memo varchar(50))"));
        // The time of day and the NULL memo matter: the expected text shows the date alone and
        // keeps the memo's header with nothing after it.
        ASSERT_TRUE(db.ExecSql("INSERT INTO HTB (ID, Code, Name, SignDate, Amount, Age, age2, GroupName, Memo) "
                               "VALUES (1, 'HT-01', '厂房租赁', #2024-03-05 10:20:00#, 1250.5, 3, 4, '租赁', NULL)"));
        core::SetGridColumnsLookup([](int gridType) {
            std::vector<core::GridColumnText> columns;
            // Other grid types get an empty list, which must give an empty but valid text.
            if (gridType != 30)
                return columns;
            columns = {
                {"Code", "合同编号", 0, false}, {"Name", "合同名称", 0, false}, {"SignDate", "签订日期", 7, false},
                {"Amount", "金额", 0, true},    {"AGE", "年限", 0, false},       {"Age", "年限", 0, false},
                {"age2", "期数", 0, false},      {"groupNAME", "分组", 0, false}, {"NoSuchField", "无", 0, false},
                {"Memo", "备注", 0, false},      {"ID", "序号", 0, false},
            };
            return columns;
        });
    }
    void TearDown() override {
        core::ResetGridColumnsLookup();
        qunsetenv("QV_PROGRAM_DIR");
    }

    // Declared before db, so it is destroyed after it: the database object is gone before the
    // folder is removed.
    QTemporaryDir dir;
    platform::db::DbGate11 db;
};

TEST_F(RecordTextTest, OneLinePerShownColumn) {
    const platform::db::RecordsetPtr rs = db.OpenRs("SELECT * FROM HTB");
    ASSERT_TRUE(rs);
    // "AGE" differs from "Age" in letter case only, so it is shown; the last column (ID) never is.
    EXPECT_EQ(mdlJxc::GetTextFromRs(30, rs.get(), 0).toString(),
              "合同编号: HT-01\r\n合同名称: 厂房租赁\r\n签订日期: 2024-03-05\r\n年限: 3\r\n期数: 4\r\n备注: \r\n");
    // With 1 as the last argument the Amount line appears; with 0 it is left out, as its column
    // has the flag set to true.
    EXPECT_EQ(mdlJxc::GetTextFromRs(30, rs.get(), 1).toString(),
              "合同编号: HT-01\r\n合同名称: 厂房租赁\r\n签订日期: 2024-03-05\r\n金额: 1250.5\r\n年限: 3\r\n期数: 4\r\n"
              "备注: \r\n");
}

TEST_F(RecordTextTest, EmptyWithoutRowsAndEmptyTextWithoutColumns) {
    const platform::db::RecordsetPtr none = db.OpenRs("SELECT * FROM HTB WHERE 1=2");
    // No row gives an invalid QVariant, which toString() alone could not tell from an empty text.
    const QVariant text = mdlJxc::GetTextFromRs(30, none.get(), 1);
    EXPECT_FALSE(text.isValid()) << "Empty, not the empty text";

    const platform::db::RecordsetPtr rs = db.OpenRs("SELECT * FROM HTB");
    const QVariant unknown = mdlJxc::GetTextFromRs(31, rs.get(), 1);
    EXPECT_TRUE(unknown.isValid());
    EXPECT_EQ(unknown.toString(), "");

    // A null recordset gives an invalid value too, but is also logged as error 91.
    EXPECT_FALSE(mdlJxc::GetTextFromRs(30, nullptr, 1).isValid());
    QFile log(dir.filePath("Log/ErrorOper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(" GetTextFromRs() Err(91)"));
}

} // namespace
