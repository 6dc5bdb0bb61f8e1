/*
 * Checks how a field name leads to its drop-down list in Pub_TypeList: finding or creating the
 * list's ID, joining its names into one text, and caching the definitions in memory. Creating a
 * list asks the user first, so the tests queue the answers on a ScriptedUi before the call that
 * needs them. The first two tests use the prepared database, while the cache test builds its own
 * small file.
 */
#include "QStringPrinting.h"
#include "core/SqlLookupFixture.h"

#include "lists/TypeLists.h"

#include "core/Connections.h"
#include "core/StructureVersions.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QTemporaryDir>

namespace typeliststests {

namespace {

class TypeListsTest : public LookupAccountSetTest {
protected:
    void TearDown() override {
        lists::ResetTypeLists();
        LookupAccountSetTest::TearDown();
    }
    int Rows(const QString& where) {
        return Scalar("Select Count(*) From Pub_TypeList Where " + where).toInt();
    }
};

TEST_P(TypeListsTest, FieldsFindTheirListOrOfferToMakeIt) {
    platform::ui::ScriptedUi ui;
    EXPECT_EQ(mdlSystem::GetTypeListID("InDepartMent"), 51) << "department fields share the Department list";
    EXPECT_EQ(mdlSystem::GetTypeListID("pyzw"), 52) << "list codes compare without regard to case";

    // Cancel gives 0 and leaves the table unchanged.
    ui.AnswerMsgBox(platform::ui::vbCancel);
    EXPECT_EQ(mdlSystem::GetTypeListID("QualityGrade"), 0);
    EXPECT_EQ(Rows("Code = 'QualityGrade'"), 0);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "系统中不存在 字段 【QualityGrade】的下拉内容！单击确定将会自动添加下拉内容");

    // New lists go just below the smallest ID, and never to 0, which means "no list".
    Exec("Insert Into Pub_TypeList (ID, Code) Values (5, 'Fifth')");
    // Two answers are queued because two unknown fields follow. The smallest ID is 5, so they get
    // 4 and then 3; asking for qualitygrade afterwards finds 4 and needs no answer.
    ui.AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    EXPECT_EQ(mdlSystem::GetTypeListID("QualityGrade"), 4);
    EXPECT_EQ(mdlSystem::GetTypeListID("Custom9"), 3);
    EXPECT_EQ(Rows("ID = 4 And Code = 'QualityGrade' And Name = 'QualityGrade' And GridType = 12"), 1);
    EXPECT_EQ(mdlSystem::GetTypeListID("qualitygrade"), 4);
    // With 1 as the smallest ID the next would be 0, so the new lists become -1 and -2.
    Exec("Insert Into Pub_TypeList (ID, Code) Values (1, 'First')");
    ui.AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    EXPECT_EQ(mdlSystem::GetTypeListID("Custom8"), -1) << "0 is passed over";
    EXPECT_EQ(mdlSystem::GetTypeListID("Custom7"), -2);

    Exec("Delete From Pub_TypeList");
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_EQ(mdlSystem::GetTypeListID("NewDepartMent"), -1) << "an empty table starts at -1";
    // The new row is stored under the shared code, not under the field's own name.
    EXPECT_EQ(Rows("Code = 'Department'"), 1);
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_P(TypeListsTest, NameListsOfOneList) {
    Exec("Insert Into Pub_TypeList (ID, Code) Values (300, 'Letters')");
    Exec("Insert Into Pub_TypeDetail (ID, ObjID, Name, OrderNo) Values (301, 300, 'B', 3)");
    Exec("Insert Into Pub_TypeDetail (ID, ObjID, Name, OrderNo) Values (302, 300, '', 2)");
    Exec("Insert Into Pub_TypeDetail (ID, ObjID, Name, OrderNo) Values (303, 300, 'A', 1)");
    Exec("Insert Into Pub_TypeList (ID, Code) Values (310, 'Nothing')");
    // The text starts with one bar, and each name adds another bar and itself. The blank name of
    // entry 302 leaves no trace, and A precedes B although its ID is larger.
    EXPECT_EQ(mdlSystem::GetTypeNameList("letters", "", "ID"), "||A|B");
    EXPECT_EQ(mdlSystem::GetTypeNameList("Nothing", "", "ID"), "|");
    EXPECT_EQ(mdlSystem::GetTypeNameList("x", "Sys_Users", "ID"), "||系统管理员|Admin");
    // A table that cannot be read gives an empty text, without even the bar that an empty list
    // gives.
    EXPECT_EQ(mdlSystem::GetTypeNameList("x", "NoSuchTable", "ID"), "");
    EXPECT_EQ(mdlSystem::GetTypeNameList("x", "Sys_Users Where 1=0 Union Select * From Sys_Users", "ID"), "")
        << "a list table that is no table name is not run";
}

QV_LOOKUP_ON_BOTH_ENGINES(TypeListsTest);

// The cache is built from whatever connection is given; a separate file with
// no unique code lets two codes equal but for case meet.
TEST(TypeListCacheTest, OneEntryPerCodeFromTheFirstRowAndNoPlainDefinitions) {
    // Declared before db, so the connection object is destroyed first and the directory with its
    // file after it.
    QTemporaryDir dir;
    const QString file = dir.filePath("lists.sys");
    ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(file));
    platform::db::DbGate11 db;
    db.DataSource = file;
    ASSERT_TRUE(db.OpenDB());
    ASSERT_TRUE(db.ExecSql("Create Table Pub_TypeList (ID int, Code varchar(50), tblName varchar(50), "
                           "DataField varchar(50), NotDropDown int)"));
    // The row with the larger ID is inserted first, so taking rows in insertion order would pick
    // the wrong one.
    ASSERT_TRUE(db.ExecSql("Insert Into Pub_TypeList Values (9, 'dept', 'Other', 'Code', 0)"));
    ASSERT_TRUE(db.ExecSql("Insert Into Pub_TypeList Values (3, 'Dept', '', '', 0)"));
    // Null in NotDropDown counts as a drop-down list: Bank is cached under both versions.
    ASSERT_TRUE(db.ExecSql("Insert Into Pub_TypeList Values (4, 'Bank', 'Pub_Bank', 'Code', Null)"));
    ASSERT_TRUE(db.ExecSql("Insert Into Pub_TypeList Values (5, 'Plain', '', '', 1)"));

    core::ResetConnections();
    // Version 13 leaves out lists marked NotDropDown, giving two entries; version 12 keeps Plain,
    // giving three. The second round also shows that a repeated call leaves no duplicates.
    for (long version : {13L, 12L}) {
        core::gDBVer = version;
        mdlSystem::InitSysComboList(db);
        const CalcParmDictionary& cache = lists::gDicTypeList;
        ASSERT_TRUE(cache.Exists("dept"));
        EXPECT_EQ(cache.Item("dept")->name, "") << "the row with the smaller ID wins";
        // An empty DataField falls back to ID, whereas Bank keeps its Code.
        EXPECT_EQ(cache.Item("dept")->Key, "ID");
        EXPECT_EQ(cache.Item("dept")->Func, "null");
        EXPECT_EQ(cache.Item("bank")->name, "Pub_Bank");
        EXPECT_EQ(cache.Item("bank")->Key, "Code");
        EXPECT_EQ(cache.Exists("plain"), version == 12) << "version " << version;
        EXPECT_EQ(cache.Count(), version == 12 ? 3 : 2);
    }
    // This test has no fixture to clean up after it, so it resets the version and the cache
    // itself.
    core::ResetStructureVersions();
    lists::ResetTypeLists();
}

} // namespace

} // namespace typeliststests
