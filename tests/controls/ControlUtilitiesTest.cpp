/*
 * Runs the mdlControl helpers for combo box histories, form clearing, clipboard commands and
 * remembered pane sizes against real Qt widgets and a small fake. The clipboard tests share the
 * application's one clipboard, so each puts a known text there before checking what a command did
 * to it. The pane tests run once per engine: their fixture creates RegPostion, opens a second gate
 * on the same database and hands it to core::gDbSys, where the functions under test look for it.
 * TearDown resets that global, so no test sees the connection of the one before.
 */
#include "ControlsTestSupport.h"

#include "controls/ControlUtilities.h"
#include "controls/EditCommands.h"
#include "platform/report/ReportView.h"
#include "controls/GridFormulas.h"
#include "controls/PaneSizes.h"
#include "core/Connections.h"
#include "core/Twips.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QTableView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace controlutilitiestests {

namespace {

QStringList ItemsOf(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

TEST(AddToComboBoxList, KnownTextsStayWhereTheyAreNewOnesGoFirstAndTheListKeepsEight) {
    QComboBox combo;
    combo.addItems({"a", "b", "c", "D:\\Backup", "e", "f", "g"});
    // The match ignores case and returns the index of the entry found; the entry keeps its own
    // spelling and place.
    EXPECT_EQ(mdlControl::AddToComboBoxList(&combo, "d:\\backup"), 3);
    EXPECT_EQ(ItemsOf(combo), (QStringList{"a", "b", "c", "D:\\Backup", "e", "f", "g"}));

    // Seven entries and a new one make eight, so nothing drops out yet.
    EXPECT_EQ(mdlControl::AddToComboBoxList(&combo, "h"), 0);
    EXPECT_EQ(combo.count(), 8);
    // The ninth entry pushes "g" to index 8, where it is removed.
    EXPECT_EQ(mdlControl::AddToComboBoxList(&combo, "i"), 0);
    EXPECT_EQ(ItemsOf(combo), (QStringList{"i", "h", "a", "b", "c", "D:\\Backup", "e", "f"}));

    // A list its window filled past eight (the login's users of the account
    // set) loses only the entry pushed to the ninth place.
    QComboBox users;
    users.addItems({"u0", "u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9"});
    // With the new name in front, u7 stands at index 8 and goes; u8 and u9 behind it stay, so ten
    // entries remain. Trimming the list down to eight would fail here.
    EXPECT_EQ(mdlControl::AddToComboBoxList(&users, "新用户"), 0);
    EXPECT_EQ(ItemsOf(users), (QStringList{"新用户", "u0", "u1", "u2", "u3", "u4", "u5", "u6", "u8", "u9"}));
}

TEST(ClearFormControls, TextBoxesEmptyPickersTakeNowOthersStay) {
    QWidget form;
    auto* text = new QLineEdit("旧", &form);
    auto* remark = new QPlainTextEdit("多行", &form);
    // A date long past, so a picker left untouched fails the comparison with the present.
    auto* picker = new QDateTimeEdit(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), &form);
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    combo->setEditText("保留");
    // One second of slack, so a picker that cuts the current time down to whole seconds still
    // passes.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    mdlControl::ClearFormControls(&form);
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(remark->toPlainText(), "");
    EXPECT_GE(picker->dateTime(), before);
    EXPECT_EQ(combo->currentText(), "保留");
}

TEST(EditCommands, TextBoxesCutOnlyWhenWritableAndCopyAlways) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QLineEdit box("abcdef");
    // Start 1 and length 3 select "bcd".
    box.setSelection(1, 3);
    box.setReadOnly(true);
    clipboard->setText("before");
    mdlControl::EditCut(&box);
    EXPECT_EQ(clipboard->text(), "before");
    EXPECT_EQ(box.text(), "abcdef");
    // The refused cut left the selection in place, so the copy still finds "bcd".
    mdlControl::EditCopy(&box);
    EXPECT_EQ(clipboard->text(), "bcd");

    box.setReadOnly(false);
    box.setSelection(0, 2);
    mdlControl::EditCut(&box);
    EXPECT_EQ(clipboard->text(), "ab");
    EXPECT_EQ(box.text(), "cdef");
    // Position 4 is the end of "cdef", so the paste appends instead of inserting.
    box.setCursorPosition(4);
    mdlControl::EditPaste(&box);
    EXPECT_EQ(box.text(), "cdefab");

    // Moving the cursor drops any selection. The cut that follows still empties the clipboard, as
    // the check after it shows.
    box.setCursorPosition(2);
    mdlControl::EditCut(&box); // nothing selected: the text stays whole
    EXPECT_EQ(box.text(), "cdefab");
    EXPECT_EQ(clipboard->text(), "");
    // The cut just before emptied the clipboard; a known text is needed again to show that the
    // next one leaves it alone.
    clipboard->setText("ab");

    QComboBox other;
    mdlControl::EditCut(&other); // any other control: nothing
    EXPECT_EQ(clipboard->text(), "ab");
}

TEST(EditCommands, GridsWorkOnTheCurrentCellAndLeaveHeaderOnlyGridsAlone) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    platform::grid::GridControl grid;
    grid.SetCols(2);
    grid.SetRows(1);
    // The only row is fixed, so the grid has no cell to paste into or copy from.
    grid.SetFixedRows(1);
    clipboard->setText("keep");
    mdlControl::EditPaste(&grid);
    mdlControl::EditCopy(&grid);
    EXPECT_EQ(clipboard->text(), ""); // cleared, nothing copied

    // Row 0 stays the header and row 1 becomes the first cell row the commands may work on.
    grid.SetRows(2);
    grid.SetTextMatrix(1, 1, "单元格");
    grid.Select(1, 1);
    mdlControl::EditCopy(&grid);
    EXPECT_EQ(clipboard->text(), "单元格");
    // The cut has to fill the clipboard as well as empty the cell, since the paste below brings
    // the text back from there.
    mdlControl::EditCut(&grid);
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
    mdlControl::EditPaste(&grid);
    EXPECT_EQ(grid.TextMatrix(1, 1), "单元格");
}

// The focus inside the report control's sheet means the control: the
// commands work on its selected cells.
TEST(EditCommands, TheReportControlWorksOnItsSelectedCells) {
    platform::report::ReportView report;
    report.Control().SetCellText(1, 1, QStringLiteral("单号"));
    report.Control().SetSelection(1, 1, 1, 1);
    // The command gets the inner grid widget, and further down its viewport, never the ReportView
    // itself: it must find the report control from either one.
    mdlControl::EditCut(report.Grid());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("单号"));
    EXPECT_EQ(report.Control().CellText(1, 1), QString());
    // Another cell is selected before pasting, so the text can only arrive there if the paste
    // follows the selection.
    report.Control().SetSelection(2, 2, 2, 2);
    mdlControl::EditPaste(report.Grid()->viewport());
    EXPECT_EQ(report.Control().CellText(2, 2), QStringLiteral("单号"));
}

// The check itself is tested through the column designer; applying the
// list after a save changes nothing and says nothing.
TEST(GridFormulas, ApplyingAfterASaveChangesNothing) {
    platform::ui::ScriptedUi ui;
    mdlControl::UpdateGridFunc("HTB", 5, 101, nullptr);
    EXPECT_TRUE(ui.Shown().empty());
}

// A pane container of fixed sizes that records what it was given.
struct FakePanes : controls::ElasticContainer {
    // Orientation 4 reads and writes the row heights, any other value the column widths; the tests
    // use 5 for columns.
    int PaneSize(int index, long orient) const override { return orient == 4 ? rows.at(index) : cols.at(index); }
    void SetPaneSize(int index, long orient, int twips) override { (orient == 4 ? rows : cols)[index] = twips; }
    // The second row, at 15 twips, lies under the limit of twenty, so that saving it stores no
    // size.
    QList<int> rows{3000, 15};
    QList<int> cols{2400, 1200};
};

// RegPostion in a configuration database of either engine, reached through
// core::gDbSys as the program reaches it.
class PaneSizesTest : public controlstest::EngineDbTest {
protected:
    void SetUp() override {
        EngineDbTest::SetUp();
        // A skip or a fatal failure in the base only returns from the base's SetUp, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // core::gDbSys takes ownership of its gate, so it gets one of its own beside the fixture's
        // db, opened on the same database.
        auto sys = std::make_unique<platform::db::DbGate11>();
        if (pg) {
            sys->DBType = 1;
            sys->DataSource = pg->Server().DataSource();
            sys->DBName = pg->Name();
            sys->UserID = pg->Server().user;
        } else {
            sys->DataSource = file.db.DataSource;
        }
        // An ASSERT inside ExecAll leaves only ExecAll; the wrapper ends SetUp too. The doubled
        // quote stores the name frmB's.el with a single one. State 0 beside a width of 900 lets a
        // test tell a collapsed pane from a restored one.
        ASSERT_NO_FATAL_FAILURE(ExecAll({"CREATE TABLE RegPostion (Name varchar(250), State int DEFAULT 0, "
                                         "[Left] int DEFAULT 0, [Top] int DEFAULT 0, Width int, Height int)",
                                         "INSERT INTO RegPostion (Name, State, Width, Height) VALUES ('frmA.el', 0, 900, 800)",
                                         "INSERT INTO RegPostion (Name, State, Width, Height) VALUES ('frmB''s.el', 1, 700, 0)"}));
        ASSERT_TRUE(sys->OpenDB()) << sys->ErrorText().toStdString();
        // Handed over only once it is open, so the functions under test never meet a closed gate
        // through this fixture.
        core::gDbSys = std::move(sys);
    }
    // Runs before the fixture's members are destroyed, so the global gate is gone before the
    // scratch file or test database it points to.
    void TearDown() override { core::ResetConnections(); }

    FakePanes panes;
    // A value no stored row holds, so a call that leaves the state alone can be recognised.
    long state = -9;
};

TEST_P(PaneSizesTest, StoredStateAndSizeAreRestored) {
    // The stored width of 900 is ignored, because state 0 sets the pane to 0.
    mdlControl::RegLoadSaveElasticPos("frmA.el", panes, 5, 0, state);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(panes.cols[0], 0); // collapsed
    // The quote in the name has to reach the query intact for this row to be found.
    mdlControl::RegLoadSaveElasticPos("frmB's.el", panes, 5, 1, state);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(panes.cols[1], 700);
    // Without a row the state comes back as 1, and the size the pane already had stays.
    mdlControl::RegLoadSaveElasticPos("frmNew.el", panes, 4, 0, state);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(panes.rows[0], 3000); // no row: kept
}

TEST_P(PaneSizesTest, SavingWritesStateAndSizesAboveTwenty) {
    // For orientation 4 only Height is written: 3000 comes from rows[0], while the stored Width of
    // 900 must survive.
    mdlControl::RegSaveElasticPos("frmA.el", panes, 4, 0, 1);
    mdlControl::RegSaveElasticPos("frmC.el", panes, 4, 1, 1); // 15 twips: no size stored
    auto rs = core::gDbSys->OpenRs("Select * From RegPostion Where Name='frmA.el'");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value("State").toInt(), 1);
    EXPECT_EQ(rs->Value("Height").toInt(), 3000);
    EXPECT_EQ(rs->Value("Width").toInt(), 900);
    // A count of one proves that saving updated the existing row instead of adding a second.
    EXPECT_EQ(rs->RecordCount(), 1);

    mdlControl::RegLoadSaveElasticPos("frmC.el", panes, 4, 1, state);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(panes.rows[1], 0); // the empty size restores as 0
}

TEST_P(PaneSizesTest, AFailureIsLoggedAndLeavesThePane) {
    // Has to be watching before the failing call, so that its line is caught.
    controlstest::ErrorLogWatch log;
    // Takes away the connection the pane functions read through, which makes the load fail.
    core::ResetConnections();
    mdlControl::RegLoadSaveElasticPos("frmA.el", panes, 5, 0, state);
    EXPECT_EQ(panes.cols[0], 2400);
    EXPECT_EQ(state, -9);
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains("sRegNameRegLoadSaveElasticPos")) << log.Lines()[0].toStdString();
}

// At the fonts in use a pane's designed width can cut its tree's entries: a
// pane without a stored size grows to show them whole, up to half the
// splitter, and a pane without a tree asks for nothing.
TEST_P(PaneSizesTest, APaneWithoutARowGrowsToItsTreesEntriesUpToHalfTheSplitter) {
    QSplitter splitter(Qt::Horizontal);
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    new QTreeWidgetItem(tree, {QStringLiteral("01|办公用品")});
    splitter.addWidget(tree);
    splitter.addWidget(new QWidget);
    splitter.resize(800, 400);
    // The splitter lays out its panes only once shown; without this, sizes() would not give real
    // widths.
    splitter.show();
    splitter.setSizes({10, 790});
    // Read back, since the splitter may grant more than the 10 pixels asked for.
    const int narrow = splitter.sizes().at(0);
    const int entries = controls::TreeContentWidth(*tree);
    // If the entries already fitted, growing could not be told from standing still.
    ASSERT_GT(entries, narrow);
    // Hides the fixture's FakePanes of the same name, so from here on the calls move the real
    // splitter.
    controls::SplitterPanes panes(splitter);
    EXPECT_EQ(panes.ContentSize(0, 5), core::PixelsToTwips(entries));
    EXPECT_EQ(panes.ContentSize(1, 5), 0);

    mdlControl::RegLoadSaveElasticPos("frmTree.el", panes, 5, 0, state);
    EXPECT_EQ(state, 1);
    EXPECT_GT(splitter.sizes().at(0), narrow);

    // Two hundred wide characters need far more than half the splitter, so the cap decides: 400
    // pixels of a width of 800, given in twips.
    new QTreeWidgetItem(tree, {QString(200, QChar(u'长'))});
    EXPECT_EQ(panes.ContentSize(0, 5), core::PixelsToTwips(splitter.width() / 2));

    // A stored size is taken as stored, whatever the entries ask for.
    long storedState = -9;
    // frmA.el is stored with state 0, so the pane collapses although its tree now asks for the
    // full half.
    mdlControl::RegLoadSaveElasticPos("frmA.el", panes, 5, 0, storedState);
    EXPECT_EQ(storedState, 0);
    EXPECT_EQ(splitter.sizes().at(0), 0);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, PaneSizesTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "File" : "Server"; });

} // namespace

} // namespace controlutilitiestests
