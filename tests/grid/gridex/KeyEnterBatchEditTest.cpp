/*
 * Checks where Enter moves the cursor in a bill grid and how a batch edit writes one value to the
 * selected rows. The Enter tests select a cell, call GridKeyEnter with a mode and compare the
 * cursor and the row count. The batch tests replace the prompt with a prepared answer, then
 * compare the database table with the grid's cells. What the prompt was asked is kept in the
 * fixture, so that a test can also look at the fields on offer.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExBatchEdit.h"
#include "grid/mdlGridExKeyEnter.h"
#include "grid/mdlGridExSetup.h"

#include "core/Connections.h"

using platform::grid::DataText;

namespace gridextests {

class KeyEnterTest : public GridExTest {
protected:
    // Makes blank lines below one header row, so two lines give a grid of three rows. The grid is
    // editable, as a bill is while Enter is used.
    std::unique_ptr<platform::grid::GridControl> BillGrid(const std::vector<Column>& columns, int lines) {
        auto grid = MakeGrid(columns);
        for (int i = 0; i < lines; ++i)
            AddRow(*grid, {});
        grid->SetEditable(platform::grid::EditKbdMouse);
        return grid;
    }
};

TEST_F(KeyEnterTest, EnterFollowsTheModesPath) {
    const std::vector<Column> bill{{"CLCode"}, {"Name"}, {"Amount"}, {"CJPrice"}, {"Memo"}};
    struct Case {
        int mode;
        const char* from;
        int fromRow;
        const char* toKey;
        int toRow;
        int rows;
    };
    // Mode 0 goes from CLCode to Amount and on to CLCode of the next line; mode 1 visits CJPrice
    // in between. Leaving the last line this way appends one: Amount in row 2 leads to row 3, and
    // 3 rows become 4. Other columns step to the right, and Memo, the last, leads to the next
    // line's CLCode, but in the last line it stays in that row and adds nothing. Modes 2 and 3 do
    // not move.
    for (const Case& c : {Case{0, "CLCode", 1, "Amount", 1, 3}, Case{0, "Amount", 2, "CLCode", 3, 4},
                          Case{0, "Amount", 1, "CLCode", 2, 3}, Case{1, "Amount", 2, "CJPrice", 2, 3},
                          Case{1, "CJPrice", 2, "CLCode", 3, 4}, Case{0, "Name", 1, "Amount", 1, 3},
                          Case{0, "Memo", 1, "CLCode", 2, 3}, Case{0, "Memo", 2, "CLCode", 2, 3},
                          Case{2, "Memo", 1, "Memo", 1, 3}, Case{3, "CLCode", 1, "CLCode", 1, 3}}) {
        auto grid = BillGrid(bill, 2);
        grid->Select(c.fromRow, grid->ColIndex(c.from));
        int created = 0;
        // The callback makes the object for an appended line. It counts its calls, so a row data
        // value of 1 shows that the result of the first call was stored.
        mdlGridEx::GridKeyEnter(*grid, c.mode, [&] { return QVariant(++created); });
        const std::string name = std::to_string(c.mode) + " " + c.from + " row " + std::to_string(c.fromRow);
        EXPECT_EQ(grid->ColKey(grid->Col()), QString::fromLatin1(c.toKey)) << name;
        EXPECT_EQ(grid->Row(), c.toRow) << name;
        EXPECT_EQ(grid->Rows(), c.rows) << name;
        if (c.rows == 4) {
            EXPECT_EQ(grid->RowData(3).toInt(), 1) << "the new line gets its line object";
        }
        // Ends an edit the move may have started before the grid is destroyed at the end of the
        // round.
        grid->FinishEditing(true);
    }
}

TEST_F(KeyEnterTest, KeysAreCompareCaseSensitivelyAndMissingTargetsStay) {
    auto lower = BillGrid({{"CLCode"}, {"amount"}, {"Memo"}}, 1);
    lower->Select(1, 2);
    mdlGridEx::GridKeyEnter(*lower, 0);
    // Taken for Amount, the column would have sent the cursor to CLCode of a new line instead of
    // one step to the right.
    EXPECT_EQ(lower->Col(), 3) << "amount is an ordinary column";

    auto noAmount = BillGrid({{"CLCode"}, {"Memo"}}, 1);
    noAmount->Select(1, 1);
    mdlGridEx::GridKeyEnter(*noAmount, 0);
    // Enter on CLCode looks for Amount; as there is none, the cursor stays put and does not fall
    // back to the neighbouring Memo.
    EXPECT_EQ(noAmount->Col(), 1);

    // A mode that is missing or no number moves nothing (it is not mode 0).
    for (const QVariant& mode : {QVariant(), QVariant(QStringLiteral("abc")), QVariant(QStringLiteral(""))}) {
        auto grid = BillGrid({{"CLCode"}, {"Amount"}}, 1);
        grid->Select(1, 1);
        mdlGridEx::GridKeyEnter(*grid, mode);
        EXPECT_EQ(grid->Col(), 1) << mode.toString().toStdString();
        grid->FinishEditing(true);
    }
}

class BatchEditTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        ExecAdo({"CREATE TABLE Cus (ID int PRIMARY KEY, Name varchar(20), GroupID int, Qty float, IsStop bit, "
                 "CostPrice float)",
                 "INSERT INTO Cus VALUES (1, 'a', 0, 0, 0, 1)", "INSERT INTO Cus VALUES (2, 'b', 0, 0, 0, 1)",
                 "INSERT INTO Cus VALUES (3, 'c', 0, 0, 0, 1)"});
        grid = MakeGrid({{"ID"}, {"Name"}, {"GroupID"}, {"Qty"}, {"IsStop"}, {"CostPrice", DataText, true}});
        grid->SetTextMatrix(0, 2, "名称");
        for (const char* id : {"1", "2", "3"})
            AddRow(*grid, {id, "", "", "", "", ""});
        // The tag is where the grid type comes from that a batch edit passes to the prompt.
        grid->SetTag("55");
        // Rows 1 and 3 are selected, and row 2 between them shows whether an unselected row is
        // touched.
        grid->SetIsSelected(1, true);
        grid->SetIsSelected(3, true);
    }
    // The answer is captured by value because the prompt runs after this function has returned.
    // The prompt also writes to the fixture's `asked`, so it must not be called once the fixture
    // is gone.
    void Answer(const mdlGridEx::BatchEditAnswer& answer) {
        mdlGridEx::SetBatchEditPrompt([this, answer](const mdlGridEx::BatchEditRequest& request) {
            asked = request;
            return std::optional<mdlGridEx::BatchEditAnswer>(answer);
        });
    }
    // Gives the field's values in the order of ID, separated by blanks, such as "5 0 0". A failed
    // query gives an empty text.
    QString Column(const QString& field) {
        auto rs = OpenAdo("Select " + field + " From Cus Order By ID");
        QStringList values;
        for (; rs && !rs->Eof(); rs->MoveNext())
            values << rs->Value(0).toString();
        return values.join(' ');
    }
    std::unique_ptr<platform::grid::GridControl> grid;
    mdlGridEx::BatchEditRequest asked;
};

TEST_F(BatchEditTest, ValueIsBoundAndWrittenToSelectedRowsOnly) {
    // The apostrophe would end the literal if the value were pasted into the statement; as a bound
    // value it is stored unchanged. The index -1 stands for typed text, not an item of a list.
    Answer({"Name", "O'Brien; DROP TABLE Cus", -1, {}});
    mdlGridEx::GridBatchEdit(*grid, "Cus", "");
    EXPECT_EQ(Column("Name"), QStringLiteral("O'Brien; DROP TABLE Cus b O'Brien; DROP TABLE Cus"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("O'Brien; DROP TABLE Cus"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QString());
    ASSERT_FALSE(asked.fields.empty());
    EXPECT_EQ(asked.fields[1].key, QStringLiteral("Name"));
    EXPECT_EQ(asked.fields[1].caption, QStringLiteral("名称"));
    EXPECT_EQ(asked.gridType, 55);
}

// A reference field takes the chosen item's ID from the second item on; the
// first item, like a typed text, gives the value text's leading number.
TEST_F(BatchEditTest, ReferenceFieldsTakeTheChosenItemsIdFromTheSecondItemOn) {
    struct Case {
        mdlGridEx::BatchEditAnswer answer;
        const char* stored;
    };
    // The second item stores its ID 7. The first item's ID 5 is ignored, and its name has no
    // leading number, so 0 is stored; "12abc" gives 12, and "3号组" gives 3 and not the ID 9. The
    // last case also spells the key in lower case and still reaches GroupID. Row 2 is not selected
    // and keeps its 0 throughout.
    const std::vector<Case> cases{
        {{"GroupID", "华南", 1, 7}, "7 0 7"},
        {{"GroupID", "华东", 0, 5}, "0 0 0"},
        {{"GroupID", "12abc", -1, {}}, "12 0 12"},
        {{"groupid", "3号组", 0, 9}, "3 0 3"},
    };
    for (const Case& c : cases) {
        Answer(c.answer);
        mdlGridEx::GridBatchEdit(*grid, "Cus", "CusGroup");
        EXPECT_EQ(Column("GroupID"), QString::fromUtf8(c.stored)) << c.answer.valueText.toStdString();
        EXPECT_EQ(grid->TextMatrix(1, 3), c.answer.valueText) << "the grid shows the chosen name";
    }
}

TEST_F(BatchEditTest, FailedStatementLeavesTheCell) {
    // The check constraint refuses a quantity other than 0 for ID 3 alone. Row 1 is written before
    // that and keeps its 5, so a failure does not undo the rows already done.
    ExecAdo({"DROP TABLE Cus", "CREATE TABLE Cus (ID int PRIMARY KEY, Name varchar(20), GroupID int, Qty float "
             "CHECK (ID <> 3 OR Qty = 0), IsStop bit, CostPrice float)",
             "INSERT INTO Cus VALUES (1, 'a', 0, 0, 0, 1)", "INSERT INTO Cus VALUES (2, 'b', 0, 0, 0, 1)",
             "INSERT INTO Cus VALUES (3, 'c', 0, 0, 0, 1)"});
    Answer({"Qty", "5", -1, {}});
    mdlGridEx::GridBatchEdit(*grid, "Cus", "");
    EXPECT_EQ(Column("Qty"), QStringLiteral("5 0 0"));
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(3, 4), QString()) << "the cell shows what the table holds";
}

// A field the table lacks ends the edit with a logged error at the first
// selected row, before anything is written; with no row selected nothing is
// written and nothing is logged.
TEST_F(BatchEditTest, AFieldTheTableLacksFailsOnlyWhenThereIsARowToWrite) {
    // The grid has a Qty column but this table does not, so the prompt's answer names a field that
    // cannot be written.
    ExecAdo({"CREATE TABLE Thin (ID int PRIMARY KEY, Name varchar(20))", "INSERT INTO Thin VALUES (1, 'a')"});
    Answer({"Qty", "5", -1, {}});
    grid->SetIsSelected(1, false);
    grid->SetIsSelected(3, false);
    mdlGridEx::GridBatchEdit(*grid, "Thin", "");
    EXPECT_FALSE(ErrorLogText().contains("GridBatchEdit")) << "no row selected";

    grid->SetIsSelected(1, true);
    mdlGridEx::GridBatchEdit(*grid, "Thin", "");
    EXPECT_TRUE(ErrorLogText().contains("GridBatchEdit"));
    EXPECT_EQ(grid->TextMatrix(1, 4), QString());
}

TEST_F(BatchEditTest, RestrictedColumnsAreNotOffered) {
    RefuseRestrictedColumns(1245);
    // The answer names the restricted field even though it was not offered, and the stored prices
    // must still stay at 1.
    Answer({"CostPrice", "0", -1, {}});
    mdlGridEx::GridBatchEdit(*grid, "Cus", "");
    for (const auto& field : asked.fields)
        EXPECT_NE(field.key, QStringLiteral("CostPrice"));
    EXPECT_EQ(Column("CostPrice"), QStringLiteral("1 1 1"));
}

TEST_F(BatchEditTest, CancelAndBillLines) {
    // An empty result from the prompt means that the user cancelled.
    mdlGridEx::SetBatchEditPrompt([](const mdlGridEx::BatchEditRequest&) { return std::nullopt; });
    mdlGridEx::GridBatchEdit(*grid, "Cus", "");
    EXPECT_EQ(Column("Name"), QStringLiteral("a b c"));

    Answer({"Name", "x", -1, {}});
    std::vector<int> updated;
    // For bill lines just the cells change, and the callback is told each selected row, here 1 and
    // 3, so that the caller can update what depends on it.
    mdlGridEx::GridBatchEditMtl(*grid, 55, [&](platform::grid::GridControl&, int row) { updated.push_back(row); });
    EXPECT_EQ(updated, std::vector<int>({1, 3}));
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("x"));
    EXPECT_EQ(Column("Name"), QStringLiteral("a b c")) << "bill lines are saved later by the bill";
}

} // namespace gridextests
