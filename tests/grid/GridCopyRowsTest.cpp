/*
 * Tests copying rows between grids in two settings. The first moves nodes from a candidate tree to
 * a chosen list and back, and checks which rows are taken, hidden, shown again or removed. The
 * second copies goods lines into a bill grid while fake services, installed globally by the
 * fixture, record what they are asked and keep each line in memory. A copy there checks the codes,
 * gets a line per accepted row, fills the destination and reports the result in one message box,
 * so a test expecting that box scripts its answer first. The fakes refer to the fixture and must
 * be reset before it goes away.
 */
#include "GridTestFixture.h"

#include "grid/GridCopyRows.h"
#include "grid/GridRowOperations.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QMap>
#include <memory>
#include <stdexcept>

namespace gridcopyrowstests {

using platform::grid::GridControl;

namespace {

// Candidates: group G1 with leaves A and B, and a top-level leaf T; the
// chosen list has the keys Code and Name (and no Size column).
class GridCopyRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGrid(candidates, {"Code", "Name", "Size"}, {});
        candidates.SetAllowSelection(true);
        // Builds G1 with A and B below it. The group is made current again before T is added as
        // its next sibling, which puts T at the top level.
        const int group = AddNode(0, platform::grid::NodeLastChild, "G1", "分组");
        AddNode(group, platform::grid::NodeLastChild, "A", "甲");
        AddNode(group, platform::grid::NodeLastChild, "B", "乙");
        candidates.SetRow(group);
        AddNode(group, platform::grid::NodeNextSibling, "T", "顶层");
        // The key columns stand in the opposite order to the candidates, so a copy by column
        // position would put the code under Name.
        BuildGrid(chosen, {"Name", "Code"}, {});
        chosen.SetAllowSelection(true);
    }

    // The parent is made the current row before the node is added; parent 0 means there is none
    // and leaves the current row alone. Returns the new row, which later calls use as a parent.
    int AddNode(int parent, int relation, const char* code, const char* name)
    {
        if (parent > 0)
            candidates.SetRow(parent);
        const int row = mdlGridEx::GridAddNode(candidates, relation, parent);
        candidates.SetTextMatrix(row, 1, QString::fromUtf8(code));
        candidates.SetTextMatrix(row, 2, QString::fromUtf8(name));
        candidates.SetTextMatrix(row, 3, QStringLiteral("规格"));
        return row;
    }

    // Finds the Code column by key, so it works for both grids although their columns are ordered
    // differently. The result is -1 when the code is absent.
    int Row(const GridControl& grid, const char* code) const
    {
        return grid.FindRow(QString::fromUtf8(code), -1, grid.ColIndex(QStringLiteral("Code")), false);
    }

    // Writes the flag on every data row, so a selection left by an earlier step is cleared as
    // well.
    void SelectOnly(GridControl& grid, const QList<int>& rows)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            grid.SetIsSelected(r, rows.contains(r));
    }

    // Column 2 is Code in the chosen list. Hidden rows are marked in the text, so a comparison
    // fails when a row exists but is not visible.
    QStringList ChosenCodes() const
    {
        QStringList codes;
        for (int r = chosen.FixedRows(); r < chosen.Rows(); ++r)
            codes << chosen.TextMatrix(r, 2) + (chosen.RowHidden(r) ? "(hidden)" : "");
        return codes;
    }

    GridControl candidates;
    GridControl chosen;
};

} // namespace

TEST_F(GridCopyRowsTest, LeavesMoveAcrossByKeyAndGroupsOnlyWithTakeAll)
{
    SelectOnly(candidates, {Row(candidates, "G1"), Row(candidates, "A"), Row(candidates, "T")});
    // With the third argument false, only A is taken from the selection of G1, A and T: the
    // top-level leaf T stays behind just like the group.
    mdlGridEx::GridSelSrcToDst(candidates, chosen, false, false);
    EXPECT_EQ(ChosenCodes(), (QStringList{"A"}));
    EXPECT_EQ(chosen.TextMatrix(1, 1), "甲") << "cells go to the column of the same key";
    // The first cell of the copied row carries the number of the candidate row it came from.
    EXPECT_EQ(chosen.Cell(platform::grid::CellData, 1, 1, 1, 1).toInt(), Row(candidates, "A"));
    EXPECT_TRUE(candidates.RowHidden(Row(candidates, "A")));
    EXPECT_FALSE(candidates.RowHidden(Row(candidates, "G1")));

    SelectOnly(candidates, {Row(candidates, "G1")});
    mdlGridEx::GridSelSrcToDst(candidates, chosen, true, false);
    EXPECT_EQ(ChosenCodes(), (QStringList{"A", "G1"}));
}

TEST_F(GridCopyRowsTest, AnAlreadyChosenCodeIsOnlyShownAgain)
{
    SelectOnly(candidates, {Row(candidates, "B")});
    mdlGridEx::GridSelSrcToDst(candidates, chosen, false, false);
    // Hiding the row in the chosen list and showing the candidate again sets up a second copy of
    // the same code. It must bring back the existing row instead of adding another. The last
    // argument is now true, so the candidate is removed rather than hidden.
    chosen.SetRowHidden(1, true);
    candidates.SetRowHidden(Row(candidates, "B"), false);
    mdlGridEx::GridSelSrcToDst(candidates, chosen, false, true);
    EXPECT_EQ(ChosenCodes(), (QStringList{"B"}));
    EXPECT_EQ(Row(candidates, "B"), -1) << "removed from the candidates";
}

TEST_F(GridCopyRowsTest, TakingBackShowsTheCandidateAgain)
{
    // These row numbers stay valid to the end because this copy only hides the candidates and does
    // not delete them.
    const int a = Row(candidates, "A");
    const int b = Row(candidates, "B");
    SelectOnly(candidates, {a, b});
    mdlGridEx::GridSelSrcToDst(candidates, chosen, false, false);
    ASSERT_EQ(chosen.Rows(), 3);
    SelectOnly(chosen, {1, 2});
    mdlGridEx::GridSelDstToSrc(chosen, candidates);
    // Only the header row is left in the chosen list.
    EXPECT_EQ(chosen.Rows(), 1);
    EXPECT_FALSE(candidates.RowHidden(a));
    EXPECT_FALSE(candidates.RowHidden(b));
}

namespace {

// A goods line as the fake goods services keep it: the values set on it by
// key, and what was read back from a row.
struct FakeLine {
    long objId = 0;
    long id = 0;
    QMap<QString, QString> values;
};
using FakeLinePtr = std::shared_ptr<FakeLine>;

} // namespace

} // namespace gridcopyrowstests

// Must stand at global scope and ahead of the first QVariant conversion of the pointer, so the
// enclosing namespace is closed here and reopened below.
Q_DECLARE_METATYPE(gridcopyrowstests::FakeLinePtr)

namespace gridcopyrowstests {

namespace {

// Gives a null pointer when the variant holds no such line, so tests assert the result before they
// use it.
FakeLinePtr LineOf(const QVariant& handle) { return handle.value<FakeLinePtr>(); }

// Copies into a bill grid against an in-memory goods master of A100 and
// B200; the line services are fakes, so what the copy hands them is visible.
class GridCopySrcToDstTest : public GridDbTest {
protected:
    void SetUp() override
    {
        GridDbTest::SetUp();
        grid::GoodsLineServices services;
        // Each request is recorded, so a test can also prove that no check took place. The
        // comparison is exact: "a100" would be unknown here.
        services.exists = [this](const QString& code) {
            existsAsked << code;
            return code == "A100" || code == "B200";
        };
        // The name is derived from the code, so a test can tell looked-up text from copied text.
        // An empty code gives a line with an empty name.
        services.lineByCode = [this](const QString& code) {
            lookedUp << code;
            auto line = std::make_shared<FakeLine>();
            line->values["Code"] = code;
            line->values["Name"] = code.isEmpty() ? QString() : "品名" + code;
            return QVariant::fromValue(line);
        };
        services.newLine = [](long objId, long id) {
            auto line = std::make_shared<FakeLine>();
            line->objId = objId;
            line->id = id;
            return QVariant::fromValue(line);
        };
        // The line arrives as a const handle, yet the change persists because the handle shares
        // the FakeLine.
        services.setValue = [](const QVariant& line, const QString& key, const QString& text) {
            LineOf(line)->values[key] = text;
        };
        // Keys without a column in the grid are passed over, as is column 0.
        services.writeToRow = [](GridControl& grid, const QVariant& line, int row) {
            for (auto it = LineOf(line)->values.cbegin(); it != LineOf(line)->values.cend(); ++it)
                if (grid.ColIndex(it.key()) > 0)
                    grid.SetTextMatrix(row, grid.ColIndex(it.key()), it.value());
        };
        // Takes in each column from 1 up, so afterwards the line has the keys of the destination
        // grid and none that exist only in the source.
        services.readFromRow = [](GridControl& grid, int row, const QVariant& line) {
            for (int c = 1; c < grid.Cols(); ++c)
                LineOf(line)->values[grid.ColKey(c)] = grid.TextMatrix(row, c);
        };
        grid::SetGoodsLineServices(std::move(services));
        BuildGrid(dst, {"Code", "Name", "Amount", "Price", "Remark", "ID"}, {});
        dst.SetAllowSelection(true);
        src.SetAllowSelection(true);
    }

    void TearDown() override
    {
        // The services are global and their functions capture this fixture, so they are dropped
        // before the base class tears down.
        grid::ResetGoodsLineServices();
        GridDbTest::TearDown();
    }

    // Row numbers in selected count from 1 here, since row 0 is the header. The selection is set
    // after BuildGrid, on the rows that call has just made.
    void Source(const QStringList& keys, const QList<QStringList>& rows, const QList<int>& selected)
    {
        BuildGrid(src, keys, rows);
        src.SetAllowSelection(true);
        if (!rows.isEmpty())
            src.SetCol(1); // where unknown codes are painted
        for (int r = src.FixedRows(); r < src.Rows(); ++r)
            src.SetIsSelected(r, selected.contains(r));
    }

    // The fixed 77 is the object id for the copy; the cell mode test expects to find it on the new
    // lines.
    void Copy(bool lookUp, const QString& idTable = {}, long insertMode = 0, bool refuse = true)
    {
        mdlGridEx::GridCopySrcToDst(src, dst, lookUp, idTable, 77, insertMode, refuse);
    }

    QStringList Column(const char* key) const
    {
        QStringList cells;
        for (int r = dst.FixedRows(); r < dst.Rows(); ++r)
            cells << dst.TextMatrix(r, dst.ColIndex(QString::fromLatin1(key)));
        return cells;
    }

    GridControl src;
    GridControl dst;
    QStringList existsAsked;
    QStringList lookedUp;
};

} // namespace

TEST_F(GridCopySrcToDstTest, LookUpTakesTheGoodsByCodeAndTheSourceValues)
{
    Source({"CLCode", "Amount", "Price", "Remark", "Size"},
           {{" A100\r\n", "3", "5.5", "急", "大"}, {"B200", "2kg", "", "", ""}}, {1, 2});
    ui->AnswerMsgBox(platform::ui::vbOK);
    Copy(true);

    EXPECT_EQ(lookedUp, (QStringList{"A100", "B200"})) << "the code is trimmed and loses its line breaks";
    EXPECT_EQ(Column("Name"), (QStringList{"品名A100", "品名B200"}));
    EXPECT_EQ(Column("Amount"), (QStringList{"3", "2kg"}));
    // The copy leaves the handle of the line in the row's data, which gives access to the values
    // it was handed.
    const FakeLinePtr first = LineOf(dst.RowData(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->values["Price"], "5.5");
    EXPECT_EQ(first->values["Remark"], "急");
    EXPECT_FALSE(first->values.contains("XQDate")) << "only keys the source has are taken";
    EXPECT_EQ(ui->Messages(), (QStringList{"成功导入2条记录!"}));
    EXPECT_EQ(ui->Shown().at(0).style, platform::ui::vbInformation);
    EXPECT_EQ(ui->ScriptProblems(), "");
}

TEST_F(GridCopySrcToDstTest, UnknownAndDuplicateCodesAreListedAndLeaveNoRow)
{
    struct Case {
        bool refuse;
        QStringList codes; // added behind the destination's a100
        QString message;
    };
    // The destination holds "a100" and the source X9, A100, X9 and B200. Refusing duplicates, A100
    // matches despite its case, so only B200 is copied; otherwise both known codes are. X9 is
    // reported once for each row it appears in.
    const QList<Case> cases{
        {true, {"B200"},
         "成功导入1条记录!\r以下编码 X9,X9 在系统中的基本商品资料不存在，无法导入!\r以下编码 A100 已经存在，不能重复导入!"},
        {false, {"A100", "B200"},
         "成功导入2条记录!\r以下编码 X9,X9 在系统中的基本商品资料不存在，无法导入!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refuse ? "refusing duplicates" : "duplicates allowed");
        BuildGrid(dst, {"Code", "Name", "Amount", "Price", "Remark", "ID"}, {{"a100"}});
        Source({"Code"}, {{"X9"}, {"A100"}, {"X9"}, {"B200"}}, {1, 2, 3, 4});
        // Clears the messages of the previous case, which would otherwise be compared along with
        // the new one.
        ui->Reset();
        ui->AnswerMsgBox(platform::ui::vbOK);
        Copy(false, {}, 0, c.refuse);

        EXPECT_EQ(Column("Code"), QStringList{"a100"} + c.codes);
        EXPECT_EQ(ui->Messages(), QStringList{c.message});
        // Rows 1 and 3 hold the unknown X9: they lose their selection and get a coloured code
        // cell. Row 2 stays selected even when its code was refused as a duplicate.
        for (int row : {1, 3}) {
            EXPECT_FALSE(src.IsSelected(row));
            EXPECT_EQ(src.Cell(platform::grid::CellBackColor, row, 1, row, 1).toLongLong(), 255);
        }
        EXPECT_TRUE(src.IsSelected(2));
    }
}

TEST_F(GridCopySrcToDstTest, CellModeNumbersNewLinesBelowTheTablesSmallestID)
{
    Exec(Ado(), QStringLiteral("Create Table T_CopyLines (ID int)"));
    struct Case {
        int smallest;
        QStringList ids;
    };
    // Numbering starts one below the smaller of 0 and the table's smallest ID: 5 gives -1, and -4
    // gives -5. Each further line goes one lower, so the new numbers do not meet a stored one.
    for (const Case& c : QList<Case>{{5, {"-1", "-2", "-3"}}, {-4, {"-5", "-6", "-7"}}}) {
        SCOPED_TRACE(c.smallest);
        Exec(Ado(), QStringLiteral("Delete From T_CopyLines"));
        Exec(Ado(), QStringLiteral("Insert Into T_CopyLines (ID) Values (%1)").arg(c.smallest));
        BuildGrid(dst, {"Code", "Name", "Amount", "Price", "Remark", "ID"}, {});
        // Gives column 0 the same key as the first source column, whose cells hold 9; the empty
        // cell checked below shows that it was not copied.
        dst.SetColKey(0, QStringLiteral("No"));
        Source({"No", "Code", "Name", "Size"}, {{"9", "A100", "甲", "大"}, {"9", "B200", "乙"}, {"9", "A100", "丙"}},
               {1, 2, 3});
        ui->Reset();
        ui->AnswerMsgBox(platform::ui::vbOK);
        Copy(false, QStringLiteral("T_CopyLines"), 0, false);

        EXPECT_EQ(Column("ID"), c.ids);
        EXPECT_EQ(Column("Name"), (QStringList{"甲", "乙", "丙"}));
        EXPECT_EQ(dst.TextMatrix(1, 0), "") << "a source column keyed like column 0 is skipped";
        const FakeLinePtr last = LineOf(dst.RowData(3));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->objId, 77);
        EXPECT_EQ(last->values["ID"], c.ids.last()) << "the line is read back from the row";
        EXPECT_FALSE(last->values.contains("Size"));
    }
    // In this mode the cells are copied directly and lineByCode is not called, although the codes
    // exist.
    EXPECT_TRUE(lookedUp.isEmpty());
}

TEST_F(GridCopySrcToDstTest, WithoutIDTableEveryLineIsMinusOneAndInsertGoesAfterTheCurrentRow)
{
    BuildGrid(dst, {"Code", "Name", "Amount", "Price", "Remark", "ID"}, {{"K1"}, {"K2"}});
    // The insertion point is the row after K1. If the current row did not move on with each
    // insert, B200 would end up above A100.
    dst.SetRow(1);
    Source({"Code"}, {{"A100"}, {"B200"}}, {1, 2});
    ui->AnswerMsgBox(platform::ui::vbOK);
    Copy(false, {}, 1, true);
    EXPECT_EQ(Column("Code"), (QStringList{"K1", "A100", "B200", "K2"})) << "each new row becomes current";
    EXPECT_EQ(Column("ID"), (QStringList{"", "-1", "-1", ""}));
    // Without an ID table the line does not carry the 77 that Copy passes.
    EXPECT_EQ(LineOf(dst.RowData(2))->objId, 0);
}

TEST_F(GridCopySrcToDstTest, SourceWithoutCodeColumnCopiesUnchecked)
{
    // With no Code or CLCode column there is nothing to check, so exists is not asked, yet the
    // look-up still runs once per row.
    Source({"Name", "Amount"}, {{"甲", "1"}, {"乙", "2"}}, {1, 2});
    ui->AnswerMsgBox(platform::ui::vbOK);
    Copy(true);
    EXPECT_TRUE(existsAsked.isEmpty());
    EXPECT_EQ(lookedUp, (QStringList{"", ""})) << "the look-up runs with an empty code";
    EXPECT_EQ(Column("Amount"), (QStringList{"1", "2"}));
    EXPECT_EQ(ui->Messages(), (QStringList{"成功导入2条记录!"}));
}

TEST_F(GridCopySrcToDstTest, NothingSelectedShowsNothing)
{
    Source({"Code"}, {{"A100"}}, {});
    // No answer is scripted, because no message box may appear when nothing is selected.
    Copy(true);
    EXPECT_EQ(dst.Rows(), 1);
    EXPECT_TRUE(ui->Shown().empty());
}

TEST_F(GridCopySrcToDstTest, AFailingGoodsServiceEndsTheCopyKeepingRowsAndShowsNoSummary)
{
    grid::GoodsLineServices services = grid::GoodsLines();
    // The old function is captured before the assignment replaces it, so A100 still gets a normal
    // line while B200 throws.
    services.lineByCode = [inner = services.lineByCode](const QString& code) {
        if (code == "B200")
            throw std::runtime_error("goods view unavailable");
        return inner(code);
    };
    grid::SetGoodsLineServices(services);
    Source({"Code"}, {{"A100"}, {"B200"}, {"A100"}}, {1, 2, 3});
    Copy(true, {}, 0, false);
    // The row for B200 was added before its look-up failed, and the third source row is not
    // reached.
    EXPECT_EQ(Column("Code"), (QStringList{"A100", ""})) << "the row taken for the failed line stays, empty";
    EXPECT_TRUE(ui->Shown().empty());
    EXPECT_EQ(ErrorLogText().count("GridCopySrcToDst"), 1);

    grid::ResetGoodsLineServices();
    Copy(true, {}, 0, false);
    EXPECT_TRUE(ui->Shown().empty()) << "without the goods services nothing is copied";
    // The second copy is logged as a failure too, which raises the count from one to two.
    EXPECT_EQ(ErrorLogText().count("GridCopySrcToDst"), 2);
}

} // namespace gridcopyrowstests
