/*
 * Tests how a new account set is filled with company data and a goods library, and how single
 * tables are refreshed from the template, on the file engine and on a server. The base fixture
 * creates the set and keeps the source, user and database it was opened with; the tests pass these
 * to mdlSystem and look at the result through the fixture's own connection. The derived fixture
 * moves that connection into core::gDbAdo, where the table refresh expects its target. Failure
 * tests check both that the old rows survive and that the error log names the cause.
 */
#include "startup/NewAccountSetData.h"
#include "startup/mdlSoftParm.h"

#include "core/Connections.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "platform/sys/CodePage.h"
#include "support/PgTestDatabase.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::db::DbGate11;

enum class Engine { File, Server };

// A new account set made from the template, on the engine of the parameter,
// with the arguments DBInitCorpInfo takes for it, and a program folder whose
// edition names the shipped goods library.
class NewAccountSetDataTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(QDir(folder.Path()).mkpath("Log")) << "start-up makes the log folder";
        startup::gDftDBMtlFile = QStringLiteral("qmMtl.mtl");
        if (GetParam() == Engine::Server) {
            if (!testsupport::PgTestServer())
                GTEST_SKIP() << testsupport::kNoPgServerMessage;
            server.emplace(QStringLiteral("qvtmp"));
            ASSERT_TRUE(server->IsReady()) << server->ErrorText().toStdString();
            // OpenAccountSetAt is not told the engine as an argument, so the global has to be set
            // before the call below.
            core::gDBType = 1;
            core::gDBPwd.clear();
            source = server->Server().DataSource();
            user = server->Server().user;
            database = server->Name();
        } else {
            // User and database stay empty for a file; the path alone names the set.
            source = folder.DataFile("NewSet.sys");
            ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), source));
        }
        accountSet = startup::OpenAccountSetAt(source, user, database);
        ASSERT_TRUE(accountSet) << "the new account set opens";
    }
    void TearDown() override {
        // Closes the test's connection before the globals are reset. In TableRefreshTest the
        // pointer has already been moved away and this does nothing.
        accountSet.reset();
        core::ResetConnections();
        core::ResetSysIni();
        startup::ResetSoftParm();
    }

    DbGate11& Set() { return *accountSet; }
    // The ASSERT leaves just this helper; the calling test goes on after a failed statement.
    void Exec(DbGate11& db, const QString& sql) {
        ASSERT_TRUE(db.ExecSql(sql)) << sql.toStdString() << ": " << db.ErrorText().toStdString();
    }
    // A query that fails gives an empty list, the same as one without rows, so compare with
    // expected values where the difference matters.
    QStringList Column(DbGate11& db, const QString& sql) {
        QStringList values;
        for (auto rs = db.OpenRs(sql); rs && !rs->Eof(); rs->MoveNext())
            values << rs->Value(0).toString();
        return values;
    }
    // The marker keeps a missing row apart from a row whose Cont is empty, as with LinkMan and
    // Mobile in the first test.
    QString Cont(const QString& code) {
        const QStringList values = Column(Set(), "SELECT Cont FROM Sys_Info WHERE Code='" + code + "'");
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }
    // A log that cannot be opened reads as empty, so a check for an expected entry then fails.
    QString LogText() {
        QFile f(folder.Path() + "/Log/ErrorOper.log");
        return f.open(QIODevice::ReadOnly) ? platform::sys::DecodeText(f.readAll()) : QString();
    }

    testsupport::TestProgramFolder folder;
    std::optional<testsupport::PgTestDatabase> server;
    QString source, user, database;
    std::unique_ptr<DbGate11> accountSet;
};

TEST_P(NewAccountSetDataTest, ANewSetGetsTheDemonstrationCompanyAndTheGoodsLibrary) {
    // Removing one row beforehand shows that company data goes into existing rows and that a
    // missing code is not created.
    Exec(Set(), "DELETE FROM Sys_Info WHERE Code='LinkMan'");
    mdlSystem::DBInitCorpInfo(source, user, database);

    EXPECT_EQ(Cont("CorpName"), QStringLiteral("青禾示范商贸有限公司"));
    EXPECT_EQ(Cont("CorpTel"), Cont("CorpFax"));
    EXPECT_TRUE(QRegularExpression("^\\d{3,4} \\d{8}$").match(Cont("CorpTel")).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{6}$").match(Cont("CorpPost")).hasMatch());
    // The pattern takes one digit and nine repeats of it, ten in all: 8888888888 matches,
    // 8888888889 does not.
    EXPECT_TRUE(QRegularExpression("^(\\d)\\1{9}$").match(Cont("CorpBankNumber")).hasMatch());
    EXPECT_EQ(Cont("Mobile"), "");
    EXPECT_EQ(Cont("LinkMan"), "<no row>") << "no row is added";
    EXPECT_EQ(Column(Set(), "SELECT Count(*) FROM Pub_CJGroup"), QStringList{"5"});
    // The goods keep their IDs and so their groups.
    EXPECT_EQ(Column(Set(), "SELECT g.Name FROM Pub_CJB b INNER JOIN Pub_CJGroup g ON b.GroupID=g.ID "
                            "WHERE b.Code='010001'"),
              QStringList{QStringLiteral("纸张")});
}

TEST_P(NewAccountSetDataTest, AGoodsLibraryThatCannotBeCopiedWholeLeavesTheSetsGoods) {
    Exec(Set(), "INSERT INTO Pub_CJGroup (ID, Code, Name) VALUES (50, '99', '模板分组')");
    // The library already holds a product with code 010001; the row added below repeats it, so
    // this index makes the target refuse the copy partway.
    Exec(Set(), "CREATE UNIQUE INDEX UX_Test_CJB_Code ON Pub_CJB (Code)");
    DbGate11 library;
    library.DataSource = folder.DataFile("qmMtl.mtl");
    ASSERT_TRUE(library.OpenDB());
    Exec(library, "INSERT INTO Pub_CJB (ID, Code, Name, GroupID) VALUES (9, '010001', '重号商品', 3)");
    library.CloseDB();

    EXPECT_FALSE(mdlSystem::DBInitMtl(source, user, database));

    // The template's group is back alone and no product remains, so the groups and products copied
    // before the refusal are undone together.
    EXPECT_EQ(Column(Set(), "SELECT Name FROM Pub_CJGroup"), QStringList{QStringLiteral("模板分组")});
    EXPECT_EQ(Column(Set(), "SELECT Count(*) FROM Pub_CJB"), QStringList{"0"});
    EXPECT_TRUE(LogText().contains("DBInitMtl"));
}

TEST_P(NewAccountSetDataTest, ALibraryWithoutGoodsGroupsIsLoggedAndChangesNothing) {
    Exec(Set(), "INSERT INTO Pub_CJGroup (ID, Code, Name) VALUES (50, '99', '模板分组')");
    // A database that lacks goods groups takes the library's place.
    startup::gDftDBMtlFile = QStringLiteral("qvcfg.sys");
    EXPECT_FALSE(mdlSystem::DBInitMtl(source, user, database));
    EXPECT_EQ(Column(Set(), "SELECT Name FROM Pub_CJGroup"), QStringList{QStringLiteral("模板分组")});
    EXPECT_TRUE(LogText().contains(source + QStringLiteral("无商品资料，不是一个正确的商品库")));
}

// DBUpdateTableSysToAdo copies from the template file into the open set.
class TableRefreshTest : public NewAccountSetDataTest {
protected:
    void SetUp() override {
        NewAccountSetDataTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the lines below would go on with an empty accountSet.
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gDbAdo = std::move(accountSet);
        templateDb.DataSource = folder.DataFile("qvtmp.sys");
        ASSERT_TRUE(templateDb.OpenDB());
    }
    // Hides the base version, which is not virtual. Cont still goes through the base's accountSet,
    // empty after the move, so tests of this fixture use Column with Set() instead.
    DbGate11& Set() { return *core::gDbAdo; }
    DbGate11 templateDb;
};

TEST_P(TableRefreshTest, ReplacesTheTableByTheSourcesRows) {
    const QStringList codes = Column(templateDb, "SELECT Code FROM Pub_ParmSet ORDER BY ID");
    ASSERT_FALSE(codes.isEmpty());
    Exec(Set(), "DELETE FROM Pub_ParmSet");
    // A row the source does not have: it must be gone afterwards, so adding the source's rows to
    // the old ones would not pass.
    Exec(Set(), "INSERT INTO Pub_ParmSet (ID, Code) VALUES (900, 'Stale')");
    EXPECT_EQ(mdlSystem::DBUpdateTableSysToAdo(templateDb, "Pub_ParmSet"), QVariant(true));
    EXPECT_EQ(Column(Set(), "SELECT Code FROM Pub_ParmSet ORDER BY ID"), codes);
}

TEST_P(TableRefreshTest, AnEmptySourceTableEmptiesTheTarget) {
    Exec(templateDb, "DELETE FROM Pub_ParmSet");
    EXPECT_EQ(mdlSystem::DBUpdateTableSysToAdo(templateDb, "Pub_ParmSet"), QVariant(true));
    EXPECT_EQ(Column(Set(), "SELECT Count(*) FROM Pub_ParmSet"), QStringList{"0"});
}

TEST_P(TableRefreshTest, AnUnreadableOrFailedCopyLeavesTheTargetAsItWas) {
    const QStringList before = Column(Set(), "SELECT Code FROM Sys_Info ORDER BY Code");
    ASSERT_FALSE(before.isEmpty());
    struct Case {
        const char* table;
        const char* why;
    };
    // A duplicate code in the source that the target's unique index refuses.
    Exec(templateDb, "DROP INDEX UX_Sys_Info_Code");
    // The source's own index has to go first, or it would refuse this second CorpName itself.
    Exec(templateDb, "INSERT INTO Sys_Info (Code, Name) VALUES ('CorpName', '重复')");
    for (const Case& c : {Case{"NoSuchTable", "a table the source lacks"},
                          Case{"Sys_Info; DELETE FROM Sys_Info", "a name that is no plain table name"},
                          Case{"Sys_Info", "a row the target refuses"}}) {
        // Failure is told by an invalid QVariant, not by false, so the test is isValid. Since each
        // case must leave the target unchanged, the one list taken at the start serves all three.
        EXPECT_FALSE(mdlSystem::DBUpdateTableSysToAdo(templateDb, c.table).isValid()) << c.why;
        EXPECT_EQ(Column(Set(), "SELECT Code FROM Sys_Info ORDER BY Code"), before) << c.why;
    }
    EXPECT_TRUE(LogText().contains(QStringLiteral("mdlSystemDBUpdateTableSysToAdo(Sys_Info)")))
        << "a refused copy says why in the error log";
}

const auto kEngineName = [](const ::testing::TestParamInfo<Engine>& info) {
    return std::string(info.param == Engine::File ? "File" : "Server");
};
INSTANTIATE_TEST_SUITE_P(Engines, NewAccountSetDataTest, ::testing::Values(Engine::File, Engine::Server), kEngineName);
// A derived fixture is a test suite of its own and does not run through the base's instantiation.
INSTANTIATE_TEST_SUITE_P(Engines, TableRefreshTest, ::testing::Values(Engine::File, Engine::Server), kEngineName);

} // namespace
