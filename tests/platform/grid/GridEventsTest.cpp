/*
 * Drives a shown, editable grid with simulated keys and clicks and with calls from code, and
 * checks which signals it raises, in what order, and what a handler can refuse. The fixture writes
 * the edit, current-cell and button signals into one list as strings such as BeforeEdit(2,1), so a
 * test can compare a whole sequence at once. Selecting a cell can add to that list, so tests clear
 * it before the action whose events they compare. Key, mouse, scroll and resize signals are
 * connected inside the tests that need them.
 */
#include "GridTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace grideventstests {

using namespace platform::grid;

namespace {

// A shown, editable grid that records every event it raises, in order.
class EventGrid : public ::testing::Test {
protected:
    void SetUp() override {
        grid = gridtest::FilledGrid(6, 4);
        grid->SetEditable(EditKbdMouse);
        grid->resize(600, 300);
        grid->show();
        QApplication::processEvents();
        auto note = [this](const QString& name, int row, int col) {
            events << QStringLiteral("%1(%2,%3)").arg(name).arg(row).arg(col);
        };
        // The signals are connected after the grid has been filled, shown and laid out, so nothing
        // from the setup reaches the list.
        QObject::connect(grid.get(), &GridControl::BeforeEdit, [=, this](int r, int c, bool& cancel) {
            note("BeforeEdit", r, c);
            // The flag is read at the moment the signal arrives, so a test can change the answer
            // between two actions without connecting again.
            cancel = cancelBeforeEdit;
        });
        QObject::connect(grid.get(), &GridControl::ValidateEdit, [=, this](int r, int c, bool& cancel) {
            note("ValidateEdit", r, c);
            // Copied while the editor is still open, because the test itself gets to look only
            // after the edit has ended.
            editTextAtValidate = grid->EditText();
            cancel = cancelValidate;
        });
        QObject::connect(grid.get(), &GridControl::AfterEdit, [=](int r, int c) { note("AfterEdit", r, c); });
        // Only the last two arguments are noted: the position that has become current.
        QObject::connect(grid.get(), &GridControl::AfterRowColChange,
                         [=](int, int, int r, int c) { note("AfterRowColChange", r, c); });
        QObject::connect(grid.get(), &GridControl::CellButtonClick,
                         [=](int r, int c) { note("CellButtonClick", r, c); });
    }

    // The edit window wraps the widget that takes the typing and names it as its focus proxy, so
    // simulated keys have to go to the proxy. Null when no edit is open.
    QWidget* EditorInput() const {
        QWidget* editor = grid->EditWindow();
        return editor ? editor->focusProxy() : nullptr;
    }

    // The point is in viewport coordinates, which is where the tests send their clicks; it must be
    // mapped before it is compared with positions in the grid itself.
    QPoint CellCentre(int row, int col) const {
        return grid->View()->visualRect(grid->View()->model()->index(row, col)).center();
    }

    std::unique_ptr<GridControl> grid;
    QStringList events;
    bool cancelBeforeEdit = false;
    bool cancelValidate = false;
    QString editTextAtValidate;
};

} // namespace

// The list also records changes of the current cell, so staying empty means that none of these
// calls reports such a move either. SetEditText is called here with no editor open.
TEST_F(EventGrid, WritesMadeByCodeRaiseNoEditEvents) {
    grid->SetTextMatrix(1, 1, "a");
    grid->SetCell(CellText, 2, 1, 3, 2, "b");
    grid->SetText("c");
    grid->SetEditText("d");
    grid->AddItem("e\tf");
    grid->SetColDataType(2, DataBoolean);
    grid->SetTextMatrix(2, 2, "True");
    grid->Clear();
    EXPECT_TRUE(events.isEmpty()) << events.join(' ').toStdString();
}

TEST_F(EventGrid, TypingEditsTheCurrentCellThroughTheEditEvents) {
    grid->Select(2, 1);
    events.clear();
    // The first key both opens the editor and becomes its first character, replacing the old text:
    // x and then yz give xyz, not r2c1xyz.
    QTest::keyClicks(grid->View(), "x");
    // Stops the test here, since the next lines send keys to this widget and a null pointer would
    // bring down the whole run.
    ASSERT_NE(EditorInput(), nullptr);
    QTest::keyClicks(EditorInput(), "yz");
    QTest::keyClick(EditorInput(), Qt::Key_Return);
    EXPECT_EQ(events, (QStringList{"BeforeEdit(2,1)", "ValidateEdit(2,1)", "AfterEdit(2,1)"}));
    EXPECT_EQ(editTextAtValidate, "xyz");
    EXPECT_EQ(grid->TextMatrix(2, 1), "xyz");
    EXPECT_EQ(grid->EditWindow(), nullptr);
}

TEST_F(EventGrid, CancelledEditsLeaveTheCellAlone) {
    grid->Select(1, 1);
    cancelBeforeEdit = true;
    QTest::keyClicks(grid->View(), "x");
    EXPECT_EQ(grid->EditWindow(), nullptr) << "BeforeEdit refused the editor";

    cancelBeforeEdit = false;
    cancelValidate = true;
    // BeforeEdit now agrees, so the editor opens, and the refusal comes only when Return tries to
    // store the value.
    QTest::keyClicks(grid->View(), "x");
    QTest::keyClick(EditorInput(), Qt::Key_Return);
    EXPECT_NE(grid->EditWindow(), nullptr) << "a refused value keeps the editor open";
    EXPECT_EQ(grid->TextMatrix(1, 1), "r1c1");

    events.clear();
    // cancelValidate is still true, so Escape has to leave without asking ValidateEdit; otherwise
    // the user could not get out of a refused edit.
    QTest::keyClick(EditorInput(), Qt::Key_Escape);
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "r1c1");
    EXPECT_TRUE(events.isEmpty()) << "Escape drops the edit silently";
}

TEST_F(EventGrid, EditCellFromCodeAsksBeforeEditToo) {
    grid->Select(3, 2);
    events.clear();
    grid->EditCell();
    EXPECT_EQ(events, QStringList{"BeforeEdit(3,2)"});
    ASSERT_NE(grid->EditWindow(), nullptr);
    // Opened from code, the editor starts with the cell's present text, unlike an edit started by
    // typing.
    EXPECT_EQ(grid->EditText(), "r3c2");
    grid->SetEditText("new");
    // Ends the edit from code and still reports AfterEdit; the new text was only in the editor
    // until now.
    grid->FinishEditing();
    EXPECT_EQ(grid->TextMatrix(3, 2), "new");
    EXPECT_TRUE(events.contains("AfterEdit(3,2)"));
}

TEST_F(EventGrid, ValueTextListEditorStoresTheValue) {
    grid->SetColComboList(2, QStringLiteral("#1;入库|#2;出库"));
    grid->SetTextMatrix(1, 2, "1");
    grid->Select(1, 2);
    grid->EditCell();
    // The combo box is a child of the edit window, not the window itself.
    auto* combo = grid->EditWindow()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("入库"));
    EXPECT_FALSE(combo->isEditable());
    // Index 1 is the second entry, which shows 出库 and stores 2, so 2 is what the cell must hold
    // afterwards.
    combo->setCurrentIndex(1);
    grid->FinishEditing();
    EXPECT_EQ(grid->TextMatrix(1, 2), "2");

    grid->SetColComboList(3, "|a|b");
    grid->Select(1, 3);
    grid->EditCell();
    auto* typed = grid->EditWindow()->findChild<QComboBox*>();
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->isEditable());
    // This text is not among the entries; the list's leading bar is what lets it through.
    typed->lineEdit()->setText("free");
    grid->FinishEditing();
    EXPECT_EQ(grid->TextMatrix(1, 3), "free");
}

// Choosing an entry of a drop-down ends the edit unless a close-up handler
// clears the finish flag; then the editor stays open on the chosen entry.
TEST_F(EventGrid, TheCloseUpHandlerDecidesWhetherAChosenEntryEndsTheEdit) {
    // The three rows share one grid, so each must leave it without an open editor and without its
    // own handler.
    const struct {
        const char* name;
        std::optional<bool> finish;  // what the handler leaves, nothing for no handler
        bool editorOpen;
        const char* cell;
    } cases[] = {
        {"no handler", std::nullopt, false, "b"},
        {"handler finishes", true, false, "b"},
        {"handler keeps editing", false, true, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMetaObject::Connection handler;
        if (c.finish)
            handler = QObject::connect(grid.get(), &GridControl::ComboCloseUp,
                                       [&](int, int, bool& finish) { finish = *c.finish; });
        grid->SetColComboList(2, QStringLiteral("a|b"));
        grid->SetTextMatrix(1, 2, "a");
        grid->Select(1, 2);
        grid->EditCell();
        auto* combo = grid->EditWindow() ? grid->EditWindow()->findChild<QComboBox*>() : nullptr;
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        // With the list closed, Down moves the combo box from a to b, and the grid treats that as
        // choosing an entry.
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(grid->EditWindow() != nullptr, c.editorOpen);
        // While the editor stays open the cell still holds a, because a chosen entry is stored
        // only when the edit ends.
        EXPECT_EQ(grid->TextMatrix(1, 2), QString::fromLatin1(c.cell));
        if (grid->EditWindow())
            grid->FinishEditing();
        // When no handler was connected this is an empty connection, and disconnecting it does
        // nothing.
        QObject::disconnect(handler);
    }
}

TEST_F(EventGrid, KeyDownCanSwallowAKeyAndRowChangesCanBeRefused) {
    grid->Select(1, 1);
    events.clear();
    bool swallow = true;
    bool refuse = false;
    // The key code comes by reference, and setting it to 0 swallows the key. The Down arrow
    // arrives as 40, not as Qt::Key_Down.
    QObject::connect(grid.get(), &GridControl::KeyDown, [&](int& keyCode, int) {
        if (swallow && keyCode == 40)
            keyCode = 0;
    });
    QObject::connect(grid.get(), &GridControl::BeforeRowColChange,
                     [&](int, int, int, int, bool& cancel) { cancel = refuse; });
    QTest::keyClick(grid->View(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 1);
    swallow = false;
    QTest::keyClick(grid->View(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    // One event for two presses: the swallowed key left no trace.
    EXPECT_EQ(events, QStringList{"AfterRowColChange(2,1)"});
    refuse = true;
    QTest::keyClick(grid->View(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    QTest::keyClick(grid->View(), Qt::Key_Up);
    QTest::keyClick(grid->View(), Qt::Key_Left);
    // The refusal is lifted before the last Left, so that only the header column can be what stops
    // it.
    refuse = false;
    QTest::keyClick(grid->View(), Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1) << "the header column is never current";
}

TEST_F(EventGrid, CheckBoxCellsToggleFromSpaceAndClickOnlyWhenEditable) {
    grid->SetColDataType(2, DataBoolean);
    grid->SetTextMatrix(1, 2, "False");
    grid->Select(1, 2);
    events.clear();
    QTest::keyClick(grid->View(), Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(1, 2), "True");
    // Toggling a check box raises the same three events as a typed edit, so handlers that refuse
    // or validate edits cover it as well.
    EXPECT_EQ(events, (QStringList{"BeforeEdit(1,2)", "ValidateEdit(1,2)", "AfterEdit(1,2)"}));

    // The cell is already current, and one click is enough to turn it back to False.
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 2));
    EXPECT_EQ(grid->TextMatrix(1, 2), "False");

    grid->SetEditable(EditNone);
    QTest::keyClick(grid->View(), Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(1, 2), "False");
}

TEST_F(EventGrid, EllipsisColumnsRaiseCellButtonClick) {
    grid->SetColComboList(3, "...");
    grid->Select(2, 3);
    events.clear();
    const QRect cell = grid->View()->visualRect(grid->View()->model()->index(2, 3));
    // The click lands 4 pixels inside the cell's right edge, on the button, and not in the middle
    // of the cell. The cell was selected beforehand, so no change of the current cell joins the
    // list, and no edit is started.
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.right() - 4, cell.center().y()));
    EXPECT_EQ(events, QStringList{"CellButtonClick(2,3)"});
}

// The selected rows are listed in the order they were picked: a range top
// down, then each row added with Ctrl; a row keeps its place in that order
// when it is moved or rows above it go.
TEST_F(EventGrid, MouseDownReportsTwipsAndSelectionListsKeepThePickingOrder) {
    int downX = -1;
    int downY = -1;
    QObject::connect(grid.get(), &GridControl::MouseDown, [&](int, int, int x, int y) {
        downX = x;
        downY = y;
    });
    const QPoint at = CellCentre(3, 1);
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // MouseDown reports positions relative to the whole grid control and in twips, so the viewport
    // point is mapped to the grid and then scaled.
    const QPoint local = grid->View()->viewport()->mapTo(grid.get(), at);
    EXPECT_EQ(downX, local.x() * TwipsPerPixel);
    EXPECT_EQ(downY, local.y() * TwipsPerPixel);
    EXPECT_EQ(grid->Row(), 3);

    auto selected = [&] {
        std::vector<int> rows;
        for (int i = 0; i < grid->SelectedRows(); ++i)
            rows.push_back(grid->SelectedRow(i));
        return rows;
    };
    // The range is given from the bottom up, row 4 to row 2, yet its rows are listed from the top
    // down.
    grid->Select(4, 1, 2, 2);
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(1, 1));
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4, 1}));
    grid->SetIsSelected(3, false);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4, 1}));
    // The argument is a place in the list, not a row number. Three rows are selected, so place 3
    // is past the end and gives -1.
    EXPECT_EQ(grid->SelectedRow(3), -1);
    grid->SetIsSelected(3, true);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4, 1, 3})) << "picked again, it comes last";
    // The list 2, 4, 1, 3 loses row 2, and the rows below it move up by one: 4 becomes 3, 3
    // becomes 2 and 1 stays, which gives 3, 1, 2.
    grid->RemoveItem(2);
    EXPECT_EQ(selected(), (std::vector<int>{3, 1, 2}));
    // Row 1 goes to 4 and rows 2 to 4 each move up by one, so 3, 1, 2 becomes 2, 4, 1: the same
    // rows in the same order under new numbers.
    grid->SetRowPosition(1, 4);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4, 1}));

    // A new range starts a new order.
    grid->Select(3, 1, 1, 1);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
}

TEST_F(EventGrid, DoubleClickRaisesDblClickAndOpensTheEditor) {
    int clicks = 0;
    QObject::connect(grid.get(), &GridControl::DblClick, [&] { ++clicks; });
    // The cell is made current first, so the double click is tested apart from a move to another
    // cell.
    grid->Select(2, 2);
    QTest::mouseDClick(grid->View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(grid->EditWindow(), nullptr);
}

TEST_F(EventGrid, TheRowSelectorSelectsWholeRows) {
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 0));
    EXPECT_EQ(grid->Row(), 2);
    // A click on the selector of row 2 makes column 1 current and stretches the selection to
    // column 3, the last of the four.
    EXPECT_EQ(grid->Col(), 1) << "the header column never becomes current";
    EXPECT_EQ(grid->ColSel(), 3);
    // With Shift the selection grows from row 2 to row 4, three rows, instead of starting again at
    // row 4.
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(4, 0));
    EXPECT_EQ(grid->SelectedRows(), 3);
    EXPECT_EQ(grid->SelectedRow(0), 2);
    EXPECT_EQ(grid->RowSel(), 4);

    grid->SetAllowBigSelection(false);
    QTest::mouseClick(grid->View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(5, 0));
    EXPECT_EQ(grid->Row(), 2) << "without big selection the row selector does nothing";
}

TEST_F(EventGrid, AHandlerThatRemovesTheEditedRowEndsTheEditQuietly) {
    // Slots run in the order they were connected, so the fixture's handler notes the event and
    // leaves cancel false before this one deletes the row. The grid then returns from the signal
    // with the value accepted but its row gone, and must not write the text or report AfterEdit.
    QObject::connect(grid.get(), &GridControl::ValidateEdit, [&](int r, int, bool&) { grid->RemoveItem(r); });
    // The last of six rows is edited, so after the removal the number 5 no longer names a row at
    // all.
    grid->Select(grid->Rows() - 1, 1);
    QTest::keyClicks(grid->View(), "x");
    ASSERT_NE(EditorInput(), nullptr);
    QTest::keyClick(EditorInput(), Qt::Key_Return);
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_FALSE(events.contains("AfterEdit(5,1)"));
    EXPECT_EQ(grid->Row(), 4) << "the current row falls back to the last row";
}

TEST_F(EventGrid, DraggingAHeaderEdgeResizesTheColumn) {
    std::vector<int> resized;
    QObject::connect(grid.get(), &GridControl::AfterUserResize, [&](int, int col) { resized.push_back(col); });
    grid->SetColWidth(1, 900);
    // Just left of column 2's left edge, in the first header row.
    const QPoint onGrid(grid->ColPos(2) / TwipsPerPixel - 1, grid->RowPos(0) / TwipsPerPixel + 2);
    // The widget under the point is looked up instead of assumed, because the header may be drawn
    // by a widget other than the main viewport.
    QWidget* strip = grid->childAt(onGrid);
    ASSERT_NE(strip, nullptr);
    const QPoint edge = strip->mapFrom(grid.get(), onGrid);
    // Builds the mouse events by hand to control a drag exactly. As Qt expects, a move names no
    // button of its own and carries the held one in the button state, and a release names the left
    // button but no longer lists it as held.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, strip->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(QEvent::MouseMove, edge + QPoint(30, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + QPoint(30, 0), Qt::NoButton);
    // Dragging by 30 pixels widens the column by 30 pixels' worth of twips.
    EXPECT_EQ(grid->ColWidth(1), 900 + 30 * TwipsPerPixel);
    EXPECT_EQ(resized, std::vector<int>{1});
    EXPECT_EQ(grid->Row(), 1) << "a resize does not move the current cell";
    EXPECT_TRUE(grid->ColWidthByUser(1)) << "the dragged column knows the user sized it";
    EXPECT_FALSE(grid->ColWidthByUser(2));

    // A handler that refuses the resize keeps the width, and no resize is reported.
    std::vector<int> asked;
    // Row -1 tells the handler that a column is being resized.
    QObject::connect(grid.get(), &GridControl::BeforeUserResize, [&](int row, int col, bool& cancel) {
        EXPECT_EQ(row, -1);
        asked.push_back(col);
        cancel = true;
    });
    const int width = grid->ColWidth(1);
    // The first drag moved the column's edge 30 pixels to the right, so the second press has to
    // start there to hit it.
    send(QEvent::MouseButtonPress, edge + QPoint(30, 0), Qt::LeftButton);
    send(QEvent::MouseMove, edge + QPoint(60, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + QPoint(60, 0), Qt::NoButton);
    EXPECT_EQ(asked, std::vector<int>{1});
    EXPECT_EQ(grid->ColWidth(1), width);
    EXPECT_EQ(resized, std::vector<int>{1});
}

TEST_F(EventGrid, AScrollIsAskedAboutFirstAndReportedAfter) {
    // Gives the grid more rows than fit into its 300 pixels, so that there is something to scroll.
    grid->SetRows(60);
    QApplication::processEvents();
    QStringList scrolls;
    bool refuse = true;
    QObject::connect(grid.get(), &GridControl::BeforeScroll, [&](int oldTop, int, int newTop, int, bool& cancel) {
        scrolls << QStringLiteral("Before(%1,%2)").arg(oldTop).arg(newTop);
        cancel = refuse;
    });
    QObject::connect(grid.get(), &GridControl::AfterScroll, [&](int oldTop, int, int newTop, int) {
        scrolls << QStringLiteral("After(%1,%2)").arg(oldTop).arg(newTop);
    });
    grid->SetTopRow(30);
    QApplication::processEvents();
    EXPECT_EQ(grid->TopRow(), 1) << "a refused scroll leaves the view where it was";
    // The handler is told the old and the wanted top row, and after a refusal no After entry
    // follows.
    EXPECT_EQ(scrolls, QStringList{"Before(1,30)"});

    refuse = false;
    scrolls.clear();
    grid->SetTopRow(30);
    QApplication::processEvents();
    EXPECT_EQ(grid->TopRow(), 30);
    EXPECT_EQ(scrolls, (QStringList{"Before(1,30)", "After(1,30)"}));
}

} // namespace grideventstests
