/*
 * Checks that grid rows and table records stay in step when mdlGridEx adds or deletes them, on
 * both the SQLite file and the PostgreSQL server. Entries are written with AddEntry, loaded by
 * ShowEntries and marked with SelectRows; for a delete an answer is queued, the call under test
 * runs, and Codes or Scalar reads the table back for comparison with the grid. ShowEntries must
 * come after the inserts, since the grid is a copy of the table taken at that moment.
 */
#include "GridTestFixture.h"

#include "grid/GridTableRows.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

namespace gridtablerowstests {

using platform::grid::GridControl;

namespace {

// Type entries of list 7 in Pub_TypeDetail, shown in a grid keyed
// ID, Code, Name, IsSys (a check-box column) and ObjID.
class GridTableRowsTest : public GridEngineTest {
protected:
    void SetUpData() override
    {
        Exec(Ado(), QStringLiteral("Delete From Pub_TypeDetail"));
    }

    // OrderNo starts equal to the ID, so a renumbering after a delete shows up. The code goes
    // between quotes as it stands and must not contain one.
    void AddEntry(int id, const QString& code, int isSys = 0, int objID = 7)
    {
        // An arg call replaces the lowest remaining number wherever it occurs: the ID fills both
        // %1 and the code both %3.
        Exec(Ado(), QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name, OrderNo, IsSys) "
                                   "Values (%1, %2, '%3', '名称%3', %1, %4)")
                        .arg(id)
                        .arg(objID)
                        .arg(code)
                        .arg(isSys));
    }

    // A row per entry, in ID order, RowData = ID.
    void ShowEntries()
    {
        QList<QStringList> rows;
        auto rs = Ado().OpenRs(QStringLiteral("Select * From Pub_TypeDetail Order By ID"));
        ASSERT_TRUE(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            // IsSys is turned into the "True" or "False" a check-box column holds; it lands in
            // column 4 because BuildGrid starts the keys at column 1.
            rows << QStringList{rs->Value("ID").toString(), rs->Value("Code").toString(), rs->Value("Name").toString(),
                                rs->Value("IsSys").toInt() != 0 ? "True" : "False", rs->Value("ObjID").toString()};
        }
        BuildGrid(grid, {"ID", "Code", "Name", "IsSys", "ObjID"}, rows);
        grid.SetColDataType(4, platform::grid::DataBoolean);
        grid.SetAllowSelection(true);
        grid.SetEditable(platform::grid::EditKbdMouse);
        for (int r = 1; r < grid.Rows(); ++r)
            grid.SetRowData(r, grid.TextMatrix(r, 1).toInt());
    }

    void SelectRows(const QList<int>& rows)
    {
        grid.SetRow(rows.first());
        for (int r : rows)
            grid.SetIsSelected(r, true);
    }

    // Yields "code:order" pairs such as "C1:1,C4:2", so one comparison covers which records are
    // left and how they are numbered. An empty table gives an empty string.
    QString Codes()
    {
        QStringList codes;
        auto rs = Ado().OpenRs(QStringLiteral("Select Code, OrderNo From Pub_TypeDetail Order By OrderNo"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            codes << rs->Value("Code").toString() + ":" + rs->Value("OrderNo").toString();
        return codes.join(',');
    }

    GridControl grid;
};

} // namespace

QV_GRID_ON_BOTH_ENGINES(GridTableRowsTest);

TEST_P(GridTableRowsTest, AddingIntoAnEmptyGridWritesTheRecordAndATopLevelRow)
{
    AddEntry(41, "X");
    Exec(Ado(), QStringLiteral("Delete From Pub_TypeDetail Where ID=41"));
    ShowEntries();
    // Taken before the call, because the new OrderNo is expected to be one above the row that was
    // current then.
    const int reference = grid.Row();
    const int row = mdlGridEx::GridAddToDB(grid, platform::grid::NodeNextSibling, &Ado(), QStringLiteral("Pub_TypeDetail"),
                                           QStringLiteral("ObjID"), 7, 0);
    ASSERT_EQ(row, 1);
    EXPECT_TRUE(grid.IsSubtotal(1));
    EXPECT_EQ(grid.RowOutlineLevel(1), 0);
    const int id = grid.RowData(1).toInt();
    EXPECT_GE(id, 1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QString::number(id));
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.TextMatrix(1, 5), "7") << "the new record's fields fill the row";
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select ObjID From Pub_TypeDetail Where ID=%1").arg(id)).toInt(), 7);
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select OrderNo From Pub_TypeDetail Where ID=%1").arg(id)).toInt(),
              reference + 1);
}

TEST_P(GridTableRowsTest, AddingBelowADataRowPlacesANodeOrAppends)
{
    AddEntry(1, "A");
    AddEntry(2, "B");
    ShowEntries();
    grid.SetRow(2);
    const int appended = mdlGridEx::GridAddToDB(grid, platform::grid::NodeNextSibling, &Ado(),
                                                QStringLiteral("Pub_TypeDetail"), QString(), QVariant(), 0);
    EXPECT_EQ(appended, 3) << "plain rows take no node: the row goes to the end";
    EXPECT_EQ(grid.TextMatrix(3, 1), "3");
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select OrderNo From Pub_TypeDetail Where ID=3")).toInt(), 3);
}

TEST_P(GridTableRowsTest, ARecordThatCannotBeWrittenRaisesToTheCallerAndAddsNoRow)
{
    ShowEntries();
    const int rows = grid.Rows();
    // Only text logged after this point is searched, so earlier entries cannot affect the check.
    const QString logBefore = ErrorLogText();
    EXPECT_ANY_THROW(mdlGridEx::GridAddToDB(grid, platform::grid::NodeNextSibling, &Ado(),
                                            QStringLiteral("Pub_TypeDetail"), QStringLiteral("NoSuchColumn"), 1, 0));
    // The row count is unchanged after an unknown column and again after an unknown table: a
    // record that fails must not leave a row behind.
    EXPECT_EQ(grid.Rows(), rows);
    EXPECT_FALSE(ErrorLogText().mid(logBefore.size()).contains("GridAddToDB")) << "the caller's handler reports it";
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select Count(*) From Pub_TypeDetail")).toInt(), 0);
    EXPECT_ANY_THROW(mdlGridEx::GridAddToDB(grid, platform::grid::NodeNextSibling, &Ado(), QStringLiteral("NoSuchTable"),
                                            QString(), QVariant(), 0));
    EXPECT_EQ(grid.Rows(), rows);
}

TEST_P(GridTableRowsTest, DeleteQuestionListsVisibleCellsOfEightRows)
{
    for (int i = 1; i <= 9; ++i)
        AddEntry(i, QStringLiteral("C%1").arg(i));
    ShowEntries();
    // Column 3 is the Name, so the 名称 texts must vanish from the question and a line reads ID,
    // Code, IsSys, ObjID, with a blank before each cell.
    grid.SetColHidden(3, true);
    SelectRows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    ui->AnswerMsgBox(platform::ui::vbYes);
    QString prompt;
    QList<int> rows;
    ASSERT_TRUE(mdlGridEx::ShowDelMsg(grid, prompt, 0, rows));
    // The row list holds nine entries although the text stops after eight; the cut applies to the
    // text alone.
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const QString text = ui->Shown().at(0).text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("是否删除下列行？删除后数据将不可恢复：") + QString(25, ' ') + "\r\r 1 C1 False 7\r"));
    EXPECT_FALSE(text.contains("C9"));
    EXPECT_FALSE(text.contains("..."));
    EXPECT_FALSE(text.contains(QStringLiteral("名称")));
    // The prompt handed back starts with the row lines, without the heading that the box shows.
    EXPECT_TRUE(prompt.startsWith(" 1 C1 False 7\r"));
}

TEST_P(GridTableRowsTest, DeleteQuestionGuards)
{
    ShowEntries();
    QString prompt;
    QList<int> rows;
    EXPECT_FALSE(mdlGridEx::ShowDelMsg(grid, prompt, 0, rows));
    EXPECT_TRUE(ui->Shown().empty() || ui->Shown().at(0).text == "没有选中行，无法删除!");
}

TEST_P(GridTableRowsTest, DeletingRemovesRecordsAndRowsAndRenumbers)
{
    for (int i = 1; i <= 4; ++i)
        AddEntry(i, QStringLiteral("C%1").arg(i));
    ShowEntries();
    SelectRows({2, 3});
    ui->AnswerMsgBox(platform::ui::vbYes);
    mdlGridEx::GridDelFromDB(grid, &Ado(), QStringLiteral("Pub_TypeDetail"), false, false, 0);
    // Rows 2 and 3 take C2 and C3 with them. C4 then moves from order 4 to 2, and its margin cell
    // is renumbered to match.
    EXPECT_EQ(Codes(), "C1:1,C4:2");
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 2), "C4");
    EXPECT_EQ(grid.TextMatrix(2, 0), "2");
    EXPECT_EQ(ui->ScriptProblems(), "");
}

TEST_P(GridTableRowsTest, ASystemRecordStopsTheDeleteAfterTheRowsBelowIt)
{
    AddEntry(1, "C1");
    AddEntry(2, "S2", 1);
    AddEntry(3, "C3");
    AddEntry(4, "C4");
    ShowEntries();
    SelectRows({1, 2, 3, 4});
    ui->AnswerMsgBox(platform::ui::vbYes).AnswerMsgBox(platform::ui::vbOK);
    // The walk runs from the bottom up: C4 and C3 are deleted, S2 stops it, and C1 is not reached
    // although it is marked.
    mdlGridEx::GridDelFromDB(grid, &Ado(), QStringLiteral("Pub_TypeDetail"), false, false, 0);
    EXPECT_EQ(ui->Shown().back().text, "不能删除系统初始化数据！");
    EXPECT_EQ(Codes(), "C1:1,S2:2") << "the rows below the system record are gone, it and those above stay";
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 2), "C1");
    EXPECT_EQ(grid.TextMatrix(2, 2), "S2");

    grid.SetIsSelected(1, true);
    grid.SetIsSelected(2, true);
    ui->AnswerMsgBox(platform::ui::vbYes);
    // With the fourth argument true the IsSys flag no longer stops the walk, so S2 and C1 both go.
    mdlGridEx::GridDelFromDB(grid, &Ado(), QStringLiteral("Pub_TypeDetail"), true, false, 0);
    EXPECT_EQ(Codes(), "");
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(ui->ScriptProblems(), "");
}

// A cell that cannot be read stops the walk up the selection like a system
// record, with a log line and no message: the rows below it are deleted.
TEST_P(GridTableRowsTest, AnUnreadableCellStopsTheDeleteAfterTheRowsBelowIt)
{
    AddEntry(1, "C1");
    AddEntry(2, "C2");
    AddEntry(3, "C3");
    ShowEntries();
    grid.SetTextMatrix(2, 4, QString()); // an IsSys cell that is no flag
    SelectRows({1, 2, 3});
    ui->AnswerMsgBox(platform::ui::vbYes);
    mdlGridEx::GridDelFromDB(grid, &Ado(), QStringLiteral("Pub_TypeDetail"), false, false, 0);
    // C3 is gone before the empty cell in row 2 is reached; C1 and C2 keep their records and
    // numbers.
    EXPECT_EQ(Codes(), "C1:1,C2:2");
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(ui->Shown().size(), 1u) << "only the question";
    EXPECT_TRUE(ErrorLogText().contains("GridDelFromDB"));
    EXPECT_TRUE(ErrorLogText().contains("strTablName:=Pub_TypeDetail"));

    Exec(Ado(), QStringLiteral("Delete From Pub_TypeList"));
    Exec(Ado(), QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name, OrderNo) Values (7, 'G7', '组7', 1)"));
    Exec(Ado(), QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name, OrderNo) Values (8, 'G8', '组8', 2)"));
    // Entry 2 moves to group 8 so that deleting that group takes C2 along and leaves C1 with group
    // 7.
    Exec(Ado(), QStringLiteral("Update Pub_TypeDetail Set ObjID = 8 Where ID = 2"));
    GridControl groups;
    // "第7" does not start with a digit and cannot be read as an ID. Row 2 is handled first, so
    // group 8 is deleted before row 1 stops the walk.
    BuildGrid(groups, {"ID", "Code"}, {{"第7", "G7"}, {"8", "G8"}});
    groups.SetAllowSelection(true);
    groups.SetRow(1);
    groups.SetIsSelected(1, true);
    groups.SetIsSelected(2, true);
    ui->AnswerMsgBox(platform::ui::vbYes);
    mdlGridEx::GridDelFromDBEx(groups, &Ado(), QStringLiteral("Pub_TypeList"), QStringLiteral("Pub_TypeDetail"), false);
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select Count(*) From Pub_TypeList Where ID = 8")).toInt(), 0);
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select Count(*) From Pub_TypeList Where ID = 7")).toInt(), 1);
    EXPECT_EQ(Codes(), "C1:1") << "the group below went with its items";
    ASSERT_EQ(groups.Rows(), 2);
    EXPECT_EQ(groups.TextMatrix(1, 2), "G7");
    EXPECT_TRUE(ErrorLogText().contains("GridDelFromDBEx"));
    EXPECT_EQ(ui->ScriptProblems(), "");
}

TEST_P(GridTableRowsTest, AFailedDeleteKeepsEveryRow)
{
    AddEntry(1, "C1");
    AddEntry(2, "C2");
    ShowEntries();
    SelectRows({1, 2});
    ui->AnswerMsgBox(platform::ui::vbYes);
    // The table does not exist, so the delete fails: the rows stay in the grid, a message is shown
    // and the table argument is logged.
    mdlGridEx::GridDelFromDB(grid, &Ado(), QStringLiteral("NoSuchTable"), false, false, 0);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(ui->Shown().back().text, "删除失败，记录未作改动！");
    EXPECT_TRUE(ErrorLogText().contains("strTablName:=NoSuchTable"));
    EXPECT_EQ(Codes(), "C1:1,C2:2");
}

TEST_P(GridTableRowsTest, EquipmentListRecomputesEachDeletedRowsOwner)
{
    AddEntry(1, "C1", 0, 11);
    AddEntry(2, "C2", 0, 12);
    ShowEntries();
    SelectRows({1, 2});
    QList<long> recomputed;
    QList<int> rowsAtRecompute;
    // The callback holds references to locals of this test. TearDown drops it through
    // ResetEquipmentRecalc, before another test could call it.
    mdlGridEx::SetEquipmentRecalc([&](long objID) {
        recomputed << objID;
        rowsAtRecompute << grid.Rows();
    });
    ui->AnswerMsgBox(platform::ui::vbYes);
    mdlGridEx::GridDelFromDB(grid, &Ado(), QStringLiteral("Pub_TypeDetail"), false, false, mdlGridEx::kEquipmentTypeNumber);
    // Row 2, owner 12, comes first because of the upward walk. At that point the grid still has 3
    // rows counting the header, and 2 when owner 11 follows.
    EXPECT_EQ(recomputed, (QList<long>{12, 11}));
    EXPECT_EQ(rowsAtRecompute, (QList<int>{3, 2})) << "each owner is recomputed before its row goes, not after all";
    EXPECT_EQ(grid.Rows(), 1);
}

TEST_P(GridTableRowsTest, DeletingGroupsTakesTheirItems)
{
    // SetUpData empties Pub_TypeDetail but not this table, whose count is checked below.
    Exec(Ado(), QStringLiteral("Delete From Pub_TypeList"));
    Exec(Ado(), QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name, OrderNo) Values (7, 'G7', '组7', 1)"));
    Exec(Ado(), QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name, OrderNo) Values (8, 'G8', '组8', 2)"));
    AddEntry(1, "C1", 0, 7);
    AddEntry(2, "C2", 0, 8);
    BuildGrid(grid, {"ID", "Code"}, {{"7", "G7"}, {"8", "G8"}});
    grid.SetAllowSelection(true);
    SelectRows({1});
    ui->AnswerMsgBox(platform::ui::vbYes);
    mdlGridEx::GridDelFromDBEx(grid, &Ado(), QStringLiteral("Pub_TypeList"), QStringLiteral("Pub_TypeDetail"), false);
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select Count(*) From Pub_TypeList")).toInt(), 1);
    // The remaining item keeps OrderNo 2, since the items are not renumbered; group 8 in the list
    // itself moves from 2 to 1.
    EXPECT_EQ(Codes(), "C2:2");
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 2), "G8");
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select OrderNo From Pub_TypeList Where ID=8")).toInt(), 1);
}

} // namespace gridtablerowstests
