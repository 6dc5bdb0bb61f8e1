/*
 * Drives the input form dlgInputEx through its detail grid grdPage and checks the cell texts, the
 * messages shown and the rows left in the database. A test usually opens a form by record type and
 * table, adds or changes lines, calls the form's commands or event handlers directly or through
 * simulated keys, and then reads back cells, header fields or tables. Where the shipped layouts
 * don't fit, the test first inserts its own grid and field descriptions, which has to happen
 * before Open because the form is built from them. Answers to message boxes are likewise set
 * before the step that asks. The tests are parameterised and run against both the file and the
 * server engine.
 */
#include "InputFormFixture.h"

#include "bills/mdlMtl.h"
#include "controls/DateBox.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QtTest/QTest>

#include <tuple>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;
using platform::grid::GridControl;

// Helpers that address cells by column key instead of by position, so the tests don't depend on
// the column order of a layout. Opening forms, typing into header fields and reaching the database
// come from the base fixture.
class InputFormLines : public InputFormTest {
protected:
    // Refuses column 0 as well as a missing key, since the data columns start at 1. The fatal
    // assertion leaves only this helper: the calling test records the failure but runs on, with
    // the cell unwritten.
    static void Put(GridControl& grid, int row, const char* key, const QString& text) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        ASSERT_GT(col, 0) << key;
        grid.SetTextMatrix(row, col, text);
    }
    // Makes no check of the column, unlike Put. A misspelt key goes to TextMatrix with whatever
    // index ColIndex gives for it, so a surprising text here may mean a wrong key rather than a
    // wrong value.
    static QString Cell(const GridControl& grid, int row, const char* key) {
        return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
    }
    // A new line for the equipment of that ID.
    static int AddLine(dlgInputEx& form, long equipment, const QString& amount) {
        // Takes the last row as the new one, which holds as long as the command appends. The cells
        // are then set by code, so tests of the quantity limits call the validation handler
        // themselves afterwards.
        form.CmdBars_Execute(shell::Id(shell::Command::PropAdd));
        const int row = form.grdPage->Rows() - 1;
        Put(*form.grdPage, row, "ObjID", QString::number(equipment));
        Put(*form.grdPage, row, "AmountEx", amount);
        return row;
    }
    // Gives each stored line as "ID:ObjID:AmountEx", for example "12:1001:5", so one string
    // comparison covers identity and content, and section(':') can take out the ID alone.
    QStringList StoredLines(long record) {
        QStringList lines;
        // Sorting by ObjID fixes the positions: with lines for 1001 and 1002, index 0 is 1001 and
        // index 1 is 1002, whatever their IDs.
        const auto rs = Db().OpenRsParams(
            QStringLiteral("Select ID, ObjID, AmountEx From Equip_IOD Where PID=? Order By ObjID"), {qlonglong(record)});
        // A query that yields no recordset gives an empty list, which the size checks in the tests
        // then report. The quantity passes through a double so that both engines give the same
        // text, "5" and not "5.0000".
        for (; rs && !rs->Eof(); rs->MoveNext())
            lines << QStringLiteral("%1:%2:%3").arg(rs->Value(0).toString(), rs->Value(1).toString(),
                                                     QString::number(rs->Value(2).toDouble()));
        return lines;
    }
};

// The record and its lines are written together; a second save keeps the
// lines still shown under their IDs, adds the new ones and drops the others.
TEST_P(InputFormLines, LinesAreSavedWithTheRecordAndUpdatedInPlace) {
    auto form = Open(dlgInputEx::kAdd, 6073, QStringLiteral("Equip_IOM"));
    // Saving comes first while the grid has no line, to show that the refusal happens and is
    // explained. The same form is then filled and saved, so a refused save must leave it usable.
    EXPECT_FALSE(form->SaveData(false)) << "equipment documents need a line";
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("还未引用资产，请先引用再保存！"));
    AddLine(*form, 1001, "1");
    AddLine(*form, 1002, "2");
    ASSERT_TRUE(form->SaveData(false));
    const long record = form->RecordID();
    // Kept as the reference for the IDs given by the first save; the second save is judged against
    // it.
    const QStringList first = StoredLines(record);
    ASSERT_EQ(first.size(), 2);

    // Reopened for editing: the lines come back; one changes, one goes, one is new.
    auto edit = Open(dlgInputEx::kEdit, 6073, QStringLiteral("Equip_IOM"), record);
    GridControl& grid = *edit->grdPage;
    ASSERT_EQ(grid.Rows() - grid.FixedRows(), 2);
    // The order in which stored lines are loaded is not relied on: the row of 1001 is looked up
    // among the two, and the other row is the one to drop.
    const int kept = Cell(grid, grid.FixedRows(), "ObjID") == QStringLiteral("1001") ? grid.FixedRows()
                                                                                     : grid.FixedRows() + 1;
    Put(grid, kept, "AmountEx", "5");
    // Removing the upper row moves the kept one up, so the index in kept may be stale from here on
    // and is not used again.
    grid.RemoveItem(kept == grid.FixedRows() ? grid.FixedRows() + 1 : grid.FixedRows());
    // The new line names the same equipment as the dropped one. Only the ID can therefore tell a
    // real replacement from an update of the old row, which is what the last checks compare.
    AddLine(*edit, 1002, "3");
    ASSERT_TRUE(edit->SaveData(false));
    const QStringList second = StoredLines(record);
    ASSERT_EQ(second.size(), 2);
    // Section 0 to 1 is "ID:ObjID" of the first save; with ":5" added it is the exact text
    // expected if the row was updated in place rather than deleted and inserted anew.
    EXPECT_EQ(second[0], first[0].section(':', 0, 1) + QStringLiteral(":5")) << "the kept line keeps its ID";
    EXPECT_NE(second[1].section(':', 0, 0), first[1].section(':', 0, 0)) << "the dropped line is gone";
    EXPECT_TRUE(second[1].endsWith(QStringLiteral(":1002:3")));
}

// Deleting lines on command removes them from the sub-table at once; the
// next save keeps the others under their IDs.
TEST_P(InputFormLines, DeletedLinesLeaveTheSubTableAtOnce) {
    auto form = Open(dlgInputEx::kAdd, 6073, QStringLiteral("Equip_IOM"));
    AddLine(*form, 1001, "1");
    AddLine(*form, 1002, "2");
    ASSERT_TRUE(form->SaveData(false));
    const long record = form->RecordID();
    const QStringList stored = StoredLines(record);
    ASSERT_EQ(stored.size(), 2);

    auto edit = Open(dlgInputEx::kEdit, 6073, QStringLiteral("Equip_IOM"), record);
    GridControl& grid = *edit->grdPage;
    // Finds the row of 1002 by content, as the load order is not assumed. Its stored counterpart
    // is stored[1], so stored[0] is what must survive.
    const int second = Cell(grid, grid.FixedRows(), "ObjID") == QStringLiteral("1002") ? grid.FixedRows()
                                                                                       : grid.FixedRows() + 1;
    // The selection covers the data columns of one row, which is what the delete command works on.
    grid.Select(second, 1, second, grid.Cols() - 1);
    // The confirmation has to be answered in advance, because the command asks it while it runs
    // and nobody is there to click.
    ui.AnswerMsgBox(platform::ui::vbYes);
    edit->CmdBars_Execute(shell::Id(shell::Command::PropDelete));
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), 1);
    EXPECT_EQ(StoredLines(record), QStringList{stored[0]}) << "gone before any save";
    // Saving after the deletion must neither bring the deleted line back nor renumber the
    // remaining one, hence the same comparison twice.
    ASSERT_TRUE(edit->SaveData(false));
    EXPECT_EQ(StoredLines(record), QStringList{stored[0]});
}

// One row of the table below: the four cells typed in, then the texts expected in the derived
// columns. in and out are read from Amount1 and Amount2, sumIn and sumOut from SumP1 and SumP2,
// diff from AmountDiff. They are strings because cell texts are compared, and "" stands for a cell
// left blank.
struct EquipLineCase {
    long recordType;
    QString amountEx, amount, price, counted;
    QString in, out, sumIn, sumOut, sumP, sumPrice, diff, sumPD;
};

// The derived columns of one equipment line by the document's movement kind.
TEST_P(InputFormLines, EquipmentLineQuantitiesByMovementKind) {
    // In the first row 5 at price 2 come in: SumP1 is 10, SumP is 8*2=16, SumPrice is 5*2=10 and
    // AmountDiff is 8-5=3. Type 6038 books its 2 both in and out, and a blank Amount counts as 0,
    // giving -2. Type 5036 compares the count with the quantity: 7 against 10 is 3 out, worth 4.5,
    // and 12 against 10 is 2 in. Type 6026 moves nothing, yet its sums and difference are still
    // worked out.
    const std::vector<EquipLineCase> cases{
        {6073, "5", "8", "2", "", "5", "0", "10", "0", "16", "10", "3", "0"},
        {6038, "2", "", "3", "", "2", "2", "6", "6", "0", "6", "-2", "0"},
        {5036, "10", "10", "1.5", "7", "0", "3", "0", "4.5", "15", "15", "-3", "10.5"},
        {5036, "10", "10", "1", "12", "2", "0", "2", "0", "10", "10", "2", "12"},
        {6026, "4", "6", "1", "", "0", "0", "0", "0", "6", "4", "2", "0"},
    };
    for (const EquipLineCase& c : cases) {
        // The form is built directly instead of through Open, and its columns are set by hand, so
        // the result depends on the type and the four inputs and not on a stored layout.
        dlgInputEx form;
        form.mlngGridType = c.recordType;
        GridControl& grid = *form.grdPage;
        const QStringList keys{"AmountEx", "Amount", "Price", "PDAmount", "Amount1", "Amount2",
                               "SumP1",    "SumP2",  "SumP",  "SumPrice", "AmountDiff", "SumPD"};
        // One column more than there are keys, since column 0 is left without a key and the data
        // starts at 1. Of the two rows, row 0 is the header and row 1 the line.
        grid.SetCols(keys.size() + 1);
        grid.SetRows(2);
        for (int i = 0; i < keys.size(); ++i)
            grid.SetColKey(i + 1, keys[i]);
        Put(grid, 1, "AmountEx", c.amountEx);
        Put(grid, 1, "Amount", c.amount);
        Put(grid, 1, "Price", c.price);
        Put(grid, 1, "PDAmount", c.counted);
        // Called with the row number once all inputs are in place; the derived cells are blank
        // until then, so each text checked below was written by this call.
        form.CalcEquipAmount(1);
        const QString label = QStringLiteral("type %1").arg(c.recordType);
        EXPECT_EQ(Cell(grid, 1, "Amount1"), c.in) << label.toStdString();
        EXPECT_EQ(Cell(grid, 1, "Amount2"), c.out) << label.toStdString();
        EXPECT_EQ(Cell(grid, 1, "SumP1"), c.sumIn) << label.toStdString();
        EXPECT_EQ(Cell(grid, 1, "SumP2"), c.sumOut) << label.toStdString();
        EXPECT_EQ(Cell(grid, 1, "SumP"), c.sumP) << label.toStdString();
        EXPECT_EQ(Cell(grid, 1, "SumPrice"), c.sumPrice) << label.toStdString();
        EXPECT_EQ(Cell(grid, 1, "AmountDiff"), c.diff) << label.toStdString();
        EXPECT_EQ(Cell(grid, 1, "SumPD"), c.sumPD) << label.toStdString();
    }
    // This grid has a blank quantity and lacks nearly all derived columns, so the call must also
    // cope with keys it can't find. The price of 9 is there to show that an existing cell is not
    // overwritten.
    dlgInputEx empty;
    empty.mlngGridType = 6073;
    empty.grdPage->SetCols(3);
    empty.grdPage->SetRows(2);
    empty.grdPage->SetColKey(1, "AmountEx");
    empty.grdPage->SetColKey(2, "Price");
    empty.grdPage->SetTextMatrix(1, 2, "9");
    empty.CalcEquipAmount(1);
    EXPECT_EQ(empty.grdPage->TextMatrix(1, 2), QStringLiteral("9")) << "an empty quantity changes nothing";

    // The popup menu is built from its number and the form's grid type. The same form therefore
    // gives a different last entry once its type becomes 5036, without being opened again.
    EXPECT_EQ(empty.PopupMenuItems(0).size(), 3u);
    EXPECT_EQ(empty.PopupMenuItems(1).size(), 1u);
    empty.mlngGridType = 5036;
    EXPECT_EQ(empty.PopupMenuItems(0).back().second, QStringLiteral("自动盘点资产"));
}

// A quantity beyond what the equipment allows is refused with the limit.
TEST_P(InputFormLines, MovementQuantitiesStayWithinTheEquipment) {
    auto form = Open(dlgInputEx::kAdd, 6027, QStringLiteral("Equip_IOM"));
    // The direction is chosen before any quantity is entered because it decides which limit
    // applies and how the refusal is worded.
    Type(*form, "ZCIOType", QStringLiteral("出库"));
    GridControl& grid = *form->grdPage;
    // The limit is taken from the line's AmountKC cell, so the test appends that column and fills
    // it with 3 instead of preparing stock in the database.
    grid.SetCols(grid.Cols() + 1);
    grid.SetColKey(grid.Cols() - 1, "AmountKC");
    const int row = AddLine(*form, 1002, "");
    Put(grid, row, "AmountKC", "3");
    const int col = grid.ColIndex("AmountEx");
    bool cancel = false;
    // The handler judges the text being edited, not the cell's stored text. The cell is therefore
    // made current and the edit text set before the handler is called, as they would be during
    // real typing.
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetEditText("4");
    form->grdPage_ValidateEdit(row, col, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("库存只有3本次出库不能大于 (3)"));
    // Reset by hand so that a false afterwards is the handler's answer and not a leftover. The
    // limit is inclusive: with 3 in stock, 4 is refused and 3 is taken.
    cancel = false;
    grid.SetEditText("3");
    form->grdPage_ValidateEdit(row, col, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Cell(grid, row, "AmountEx"), QStringLiteral("3"));
}

// Stock-in and direct use are held to what is left of the equipment's
// quantity; a refusal names what went before and the limit.
TEST_P(InputFormLines, StockInAndDirectUseStayWithinWhatIsLeft) {
    // One kind of movement with the column holding what was already moved, a quantity that just
    // fits, one that doesn't, and the full refusal text. With 10 registered, 4 already in leave 6,
    // so 6.5 is refused; 3 already out leave 7, so 8 is refused.
    struct Case {
        const char* kind;
        const char* countedKey;
        const char* counted;
        const char* accepted;
        const char* refused;
        const char* message;
    };
    for (const Case& c :
         {Case{"入库", "AmountIn", "4", "6", "6.5", "已入库4本次入库不能大于 (6)"},
          Case{"直接领用", "AmountOut", "3", "7", "8", "资产登记是10已经出库 3,本次直接领用不能大于 (7)"}}) {
        // Each kind gets a form of its own, so the column added for one doesn't appear in the grid
        // of the other.
        auto form = Open(dlgInputEx::kAdd, 6027, QStringLiteral("Equip_IOM"));
        Type(*form, "ZCIOType", QString::fromUtf8(c.kind));
        GridControl& grid = *form->grdPage;
        grid.SetCols(grid.Cols() + 1);
        grid.SetColKey(grid.Cols() - 1, c.countedKey);
        const int row = AddLine(*form, 1002, "");
        Put(grid, row, "Amount", QStringLiteral("10"));
        Put(grid, row, c.countedKey, QString::fromLatin1(c.counted));
        const int col = grid.ColIndex("AmountEx");
        // Plays one edit of the quantity cell and returns the handler's cancel flag: true means
        // refused.
        const auto edit = [&](const char* typed) {
            bool cancel = false;
            grid.SetRow(row);
            grid.SetCol(col);
            grid.SetEditText(QString::fromLatin1(typed));
            form->grdPage_ValidateEdit(row, col, cancel);
            return cancel;
        };
        // Remembers how many messages there were, so mid(told) gives just those of this edit. The
        // final count of told + 1 shows that the accepted quantity raised no message.
        const qsizetype told = ui.Messages().size();
        EXPECT_TRUE(edit(c.refused)) << c.kind;
        EXPECT_EQ(ui.Messages().mid(told), QStringList{QString::fromUtf8(c.message)}) << c.kind;
        EXPECT_FALSE(edit(c.accepted)) << c.kind;
        EXPECT_EQ(Cell(grid, row, "AmountEx"), QString::fromLatin1(c.accepted)) << c.kind;
        EXPECT_EQ(ui.Messages().size(), told + 1) << c.kind;
    }
}

// Equipment lines take only their quantities and remarks; the other cells,
// a trial line's dates among them, keep what the equipment gives them.
TEST_P(InputFormLines, EquipmentLinesTakeOnlyTheirQuantitiesAndRemarks) {
    for (const auto& [type, table] : {std::pair{6073, "Equip_IOM"}, std::pair{6026, "Equip_SYM"}}) {
        auto form = Open(dlgInputEx::kAdd, type, QString::fromLatin1(table));
        GridControl& grid = *form->grdPage;
        const int row = AddLine(*form, 1001, QStringLiteral("1"));
        // Columns missing from a layout are skipped below, so without this assertion the date
        // checks for trial lines could pass without having looked at a single date cell.
        if (type == 6026) {
            ASSERT_GT(grid.ColIndex(QStringLiteral("SYBeginDate")), 0) << "the shipped trial lines carry their dates";
        }
        for (const auto& [key, editable] : {std::pair{"AmountEx", true}, std::pair{"Price", false},
                                            std::pair{"Amount", false}, std::pair{"Code", false},
                                            std::pair{"SYBeginDate", false}, std::pair{"SYEndDate", false}}) {
            const int col = grid.ColIndex(QString::fromLatin1(key));
            // The same key list serves both layouts, and a key one of them lacks is no failure.
            if (col < 0)
                continue;
            // BeforeEdit answers through cancel, where true keeps the editor shut. That makes the
            // expected value the opposite of editable.
            bool cancel = false;
            form->grdPage_BeforeEdit(row, col, cancel);
            EXPECT_EQ(cancel, !editable) << type << " " << key;
        }
    }
}

// Inspection lines keep their certificate number and cost locked until the
// inspection state is chosen as anything but "在检"; choosing "在检" locks them
// again. The other cells stay open.
TEST_P(InputFormLines, InspectionCellsOpenWithTheInspectionState) {
    auto form = Open(dlgInputEx::kAdd, 6022, QStringLiteral("Equip_JYJLM"));
    ControlItem* state = Input(*form, "JYState");
    // The pointers are tested before the box is bound to a reference; a field built as something
    // other than a list would have no combo box to dereference.
    ASSERT_TRUE(state && state->cmbBox) << "the shipped inspection record chooses its state from a list";
    QComboBox& box = *state->cmbBox;
    GridControl& grid = *form->grdPage;
    form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
    const int row = grid.Rows() - 1;
    ASSERT_GE(row, grid.FixedRows());
    // Asks the form whether it would open a cell of the new line. The column check is an EXPECT
    // because a fatal ASSERT returns without a value and can't be used in a lambda that returns
    // bool.
    const auto refused = [&](const char* key) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        EXPECT_GT(col, 0) << key;
        bool cancel = false;
        form->grdPage_BeforeEdit(row, col, cancel);
        return cancel;
    };
    // Going through -1 first makes the choice a real change, since QComboBox reports
    // currentIndexChanged only when the index differs. An unknown text would leave the box at -1.
    const auto choose = [&](const QString& text) {
        box.setCurrentIndex(-1);
        box.setCurrentIndex(box.findText(text));
    };
    // No state has been chosen yet, and that locks the certificate number just as "在检" does, while
    // Memo shows that the lock isn't on the whole line.
    EXPECT_TRUE(refused("ZSCode"));
    EXPECT_FALSE(refused("Memo"));
    form->mCtrlItems_GotFocus(state); // entering the box fills its list
    // Both texts must be in the list before they are chosen, otherwise choose would quietly select
    // nothing and the cells would be judged without a state.
    ASSERT_GE(box.findText(QStringLiteral("在检")), 0);
    ASSERT_GE(box.findText(QStringLiteral("完好")), 0);
    choose(QStringLiteral("完好"));
    EXPECT_FALSE(refused("ZSCode"));
    EXPECT_FALSE(refused("JYCost"));
    // Locking again after the cells were open shows that the state is looked at for each edit and
    // not just once when the line is added.
    choose(QStringLiteral("在检"));
    EXPECT_TRUE(refused("ZSCode"));
}

// A date cell without a date opens the picker on yesterday, the empty date
// on today; while the picker is open the grid neither scrolls nor resizes.
TEST_P(InputFormLines, DatePickerStartsNearTodayAndHoldsTheGridStill) {
    auto form = Open(dlgInputEx::kAdd, 6022, QStringLiteral("Equip_JYJLM"));
    // A small window together with the 40 lines below makes the grid overflow, which the scrolling
    // part of the test needs.
    form->resize(900, 500);
    form->show();
    GridControl& grid = *form->grdPage;
    for (int i = 0; i < 40; ++i)
        form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
    const int row = grid.FixedRows();
    const int col = grid.ColIndex(QStringLiteral("DateN"));
    ASSERT_GT(col, 0);
    const QDate today = QDate::currentDate();
    // Each pair is the text held by the cell and the date the picker should start on: a blank cell
    // gives yesterday, 1901-01-01 counts as the empty date and gives today, and a real date gives
    // itself.
    for (const auto& [held, start] : {std::pair{QString(), today.addDays(-1)},
                                      std::pair{QStringLiteral("1901-01-01"), today},
                                      std::pair{QStringLiteral("2026-03-05"), QDate(2026, 3, 5)}}) {
        Put(grid, row, "DateN", held);
        grid.Select(row, col);
        // EditCell opens the picker for this column. isVisible can be true only because the form
        // itself was shown earlier: a Qt child of a hidden window is never visible.
        grid.EditCell();
        ASSERT_TRUE(form->dtPick->isVisible()) << held.toStdString();
        EXPECT_EQ(form->dtPick->date(), start) << held.toStdString();
        QWidget* calendar = form->dtPick->calendarWidget()->window();
        EXPECT_TRUE(calendar->isVisible()) << "the calendar drops down with the picker";
        // The calendar is a popup window of its own, so it is closed separately before the key
        // goes to the picker.
        calendar->hide();
        // 27 is Esc. Leaving this way must give the cell back exactly what it held, the blank and
        // the 1901 date included, although the picker was showing another date.
        int key = 27;
        form->dtPick_KeyDown(key);
        EXPECT_EQ(Cell(grid, row, "DateN"), held);
    }

    QScrollBar* bar = grid.View()->verticalScrollBar();
    // The scroll attempts move by 2 steps. If the bar had no such range, its value would stay put
    // anyway and the check for the held grid would prove nothing.
    ASSERT_GT(bar->maximum(), 2) << "the lines need more room than the grid has";
    grid.Select(row, col);
    grid.EditCell();
    ASSERT_TRUE(form->dtPick->isVisible());
    const int shown = bar->value();
    bar->setValue(shown + 2);
    EXPECT_EQ(bar->value(), shown) << "no scrolling under an open picker";
    bool cancel = false;
    // The signal is emitted by the test in place of a mouse drag. The handler runs within the emit
    // and sets cancel, so the flag can be read on the next line.
    emit grid.BeforeUserResize(-1, col, cancel);
    EXPECT_TRUE(cancel) << "no resizing under an open picker";
    int key = 27;
    form->dtPick_KeyDown(key);
    ASSERT_FALSE(form->dtPick->isVisible());
    cancel = false;
    // The same resize and the same scroll are repeated with the picker closed. That they now
    // succeed shows it was the open picker that held the grid.
    emit grid.BeforeUserResize(-1, col, cancel);
    EXPECT_FALSE(cancel);
    bar->setValue(shown + 2);
    EXPECT_EQ(bar->value(), shown + 2);
}

// A date cell is edited with the picker laid over it: a chosen date goes
// into the cell at once, Esc puts back what the cell held, and the chosen
// date is stored with the line.
TEST_P(InputFormLines, DateCellsAreEditedWithThePicker) {
    auto form = Open(dlgInputEx::kAdd, 6022, QStringLiteral("Equip_JYJLM"));
    form->show();
    // The name is also the key by which the closing query finds the stored record.
    Type(*form, "Name", QStringLiteral("塔吊检验"));
    GridControl& grid = *form->grdPage;
    form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
    const int row = grid.Rows() - 1;
    Put(grid, row, "ObjID", QStringLiteral("1001"));
    const int col = grid.ColIndex(QStringLiteral("DateN"));
    ASSERT_GT(col, 0);
    grid.Select(row, col);
    grid.EditCell();
    ASSERT_TRUE(form->dtPick->isVisible());
    EXPECT_EQ(grid.EditWindow(), nullptr) << "the picker, not a text editor";
    // Setting the date stands in for a click in the calendar. The cell has to follow immediately,
    // before any key confirms the choice.
    form->dtPick->setDate(QDate(2026, 3, 5));
    EXPECT_EQ(Cell(grid, row, "DateN"), QStringLiteral("2026-03-05"));
    int key = 27;
    form->dtPick_KeyDown(key);
    EXPECT_FALSE(form->dtPick->isVisible());
    EXPECT_EQ(Cell(grid, row, "DateN"), QString()) << "Esc restores the text from before";
    // The picker still exists while hidden and its date can change, so its change handler must not
    // write to the cell it was last laid over.
    form->dtPick->setDate(QDate(2026, 3, 9));
    EXPECT_EQ(Cell(grid, row, "DateN"), QString()) << "a closed picker writes nothing";

    grid.Select(row, col);
    grid.EditCell();
    form->dtPick->setDate(QDate(2026, 3, 6));
    // 13 is Enter: it closes the picker and keeps the date, where 27 would restore the old text.
    // The cell now holds 2026-03-06, the value the rest of the test relies on.
    key = 13;
    form->dtPick_KeyDown(key);
    EXPECT_FALSE(form->dtPick->isVisible());

    // A typed date that does not exist is refused naming the column; the
    // cell keeps its date.
    grid.Select(row, col);
    grid.EditCell();
    // Ctrl+A and Delete empty the box first, so the typed text stands alone instead of being mixed
    // into the sections of the date shown.
    QTest::keyClick(form->dtPick, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->dtPick, Qt::Key_Delete);
    QTest::keyClicks(form->dtPick, QStringLiteral("2026-02-30"));
    const qsizetype told = ui.Messages().size();
    // The refusal is a message box that waits for an answer, so OK is set up before Enter triggers
    // it.
    ui.AnswerMsgBox(platform::ui::vbOK);
    key = 13;
    form->dtPick_KeyDown(key);
    EXPECT_FALSE(form->dtPick->isVisible());
    // Row 0 holds the column captions; the message is expected to start with the caption the user
    // sees and not with the key DateN.
    EXPECT_EQ(ui.Messages().mid(told), QStringList{grid.TextMatrix(0, col) + QStringLiteral("必须是有效的日期（年-月-日）！")});
    EXPECT_EQ(Cell(grid, row, "DateN"), QStringLiteral("2026-03-06"));
    // The save follows the refused entry on purpose: the date stored must be the last accepted
    // one, and the picker must have left nothing behind that blocks saving.
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar("Select D.DateN From Equip_JYJLD D Inner Join Equip_JYJLM M On D.PID=M.ID "
                     "Where M.Name='塔吊检验'")
                  .toDate(),
              QDate(2026, 3, 6));
}

// Repair lines split their money into labour (kind 1) and material (any
// other kind, an empty one too); a form without a funding field takes the
// split sums of the lines, and a column the lines lack totals "0". Lines of
// another kind leave the labour and material fields alone.
TEST_P(InputFormLines, RepairLinesSplitLabourFromMaterial) {
    // A grid layout of two columns, SumP and MtlType. It has no quantity column, which is why the
    // header's quantity total comes out as "0" further down.
    ExecSys("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows) "
            "Values (6051, 6051, 4, '维修明细', 'Equip_IOD', 1)");
    for (const auto& [order, key] : {std::pair{1, "SumP"}, std::pair{2, "MtlType"}})
        ExecSys(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType) "
                               "Values (6051, %1, '%2', '%2', '%2', 1000, 8)")
                    .arg(order)
                    .arg(QLatin1String(key)));
    // One counter runs through both record types, so each field gets a row of its own on its form.
    int place = 0;
    for (const char* field : {"TotalPrice", "TotalAmount", "TotalPrice1", "TotalPrice2", "TotalPrice11", "WXRGF",
                              "BYRGF", "WXCLF", "BYCLF"})
        for (const long type : {9904L, 9905L})
            ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                                   "Values (%1, '%2', '%2', 0, %3, 2, 2)")
                        .arg(type)
                        .arg(QLatin1String(field))
                        .arg(++place));
    // Both types have the same header fields and differ in the grid for their lines: 9904 uses the
    // repair layout 6051, 9905 the layout 6028.
    for (const auto& [type, lines] : {std::pair{9904L, 6051L}, std::pair{9905L, 6028L}}) {
        ExecSys(QStringLiteral("Insert Into DBTblList (ID, GridType, Caption, tblName, TableSub, GridTypeC, RowHeight, "
                               "ColWidth, lblWidth) Values (%1, %1, '维修', 'Equip_IOM', 'Equip_IOD', %2, 300, 2400, 1100)")
                    .arg(type)
                    .arg(lines));
        auto form = Open(dlgInputEx::kAdd, type, QStringLiteral("Equip_IOM"));
        GridControl& grid = *form->grdPage;
        // A value typed beforehand tells "overwritten" from "left alone": the repair form must
        // replace the 5 with 100, the other form must still show 5.
        Type(*form, "WXRGF", QStringLiteral("5"));
        // Kind 1 gives 100 of labour; 30 of kind 2 and 7 without a kind give 37 of material. All
        // three together make the total of 137.
        for (const auto& [money, kind] : {std::pair{"100", "1"}, std::pair{"30", "2"}, std::pair{"7", ""}}) {
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            grid.SetTextMatrix(row, grid.ColIndex(QStringLiteral("SumP")), QString::fromLatin1(money));
            // Layout 6028 need not have a kind column, so the kind is written just where there is
            // one.
            if (const int kindCol = grid.ColIndex(QStringLiteral("MtlType")); kindCol >= 0)
                grid.SetTextMatrix(row, kindCol, QString::fromLatin1(kind));
        }
        // The cells were set by code, so the totals are asked for explicitly here.
        form->CalcPropTotal();
        EXPECT_EQ(Input(*form, "TotalPrice")->Text(), QStringLiteral("137")) << type;
        EXPECT_EQ(Input(*form, "TotalAmount")->Text(), QStringLiteral("0")) << type;
        // TotalPrice1 and TotalPrice2 become "0" as sums over columns these lines lack, whereas
        // TotalPrice11 is not written and stays blank. The difference between "0" and blank is
        // intended by these checks.
        EXPECT_EQ(Input(*form, "TotalPrice1")->Text(), QStringLiteral("0")) << type;
        EXPECT_EQ(Input(*form, "TotalPrice2")->Text(), QStringLiteral("0")) << type;
        EXPECT_EQ(Input(*form, "TotalPrice11")->Text(), QString()) << type;
        const bool repair = lines == 6051;
        for (const char* labour : {"WXRGF", "BYRGF"})
            EXPECT_EQ(Input(*form, labour)->Text(), repair ? QStringLiteral("100") : (QLatin1String(labour) == QLatin1String("WXRGF") ? QStringLiteral("5") : QString()))
                << type << " " << labour;
        for (const char* material : {"WXCLF", "BYCLF"})
            EXPECT_EQ(Input(*form, material)->Text(), repair ? QStringLiteral("37") : QString()) << type << " " << material;
    }
}

// The header's totals follow the lines, and the money is split by where
// its funds come from.
TEST_P(InputFormLines, TotalsFollowTheLinesAndTheirFunding) {
    // A header with the funding fields JFFrom and LYType over lines of layout 6028. With those
    // fields present the money is split by their texts and not by sums over the lines.
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableSub, GridTypeC, RowHeight, ColWidth, lblWidth) "
            "Values (9903, 9903, '经费', 'Equip_IOM', 'Equip_IOD', 6028, 300, 2400, 1100)");
    int place = 0;
    for (const char* field : {"TotalPrice", "TotalAmountEx", "TotalPrice1", "TotalPrice2", "TotalPrice11",
                              "TotalPrice12", "TotalPrice21", "TotalPrice22", "JFFrom", "LYType"})
        ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                               "Values (9903, '%1', '%1', 0, %2, 2, 2)")
                    .arg(QLatin1String(field))
                    .arg(++place));
    auto form = Open(dlgInputEx::kAdd, 9903, QStringLiteral("Equip_IOM"));
    GridControl& grid = *form->grdPage;
    // Two lines of quantity 2 worth 100 and 50.5, so the header must show 4 and 150.5 in each of
    // the cases.
    for (const char* money : {"100", "50.5"}) {
        const int row = AddLine(*form, 1001, QStringLiteral("2"));
        Put(grid, row, "SumP", QString::fromLatin1(money));
    }
    // The texts of the two funding fields and the list of split fields that should carry the whole
    // total. Split fields not listed must be blank, not "0".
    struct Case {
        const char* source;
        const char* kind;
        std::vector<const char*> filled;
    };
    // In these cases the first digit of the field follows the source and the second the kind:
    // "本级自筹" with "供应部队" fills TotalPrice2 and TotalPrice21, while "上级调拨" without a kind fills
    // TotalPrice1 and TotalPrice12. A source that is neither fills nothing, even when a kind is
    // given.
    const Case cases[] = {
        {"", "", {}},
        {"上级调拨", "", {"TotalPrice1", "TotalPrice12"}},
        {"本级自筹", "供应部队", {"TotalPrice2", "TotalPrice21"}},
        {"其他", "供应部队", {}},
    };
    // The cases share one form, so order matters: TotalPrice1 and TotalPrice12 filled by the
    // second case must be blanked again by the third, and the last case must clear everything.
    for (const Case& c : cases) {
        Type(*form, "JFFrom", QString::fromUtf8(c.source));
        Type(*form, "LYType", QString::fromUtf8(c.kind));
        form->CalcPropTotal();
        EXPECT_EQ(Input(*form, "TotalPrice")->Text(), QStringLiteral("150.5"));
        EXPECT_EQ(Input(*form, "TotalAmountEx")->Text(), QStringLiteral("4"));
        for (const char* funding : {"TotalPrice1", "TotalPrice2", "TotalPrice11", "TotalPrice12", "TotalPrice21",
                                    "TotalPrice22"}) {
            // The names are compared as strings. Comparing the const char pointers would compare
            // addresses, and equal literals need not share one.
            const bool filled = std::find_if(c.filled.begin(), c.filled.end(), [&](const char* f) {
                                    return QLatin1String(f) == QLatin1String(funding);
                                }) != c.filled.end();
            EXPECT_EQ(Input(*form, funding)->Text(), filled ? QStringLiteral("150.5") : QString())
                << c.source << " " << funding;
        }
    }
}

// Scanned equipment codes, one per line with an optional quantity: a code
// not yet listed becomes a line, a listed one is counted (the count
// replaces the earlier one), and a quantity that is no number stops there.
TEST_P(InputFormLines, ScannedEquipmentCodesAreCounted) {
    // A layout holding just the columns that scanning fills or compares, and the header for it.
    // The form reads both when it is opened.
    ExecSys("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows) Values (9904, 9904, 4, '盘点', 'Equip_IOD', 1)");
    int order = 0;
    for (const char* key : {"ObjID", "Code", "BarCode", "AmountEx", "PDAmount", "AmountDiff"})
        ExecSys(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType) "
                               "Values (9904, %1, '%2', '%2', '%2', 900, 8)")
                    .arg(++order)
                    .arg(QLatin1String(key)));
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableSub, GridTypeC, PropType, RowHeight, ColWidth, "
            "lblWidth) Values (9904, 9904, '盘点', 'Equip_IOM', 'Equip_IOD', 9904, 6, 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) Values (9904, 'Code', '单号', 0, 1, 2, 2)");
    // Gives the two pieces of equipment codes to scan: B1 leads to 1001 and B2 to 1002.
    ASSERT_TRUE(Exec("Update EquipMent Set BarCode='B1' Where ID=1001"));
    ASSERT_TRUE(Exec("Update EquipMent Set BarCode='B2' Where ID=1002"));
    auto form = Open(dlgInputEx::kAdd, 9904, QStringLiteral("Equip_IOM"));
    GridControl& grid = *form->grdPage;
    // Both codes are read in one go, separated by a line break. An emptied box afterwards is the
    // sign that everything was understood.
    form->txtBarCode->setText(QStringLiteral("B1\r\nB2"));
    form->ProcBarCode();
    ASSERT_EQ(grid.Rows(), grid.FixedRows() + 2);
    EXPECT_TRUE(form->txtBarCode->text().isEmpty());
    const int b2 = grid.FindRow(QStringLiteral("B2"), grid.FixedRows(), grid.ColIndex(QStringLiteral("BarCode")));
    ASSERT_GT(b2, 0);
    // Sets the quantity the count is compared with; AmountDiff is the count less this 5.
    Put(grid, b2, "AmountEx", QStringLiteral("5"));
    // "B2,3" counts 3, and 3-5 is -2. A code without a quantity counts as 1 and replaces the 3, so
    // the difference becomes 1-5=-4; adding up would have given 4 and -1.
    for (const auto& [typed, counted, difference] :
         {std::tuple{"B2,3", "3", "-2"}, std::tuple{"B2", "1", "-4"}}) {
        form->txtBarCode->setText(QString::fromLatin1(typed));
        form->ProcBarCode();
        EXPECT_EQ(Cell(grid, b2, "PDAmount"), QString::fromLatin1(counted)) << typed;
        EXPECT_EQ(Cell(grid, b2, "AmountDiff"), QString::fromLatin1(difference)) << typed;
    }
    // The first piece is valid and the second is not, which shows that reading goes piece by
    // piece: B1 gets its 2, B2 keeps the 1 from the loop above, and no line is added.
    form->txtBarCode->setText(QStringLiteral("B1,2\r\nB2,几个"));
    form->ProcBarCode();
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 2);
    EXPECT_EQ(Cell(grid, grid.FindRow(QStringLiteral("B1"), grid.FixedRows(), grid.ColIndex(QStringLiteral("BarCode"))),
                   "PDAmount"),
              QStringLiteral("2"))
        << "the pieces before the bad one are counted";
    EXPECT_EQ(Cell(grid, b2, "PDAmount"), QStringLiteral("1"));
    EXPECT_FALSE(form->txtBarCode->text().isEmpty()) << "the box keeps what could not be read";
}

// A line of equipment attached to a main card takes no more of it than was
// registered (direct use) or went out (taken in), less what other cards hold
// and what was disposed; the line's own stored quantity does not count
// against it, and an accepted quantity is stored at once.
TEST_P(InputFormLines, AttachedQuantitiesStayWithinWhatTheEquipmentHasLeft) {
    // Registered are 6 for direct use. Card 1003 holds 2 of them and the card opened below holds
    // 1. Its own 1 is left out of the sum, so its limit is 6-0-2=4 and not 3.
    ASSERT_TRUE(Exec("Update EquipMent Set ZCIOType='直接领用', AmountDJ=6, Price=10 Where ID=1001"));
    ASSERT_TRUE(Exec("Delete From Equip_FS"));
    ASSERT_TRUE(Exec("Insert Into Equip_FS (ID, PID, ObjID, AmountEx, Price) Values (71, 1003, 1001, 2, 10)"));
    ASSERT_TRUE(Exec("Insert Into Equip_FS (ID, PID, ObjID, AmountEx, Price) Values (72, 1002, 1001, 1, 10)"));
    auto form = Open(dlgInputEx::kEdit, 5106, QStringLiteral("EquipMent"), 1002);
    GridControl& grid = *form->grdPage;
    ASSERT_EQ(grid.Rows(), grid.FixedRows() + 1) << "the card's stored line";
    const int row = grid.FixedRows();
    // The attached line stores just the equipment's ID; the code shown comes from the equipment's
    // own record.
    EXPECT_EQ(Cell(grid, row, "Code"), Scalar("Select Code From EquipMent Where ID=1001").toString());
    const int col = grid.ColIndex("AmountEx");
    // Same steps as a typed edit of the quantity cell; true means the form refused it. Here an
    // accepted edit also writes to the database, so the later calls start from what the earlier
    // ones stored.
    const auto edit = [&](const char* typed) {
        bool cancel = false;
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetEditText(QString::fromLatin1(typed));
        form->grdPage_ValidateEdit(row, col, cancel);
        return cancel;
    };
    EXPECT_TRUE(edit("5"));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("该资产登记[6]已处置[0]已验收[2]本次处置数量不能大于 (4)"));
    EXPECT_EQ(Scalar("Select AmountEx From Equip_FS Where ID=72").toDouble(), 1) << "a refused quantity is not stored";

    // 4 is exactly the limit. The line's amount becomes 4*10=40, row 72 is updated without a save
    // of the form, and AmountHB of the equipment is counted anew as 2+4=6.
    EXPECT_FALSE(edit("4"));
    EXPECT_EQ(Cell(grid, row, "AmountEx"), QStringLiteral("4"));
    EXPECT_EQ(Cell(grid, row, "Amount"), QStringLiteral("4"));
    EXPECT_EQ(Cell(grid, row, "SumP"), QStringLiteral("40"));
    EXPECT_EQ(Scalar("Select AmountEx From Equip_FS Where ID=72").toDouble(), 4);
    EXPECT_EQ(Scalar("Select AmountHB From EquipMent Where ID=1001").toDouble(), 6);

    // Equipment taken in gives what went out of it; equipment in neither
    // state has nothing to give.
    ASSERT_TRUE(Exec("Update EquipMent Set ZCIOType='入库' Where ID=1001"));
    // Nothing went out of this equipment while another card holds 2, so the limit is 0-0-2=-2. It
    // is not raised to 0, and even a quantity of 1 is refused.
    EXPECT_TRUE(edit("1"));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("该资产出库[0]已处置[0]已验收[2]本次处置数量不能大于 (-2)"));
    ASSERT_TRUE(Exec("Update EquipMent Set ZCIOType='' Where ID=1001"));
    EXPECT_TRUE(edit("1"));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("该资产没有可处置的数量，本次处置数量不能大于 (0)"));
    EXPECT_EQ(Scalar("Select AmountEx From Equip_FS Where ID=72").toDouble(), 4);

    // Typed into the shown form, the quantity meets the same check.
    ASSERT_TRUE(Exec("Update EquipMent Set ZCIOType='直接领用' Where ID=1001"));
    form->show();
    const qsizetype told = ui.Messages().size();
    grid.Select(row, col);
    // The key goes to the grid's view, and typing is what opens the cell's editor. This covers the
    // way through the grid's events that the direct handler calls pass by.
    QTest::keyClicks(grid.View(), QStringLiteral("9"));
    QWidget* editor = grid.EditWindow();
    ASSERT_NE(editor, nullptr) << "the attached quantity takes typing";
    // Keys must reach the widget that really takes the input, which may be the editor's focus
    // proxy. Return ends the edit and so brings on the check; comparing the whole list of messages
    // shows it ran once.
    QTest::keyClick(editor->focusProxy() ? editor->focusProxy() : editor, Qt::Key_Return);
    EXPECT_EQ(ui.Messages().mid(told),
              QStringList{QStringLiteral("该资产登记[6]已处置[0]已验收[2]本次处置数量不能大于 (4)")});
    EXPECT_EQ(Scalar("Select AmountEx From Equip_FS Where ID=72").toDouble(), 4);
}

// The equipment a card's attached lines name is counted again when the card
// is saved, the equipment a line no longer names as well, and when a line is
// deleted (at once, as the deletion is).
TEST_P(InputFormLines, AttachedEquipmentIsCountedAgainWhenItsLinesChange) {
    ASSERT_TRUE(Exec("Delete From Equip_FS"));
    // AmountHB starts at 99, which no set of lines here could produce, so the right figures below
    // can come only from a new count and not from adding to or subtracting from the old value.
    ASSERT_TRUE(Exec("Update EquipMent Set AmountDJ=6, Price=10, AmountHB=99, AmountCZ=0, AmountBG=0 "
                     "Where ID In (1001, 3805)"));
    ASSERT_TRUE(Exec("Insert Into Equip_FS (ID, PID, ObjID, AmountEx, Price) Values (71, 3806, 1001, 2, 10)"));
    ASSERT_TRUE(Exec("Insert Into Equip_FS (ID, PID, ObjID, AmountEx, Price) Values (72, 1002, 1001, 1, 10)"));
    // Reads one figure of one piece of equipment. A column name can't be passed as a query
    // parameter, so it is put into the text.
    const auto equip = [&](const char* column, long id) {
        return Scalar(QStringLiteral("Select %1 From EquipMent Where ID=%2").arg(QLatin1String(column)).arg(id))
            .toDouble();
    };

    auto form = Open(dlgInputEx::kEdit, 5106, QStringLiteral("EquipMent"), 1002);
    GridControl& grid = *form->grdPage;
    ASSERT_EQ(grid.Rows(), grid.FixedRows() + 1);
    // The stored line is pointed at other equipment and keeps its place. Both sides then need a
    // new count: 1001, which it leaves, and 3805, which it now names.
    Put(grid, grid.FixedRows(), "ObjID", QStringLiteral("3805"));
    Put(grid, grid.FixedRows(), "AmountEx", QStringLiteral("3"));
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join(QLatin1Char('|')).toStdString();
    // 1001 is left with the 2 of card 3806, so of its 6 registered 4 remain.
    EXPECT_EQ(equip("AmountHB", 1001), 2) << "the equipment the line left keeps only the other card's line";
    EXPECT_EQ(equip("Amount", 1001), 4);
    EXPECT_EQ(equip("AmountHB", 3805), 3);
    EXPECT_EQ(equip("SumP", 3805), 30);

    // Opened afresh, so that the line to be deleted is the one just stored for 3805 and not the
    // state of the first form.
    auto edit = Open(dlgInputEx::kEdit, 5106, QStringLiteral("EquipMent"), 1002);
    GridControl& lines = *edit->grdPage;
    ASSERT_EQ(lines.Rows(), lines.FixedRows() + 1);
    lines.Select(lines.FixedRows(), 1, lines.FixedRows(), lines.Cols() - 1);
    ui.AnswerMsgBox(platform::ui::vbYes);
    edit->CmdBars_Execute(shell::Id(shell::Command::PropDelete));
    EXPECT_EQ(lines.Rows(), lines.FixedRows());
    // With its last line gone 3805 drops to 0 attached and gets its full 6 back. No save follows,
    // so the deletion itself must have done the counting.
    EXPECT_EQ(equip("AmountHB", 3805), 0) << "counted again at the deletion, before any save";
    EXPECT_EQ(equip("Amount", 3805), 6);
}

// Goods lines typed in the grid: a new price or quantity gives the line's
// amount and the header's totals at once.
TEST_P(InputFormLines, TypedPricesAndQuantitiesOfGoodsLinesReachAmountAndTotals) {
    // A goods layout with quantity, price and amount, and below it a header with the two totals
    // that should follow typing.
    ExecSys("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows) Values (9905, 9905, 4, '商品', 'Equip_IOD', 1)");
    int order = 0;
    for (const char* key : {"Code", "Name", "Amount", "Price", "SumP"})
        ExecSys(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType) "
                               "Values (9905, %1, '%2', '%2', '%2', 900, 8)")
                    .arg(++order)
                    .arg(QLatin1String(key)));
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableSub, GridTypeC, PropType, RowHeight, ColWidth, "
            "lblWidth) Values (9905, 9905, '领料', 'Equip_IOM', 'Equip_IOD', 9905, 1, 300, 2400, 1100)");
    int place = 0;
    for (const char* field : {"Code", "TotalPrice", "TotalAmount"})
        ExecSys(QStringLiteral("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                               "Values (9905, '%1', '%1', 0, %2, 2, 2)")
                    .arg(QLatin1String(field))
                    .arg(++place));
    auto form = Open(dlgInputEx::kAdd, 9905, QStringLiteral("Equip_IOM"));
    form->show();
    GridControl& grid = *form->grdPage;
    // Goods lines arrive with their goods line behind them, as the goods
    // window hands them back.
    for (const auto& [code, amount, price] : {std::tuple{"M1", 2.0, 10.0}, std::tuple{"M2", 1.0, 5.0}}) {
        // The lines start as 2 at 10 and 1 at 5, that is 20 and 5. The second is never edited and
        // adds its 5 and its quantity of 1 to each total below.
        clsMtl goods;
        goods.Code = QString::fromLatin1(code);
        goods.SetAmount(amount);
        goods.CostPrice = price;
        form->InsertMtl(goods, true);
    }
    ASSERT_EQ(Cell(grid, grid.FixedRows(), "SumP"), QStringLiteral("20"));
    const int first = grid.FixedRows();
    // Types like a user, so that the grid's own events bring on the calculation; writing the cell
    // from code would not test that. A fatal failure here leaves just the lambda, and the checks
    // after it still run.
    const auto typeInto = [&](const char* key, const char* text) {
        // The first key opens the cell's editor, the rest go into it.
        const QString typed = QString::fromLatin1(text);
        grid.Select(first, grid.ColIndex(QString::fromLatin1(key)));
        QTest::keyClicks(grid.View(), typed.left(1));
        QWidget* editor = grid.EditWindow();
        ASSERT_NE(editor, nullptr) << "the detail grid takes typing";
        QWidget* input = editor->focusProxy() ? editor->focusProxy() : editor;
        QTest::keyClicks(input, typed.mid(1));
        QTest::keyClick(input, Qt::Key_Return);
    };
    struct Step {
        const char* key;
        const char* typed;
        const char* sumP;
        const char* totalPrice;
        const char* totalAmount;
    };
    // Each step builds on the one before. Price 12.5 gives 2*12.5=25 and a total of 30; quantity 4
    // gives 4*12.5=50, a total of 55 and a quantity of 4+1=5; price 8 gives 4*8=32 and 37.
    for (const Step& step : {Step{"Price", "12.5", "25", "30", "3"}, Step{"Amount", "4", "50", "55", "5"},
                             Step{"Price", "8", "32", "37", "5"}}) {
        typeInto(step.key, step.typed);
        EXPECT_EQ(Cell(grid, first, step.key), QString::fromLatin1(step.typed));
        EXPECT_EQ(Cell(grid, first, "SumP"), QString::fromLatin1(step.sumP)) << step.key << " " << step.typed;
        EXPECT_EQ(Input(*form, "TotalPrice")->Text(), QString::fromLatin1(step.totalPrice)) << step.typed;
        EXPECT_EQ(Input(*form, "TotalAmount")->Text(), QString::fromLatin1(step.totalAmount)) << step.typed;
    }
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();

    // 插入 adds an empty line with its goods line behind it, so what is typed
    // into it is what the line saves.
    form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
    // The new line is the current row after the command, so Row() leads to it. EditFlag is what
    // tells the two ways of adding apart: 0 for this one and 1 for the toolbar's.
    ASSERT_EQ(grid.Rows(), first + 3);
    ASSERT_NE(mdlMtl::LineOfRow(grid, grid.Row()), nullptr);
    EXPECT_EQ(mdlMtl::LineOfRow(grid, grid.Row())->EditFlag, 0);
    // The toolbar's 增加 adds one too, marked as a line typed by hand.
    form->tbrProp_ButtonClick(QStringLiteral("Add"));
    ASSERT_EQ(grid.Rows(), first + 4);
    ASSERT_NE(mdlMtl::LineOfRow(grid, grid.Row()), nullptr);
    EXPECT_EQ(mdlMtl::LineOfRow(grid, grid.Row())->EditFlag, 1);

    // Lines locked with their toolbar (a record in its flow) take no typing.
    form->tbrProp->setEnabled(false);
    grid.Select(first, grid.ColIndex(QStringLiteral("Price")));
    QTest::keyClicks(grid.View(), QStringLiteral("9"));
    EXPECT_EQ(grid.EditWindow(), nullptr);
    EXPECT_EQ(Cell(grid, first, "Price"), QStringLiteral("8"));
}

// Scanned goods: an empty box adds nothing, not even to a line without a
// bar code, and a date picked in a goods line stays with the line when the
// line is shown again from what it holds.
TEST_P(InputFormLines, ScannedGoodsKeepTheirPickedDatesAndAnEmptyBoxAddsNothing) {
    ExecSys("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows) Values (9906, 9906, 4, '商品', 'Equip_IOD', 1)");
    int order = 0;
    // XQDate alone gets data type 7, and it is the column where the picker opens further down; the
    // others are plain text columns.
    for (const auto& [key, type] : {std::pair{"CLCode", 8}, std::pair{"CLName", 8}, std::pair{"BarCode", 8},
                                    std::pair{"Amount", 8}, std::pair{"XQDate", 7}})
        ExecSys(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType) "
                               "Values (9906, %1, '%2', '%2', '%2', 900, %3)")
                    .arg(++order)
                    .arg(QLatin1String(key))
                    .arg(type));
    ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableSub, GridTypeC, PropType, RowHeight, ColWidth, "
            "lblWidth) Values (9906, 9906, '领料', 'Equip_IOM', 'Equip_IOD', 9906, 1, 300, 2400, 1100)");
    ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) Values (9906, 'Code', 'Code', 0, 1, 2, 2)");
    ASSERT_TRUE(Exec("Delete From Pub_CJB"));
    // The goods table now holds two entries: A100 with bar code G1, cost 6 and sale price 10, and
    // B200 with neither a bar code nor a cost price.
    ASSERT_TRUE(Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice, BarCode) Values (7, 'A100', '扳手', '把', 10, 6, 'G1')"));
    ASSERT_TRUE(Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice) Values (8, 'B200', '螺丝', '盒', 8)"));
    auto form = Open(dlgInputEx::kAdd, 9906, QStringLiteral("Equip_IOM"));
    form->show();
    GridControl& grid = *form->grdPage;
    const auto scan = [&](const QString& code) {
        form->txtBarCode->setText(code);
        form->ProcBarCode();
    };
    // Looks the row up by goods code each time, so the checks don't depend on where a scan puts
    // its line.
    const auto rowOf = [&](const char* code) {
        return grid.FindRow(QString::fromLatin1(code), grid.FixedRows(), grid.ColIndex(QStringLiteral("CLCode")));
    };
    scan(QStringLiteral("G1"));
    scan(QStringLiteral("B200")); // no bar code: found by its goods code
    ASSERT_GT(rowOf("A100"), 0);
    ASSERT_GT(rowOf("B200"), 0);
    ASSERT_EQ(Cell(grid, rowOf("B200"), "BarCode"), QString());
    // The object behind the row holds the line's values apart from the cell texts. Its price of 6
    // can come only from CostPrice, as the sale price of the same goods is 10.
    const clsMtlPtr scanned = mdlMtl::LineOfRow(grid, rowOf("A100"));
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->OriginPrice(), 6) << "a scanned line is priced at cost, as every goods line";
    // B200 has a blank BarCode cell, so searching the grid for an empty code would find that line
    // and count it once more. Spaces alone must be treated like an empty box.
    for (const QString& empty : {QString(), QStringLiteral("  ")}) {
        scan(empty);
        EXPECT_EQ(grid.Rows() - grid.FixedRows(), 2);
        EXPECT_EQ(Cell(grid, rowOf("B200"), "Amount"), QStringLiteral("1")) << "an empty box counts no line";
    }

    const int row = rowOf("A100");
    const int col = grid.ColIndex(QStringLiteral("XQDate"));
    grid.Select(row, col);
    grid.EditCell();
    ASSERT_TRUE(form->dtPick->isVisible());
    form->dtPick->setDate(QDate(2026, 4, 7));
    int key = 13;
    form->dtPick_KeyDown(key);
    // Only the first ten characters, the date, are compared, since a time may follow. Cell and
    // line object are checked separately because a date written to the cell alone would be lost at
    // the next redraw.
    ASSERT_EQ(Cell(grid, row, "XQDate").left(10), QStringLiteral("2026-04-07"));
    EXPECT_EQ(mdlMtl::LineOfRow(grid, row)->XQDate.left(10), QStringLiteral("2026-04-07"));
    // Esc puts back the date from before into the cell and the line alike.
    grid.Select(row, col);
    grid.EditCell();
    form->dtPick->setDate(QDate(2026, 5, 1));
    // The date of 1 May had already reached the cell when it was picked, so Esc has to undo it in
    // both places; otherwise the cell would look right until the line was shown again.
    key = 27;
    form->dtPick_KeyDown(key);
    EXPECT_EQ(Cell(grid, row, "XQDate").left(10), QStringLiteral("2026-04-07"));
    EXPECT_EQ(mdlMtl::LineOfRow(grid, row)->XQDate.left(10), QStringLiteral("2026-04-07"));
    // Scanning listed goods adds to the quantity, 1+1=2, where a scanned equipment code replaces
    // its count. The row is rewritten from its object, so the date survives only if the object has
    // it.
    scan(QStringLiteral("G1")); // the line is shown again from what it holds
    EXPECT_EQ(Cell(grid, rowOf("A100"), "Amount"), QStringLiteral("2"));
    EXPECT_EQ(Cell(grid, rowOf("A100"), "XQDate").left(10), QStringLiteral("2026-04-07"));
}

// Supplies the parameter of the TEST_P cases, so each of them runs once for each engine;
// EngineName gives the runs readable names.
INSTANTIATE_TEST_SUITE_P(Engines, InputFormLines, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
