/*
 * Runs mdlSystem::DBSysInit in a test program folder and checks what it brings from the edition's
 * definition file into the configuration database. The flag SysInfo.ValueF steers it: 1 means
 * there is nothing to do, while 0 starts an import and becomes 1. SetUp first damages grid 119 in
 * the configuration database, so an import shows by its columns and name coming back. The copying
 * is done by a function registered through SetDefinitionImport, and failures are read back from
 * the error log.
 */
#include "startup/DefinitionRefresh.h"
#include "startup/mdlSoftParm.h"

#include "core/Connections.h"
#include "grid/mdlGridExStyleFiles.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "support/TestProgramFolder.h"
#include "platform/sys/CodePage.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using platform::db::DbGate11;

// A program folder whose configuration database is open as core::gDbSys and
// whose edition names the shipped definition file.
class DefinitionRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("Log"))) << "where the error log goes";
        core::gDbSys = std::make_unique<DbGate11>();
        core::gDbSys->DataSource = folder.DataFile("qvcfg.sys");
        ASSERT_TRUE(core::gDbSys->OpenDB()) << core::gDbSys->ErrorText().toStdString();
        // The name of the file DBSysInit takes the definitions from, looked up in the program's
        // data folder.
        startup::gDftCfgFile = QStringLiteral("qvdef4.sys");
        ASSERT_TRUE(QFile::exists(folder.DataFile("qvdef4.sys"))) << "the data build ships the definition file";
        // The expected count is read from the definition file itself, so the tests do not depend
        // on how many columns the grid happens to have.
        shipped = ShippedColumns();
        ASSERT_NE(shipped.toInt(), 0);
        // The configuration database has lost a grid's columns and renamed
        // the grid; the definition file holds the edition's own.
        Exec(*core::gDbSys, "DELETE FROM GridDisp WHERE GridType=119");
        Exec(*core::gDbSys, "UPDATE GridList SET ChineseName='旧名' WHERE GridType=119");
        // Each definition comes in through the grid toolkit's import, as in the program.
        mdlSystem::SetDefinitionImport(mdlGridEx::GridDispImpExpSingle);
    }
    // The import function, the connections and the settings are global and would reach into the
    // next test. TearDown runs before the folder member is destroyed, so the connections are reset
    // while the folder still exists.
    void TearDown() override {
        mdlSystem::SetDefinitionImport({});
        core::ResetConnections();
        core::ResetSysIni();
        startup::ResetSoftParm();
    }

    // A failed ASSERT leaves only Exec: the test is marked as failed, but its next statement still
    // runs.
    static void Exec(DbGate11& db, const char* sql) { ASSERT_TRUE(db.ExecSql(sql)) << sql << ": " << db.ErrorText().toStdString(); }

    static QString One(DbGate11& db, const char* sql) {
        auto rs = db.OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
    }

    QString Flag() { return One(*core::gDbSys, "SELECT ValueF FROM SysInfo"); }
    QString GridColumns() {
        return One(*core::gDbSys, "SELECT Count(*) FROM GridDisp WHERE GridType=119");
    }
    // The grid's columns as the edition's definition file holds them.
    QString ShippedColumns() {
        DbGate11 definitions;
        definitions.DataSource = folder.DataFile("qvdef4.sys");
        return definitions.OpenDB() ? One(definitions, "SELECT Count(*) FROM GridDisp WHERE GridType=119")
                                    : QStringLiteral("<no file>");
    }
    QString GridName() { return One(*core::gDbSys, "SELECT ChineseName FROM GridList WHERE GridType=119"); }
    // The error log's lines that name the procedure.
    QStringList LogLinesOf(const QString& procedure) const {
        QFile file(folder.Path() + QStringLiteral("/Log/ErrorOper.log"));
        // Without a log file there are no lines to report, the same result as a log that does not
        // name the procedure.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The filter keeps each line that contains the text anywhere, not only at its start.
        return platform::sys::DecodeText(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).filter(procedure);
    }
    // A bill definition added to the edition's definition file.
    void AddBillDefinition(long id, const QStringList& fields) {
        DbGate11 definitions;
        definitions.DataSource = folder.DataFile("qvdef4.sys");
        ASSERT_TRUE(definitions.OpenDB());
        // A bill is one OrderList row and one OrderField row per field, tied together by ID and
        // ObjID.
        ASSERT_TRUE(definitions.ExecSqlParams("INSERT INTO OrderList (ID, Name, Caption) VALUES (?, 'HTSK', '收款单')",
                                              {qlonglong(id)}));
        // A field named twice gives two rows, which the refused import below relies on.
        for (const QString& field : fields)
            ASSERT_TRUE(definitions.ExecSqlParams("INSERT INTO OrderField (ObjID, Field, Title) VALUES (?, ?, '字段')",
                                                  {qlonglong(id), field}));
        definitions.CloseDB();
    }

    testsupport::TestProgramFolder folder;
    QString shipped;
};

TEST_F(DefinitionRefreshTest, AConfigurationDatabaseMarkedCurrentImportsNothing) {
    Exec(*core::gDbSys, "UPDATE SysInfo SET ValueF=1");
    // With the definition file gone there is nothing to import from, and the grid must stay as
    // SetUp damaged it, with no columns and the old name.
    ASSERT_TRUE(QFile::remove(folder.DataFile("qvdef4.sys")));
    mdlSystem::DBSysInit();
    EXPECT_EQ(GridColumns(), "0");
    EXPECT_EQ(GridName(), QStringLiteral("旧名"));
}

TEST_F(DefinitionRefreshTest, AnUnmarkedDatabaseTakesTheEditionsDefinitionsAndIsMarked) {
    Exec(*core::gDbSys, "UPDATE SysInfo SET ValueF=0");
    DbGate11 definitions;
    definitions.DataSource = folder.DataFile("qvdef4.sys");
    ASSERT_TRUE(definitions.OpenDB());
    Exec(definitions, "INSERT INTO OrderList (ID, Name, Caption) VALUES (9041, 'HTSK', '收款单')");
    Exec(definitions, "INSERT INTO OrderField (ObjID, Field, Title) VALUES (9041, 'Amount', '金额')");
    Exec(definitions, "INSERT INTO OrderField (ObjID, Field, Title) VALUES (9041, 'BillDate', '日期')");
    // A leftover field of the same bill. The import has to replace the bill's rows, not add to
    // them: the two new fields are expected and Old must be gone.
    Exec(*core::gDbSys, "INSERT INTO OrderField (ObjID, Field, Title) VALUES (9041, 'Old', '旧')");
    // Closed before DBSysInit reads the same file.
    definitions.CloseDB();

    mdlSystem::DBSysInit();

    EXPECT_EQ(Flag(), "1");
    EXPECT_EQ(GridColumns(), shipped);
    EXPECT_EQ(GridName(), QStringLiteral("帐套"));
    EXPECT_EQ(One(*core::gDbSys, "SELECT Caption FROM OrderList WHERE ID=9041"), QStringLiteral("收款单"));
    EXPECT_EQ(One(*core::gDbSys, "SELECT Count(*) FROM OrderField WHERE ObjID=9041 AND Field<>'Old'"), "2");
    EXPECT_EQ(One(*core::gDbSys, "SELECT Count(*) FROM OrderField WHERE Field='Old'"), "0");
}

TEST_F(DefinitionRefreshTest, AnEmptyFlagTableImportsAtEveryStart) {
    Exec(*core::gDbSys, "DELETE FROM SysInfo");
    mdlSystem::DBSysInit();
    EXPECT_EQ(GridColumns(), shipped);
    EXPECT_EQ(Flag(), "<none>");
    Exec(*core::gDbSys, "DELETE FROM GridDisp WHERE GridType=119");
    mdlSystem::DBSysInit();
    EXPECT_EQ(GridColumns(), shipped);
}

// The flag is set before the import, so a file that cannot be read is not
// tried again at every start; the error log says what was missing.
TEST_F(DefinitionRefreshTest, AMissingDefinitionFileIsLoggedAndNotTriedAgain) {
    Exec(*core::gDbSys, "UPDATE SysInfo SET ValueF=0");
    ASSERT_TRUE(QFile::remove(folder.DataFile("qvdef4.sys")));
    mdlSystem::DBSysInit();
    EXPECT_EQ(Flag(), "1");
    // Nothing was imported, so the grid still lacks the columns that SetUp deleted.
    EXPECT_EQ(GridColumns(), "0");
    const QStringList lines = LogLinesOf(QStringLiteral("mdlSystemDBSysInit"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("qvdef4.sys"))) << lines[0].toStdString();
}

// A definition the configuration database refuses is logged and keeps the
// target's rows as they were; every other definition is imported.
class RefusedDefinitionTest : public DefinitionRefreshTest {
protected:
    // Prepares bill 9041 on both sides: the edition's has the fields Amount, BillDate and Amount
    // again, the target's has an old caption and the single field Old. After breakTarget has
    // changed the target, the import must leave this bill alone and still bring in the grids,
    // which come before it, and the record types, which come after.
    void ImportWithBillTableBrokenBy(const char* breakTarget) {
        Exec(*core::gDbSys, "UPDATE SysInfo SET ValueF=0");
        AddBillDefinition(9041, {QStringLiteral("Amount"), QStringLiteral("BillDate"), QStringLiteral("Amount")});
        Exec(*core::gDbSys, "INSERT INTO OrderList (ID, Name, Caption) VALUES (9041, 'HTSK', '旧收款单')");
        Exec(*core::gDbSys, "INSERT INTO OrderField (ObjID, Field, Title) VALUES (9041, 'Old', '旧')");
        Exec(*core::gDbSys, "UPDATE DBTblList SET Caption='旧' WHERE ID=4");
        // Runs after the inserts, because one caller drops the very table they write to.
        Exec(*core::gDbSys, breakTarget);

        mdlSystem::DBSysInit();

        // The database is marked as current although one bill was refused, so later starts do not
        // try it again.
        EXPECT_EQ(Flag(), "1");
        EXPECT_EQ(GridColumns(), shipped) << "the grids import before the bills";
        EXPECT_EQ(GridName(), QStringLiteral("帐套"));
        EXPECT_EQ(One(*core::gDbSys, "SELECT Caption FROM OrderList WHERE ID=9041"), QStringLiteral("旧收款单"))
            << "the refused bill keeps its old definition";
        EXPECT_EQ(One(*core::gDbSys, "SELECT Caption FROM DBTblList WHERE ID=4"), QStringLiteral("商品资料"))
            << "the record types import after the bills";
    }
};

// The index allows each field of bill 9041 once, so Amount and BillDate fit and the second Amount
// does not. Old can be the only row left only if the changes made before the refusal are undone.
TEST_F(RefusedDefinitionTest, ARefusedRow) {
    // The bill's second Amount row is refused.
    ImportWithBillTableBrokenBy("CREATE UNIQUE INDEX OneFieldOnce ON OrderField (Field) WHERE ObjID=9041");
    EXPECT_EQ(One(*core::gDbSys, "SELECT Field FROM OrderField WHERE ObjID=9041"), QStringLiteral("Old"))
        << "no half of the new definition stays";
    EXPECT_EQ(One(*core::gDbSys, "SELECT Count(*) FROM OrderField WHERE ObjID=9041"), "1");
    // A refused definition is logged under the import function's name, not under that of
    // DBSysInit.
    const QStringList lines = LogLinesOf(QStringLiteral("mdlGridExGridDispImpExpSingle"));
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    // The entry names both the table and the bill, so the refused definition can be found.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("OrderField 9041"))) << lines[0].toStdString();
}

// Here the fields have no table to go to, while OrderList is still intact. The old caption must
// stay even so, which means the bill's own row may not be replaced without its fields.
TEST_F(RefusedDefinitionTest, ATableTheConfigurationDatabaseLacks) {
    ImportWithBillTableBrokenBy("DROP TABLE OrderField");
    const QStringList lines = LogLinesOf(QStringLiteral("mdlGridExGridDispImpExpSingle"));
    // The number of entries is left open; at least one has to name the missing table.
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_FALSE(lines.filter(QStringLiteral("OrderField")).isEmpty()) << lines.join('\n').toStdString();
}

} // namespace
