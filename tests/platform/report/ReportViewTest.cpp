/*
 * Drives a report view and its control through grid edits, menu commands and clipboard calls, then
 * checks the cells that result. An edit or command given to the view must arrive in the control's
 * active sheet, and a merge made there must show in the grid. The grid's model counts rows and
 * columns from 0 while the control counts from 1, so expectations shift by one between them.
 * Commands work on the current selection, so a test selects cells before it runs one.
 */
#include "platform/report/ReportView.h"

#include "platform/ui/ScriptedUi.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace reportviewtests {

using namespace platform::report;

namespace {

// The sheet on screen: typing into the grid writes cells (a leading "="
// makes a formula), selecting cells is the control's selection, and the
// context menu holds our actions and the items added for the caller.
TEST(ReportViewTest, TheGridEditsTheTemplateAndItsSelectionIsTheControls) {
    ReportView view;
    ReportControl& c = view.Control();
    QSignalSpy selections(&c, &ReportControl::SelectionChanged);
    QAbstractItemModel* model = view.Grid()->model();
    ASSERT_EQ(model->rowCount(), c.Rows());
    // Model index (1, 2) is cell (2, 3) of the control. The second edit lands in cell (3, 3),
    // where the leading "=" is dropped and the rest is stored as the formula, not as text.
    model->setData(model->index(1, 2), QStringLiteral("@Code"));
    model->setData(model->index(2, 2), QStringLiteral("=Page()"));
    EXPECT_EQ(c.CellText(2, 3), QStringLiteral("@Code"));
    EXPECT_EQ(c.CellFormula(3, 3), QStringLiteral("Page()"));
    EXPECT_TRUE(c.IsModified());

    view.Grid()->selectionModel()->select(QItemSelection(model->index(1, 1), model->index(2, 2)),
                                          QItemSelectionModel::ClearAndSelect);
    EXPECT_GE(selections.count(), 1);
    int r1, c1, r2, c2;
    c.GetSelection(r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{2, 2, 3, 3}));

    // The merge covers the block selected above. It is looked up by its far corner (3, 3), so
    // every cell of a merge has to lead to it, while the grid reports the span at the top left
    // index (1, 1).
    view.RunMenuCommand(QStringLiteral("Merge"));
    ASSERT_NE(c.ActiveSheet().MergeAt(3, 3), nullptr);
    EXPECT_EQ(view.Grid()->rowSpan(1, 1), 2) << "the grid shows the merge";

    // The first item reuses a command the view carries out itself; the second has a name only the
    // caller knows. Both are added before the menu is built and are then found by object name. The
    // single UserMenuCommand signal after both triggers shows that the view's own command is not
    // passed on to the caller.
    c.AddUserMenuItem(QStringLiteral("设置文字自动换行"), QString::fromUtf8(ReportView::CmdAutoWrap), 2, false);
    c.AddUserMenuItem(QStringLiteral("调用方命令"), QStringLiteral("CallerCommand"), 1, false);
    QSignalSpy commands(&c, &ReportControl::UserMenuCommand);
    auto menu = view.BuildMenu();
    QAction* wrap = menu->findChild<QAction*>(QString::fromUtf8(ReportView::CmdAutoWrap));
    ASSERT_NE(wrap, nullptr);
    EXPECT_FALSE(wrap->isChecked());
    wrap->trigger();
    EXPECT_TRUE(c.AutoWrap());
    QAction* caller = menu->findChild<QAction*>(QStringLiteral("CallerCommand"));
    ASSERT_NE(caller, nullptr);
    caller->trigger();
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), QStringLiteral("CallerCommand"));
}

TEST(ReportViewTest, CellDialogsSetFormatsAndUserValuesOfTheSelection) {
    platform::ui::ScriptedUi ui;
    ReportView view;
    ReportControl& c = view.Control();
    c.SetSelection(2, 1, 3, 2);
    // The answers are queued in the order the four commands below ask for them, one each. "5,2"
    // sets the number kind and the decimals, here NumberThousands with 2.
    ui.AnswerInput(QStringLiteral("5,2")).AnswerInput(QStringLiteral("1005")).AnswerInput(QStringLiteral("c_corpname"));
    ui.AnswerInput(QStringLiteral("20"));
    view.RunMenuCommand(QString::fromUtf8(ReportView::CmdNumberFormat));
    view.RunMenuCommand(QString::fromUtf8(ReportView::CmdUserValue));
    view.RunMenuCommand(QString::fromUtf8(ReportView::CmdUserString));
    view.RunMenuCommand(QString::fromUtf8(ReportView::CmdBarcode));
    for (int r = 2; r <= 3; ++r)
        for (int col = 1; col <= 2; ++col) {
            EXPECT_EQ(c.ActiveSheet().At(r, col).format.numberKind, NumberThousands);
            EXPECT_EQ(c.ActiveSheet().At(r, col).format.decimals, 2);
            EXPECT_EQ(c.CellUserValue(r, col), 1005);
            EXPECT_EQ(c.CellUserString(r, col), QStringLiteral("c_corpname"));
            EXPECT_EQ(c.ActiveSheet().At(r, col).format.barcodeType, 20);
        }
    EXPECT_EQ(c.CellUserValue(1, 1), 0) << "outside the selection";
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

TEST(ReportViewTest, CutCopyAndPasteMoveTheSelectedCellsAsText) {
    ReportControl c;
    c.SetCellText(1, 1, QStringLiteral("甲"));
    c.SetCellText(1, 2, QStringLiteral("乙"));
    c.SetCellText(2, 1, QStringLiteral("丙"));
    c.SetSelection(1, 1, 2, 2);
    c.EditCut();
    // Tabs part columns and line feeds part rows. Cell (2, 2) is empty, so the second row still
    // ends in a tab.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("甲\t乙\n丙\t"));
    EXPECT_EQ(c.CellText(1, 1), QString());
    // One selected cell is enough as the target: the pasted block spreads from it, so the text one
    // column to the right lands in (5, 4) and the one a row below in (6, 3).
    c.SetSelection(5, 3, 5, 3);
    c.EditPaste();
    EXPECT_EQ(c.CellText(5, 4), QStringLiteral("乙"));
    EXPECT_EQ(c.CellText(6, 3), QStringLiteral("丙"));
}

} // namespace

} // namespace reportviewtests
