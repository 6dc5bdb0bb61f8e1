/*
 * Drives ImportRecords with rows and columns built in memory and reads the tables back to see what
 * was stored. Each run takes options, a mapping of cell positions to fields, the rows and a
 * callback that answers questions about duplicates; the result carries counts, new IDs and refused
 * rows, which ImportSummary turns into the closing message. Plain records are tried first, then
 * rows that belong to an owner record, where empty cells, defaults and duplicates follow other
 * rules. Within a test later runs often build on rows and options left by earlier ones, so the
 * order of the steps matters.
 */
#include "AccountSetFixture.h"

#include "exchange/import/RecordImport.h"
#include "platform/db/AdoTypes.h"
#include "platform/ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QDate>

namespace recordimporttests {

namespace {

using namespace mdlIO;

// Supplies the import's usual arguments. A test may change the schema, for example by adding
// unique indexes, and then run several imports against it.
class RecordImportTest : public exchangetest::AccountSetTest {
protected:
    // Numbers the rows from 1, the number that refused rows and the closing message refer to. A
    // row may have fewer cells than there are mapped columns; the last fields are then simply not
    // given.
    std::vector<ImportRow> Rows(const std::vector<QStringList>& cells) {
        std::vector<ImportRow> rows;
        for (size_t i = 0; i < cells.size(); ++i)
            rows.push_back({int(i) + 1, cells[i]});
        return rows;
    }
    // The number is the position of the cell in the row, not a running count, so a mapping may
    // skip cells. ID is mapped on purpose, to show that the import does not take it over.
    const std::vector<ImportColumn> columns = {{0, "Code"}, {1, "Name"}, {2, "TotalJE"}, {3, "LastRelDate"},
                                               {4, "IsSys"},  {5, "ID"},   {6, "Phone"}};
    const DuplicateQuestion yes = [](const QString&) { return true; };
};
QV_EXCHANGE_ON_BOTH_ENGINES(RecordImportTest);

// Needs no database, so it runs once instead of once per engine.
TEST(RecordImportConversion, CellsBecomeValuesByTheFieldsKind) {
    using namespace platform::db::adtype;
    struct Case {
        const char* text;
        int type;
        bool defaultDate;
        QVariant expected;
    };
    // A null that carries the nullptr type. It differs from an invalid QVariant, which the import
    // would not be allowed to return here.
    const QVariant null = QVariant::fromValue(nullptr);
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // Numbers are read from the front of the text: "12K" gives 12 and "abc" gives 0, while an
    // empty cell stays null. A date that cannot be read is null, or today at midnight when the
    // default is asked for. Among the Boolean cases just "True" is true, and text keeps its edge
    // blanks.
    const std::vector<Case> cases = {
        {"12K", Double, false, 12.0},       {" 3.5 ", Numeric, false, 3.5},     {"abc", Integer, false, 0.0},
        {"", Double, false, null},          {"2024-03-05", Date, false, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"不是日期", Date, false, null},    {"不是日期", Date, true, today},   {"", Date, true, today},
        {"True", Boolean, false, true},     {"", Boolean, false, false},        {"是", Boolean, false, false},
        {" 文本 ", VarWChar, false, "文本"},
    };
    for (const Case& c : cases) {
        const QVariant got = ConvertCell(QString::fromUtf8(c.text), c.type, c.defaultDate);
        // Nulls are compared by type, so that an empty cell turned into 0 or an empty string would
        // fail here.
        if (c.expected.typeId() == QMetaType::Nullptr)
            EXPECT_EQ(got.typeId(), QMetaType::Nullptr) << c.text;
        else
            EXPECT_EQ(got, c.expected) << c.text << " as " << c.type;
    }
}

// The first name holds a quote and a semicolon, which would break or extend the statement if
// values were pasted into the SQL instead of bound.
TEST_P(RecordImportTest, RowsGetDatabaseNumbersAndBoundValues) {
    // On an empty table Max(ID) is null and becomes 0, so the comparison below holds there too.
    const qlonglong maxBefore = Scalar("Select Max(ID) From Pub_Customer").toLongLong();
    RecordImportOptions options;
    options.table = "Pub_Customer";
    options.groupID = 7;
    const auto result = ImportRecords(Db(), options, columns,
                                      Rows({{"N01", "O'Brien; Drop Table Pub_Customer", "12K", "2024-01-02", "1", "999"},
                                            {"N02", "北京", "", "", "0", "999"}}),
                                      yes);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.imported, 2);
    ASSERT_EQ(result.ids.size(), 2u);
    // Both rows carry 999 as ID; the stored ID has to continue from the table's own numbers
    // instead.
    EXPECT_GT(result.ids[0], maxBefore);
    EXPECT_NE(result.ids[0], 999) << "a mapped ID column is never written";
    EXPECT_EQ(Scalar("Select Name From Pub_Customer Where ID=?", {result.ids[0]}).toString(),
              "O'Brien; Drop Table Pub_Customer");
    EXPECT_DOUBLE_EQ(Scalar("Select TotalJE From Pub_Customer Where ID=?", {result.ids[0]}).toDouble(), 12.0);
    EXPECT_EQ(Scalar("Select GroupID From Pub_Customer Where ID=?", {result.ids[1]}).toLongLong(), 7);
    // In a plain import the group number goes into ObjID as well as GroupID.
    EXPECT_EQ(Scalar("Select ObjID From Pub_Customer Where ID=?", {result.ids[1]}).toLongLong(), 7);
    // An empty number cell is stored as null here. Rows under an owner get 0 instead, as a later
    // test shows.
    EXPECT_TRUE(Scalar("Select TotalJE From Pub_Customer Where ID=?", {result.ids[1]}).isNull());
}

// Two unique indexes separate the cases: a suffix letter can cure a taken code but not a taken
// phone. The third row comes after both failures because PostgreSQL refuses further statements in
// a transaction once one has failed, unless it is rolled back to a savepoint; D03 must still be
// stored.
TEST_P(RecordImportTest, OnlyRowsBreakingAUniqueKeyAreRenamedAndOtherRefusalsAreReported) {
    ASSERT_TRUE(Db().ExecSql("Create Unique Index ix_import_code On Pub_Customer (Code)"));
    ASSERT_TRUE(Db().ExecSql("Create Unique Index ix_import_phone On Pub_Customer (Phone)"));
    // Takes code D01 and phone 111, so that row 1 collides on the first and row 2 on the second.
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_Customer (Code, Name, Phone) Values (?,?,?)", {"D01", "甲", "111"}));
    RecordImportOptions options;
    options.table = "Pub_Customer";
    options.checkCode = true; // a taken code is imported only when the user says so
    const auto result = ImportRecords(Db(), options, columns,
                                      Rows({{"D01", "甲", "", "", "", "", "222"},  // code taken, yes: renamed
                                            {"D02", "乙", "", "", "", "", "111"},  // phone taken: refused
                                            {"D03", "丙", "", "", "", "", "333"}}), // after both: untouched
                                      yes);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // A renamed row counts as imported too: D01_B and D03 make 2, and one of them is also in
    // renamed.
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.renamed, 1);
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].sourceRow, 2);
    // The suffix is put on the name as well as on the code, although just the code had to be
    // unique.
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer Where Code=? And Name=?", {"D01_B", "甲_B"}).toLongLong(), 1);
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer Where Code=?", {"D02"}).toLongLong(), 0);
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer Where Code=? And Name=?", {"D03", "丙"}).toLongLong(), 1);
    // Names the refused row by its source number, so the user can find it in the file.
    EXPECT_TRUE(ImportSummary(result).contains("第2行")) << ImportSummary(result).toStdString();
    // A tree's reminder to reload ends the first sentence, before the list.
    EXPECT_TRUE(ImportSummary(result, ",请退出后重新加载窗体！")
                    .startsWith("已成功导入2记录！对于重复记录系统会自动加上后缀字母,请退出后重新加载窗体！\r\n以下1行没有导入："))
        << ImportSummary(result, ",请退出后重新加载窗体！").toStdString();
}

// One account set is carried through all the steps: M01 is renamed by the merge, and its new name
// is the taken name in the later questions.
TEST_P(RecordImportTest, MergeUpdatesByCodeAndQuestionsCanDeclineRows) {
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_Customer (Code, Name) Values (?,?)", {"M01", "旧名"}));
    const qlonglong id = Scalar("Select ID From Pub_Customer Where Code=?", {"M01"}).toLongLong();
    RecordImportOptions options;
    options.table = "Pub_Customer";
    options.merge = true;
    // M01 exists and is updated in place; M99 does not, and a merge counts it as not found instead
    // of adding it.
    auto result = ImportRecords(Db(), options, columns, Rows({{"M01", "新名", "5"}, {"M99", "无此编码"}}), yes);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.merged, 1);
    EXPECT_EQ(result.notFound, 1);
    // The IDs of a merge are those of the updated records, so here it is the existing ID and not a
    // new one.
    EXPECT_EQ(result.ids, std::vector<qlonglong>{id});
    EXPECT_EQ(Scalar("Select Name From Pub_Customer Where ID=?", {id}).toString(), "新名");

    // The code is looked up before any question: a row whose code is not in
    // the table is passed over unasked, even with a name that is taken.
    options.checkName = true;
    // Collects questions that should not come. The name 新名 now belongs to M01, so a check of names
    // made before the lookup of the code would ask about it.
    QStringList unexpected;
    result = ImportRecords(Db(), options, columns, Rows({{"M98", "新名"}}), [&](const QString& q) {
        unexpected << q;
        return true;
    });
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(unexpected, QStringList());
    EXPECT_EQ(result.notFound, 1);
    // Passed over is not the same as declined: no one was asked, so just notFound goes up.
    EXPECT_EQ(result.declined, 0);
    // Switched off again so that the next run asks about codes alone.
    options.checkName = false;

    options.merge = false;
    options.checkCode = true;
    QStringList asked;
    // M01 is taken and the answer is No; M02 is free, so it goes in without a question.
    result = ImportRecords(Db(), options, columns, Rows({{"M01", "再来"}, {"M02", "新的"}}), [&](const QString& q) {
        asked << q;
        return false;
    });
    EXPECT_EQ(asked, QStringList{"已经存在记录[M01]是否继续导入！"});
    EXPECT_EQ(result.declined, 1);
    EXPECT_EQ(result.imported, 1);
    // The row the user declined is in the closing message too.
    EXPECT_EQ(ImportSummary(result), "已成功导入1记录！对于重复记录系统会自动加上后缀字母");

    // Both taken: asked in the order of the table's fields (code, then
    // name), each answer Yes; the share of rows handled is told per row.
    options.checkName = true;
    asked.clear();
    std::vector<int> told;
    // Gets the rounded percentage after each row: of three rows, 1/3 gives 33, 2/3 gives 67 and
    // the last gives 100.
    options.progress = [&](int percent) { told.push_back(percent); };
    // Pending events run after every row: one waiting runs during the first.
    int seenAt = -1;
    // Posted, not called: it runs when the import lets events through. The value -1 would mean it
    // never ran and 0 that it ran before any progress was told; 33 shows that it ran after the
    // first row's progress and before the second's.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { seenAt = told.empty() ? 0 : told.back(); },
                              Qt::QueuedConnection);
    result = ImportRecords(Db(), options, columns, Rows({{"M01", "新名"}, {"M77", "x"}, {"M78", "y"}}),
                           [&](const QString& q) {
                               asked << q;
                               return true;
                           });
    // Runs the posted call here if the import did not, since it refers to locals of this test and
    // must not outlive them. It would then record 100 and fail the check below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(asked, QStringList({"已经存在记录[M01]是否继续导入！", "已经存在记录[新名]是否继续导入！"}));
    // All three go in, M01 included: this test makes no unique index, so the second M01 needs no
    // suffix.
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(told, std::vector<int>({33, 67, 100}));
    EXPECT_EQ(seenAt, 33);

    // A code is shown cleaned of edge blanks and line breaks; a name is
    // shown as it stands.
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_Customer (Code, Name) Values (?,?)", {" M05\r\n", " 甲\r\n乙 "}));
    // An empty function turns the progress reports off.
    options.progress = nullptr;
    asked.clear();
    // The cells equal the stored values byte for byte, blanks and line breaks included, so both
    // are found as taken. The cleaning shows in the text of the question.
    result = ImportRecords(Db(), options, columns, Rows({{" M05\r\n", " 甲\r\n乙 "}}), [&](const QString& q) {
        asked << q;
        return true;
    });
    EXPECT_EQ(asked, QStringList({"已经存在记录[M05]是否继续导入！", "已经存在记录[ 甲\r\n乙 ]是否继续导入！"}));
}

// A plain import writes every row, whatever the table holds: the same rows
// imported again are stored again, and where the code must be unique the
// copies take a suffix letter. A row without a code or a name goes in too.
TEST_P(RecordImportTest, RowsImportedAgainAreStoredAgainWithASuffixWhereCodesAreUnique) {
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_Customer (Code, Name) Values (?,?)", {"E01", "已有"}));
    RecordImportOptions options;
    options.table = "Pub_Customer";
    options.groupID = 7;
    // Three plain rows: a code already in the table, a code without a name and a name without a
    // code. No check is switched on, so none of them leads to a question.
    const auto rows = Rows({{"E01", "已有"}, {"E02", ""}, {"", "没有编码"}});
    auto result = ImportRecords(Db(), options, columns, rows, yes);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.imported, 3);
    // The existing record and its copy: nothing forbids equal codes yet, so the copy keeps E01
    // unchanged.
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer Where Code=?", {"E01"}).toLongLong(), 2);
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer Where Name=?", {"没有编码"}).toLongLong(), 1);
    EXPECT_EQ(ImportSummary(result), "已成功导入3记录！对于重复记录系统会自动加上后缀字母");

    // The copies have to go first, as a unique index on Code cannot be created while E01 is there
    // twice. Deleting by the returned IDs leaves the original record in place.
    for (const qlonglong id : result.ids)
        ASSERT_TRUE(Db().ExecSqlParams("Delete From Pub_Customer Where ID=?", {id}));
    ASSERT_TRUE(Db().ExecSql("Create Unique Index ix_import_again On Pub_Customer (Code)"));
    result = ImportRecords(Db(), options, columns, Rows({{"E01", "已有"}, {"E02", "新的"}}), yes);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.imported, 2);
    // With the index in place the same row is stored as E01_B. E02 breaks no key and keeps its
    // code and name.
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer Where Code=? And Name=?", {"E01_B", "已有_B"}).toLongLong(), 1);
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer Where Code=? And Name=?", {"E02", "新的"}).toLongLong(), 1);
}

TEST_P(RecordImportTest, MissingKeyColumnsStopTheRunBeforeAnyWrite) {
    const qlonglong before = Scalar("Select Count(*) From Pub_Customer").toLongLong();
    RecordImportOptions options;
    options.table = "Pub_Customer";
    // Automatic grouping needs a GroupName column, which the usual mapping lacks, so the run ends
    // with a message naming the missing field.
    options.autoGroup = true;
    auto result = ImportRecords(Db(), options, columns, Rows({{"A1", "a"}}), yes);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("GroupName"));
    EXPECT_TRUE(result.notice) << "a note on the settings, told with the information icon";
    // Resets all options, autoGroup above all, so that the second refusal is due to the table name
    // and not to the missing column.
    options = {};
    options.table = "Pub_Customer; Drop Table Pub_Customer";
    result = ImportRecords(Db(), options, columns, Rows({{"A1", "a"}}), yes);
    EXPECT_FALSE(result.ok);
    // A table name that is no plain name is an error and not a note on the settings.
    EXPECT_FALSE(result.notice);
    // Neither of the two runs may have added a row.
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer").toLongLong(), before);
}

TEST_P(RecordImportTest, AutomaticGroupingFindsTheGroupByName) {
    RecordImportOptions options;
    options.table = "Pub_Customer";
    options.autoGroup = true;
    // GroupName is no field to be stored here: its text is looked up among the groups passed in,
    // and the number found goes into GroupID.
    const std::vector<ImportColumn> grouped = {{0, "Code"}, {1, "GroupName"}};
    // The name must be the group's exactly: blanks around it or another
    // letter case find no group, and neither does an empty cell.
    const auto result = ImportRecords(
        Db(), options, grouped,
        Rows({{"G1", "华东"}, {"G2", "不存在的组"}, {"G3", " 华东"}, {"G4", "North"}, {"G5", ""}, {"G6", "华北 "}}), yes,
        {{"华东", 3}, {"NORTH", 4}, {"", 5}, {"华北 ", 6}});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // A group that is not found leaves 0. G5 gets 0 although the map has an entry for the empty
    // name, and G6 gets 6 because cell and group name share the same trailing blank: neither side
    // is trimmed.
    const std::vector<std::pair<const char*, qlonglong>> expected = {{"G1", 3}, {"G2", 0}, {"G3", 0},
                                                                     {"G4", 0}, {"G5", 0}, {"G6", 6}};
    for (const auto& [code, group] : expected)
        EXPECT_EQ(Scalar("Select GroupID From Pub_Customer Where Code=?", {code}).toLongLong(), group) << code;
}

// Of two groups sharing a name, the one first in the tree's order is found,
// whichever was added first.
TEST_P(RecordImportTest, AGroupNameSharedByTwoGroupsFindsTheFirstInOrder) {
    // D2 is added first but comes second in order. D1 therefore has the higher ID and the lower
    // order number, so picking by ID and picking by order give different groups.
    for (const auto& [code, orderNo] : {std::pair{"D2", 2}, std::pair{"D1", 1}})
        ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_CusGroup (ParentID, Code, Name, OrderNo) Values (0,?,?,?)",
                                       {code, "同名组", orderNo}));
    const qlonglong first = Scalar("Select ID From Pub_CusGroup Where Code=?", {"D1"}).toLongLong();
    // Guards the setup: if the IDs did not rise in the order of adding, the test could not tell
    // the two ways of picking apart.
    ASSERT_GT(first, Scalar("Select ID From Pub_CusGroup Where Code=?", {"D2"}).toLongLong());
    const GroupsByName groups = GroupsOf(Db(), "Pub_CusGroup");
    // The shared name has a single entry, so the choice between the groups is made while the map
    // is built and not during the import.
    EXPECT_EQ(groups.count("同名组"), 1u);
    RecordImportOptions options;
    options.table = "Pub_Customer";
    options.autoGroup = true;
    const auto result =
        ImportRecords(Db(), options, {{0, "Code"}, {1, "GroupName"}}, Rows({{"S1", "同名组"}}), yes, groups);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(Scalar("Select GroupID From Pub_Customer Where Code=?", {"S1"}).toLongLong(), first);
    // A table name that is not a plain name gives an empty map instead of reaching the SQL.
    EXPECT_TRUE(GroupsOf(Db(), "Pub_CusGroup; Drop Table Pub_Customer").empty());
}

} // namespace

namespace {

// With an owner table set, ObjCode is looked up among the owner's codes and the ID found is stored
// as ObjID. A repeated payment is recognised by its code and day, or by owner and day when it has
// no code.
TEST_P(RecordImportTest, PropertyRowsFindTheirOwnerByCodeAndPaymentsAreNotTakenTwice) {
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Member (Code, Name) Values (?,?)", {"VIP01", "会员甲"}));
    const qlonglong member = Scalar("Select ID From Member Where Code=?", {"VIP01"}).toLongLong();
    RecordImportOptions options;
    options.table = "Mem_Pay";
    options.ownerTable = "Member";
    // The owner used when the code is unknown. The number is far from any ID the test creates, so
    // the fallback cannot be mistaken for a real match.
    options.parentID = 424242;
    options.groupID = 5;
    const std::vector<ImportColumn> paid = {{0, "ObjCode"}, {1, "Code"}, {2, "JFDate"}};
    const auto rows = Rows({{"VIP01", "P1", "2024-05-01 10:00:00"}, {"NOBODY", "P2", "2024-05-02"}});
    auto result = ImportRecords(Db(), options, paid, rows, yes);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(Scalar("Select ObjID From Mem_Pay Where Code=?", {"P1"}).toLongLong(), member);
    EXPECT_EQ(Scalar("Select ObjID From Mem_Pay Where Code=?", {"P2"}).toLongLong(), 424242) << "owner not found";
    // The owners whose rows were imported are handed back too, so a caller can tell which members
    // were touched.
    EXPECT_EQ(result.owners.count(member), 1u);

    // Again, at another time of the same day: each code is named and left
    // out; a payment of that code on another day goes in.
    platform::ui::ScriptedUi ui;
    // P1 at 18:30 falls on the day of the stored P1, and P2 at 23:59:59 is still 2 May; both are
    // left out. P1 at midnight on 2 May has a known code but a new day, so it goes in.
    result = ImportRecords(Db(), options, paid,
                           Rows({{"VIP01", "P1", "2024-05-01 18:30:00"}, {"NOBODY", "P2", "2024-05-02 23:59:59"},
                                 {"VIP01", "P1", "2024-05-02 00:00:00"}}),
                           yes);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.repeated, 2);
    EXPECT_EQ(ui.Messages(), QStringList({"编码【P1】已经存在，不能重新导入", "编码【P2】已经存在，不能重新导入"}));
    // Two payments from the first run and one from the second.
    EXPECT_EQ(Scalar("Select Count(*) From Mem_Pay Where Code In ('P1','P2')").toLongLong(), 3);

    // Without a code the user chooses: OK imports the payment, Cancel not.
    const std::vector<ImportColumn> uncoded = {{0, "ObjCode"}, {1, "ObjName"}, {2, "Code"}, {3, "JFDate"}};
    // Stores the first payment without a code, which the next two rows then meet on the same day.
    // The count serves as the condition: 0 would stop the test.
    ASSERT_TRUE(ImportRecords(Db(), options, uncoded, Rows({{"VIP01", "会员甲", "", "2024-06-03 09:00"}}), yes).imported);
    // Clears the messages of the run before, so that the indexes below start at this run's first
    // question.
    ui.Reset();
    // The answers are used in order: OK goes to the row of 15:00 and Cancel to the row of 16:00.
    ui.AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbCancel);
    result = ImportRecords(Db(), options, uncoded,
                           Rows({{"VIP01", "会员甲", "", "2024-06-03 15:00"}, {"VIP01", "会员甲", "", "2024-06-03 16:00"}}),
                           yes);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.repeated, 1);
    // Has to stop the test on failure, as the lines below index into the list.
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_EQ(ui.Messages()[0], "会员编码【VIP01】,名称【会员甲】在【2024-06-03】已经有过一次缴费记录，"
                                "单机确定继续导入，单机取消取消导入");
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::MessageBox)[0].style, platform::ui::vbOKCancel);
    EXPECT_TRUE(ui.ScriptProblems().isEmpty()) << ui.ScriptProblems().toStdString();
    // The payments of 09:00 and 15:00. The missing code is stored as an empty string; a null would
    // not match this condition.
    EXPECT_EQ(Scalar("Select Count(*) From Mem_Pay Where ObjID=? And Code=''", {member}).toLongLong(), 2);
}

// Rows imported under an owner get the defaults of their table unless a
// column gives the field: consumption documents their kind and customer,
// other rows their own ID as order number.
TEST_P(RecordImportTest, PropertyRowsTakeTheirTablesDefaultsUnlessMapped) {
    // The code and name of this member come back as the document's customer fields.
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Member (Code, Name) Values (?,?)", {"VIP07", "会员乙"}));
    RecordImportOptions options;
    options.table = "JXC_IOCK";
    options.ownerTable = "Member";
    options.parentID = 1;
    const std::vector<ImportColumn> used = {{0, "ObjCode"}, {1, "ObjName"}, {2, "Code"}, {3, "OrderType"}};
    // C1 leaves the mapped OrderType empty and C2 gives 9. No column is mapped for the kind,
    // caption or customer, so those have to come from the defaults.
    auto result = ImportRecords(Db(), options, used, Rows({{"VIP07", "会员乙", "C1", ""}, {"VIP07", "", "C2", "9"}}), yes);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    ASSERT_EQ(result.imported, 2);
    // A field name cannot be bound as a parameter, so it is put into the SQL text; the code is
    // bound.
    const auto doc = [&](const char* field, const char* code) {
        return Scalar(QStringLiteral("Select %1 From JXC_IOCK Where Code=?").arg(QLatin1String(field)), {code});
    };
    EXPECT_EQ(doc("CustomerCode", "C1").toString(), "VIP07");
    EXPECT_EQ(doc("Customer", "C1").toString(), "会员乙");
    EXPECT_EQ(doc("InOutType", "C1").toInt(), -1);
    EXPECT_EQ(doc("OrderCaption", "C1").toString(), "会员消费");
    // Being mapped is what counts, not being filled: the default is not used even for an empty
    // cell.
    EXPECT_EQ(doc("OrderType", "C1").toInt(), 0) << "a mapped column wins, an empty number cell is 0";
    EXPECT_EQ(doc("OrderType", "C2").toInt(), 9);

    options.table = "Mem_Pay";
    // Cell 1 is left out of the mapping, so Code is read from position 2 and the cell between is
    // ignored.
    result = ImportRecords(Db(), options, {{0, "ObjCode"}, {2, "Code"}}, Rows({{"VIP07", "", "Q1"}}), yes);
    ASSERT_EQ(result.ids.size(), 1u);
    // The order number equals the row's own ID, which is known only once the row has been given
    // its number.
    EXPECT_EQ(Scalar("Select OrderNo From Mem_Pay Where ID=?", {result.ids[0]}).toLongLong(), result.ids[0]);
    result = ImportRecords(Db(), options, {{0, "ObjCode"}, {2, "Code"}, {3, "OrderNo"}}, Rows({{"VIP07", "", "Q2", "77"}}), yes);
    ASSERT_EQ(result.ids.size(), 1u);
    EXPECT_EQ(Scalar("Select OrderNo From Mem_Pay Where ID=?", {result.ids[0]}).toLongLong(), 77);
}

// Property rows are taken as typed: an empty number cell is 0, a text keeps
// its blanks, GroupName is a field of the row; the duplicate question shows
// the code as it stands, without brackets.
TEST_P(RecordImportTest, PropertyRowsKeepTheirCellsAsTypedAndAskPlainly) {
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Member (Code, Name) Values (?,?)", {"VIP08", "会员丙"}));
    RecordImportOptions options;
    options.table = "JXC_IOCK";
    options.ownerTable = "Member";
    options.parentID = 1;
    const std::vector<ImportColumn> used = {{0, "ObjCode"}, {1, "Code"}, {2, "OrderType"}, {3, "GroupName"}};
    auto result = ImportRecords(Db(), options, used, Rows({{"VIP08", "P3", "", " 华东 "}}), yes);
    ASSERT_EQ(result.imported, 1) << result.message.toStdString();
    // Tested for null before its value, since toInt() would turn a null into 0 and hide the
    // difference.
    const QVariant orderType = Scalar("Select OrderType From JXC_IOCK Where Code=?", {"P3"});
    EXPECT_FALSE(orderType.isNull());
    EXPECT_EQ(orderType.toInt(), 0);
    // A copy, so that options still points to the documents table for the duplicate question
    // further down.
    auto lines = options;
    lines.table = "JXC_IOCKCJB";
    // A plain import would use GroupName to find a group. Here the text is stored as a field, with
    // its blanks on both sides.
    const auto line = ImportRecords(Db(), lines, {{0, "ObjCode"}, {3, "GroupName"}}, Rows({{"VIP08", "", "", " 华东 "}}), yes);
    ASSERT_EQ(line.ids.size(), 1u) << line.message.toStdString();
    EXPECT_EQ(Scalar("Select GroupName From JXC_IOCKCJB Where ID=?", {line.ids[0]}).toString(), " 华东 ");

    options.checkCode = true;
    QStringList asked;
    // P3 was stored by the first run of this test, so checkCode finds it. The answer No keeps the
    // row out, and the question comes through the callback, not as a message box.
    result = ImportRecords(Db(), options, used, Rows({{"VIP08", "P3", "1"}}), [&](const QString& q) {
        asked << q;
        return false;
    });
    EXPECT_EQ(asked, QStringList{"已经存在记录P3是否继续导入！"});
    EXPECT_EQ(result.imported, 0);
}

} // namespace

} // namespace recordimporttests
