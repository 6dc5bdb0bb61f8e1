/*
 * Checks how groups of colours or sizes and their members are read from the database into a
 * dictionary and a list text. LoadFZGroup takes the kind as a word that is part of the table
 * names, reads the groups by OrderNo and then the members of each group. The grid test goes one
 * step further: the loaded size groups are installed as a source, from which a grid gets its size
 * columns. A second fixture builds tables without keys, to see how the load behaves on damaged
 * data.
 */
#include "core/SqlLookupFixture.h"
#include "lists/QStringPrinting.h"

#include "printing/FZGroups.h"
#include "printing/SizeGroupSource.h"

#include "core/Connections.h"
#include "grid/mdlGridExState.h"
#include "platform/grid/GridControl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fzgroupstests {

namespace {

// "Key Code name" of every member, in order.
QStringList MembersOf(const CalcParmDictionary* members) {
    // A null pointer gives an empty list, so a group that was not loaded shows up as a failed
    // comparison and not as a crash.
    QStringList texts;
    if (members)
        for (const clsCalcParm& member : members->Items())
            texts << member.Key + QLatin1Char(' ') + member.Code + QLatin1Char(' ') + member.name;
    return texts;
}

class FZGroupsTest : public LookupAccountSetTest {
protected:
    // The loaded groups and the grid state live outside the fixture and would otherwise carry over
    // into the next test.
    void TearDown() override {
        printing::ResetFZGroups();
        mdlGridEx::ResetGridEx();
        LookupAccountSetTest::TearDown();
    }
    // Members as (ID, Code, Name, OrderNo) of the kind's member table, groups
    // as (ID, Name, OrderNo), memberships as (group, member).
    void AddMember(const QString& kind, int id, const QString& code, const QString& name, int orderNo) {
        Exec(QStringLiteral("Insert Into FZ_%1 (ID, Code, Name, OrderNo) Values (%2, '%3', '%4', %5)")
                 .arg(kind).arg(id).arg(code, name).arg(orderNo));
    }
    void AddGroup(const QString& kind, int id, const QString& name, int orderNo) {
        // The code of the group is made from its ID, so group 10 gets G10.
        Exec(QStringLiteral("Insert Into FZ_%1Group (ID, Code, Name, OrderNo) Values (%2, 'G%2', '%3', %4)")
                 .arg(kind).arg(id).arg(name).arg(orderNo));
    }
    void Relate(const QString& kind, int group, int member) {
        // ObjID takes the group and ID the member, so the order of the arguments matters.
        Exec(QStringLiteral("Insert Into FZ_%1Rel (ObjID, ID) Values (%2, %3)").arg(kind).arg(group).arg(member));
    }
    // The order numbers run against the IDs on purpose: members of group 10 come as 2, 3, 1 and
    // the groups as 20, 10, 30. A load sorted by ID would be noticed. Group 20 has no members.
    void AddColours() {
        AddMember("Color", 1, "R", "红", 3);
        AddMember("Color", 2, "B", "黑", 1);
        AddMember("Color", 3, "W", "白", 2);
        AddMember("Color", 4, "G", "绿", 0);
        AddGroup("Color", 10, "基本色", 2);
        AddGroup("Color", 20, "无成员", 1);
        AddGroup("Color", 30, "绿色系", 3);
        for (int colour : {1, 2, 3})
            Relate("Color", 10, colour);
        Relate("Color", 30, 4);
    }
};

TEST_P(FZGroupsTest, GroupsAndTheirMembersLoadInOrder) {
    AddColours();
    printing::FZGroupDictionary groups;
    // Both targets start with old content, to show that a load replaces and does not append.
    groups.Add("99K", CalcParmDictionary());
    QString list = QStringLiteral("#99;旧");
    mdlJxc::LoadFZGroup("Color", groups, list);

    // Each group is written as # with its ID, a semicolon and its name, and a bar separates the
    // groups. The dictionary key is the ID followed by K.
    EXPECT_EQ(list, "#20;无成员|#10;基本色|#30;绿色系");
    EXPECT_FALSE(groups.Exists("99K")) << "the groups of an earlier load are gone";
    ASSERT_TRUE(groups.Exists("20K"));
    EXPECT_EQ(groups.Item("20K")->Count(), 0) << "a group without members is kept, empty";
    EXPECT_EQ(MembersOf(groups.Item("10K")), QStringList({"2K B 黑", "3K W 白", "1K R 红"}));
    EXPECT_EQ(MembersOf(groups.Item("30K")), QStringList({"4K G 绿"}));
    EXPECT_EQ(groups.Keys(), std::vector<QString>({"20K", "10K", "30K"})) << "groups stand in their OrderNo order";
    EXPECT_EQ(ErrorLogText(), "");

    // The memberships of group 10 stay in their table. They must not bring the group back, since
    // the groups are read first.
    Exec("Delete From FZ_ColorGroup Where ID = 10");
    mdlJxc::LoadFZGroup("Color", groups, list);
    EXPECT_EQ(list, "#20;无成员|#30;绿色系");
    EXPECT_FALSE(groups.Exists("10K"));
}

TEST_P(FZGroupsTest, EmptyTablesGiveNoGroupsAndAnEmptyList) {
    mdlJxc::LoadFZGroup("Size", printing::gDicSizeGroup, printing::gStrSizeGroupList);
    EXPECT_EQ(printing::gDicSizeGroup.Count(), 0);
    EXPECT_EQ(printing::gStrSizeGroupList, "");
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(FZGroupsTest, FailingQueriesAreLoggedAndKeepWhatWasLoaded) {
    AddGroup("Size", 1, "童装", 1);
    AddGroup("Size", 2, "成人", 2);
    // Without this table the groups can still be read, but the members of neither group can.
    Exec("Drop Table FZ_SizeRel");
    QString list;
    printing::FZGroupDictionary groups;
    mdlJxc::LoadFZGroup("Size", groups, list);
    EXPECT_EQ(list, "#1;童装|#2;成人") << "a group whose members cannot be read is still listed";
    EXPECT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups.Item("1K")->Count(), 0);
    // One entry for each group: the first failure does not stop the second group from being tried.
    EXPECT_EQ(ErrorLogText().count("mdlJXCInitColorSizeDicChild(SELECT R.ObjID"), 2);

    // Now the first query of the load fails. The groups loaded before are gone all the same, so
    // both targets end up empty.
    Exec("Drop Table FZ_SizeGroup");
    mdlJxc::LoadFZGroup("Size", groups, list);
    EXPECT_EQ(groups.Count(), 0);
    EXPECT_EQ(list, "");
    EXPECT_TRUE(ErrorLogText().contains("mdlJXCBuildRptParm(Select * From FZ_SizeGroup Order By OrderNo)"));
}

TEST_P(FZGroupsTest, InstalledSizeGroupsGiveTheGridItsSizeColumns) {
    AddMember("Size", 5, "S", "小", 1);
    AddMember("Size", 6, "M", "中", 2);
    AddGroup("Size", 3, "上衣", 1);
    Relate("Size", 3, 6);
    Relate("Size", 3, 5);
    mdlJxc::LoadFZGroup("Size", printing::gDicSizeGroup, printing::gStrSizeGroupList);
    // Connects the loaded groups to the grid code, which asks the installed source for the sizes
    // of a group.
    mdlJxc::InstallSizeGroupSource();

    platform::grid::GridControl grid;
    // Three columns: the fixed one, the goods code and SizeEx.
    grid.SetCols(3);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetColKey(1, "CLCode");
    grid.SetColKey(2, "SizeEx");
    // The first argument is the ID of the size group, here the one with the sizes 5 and 6.
    mdlGridEx::GridUpdateSizeColList(3, grid, false);
    QStringList keys;
    for (int col = 1; col < grid.Cols(); ++col)
        keys << grid.ColKey(col);
    // The sizes are inserted before SizeEx and follow OrderNo, although they were related in the
    // opposite order.
    EXPECT_EQ(keys, QStringList({"CLCode", "5K", "6K", "SizeEx"}));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("尺码\r小"));
    // The heading cell also carries the ID of its size as data, here 6 for the second size.
    EXPECT_EQ(grid.Cell(platform::grid::CellData, 0, 3).toLongLong(), 6);

    mdlGridEx::GridUpdateSizeColList(4, grid, false);
    // The three columns and the two sizes make five; the unknown group 4 neither adds nor removes
    // any.
    EXPECT_EQ(grid.Cols(), 5) << "an unknown size group leaves the grid alone";
}

QV_LOOKUP_ON_BOTH_ENGINES(FZGroupsTest);

// Tables of an older or damaged account set, in a file of their own: no keys,
// so a group ID can come twice, and a group table may lack a column.
class DamagedFZTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        // The error log is read from this folder below, so it is created before anything can be
        // logged.
        ASSERT_TRUE(QDir(folder.Path()).mkpath("Log"));
        const QString file = dir.filePath("damaged.sys");
        ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(file));
        auto db = std::make_unique<platform::db::DbGate11>();
        db->DataSource = file;
        ASSERT_TRUE(db->OpenDB());
        // The load uses this shared connection. Exec does too, so the connection has to be handed
        // over before the first statement.
        core::gDbAdo = std::move(db);
        // No primary key on any of these tables, so the database accepts the same ID twice.
        Exec("Create Table FZ_Color (ID int, Code varchar(50), Name varchar(100), OrderNo int)");
        Exec("Create Table FZ_ColorRel (ObjID int, ID int)");
        Exec("Insert Into FZ_Color Values (7, 'Y', '黄', 1)");
        Exec("Insert Into FZ_ColorRel Values (1, 7)");
    }
    // Closes the shared connection before the temporary folder with the database file goes, since
    // the members are destroyed after TearDown.
    void TearDown() override {
        core::ResetConnections();
        printing::ResetFZGroups();
    }
    void Exec(const QString& sql) {
        ASSERT_TRUE(core::gDbAdo->ExecSql(sql)) << sql.toStdString() << core::gDbAdo->ErrorText().toStdString();
    }
    // A log that was never written reads as an empty text, so counting entries works without a
    // check for the file.
    QString ErrorLogText() const {
        QFile log(folder.Path() + "/Log/ErrorOper.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    testsupport::TestProgramFolder folder;
    QTemporaryDir dir;
    printing::FZGroupDictionary groups;
    QString list;
};

TEST_F(DamagedFZTablesTest, AMissingColumnIsLoggedAndTheLoadGoesOn) {
    Exec("Create Table FZ_ColorGroup (ID int, OrderNo int)");
    Exec("Insert Into FZ_ColorGroup Values (1, 1)");
    Exec("Insert Into FZ_ColorGroup Values (2, 2)");
    mdlJxc::LoadFZGroup("Color", groups, list);
    // The groups stay in the list by ID, with nothing after the semicolon where the name is
    // missing.
    EXPECT_EQ(list, "#1;|#2;");
    EXPECT_EQ(MembersOf(groups.Item("1K")), QStringList({"7K Y 黄"}));
    EXPECT_TRUE(groups.Exists("2K"));
    EXPECT_EQ(ErrorLogText().count("mdlJXCBuildRptParm("), 2) << "one line per row that lacks the name";
}

// The second row would add the key 1K again, and that error ends the load. Group 3 comes after it
// and is not reached, so one group remains, complete with its member, and one entry stands in the
// log.
TEST_F(DamagedFZTablesTest, AGroupMetTwiceEndsTheLoadKeepingWhatCameBefore) {
    Exec("Create Table FZ_ColorGroup (ID int, Name varchar(100), OrderNo int)");
    Exec("Insert Into FZ_ColorGroup Values (1, '暖色', 1)");
    Exec("Insert Into FZ_ColorGroup Values (1, '重复', 2)");
    Exec("Insert Into FZ_ColorGroup Values (3, '冷色', 3)");
    mdlJxc::LoadFZGroup("Color", groups, list);
    EXPECT_EQ(list, "#1;暖色");
    EXPECT_EQ(groups.Count(), 1);
    EXPECT_EQ(MembersOf(groups.Item("1K")), QStringList({"7K Y 黄"}));
    EXPECT_EQ(ErrorLogText().count("mdlJXCBuildRptParm("), 1);
    EXPECT_TRUE(ErrorLogText().contains("Err(457)"));
}

} // namespace

} // namespace fzgroupstests
