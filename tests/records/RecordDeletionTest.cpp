/*
 * Calls the deletion and batch approval functions directly on grids filled by hand, then checks
 * the database rows, the messages and the error log. Fill keeps row 0 and column 0 free, so the
 * first record stands in row 1 until an extra tick-all row moves it down. Contract 900 is not
 * inserted here and has to come from the base fixture. Within the batch test the runs build on
 * each other: each leaves contracts at a step that later checks rely on, so their order matters.
 */
#include "ApprovalFixture.h"

#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "records/ApprovalBatch.h"
#include "records/RecordDeletion.h"
#include "security/UserPermissions.h"
#include "support/ErrorLogWatch.h"

namespace recorddeletiontests {

// Deleting records with what belongs to them, removing empty rows, and the
// batch approval of ticked rows, on grids the way the list window fills them.
namespace {

using namespace recordstest;

class GridRecords : public ApprovalTest {
protected:
    // A grid with the columns named, one row per record given as cells.
    static void Fill(platform::grid::GridControl& grid, const QStringList& keys, const std::vector<QStringList>& rows) {
        // One more column and row than the data, because both start at index 1: with keys ID and
        // Name, ID is column 1 and Name column 2. A record may have fewer cells than there are
        // keys; the rest are not written, which the batch test uses for unticked boxes.
        grid.SetCols(int(keys.size()) + 1);
        grid.SetRows(int(rows.size()) + 1);
        for (int col = 0; col < keys.size(); ++col)
            grid.SetColKey(col + 1, keys[col]);
        for (size_t row = 0; row < rows.size(); ++row)
            for (int col = 0; col < rows[row].size(); ++col)
                grid.SetTextMatrix(int(row) + 1, col + 1, rows[row][col]);
    }
    // Both ends belong to the selection: 1 to 2 covers two records, 1 to 1 covers one.
    static void Select(platform::grid::GridControl& grid, int from, int to) {
        grid.SetRow(from);
        grid.SetRowSel(to);
    }
};

TEST_P(GridRecords, ADeletionTakesTheRecordsRelatedRowsAndStopsAtAFailure) {
    // A rule names the tables to clear along with a record. TableRel may list several, separated
    // by a bar, and RelKey is the column holding the record's ID; an empty RelKey2 means that the
    // ID alone decides.
    ExecSys(
        "Insert Into SysTblRelD (TableName, RelKey, RelKey2, TableRel) Values ('HTB', 'ObjID', '', 'HT_SFB|HT_FKB')");
    // Here the second key must match the record type as well, so of the two rows for object 900
    // below, the one for 4001 goes and the one for 4002 stays.
    ExecSys("Insert Into SysTblRelD (TableName, RelKey, RelKey2, TableRel) Values ('HTB', 'ObjID', 'DBID', "
            "'OA_FlowAuthList')");
    // The empty code is deliberate: a deletion that found lines by their owner's code would have
    // nothing to go by here.
    Exec("Insert Into HTB (ID, GroupID, Code, Name, BillMan) Values (901, 1, '', '无编码合同', '张三')");
    Exec("Insert Into HT_SFB (ID, ObjID) Values (901, 900)");
    Exec("Insert Into HT_FKB (ID, ObjID) Values (902, 900)");
    // Belongs to another object and must survive, which shows that the related table is not simply
    // emptied.
    Exec("Insert Into HT_FKB (ID, ObjID) Values (903, 555)");
    Exec("Insert Into OA_FlowAuthList (ObjID, DBID) Values (900, 4001)");
    Exec("Insert Into OA_FlowAuthList (ObjID, DBID) Values (900, 4002)");
    // None of the rules added above names this table, yet its row is expected to go with the
    // contract.
    Exec("Insert Into OA_AuthStep (ObjID, DBID) Values (900, 4001)");
    // Lines go by their owner's ID where their table has one.
    Exec("Insert Into Equip_SYD (ID, PID) Values (950, 901)");
    // The owner 777 is not among the deleted records, so this line is the one that remains.
    Exec("Insert Into Equip_SYD (ID, PID) Values (951, 777)");

    platform::grid::GridControl grid;
    Fill(grid, {"ID", "Code", "Name"}, {{"900", "HT-900", "测试合同"}, {"901", "", "无编码合同"}});
    Select(grid, 1, 2);
    // The answer is set before the call, which asks for confirmation while it runs.
    ui.AnswerMsgBox(platform::ui::vbYes);
    const long logged = Count("Select Count(*) From Sys_Log");
    mdlDoc::ObjectDel(kContracts, 0, grid, QStringLiteral("HTB"), true, {}, QStringLiteral("Equip_SYD"));
    EXPECT_EQ(Count("Select Count(*) From HTB Where ID In (900, 901)"), 0);
    EXPECT_EQ(
        Count("Select Count(*) From HT_SFB Where ObjID=900") + Count("Select Count(*) From HT_FKB Where ObjID=900"), 0);
    EXPECT_EQ(Count("Select Count(*) From HT_FKB Where ObjID=555"), 1);
    EXPECT_EQ(Count("Select Count(*) From OA_FlowAuthList Where ObjID=900"), 1)
        << "the rule's second key keeps other types";
    EXPECT_EQ(Count("Select Count(*) From OA_AuthStep Where ObjID=900"), 0);
    EXPECT_EQ(Count("Select Count(*) From Equip_SYD Where ID In (950, 951)"), 1)
        << "lines by their owner's ID, not by an empty code";
    // Only the header row is left; both records have gone from the grid too.
    EXPECT_EQ(grid.Rows(), 1);
    // One log row for each deleted record, not one for the whole call.
    EXPECT_EQ(Count("Select Count(*) From Sys_Log"), logged + 2);

    // A related table that cannot be written: that record stays whole, the
    // user is told, and nothing after it runs.
    ExecSys("Insert Into SysTblRelD (TableName, RelKey, RelKey2, TableRel) Values ('HT_XMB', 'ObjID', '', "
            "'No_Such_Table')");
    Exec("Insert Into HT_XMB (ID, Code, Name) Values (960, 'XM-960', '项目甲')");
    // The same grid is used again; Fill sizes it to a header and one record.
    Fill(grid, {"ID", "Code", "Name"}, {{"960", "XM-960", "项目甲"}});
    Select(grid, 1, 1);
    // The earlier messages are dropped, so the two counted below both come from this deletion.
    ui.Reset();
    ui.AnswerMsgBox(platform::ui::vbYes);
    mdlDoc::ObjectDel(4048, 0, grid, QStringLiteral("HT_XMB"), true, {}, QString());
    EXPECT_EQ(Count("Select Count(*) From HT_XMB Where ID=960"), 1);
    // Header and record: a failed deletion leaves the row in the grid as well as in the table.
    EXPECT_EQ(grid.Rows(), 2);
    ASSERT_EQ(ui.Messages().size(), 2);
    // The failure names the record by code and name run together, XM-960 and 项目甲.
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("删除[XM-960项目甲]失败：")))
        << ui.Messages().last().toStdString();
}

TEST_P(GridRecords, EmptyRowsGoAndTheRestAreNumberedAgain) {
    // Odd IDs get an empty name and even ones a real name, so 901 and 903 are the empty records.
    // The first arg fills every %1, that is both the ID and the code.
    for (int id : {901, 902, 903, 904})
        Exec(QStringLiteral("Insert Into HTB (ID, Code, Name) Values (%1, 'E%1', %2)")
                 .arg(id)
                 .arg(id % 2 ? QStringLiteral("''") : QStringLiteral("'有名'")));
    // 905 was read without a name; another user has named it since.
    Exec(QStringLiteral("Insert Into HTB (ID, Code, Name) Values (905, 'E905', '后填')"));
    platform::grid::GridControl grid;
    Fill(grid, {"ID", "Name"}, {{"901", ""}, {"902", "有名"}, {"903", ""}, {"904", "有名"}, {"905", ""}});
    mdlDoc::ObjectDelNull(grid, QStringLiteral("HTB"), QStringLiteral("Name"));
    // Header plus 902 and 904. Row 905 leaves the grid because its cell is blank there, although
    // its record is kept.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(Count("Select Count(*) From HTB Where ID In (901, 903)"), 0);
    EXPECT_EQ(Count("Select Count(*) From HTB Where ID=905"), 1) << "a record named meanwhile stays";
    // Numbering follows the rows that remain: 902 comes first and 904 second.
    EXPECT_EQ(Count("Select OrderNo From HTB Where ID=904"), 2);
    // Without the Name column there is no cell to tell an empty row by, and the record must not be
    // deleted on that account.
    platform::grid::GridControl noKey;
    Fill(noKey, {"ID"}, {{"902"}});
    mdlDoc::ObjectDelNull(noKey, QStringLiteral("HTB"), QStringLiteral("Name"));
    EXPECT_EQ(Count("Select Count(*) From HTB Where ID=902"), 1);
}

TEST_P(GridRecords, ABatchActsOnTheTickedRowsAsTheUserAndCountsWhatItCouldNotDo) {
    // Two steps, both for 李四, so a single pass leaves a contract at step 1 and still in approval
    // for the runs that follow.
    AddFlow(920, kContracts, "简易审批", "张三", {{"审核", "李四"}, {"复核", "李四"}});
    for (int id : {901, 902, 903})
        Exec(
            QStringLiteral("Insert Into HTB (ID, GroupID, Code, Name, BillMan) Values (%1, 1, 'B%1', '批量%1', '张三')")
                .arg(id));
    core::gUserName = QStringLiteral("张三");
    // 903 is left out on purpose: it stays unsubmitted and is the one record the approver's run
    // cannot handle.
    for (int id : {900, 901, 902})
        ASSERT_TRUE(mdlDoc::SaveAuthInfoOne("合同", 920, kContracts, "HTB", id, QString(), QString(), QString()));
    platform::grid::GridControl grid;
    Fill(grid, {"ID", "BillMan", "FlowID", "@AuthNote", "@AuthNoPass", "@AuthPass", "@IsLock"},
         {{"900", "张三", "920"}, {"901", "张三", "920"}, {"902", "张三", "920"}, {"903", "张三", "0"}});
    mdlDoc::SetAuthGridCols(1, grid, QString());
    // Header, tick-all row and four records make 6. Every record has moved down by one, so 900 is
    // now in row 2 and 903 in row 5.
    ASSERT_EQ(grid.Rows(), 6) << "a tick-all row first";
    grid.SetTextMatrix(1, grid.ColIndex("@AuthPass"), "True"); // the tick-all row is no record
    grid.SetTextMatrix(2, grid.ColIndex("@AuthPass"), "True");
    grid.SetTextMatrix(2, grid.ColIndex("@AuthNote"), "材料齐全");
    grid.SetTextMatrix(3, grid.ColIndex("@AuthNoPass"), "True");
    grid.SetTextMatrix(3, grid.ColIndex("@AuthNote"), "退回");
    grid.SetTextMatrix(4, grid.ColIndex("@AuthPass"), "True");
    grid.SetTextMatrix(5, grid.ColIndex("@AuthPass"), "True"); // never submitted

    // The approvers hold the approval right of the contracts' command.
    security::clsPerm approve;
    approve.UserID = security::gPermUserID;
    approve.MsgID = 1212;
    // The fifth letter stands for the approval right, and A grants it. Without this entry the runs
    // below would not show that names alone decide between the two users.
    approve.PermString = QStringLiteral("AAAAAXXXXXXXXXX");
    security::gDicPerm.insert(approve.Key(), approve);

    // Part of 李四, to show that approvers are compared by whole name. The first number in the
    // summary counts ticked rows, the second those that could not be handled, here all four.
    core::gUserName = QStringLiteral("李");
    ui.Reset();
    mdlDoc::SaveAuthInfoAll(1, QStringLiteral("合同"), grid, kContracts, QStringLiteral("HTB"));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经提交[4]条记录\r[4]条记录信息不全不能通过审批!"))
        << "a part of an approver's name approves nothing";

    core::gUserName = QStringLiteral("李四");
    ui.Reset();
    // Runs on the same ticks, which the refused run left in place. Now 900 and 902 pass, 901 is
    // rejected and 903 is the one that fails.
    mdlDoc::SaveAuthInfoAll(1, QStringLiteral("合同"), grid, kContracts, QStringLiteral("HTB"));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经提交[4]条记录\r[1]条记录信息不全不能通过审批!"));
    EXPECT_EQ(Count("Select AuthStepNo From HTB Where ID=900"), 1);
    EXPECT_EQ(Text("Select AuthNote From HTB Where ID=900"), QStringLiteral("材料齐全")) << "the note typed for a pass";
    EXPECT_EQ(Text("Select AuthNote From HTB Where ID=902"), QStringLiteral("同意")) << "a pass without a note";
    EXPECT_EQ(Text("Select AuthStatus From HTB Where ID=901"), QStringLiteral("未提交/未通过"));
    EXPECT_EQ(Text("Select AuthNote From HTB Where ID=901"), QStringLiteral("退回"));
    // A handled row is marked locked in the grid; the row that failed is not, as the next check
    // shows.
    EXPECT_EQ(grid.TextMatrix(2, grid.ColIndex("@IsLock")), QStringLiteral("True"));
    EXPECT_NE(grid.TextMatrix(5, grid.ColIndex("@IsLock")), QStringLiteral("True"));

    // Without the flow column nothing can be saved: the run ends at the first tick.
    platform::grid::GridControl noFlow;
    Fill(noFlow, {"ID", "BillMan", "@AuthNoPass", "@AuthPass"}, {{"902", "张三", "", "True"}});
    ui.Reset();
    mdlDoc::SaveAuthInfoAll(1, QStringLiteral("合同"), noFlow, kContracts, QStringLiteral("HTB"));
    // The whole list is compared, so this also shows that no summary follows the complaint.
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral(
                                 "缺少流程ID 【FlowID】字段将无法正确保存,请在显示隐藏列操作中增加FlowID字段！ ")});
    EXPECT_EQ(Count("Select AuthStepNo From HTB Where ID=902"), 1) << "still where the last run left it";

    ui.Reset();
    platform::grid::GridControl untouched;
    // The record has three cells for five columns, so both tick columns stay blank.
    Fill(untouched, {"ID", "BillMan", "FlowID", "@AuthNoPass", "@AuthPass"}, {{"902", "张三", "920"}});
    mdlDoc::SaveAuthInfoAll(1, QStringLiteral("合同"), untouched, kContracts, QStringLiteral("HTB"));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!"));

    // A row ticked both ways counts twice and is rejected.
    ui.Reset();
    platform::grid::GridControl both;
    Fill(both, {"ID", "BillMan", "FlowID", "@AuthNoPass", "@AuthPass"}, {{"902", "张三", "920", "True", "True"}});
    mdlDoc::SaveAuthInfoAll(1, QStringLiteral("合同"), both, kContracts, QStringLiteral("HTB"));
    // The count is of ticks, not records: one row with two ticks gives 2.
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经提交[2]条记录"));
    EXPECT_EQ(Text("Select AuthStatus From HTB Where ID=902"), QStringLiteral("未提交/未通过"));

    // Without the makers' column the run ends in the log, before any row.
    ui.Reset();
    platform::grid::GridControl noMaker;
    // The runs with 2 as first argument read @AuthSubmit, while those with 1 read @AuthPass and
    // @AuthNoPass.
    Fill(noMaker, {"ID", "FlowID", "@AuthSubmit"}, {{"903", "920", "True"}});
    testsupport::ErrorLogWatch log;
    // Submitting is the maker's turn, so the user changes back to the name in BillMan.
    core::gUserName = QStringLiteral("张三");
    mdlDoc::SaveAuthInfoAll(2, QStringLiteral("合同"), noMaker, kContracts, QStringLiteral("HTB"));
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
    ASSERT_EQ(log.Lines().size(), 2) << log.Lines().join('|').toStdString();
    EXPECT_TRUE(log.Lines().first().contains(QStringLiteral("缺少BillMan字段"))) << log.Lines().first().toStdString();
    EXPECT_TRUE(log.Lines().last().contains(QStringLiteral("下标越界"))) << "the failing read is logged as well";
    EXPECT_EQ(Count("Select Count(*) From OA_AuthStep Where ObjID=903"), 0) << "nothing submitted";

    // A tick or a record-type cell the batch cannot read ends the run in the
    // log, without a summary and without touching the record.
    struct Unreadable {
        const char* what;
        QStringList columns;
        QStringList cells;
    };
    // The first case breaks the tick itself. The other two name the record by ObjID and its type
    // by DBID, and their tick is readable, so the type cell is what stops them.
    const std::vector<Unreadable> unreadable = {
        {"a tick that is no truth value", {"ID", "BillMan", "FlowID", "@AuthSubmit"}, {"903", "张三", "920", "是"}},
        {"a record type that is no number", {"DBID", "ObjID", "BillMan", "FlowID", "@AuthSubmit"}, {"合同", "903", "张三", "920", "True"}},
        {"an empty record type", {"DBID", "ObjID", "BillMan", "FlowID", "@AuthSubmit"}, {"", "903", "张三", "920", "True"}},
    };
    for (const Unreadable& c : unreadable) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        platform::grid::GridControl bad;
        Fill(bad, c.columns, {c.cells});
        // A new watch for each case, created before the run, so that exactly one line is expected.
        testsupport::ErrorLogWatch badLog;
        mdlDoc::SaveAuthInfoAll(2, QStringLiteral("合同"), bad, kContracts, QStringLiteral("HTB"));
        EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
        ASSERT_EQ(badLog.Lines().size(), 1) << badLog.Lines().join('|').toStdString();
        EXPECT_TRUE(badLog.Lines().first().contains(QStringLiteral("SaveAuthInfoAll")));
        EXPECT_TRUE(badLog.Lines().first().contains(QStringLiteral("类型不匹配")));
        // 903 has not been submitted in any earlier run, so a single row here would mean that this
        // case got through.
        EXPECT_EQ(Count("Select Count(*) From OA_AuthStep Where ObjID=903"), 0);
    }
}

// Runs each test above once on the file engine and once on the server engine; a parameterised test
// needs such a line to run.
INSTANTIATE_TEST_SUITE_P(Engines, GridRecords, ::testing::Values(Engine::File, Engine::Server), EngineName);

} // namespace

} // namespace recorddeletiontests
