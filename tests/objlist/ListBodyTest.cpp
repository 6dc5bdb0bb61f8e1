/*
 * Runs list windows in a full session and checks the grid, the tables behind it and the messages
 * the session has collected. Windows come mostly from List or Document and are driven by calling
 * their event handlers and WinCmdMsg directly, in place of clicks and keys. Rights, the Down-key
 * option, the drag source and the window openers are globals shared with the windows, so a test
 * sets them just before the step they should affect. Settings of a window have to be made after
 * Init and before Form_Load, because the load acts on them.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"
#include "support/PgTestServer.h"

#include "bills/BillText.h"
#include "controls/CellDatePicker.h"
#include "objlist/ListCommandIds.h"
#include "objlist/ListGroupEvents.h"
#include "objlist/ListLayout.h"
#include "objlist/ListPopupMenu.h"
#include "objlist/ListState.h"
#include "objlist/ListTabWidth.h"
#include "objlist/ListToolbars.h"
#include "objlist/ObjList.h"
#include "objlist/dlgCustomer.h"

#include "controls/GroupTreeMoves.h"
#include "core/Connections.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QFile>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

// The working body of the list window in the running program: what it
// remembers between openings, its toolbars in each mode, the commands that
// change records from the list, its menus, the group tree and the date editor.
namespace listbody {

using objlist::dlgCustomer;
using objlist::ListCommand;
using testsupport::MainWindowSession;
using listtest::Document;
using listtest::Scalar;

// Counts grid rows, not records: in a batch list the tick-all row is counted too, so a full page
// of 10 records gives 11.
int Rows(const dlgCustomer& window) { return listtest::DataRows(window); }
// Codes come in grid order, and a row without a code yields an empty string instead of being left
// out. The quick-add test relies on this to see where the new row went.
QStringList Codes(const dlgCustomer& window) { return listtest::GridColumn(*window.grdPage(), "Code"); }
// A letter stands for one operation of the command, by its place: A grants it, X withholds it.
// "AAXAAAAAAAAAAAA" for command 1213 therefore takes away the third one alone, the edit right.
// Rights set for other commands stay as they are, and clearing security::gDicPerm lifts the
// restrictions again.
void GrantOnly(long command, const char* letters) { listtest::SetPermission(command, letters); }

// A list set up as its caller would, loaded whole.
std::unique_ptr<dlgCustomer> List(long softID, const std::function<void(dlgCustomer&)>& setUp = {}) {
    auto window = std::make_unique<dlgCustomer>();
    window->Init(softID);
    window->SetLoadAll(1);
    // The caller's settings go in after Init and before Form_Load, so that the load already works
    // with the approval state, view state, SQL condition or grid type. Set after the load, they
    // would come too late for the toolbars and for the records read.
    if (setUp)
        setUp(*window);
    window->Form_Load();
    return window;
}

// Looks the code up in the Code column and makes that row the current one, which also runs the
// window's row change and so chooses the record. The code has to be in the list; a test that is
// itself checking this compares the returned row with FixedRows().
int SelectRow(dlgCustomer& window, const QString& code) {
    platform::grid::GridControl& grid = *window.grdPage();
    const int row = grid.FindRow(code, -1, grid.ColIndex(QStringLiteral("Code")));
    grid.SetRow(row);
    return row;
}

// The tail shared by the refusal messages, beginning with two carriage returns. Messages are
// compared whole, so the expected text has to be the refusal sentence followed by exactly this
// string.
const QString kGrant = QStringLiteral("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

// The tests whose statements differ by engine run on both.
class ListBodyOnEngines : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, ListBodyOnEngines);

// The first window is changed, closed and destroyed inside its own block before the second one
// opens, because the settings are written by Form_Unload. The new values differ from those of a
// first opening, for instance 50 against 600 for the page size and unticked against ticked for
// chkSelType, so a default cannot pass for a remembered value.
TEST(ListBody, AClosedListOpensAgainWithItsGroupOptionsAndPageSize) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    {
        std::unique_ptr<dlgCustomer> first = Document(2);
        EXPECT_EQ(first->txtPageSize()->text(), QStringLiteral("600")) << "the page size of a first opening";
        EXPECT_TRUE(first->chkSelType()->isChecked());
        EXPECT_EQ(Rows(*first), 3) << "no group remembered: the document shows its whole list";
        // A node's key is the group's ID followed by K. Group 1 holds C001 and C002, and C003 is
        // in group 2, which is why the reopened list shows two of its three records.
        first->treeGroup_NodeClick(QStringLiteral("1K"));
        // QCheckBox::setChecked emits no clicked signal, so the click handler is called by hand
        // after the tick is set.
        first->chkShowSum()->setChecked(true);
        first->chkShowSum_Click();
        first->chkSelType()->setChecked(false);
        first->txtPageSize()->setText(QStringLiteral("50"));
        first->cmbField()->setCurrentIndex(1);
        EXPECT_EQ(first->grdPage()->View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff)
            << "ticking 显示汇总 hands the sideways scrolling to the totals strip at once";
        EXPECT_FALSE(first->treeGroup()->ImageList().isEmpty()) << "group nodes show their icons";
        // The planted -7 is no possible tab index. If the window has a property tab strip, the
        // close must replace it with the current index; without a strip the -7 must survive. The
        // default of -9 in the later read would show that the setting had gone missing.
        mdlReg::SaveRegSetting(QStringLiteral("CurTabPropEx"), qlonglong(-7));
        first->Form_Unload();
        const int subTab = first->State().prop.TabPropEx ? first->State().prop.TabPropEx->currentIndex() : -7;
        EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("CurTabPropEx"), qlonglong(-9)).toInt(), subTab);
    }
    std::unique_ptr<dlgCustomer> again = Document(2);
    EXPECT_EQ(Codes(*again), (QStringList{QStringLiteral("C001"), QStringLiteral("C002")}))
        << "the remembered group is chosen again";
    EXPECT_EQ(again->State().nav.curGroupIndex, 1);
    EXPECT_TRUE(again->chkShowSum()->isChecked());
    EXPECT_EQ(again->grdPage()->View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff)
        << "the totals strip carries the sideways scrolling";
    EXPECT_FALSE(again->chkSelType()->isChecked());
    EXPECT_EQ(again->txtPageSize()->text(), QStringLiteral("50"));
    EXPECT_EQ(again->cmbField()->currentIndex(), 1);

    // The dialog form keeps settings of its own.
    dlgCustomer dialog;
    dialog.Init(2);
    dialog.Form_Load();
    EXPECT_EQ(dialog.txtPageSize()->text(), QStringLiteral("600"));
    EXPECT_FALSE(dialog.chkShowSum()->isChecked());
    EXPECT_EQ(Rows(dialog), 3) << "a list dialog with no group remembered shows every record";
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
}

// The toolbars by mode: caption, and which buttons end shown.
struct ModeCase {
    const char* what;
    // authState 1 marks the caption [审批] and 2 marks it [提醒]. A browState other than 0 gives [查看]
    // and wins over the approval caption, as the case with both set to 1 shows. authBatch 1 in an
    // approval list takes the single approval button away and shows BatchSubmit instead.
    long authState, browState, authBatch;
    const char* caption;
    // Only the buttons named here are checked, each with the visibility expected after the load.
    // An empty list checks nothing on that toolbar, so a case names just what its mode is meant to
    // decide.
    std::vector<std::pair<const char*, bool>> top1; // record toolbar
    std::vector<std::pair<const char*, bool>> top0; // report toolbar
    bool propDesign = true; // the property toolbar's 导出 and 设计 on a grid tab
    bool queryFields = true; // the query-field list, shown where the mode keeps the print button
};

// Carries one ModeCase per run; the test opens its own session, so no mode inherits settings or
// rights from the case before it.
class ListModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ListModes, CaptionAndButtons) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    const ModeCase& c = GetParam();
    // The lambda runs inside List before Form_Load. The caption given here is the plain 客户; the
    // suffix for the mode is added by the window itself, so the comparison with c.caption covers
    // both parts.
    std::unique_ptr<dlgCustomer> window = List(2, [&](dlgCustomer& w) {
        w.SetCaption(QStringLiteral("客户"));
        w.SetAuthState(c.authState);
        w.SetBrowState(c.browState);
        w.SetAuthAuthBatch(c.authBatch);
    });
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption)) << c.what;
    for (const auto& [key, shown] : c.top1) {
        QAction* button = window->ToolButton(1, QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_EQ(button->isVisible(), shown) << c.what << ": " << key;
    }
    for (const auto& [key, shown] : c.top0) {
        QAction* button = window->ToolButton(0, QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_EQ(button->isVisible(), shown) << c.what << ": " << key;
    }
    // The customers' first tab lists contacts (a grid tab); whatever tab the
    // user moves to and back, the mode decides the property toolbar's bulk buttons.
    auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
    auto* prop = window->findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
    ASSERT_TRUE(tabs && prop && tabs->count() > 1);
    // Going to tab 1 before tab 0 makes the return to the first tab a real change of index, which
    // is what lets the tab handler run. Import has to be hidden on both tabs, while Export and
    // Design are compared with the mode on the grid tab only.
    for (int tab : {1, 0}) {
        tabs->setCurrentIndex(tab);
        EXPECT_FALSE(objlist::FindToolButton(prop, QStringLiteral("Import"))->isVisible()) << c.what << ", tab " << tab;
        if (tab != 0)
            continue;
        for (const char* key : {"Export", "Design"})
            EXPECT_EQ(objlist::FindToolButton(prop, QLatin1String(key))->isVisible(), c.propDesign)
                << c.what << ": " << key;
    }
    // Only the grid type with an Excel report keeps the print button and list.
    EXPECT_FALSE(window->ToolButton(0, QStringLiteral("PrintPreview"))->isVisible());
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false for a
    // shown widget whose window is not on the screen, and so could not tell the two apart.
    EXPECT_TRUE(window->cmbFile()->isHidden());
    EXPECT_EQ(!window->cmbField()->isHidden(), c.queryFields) << c.what;
}

// The two trailing flags are propDesign and queryFields, both true when left out. The cases with
// browState 1 pass a single false: they lose the bulk buttons of the property toolbar but still
// expect the query-field list. The two approval cases without a view state pass false twice and
// expect neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListModes,
    ::testing::Values(
        ModeCase{"ordinary list", 0, 0, 0, "客户",
                 {{"Add", true}, {"Delete", true}, {"Audit", false}, {"Export", true}, {"First", false}, {"Up", true}},
                 {{"BatchSubmit", false}, {"ReCode", true}}},
        ModeCase{"approval list", 1, 0, 0, "客户[审批]",
                 {{"Add", false}, {"Edit", false}, {"Delete", false}, {"DelNull", false}, {"Audit", true},
                  {"Export", false}, {"Import", false}},
                 {{"ReCode", false}, {"SearchOrder", false}}, false, false},
        ModeCase{"batch approval", 1, 0, 1, "客户[审批]", {{"Audit", false}, {"First", false}, {"Last", false}},
                 {{"BatchSubmit", true}}, false, false},
        ModeCase{"reminder list", 2, 0, 0, "客户[提醒]", {{"Audit", true}, {"Add", true}}, {}},
        ModeCase{"view-only keeps delete and shows export", 0, 1, 0, "客户[查看]",
                 {{"Add", false}, {"DelNull", false}, {"Delete", true}, {"Export", true}, {"Design", false}},
                 {{"BatchSubmit", false}}, false},
        ModeCase{"approval opened view-only", 1, 1, 0, "客户[查看]", {{"Export", true}, {"Delete", false}}, {}, false},
        ModeCase{"view state 2 marks the caption only", 0, 2, 0, "客户[查看]", {{"Add", true}}, {}}));

// The toolbar's 删空 and the menus' (command 1138) are one command: the
// rights to delete, no question, and whatever the list's mode.
TEST_P(ListBodyOnEngines, RemovingEmptyNamesTakesOnlyTheListedEmptyRecordsByEitherRoad) {
    MainWindowSession& session = *this->session;
    for (const char* code : {"E1", "E2", "E4"})
        core::gDbAdo->ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, Name, GroupID) Values ('%1', '', 1)")
                                  .arg(QString::fromLatin1(code)));
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, GroupID) Values ('E3', 2)"));
    const auto customers = [] { return Scalar(QStringLiteral("Select Count(*) From Pub_Customer")).toInt(); };

    std::unique_ptr<dlgCustomer> list = List(2);
    list->treeGroup_NodeClick(QStringLiteral("1K"));
    // E4 is named by another user after the list was read.
    core::gDbAdo->ExecSql(QStringLiteral("Update Pub_Customer Set Name='后填' Where Code='E4'"));
    // The session starts with three customers and four were added, which makes 7. The command
    // takes E1 and E2 and leaves 5. E3 is in group 2 and not listed. E4 still looks empty in the
    // grid but has a name in the table, so the stored name has to decide at the moment of
    // deletion.
    list->ToolButton(1, QStringLiteral("DelNull"))->trigger(); // the user's press on "删空"
    EXPECT_EQ(customers(), 5) << "the two listed empty records, without a question";
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_Customer Where Code In ('E3', 'E4')")).toInt(), 2)
        << "a record the list does not show, and one named meanwhile, stay";
    EXPECT_EQ(Codes(*list), (QStringList{QStringLiteral("C001"), QStringLiteral("C002")}));

    // Without the delete right the rights test refuses, by either road.
    core::gDbAdo->ExecSql(QStringLiteral("Update Pub_Customer Set Name='' Where Code='E4'"));
    GrantOnly(1213, "AAAXXXXXXXXXXXX");
    // This list shows all groups, so E3 and E4, both without a name at this point, are within
    // reach of the command. Only the missing right keeps the count at 5. The button and the menu
    // command are refused separately, which gives the same message twice.
    std::unique_ptr<dlgCustomer> all = List(2);
    all->tbrTop_ButtonClick(QStringLiteral("DelNull"));
    all->WinCmdMsg(shell::Id(shell::Command::DeleteEmptyRecords));
    EXPECT_EQ(customers(), 5);
    const QString refused = QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！") + kGrant;
    EXPECT_EQ(session.Ui().Messages(), (QStringList{refused, refused}));

    // The command does not ask what the list is for: a view-only list, whose
    // bars do not offer it, removes the empty record all the same.
    security::gDicPerm.clear();
    std::unique_ptr<dlgCustomer> view = List(2, [](dlgCustomer& w) { w.SetBrowState(1); });
    // Of the two empty records left, group 1 lists E4 only, so the count goes from 5 to 4 and E3
    // stays. The message count remains 2: neither a refusal nor a question was added.
    view->treeGroup_NodeClick(QStringLiteral("1K"));
    view->WinCmdMsg(shell::Id(shell::Command::DeleteEmptyRecords));
    EXPECT_EQ(customers(), 4);
    EXPECT_EQ(session.Ui().Messages().size(), 2);
}

// A batch list ticks records for submission at the navigation node
// "未提交/未通过" only: there every page, the first and each further one,
// opens with the tick-all row (no record); at another node no page does.
TEST_P(ListBodyOnEngines, EveryPageOfABatchListAtTheUnsubmittedNodeOpensWithTheTickAllRow) {
    // The codes run from T00 to T11. With the condition on the code, the list has exactly twelve
    // records, which a page size of 10 splits into pages of 10 and 2.
    for (int i = 0; i < 12; ++i)
        core::gDbAdo->ExecSql(
            QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('T%1', 'n')").arg(i, 2, 10, QLatin1Char('0')));
    std::unique_ptr<dlgCustomer> list = List(2, [](dlgCustomer& w) {
        w.SetSqlCont(QStringLiteral("Code Like 'T%'"));
        w.SetNeedAuth(1);
        w.SetAuthAuthBatch(1);
    });
    platform::grid::GridControl& grid = *list->grdPage();
    // The tick-all row is recognised by its empty Code cell. This is reliable here because the
    // records inserted above have a code, and the condition lets no others in.
    const auto tickAllFirst = [&] {
        return grid.TextMatrix(grid.FixedRows(), grid.ColIndex(QStringLiteral("Code"))).isEmpty();
    };
    // Page size and navigation node are changed after the window was loaded, so the grid shows
    // them only once LoadMainRSToGrid has run again. The node is written into the state directly
    // instead of being clicked in the navigation.
    list->txtPageSize()->setText(QStringLiteral("10"));
    list->State().nav.navText = QStringLiteral("未提交/未通过");
    ASSERT_TRUE(list->LoadMainRSToGrid(QString(), 0));
    // Ten records and the tick-all row: the extra row comes on top of the page size and takes no
    // record's place. If it did, one record would slip to the second page, which is expected to
    // hold exactly two.
    EXPECT_EQ(Rows(*list), 11);
    EXPECT_TRUE(tickAllFirst());
    EXPECT_FALSE(grid.ColHidden(grid.ColIndex(QStringLiteral("@AuthSubmit"))));
    list->tbrPage_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(Rows(*list), 3) << "two records under the tick-all row";
    EXPECT_TRUE(tickAllFirst());

    // The batch setting of the list is unchanged; only the node differs. The pages therefore
    // shrink to 10 and 2 rows, and the tick column is hidden along with the tick-all row.
    list->State().nav.navText = QStringLiteral("等待办理");
    ASSERT_TRUE(list->LoadMainRSToGrid(QString(), 0));
    EXPECT_EQ(Rows(*list), 10);
    EXPECT_FALSE(tickAllFirst());
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("@AuthSubmit"))));
    list->tbrPage_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(Rows(*list), 2);
}

// The stored orders start at 100 to 111, so they cannot be mistaken for the places 1 to 12 that a
// move writes. On page 2 the first row is moved down: its place becomes 10 + 2 = 12, and the row
// that was below it gets 11. Numbering from the page's own start would give 2 and 1.
TEST_P(ListBodyOnEngines, MovingARowOnALaterPageNumbersItAfterTheEarlierPages) {
    for (int i = 0; i < 12; ++i)
        core::gDbAdo->ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, Name, OrderNo) Values ('M%1', 'n', %2)")
                                  .arg(i, 2, 10, QLatin1Char('0'))
                                  .arg(100 + i));
    std::unique_ptr<dlgCustomer> list = List(2, [](dlgCustomer& w) { w.SetSqlCont(QStringLiteral("Code Like 'M%'")); });
    // The customers' layout shows no order column; this list has one.
    const auto withOrderColumn = [](dlgCustomer& w) {
        platform::grid::GridControl& grid = *w.grdPage();
        // The column is appended at the end, so the indexes of the existing columns do not shift,
        // and it becomes the order column through its key.
        grid.SetCols(grid.Cols() + 1);
        grid.SetColKey(grid.Cols() - 1, QStringLiteral("OrderNo"));
    };
    withOrderColumn(*list);
    list->txtPageSize()->setText(QStringLiteral("10"));
    list->LoadMainRSToGrid(QString(), 0);
    list->tbrPage_ButtonClick(QStringLiteral("Next"));
    ASSERT_EQ(Rows(*list), 2);
    // The codes of the page are noted before the move, since afterwards the two rows have changed
    // places in the grid and the first one would name the other record.
    const QStringList before = Codes(*list);
    list->grdPage()->SetRow(list->grdPage()->FixedRows());
    list->tbrTop_ButtonClick(QStringLiteral("Down"));
    const QString moved = before.first();
    EXPECT_EQ(Scalar(QStringLiteral("Select OrderNo From Pub_Customer Where Code='%1'").arg(moved)).toInt(), 12)
        << "the second row of page 2 is the twelfth of the list";
    EXPECT_EQ(Scalar(QStringLiteral("Select OrderNo From Pub_Customer Where Code='%1'").arg(before.last())).toInt(), 11);

    // A view-only list keeps its move buttons, and they move; without the
    // list's edit right nothing moves and the user is told.
    const auto orderOf = [](const QString& code) {
        return Scalar(QStringLiteral("Select OrderNo From Pub_Customer Where Code='%1'").arg(code)).toInt();
    };
    std::unique_ptr<dlgCustomer> view = List(2, [](dlgCustomer& w) {
        w.SetBrowState(1);
        w.SetSqlCont(QStringLiteral("Code Like 'M%'"));
    });
    withOrderColumn(*view);
    view->grdPage()->SetRow(1);
    // The code is read from the grid because the first row need not be M00: the move on page 2
    // left the orders 11 and 12 in the table beside 100 to 109. All twelve records fit on this
    // list's single page, so the bottom place is 12.
    const QString first = Codes(*view).first();
    view->tbrTop_ButtonClick(QStringLiteral("Bottom"));
    EXPECT_EQ(orderOf(first), 12);
    // Only the growth of the message list is checked, so messages from the earlier steps do not
    // matter. The refused move must add exactly one and leave the stored order as it was read just
    // before.
    const qsizetype shown = session->Ui().Messages().size();
    GrantOnly(1213, "AAXAAAAAAAAAAAA");
    view->grdPage()->SetRow(1);
    const QString top = Codes(*view).first();
    const int order = orderOf(top);
    view->tbrTop_ButtonClick(QStringLiteral("Bottom"));
    EXPECT_EQ(orderOf(top), order);
    EXPECT_EQ(session->Ui().Messages().size(), shown + 1);
}

TEST_P(ListBodyOnEngines, RowsDroppedOnAGroupMoveThereWhenTheUserMayWrite) {
    MainWindowSession& session = *this->session;
    // Sets up what a drag leaves behind and then calls the drop handler: selected rows, a
    // highlighted target node and the grid as drag source. The rows are marked in a second loop
    // because SelectRow moves the current row for each code. The drag source is a global pointer
    // to this list's grid and is reset at once, so that it does not outlive the window.
    const auto dropOn = [](dlgCustomer& list, const QStringList& codes, const QString& groupKey) {
        platform::grid::GridControl& grid = *list.grdPage();
        QList<int> rows;
        for (const QString& code : codes)
            rows << SelectRow(list, code);
        for (const int row : rows)
            grid.SetIsSelected(row, true);
        platform::tree::TreeView& tree = *list.treeGroup();
        tree.SetDropHighlight(tree.Nodes().Item(groupKey));
        mdlIndex::gDragSource = list.grdPage();
        list.treeGroup_OLEDragDrop();
        mdlIndex::ResetDragSource();
    };
    const auto groupOf = [](const char* code) {
        return Scalar(QStringLiteral("Select GroupID From Pub_Customer Where Code='%1'").arg(QString::fromLatin1(code))).toInt();
    };

    // A view-only list offers no other way to move a record to a group: the
    // drop moves it there too.
    std::unique_ptr<dlgCustomer> view = List(2, [](dlgCustomer& w) { w.SetBrowState(1); });
    dropOn(*view, {QStringLiteral("C001")}, QStringLiteral("2K"));
    EXPECT_EQ(groupOf("C001"), 2);
    EXPECT_EQ(Codes(*view), (QStringList{QStringLiteral("C001"), QStringLiteral("C003")})) << "the target group is listed";

    std::unique_ptr<dlgCustomer> list = List(2);
    // C002 is in group 1 already and simply stays, while C003 comes over from group 2. C001 left
    // for group 2 in the drop before, so group 1 now lists C002 and C003.
    dropOn(*list, {QStringLiteral("C002"), QStringLiteral("C003")}, QStringLiteral("1K"));
    EXPECT_EQ(groupOf("C002"), 1);
    EXPECT_EQ(groupOf("C003"), 1);
    EXPECT_EQ(Codes(*list), (QStringList{QStringLiteral("C002"), QStringLiteral("C003")}));
    EXPECT_EQ(list->treeGroup()->SelectedItem().Key(), QStringLiteral("1K"));

    // A current row that is not selected stays where it is.
    platform::grid::GridControl& grid = *list->grdPage();
    SelectRow(*list, QStringLiteral("C002"));
    // Takes the selection off the rows but leaves C002 as the current row. The drop that follows
    // passes no codes, so a handler that fell back on the current row would move C002 to group 2
    // and be noticed.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.SetIsSelected(row, false);
    ASSERT_EQ(grid.SelectedRows(), 0);
    dropOn(*list, {}, QStringLiteral("2K"));
    EXPECT_EQ(groupOf("C002"), 1);
    EXPECT_EQ(list->treeGroup()->SelectedItem().Key(), QStringLiteral("2K")) << "the target is chosen all the same";

    // Without the list's edit right nothing moves, and the user is told.
    GrantOnly(1213, "AAXAAAAAAAAAAAA");
    std::unique_ptr<dlgCustomer> barred = List(2);
    // Cleared first, so that the GroupID found after the refused drop can only have been set by
    // the drop handler itself. The single message counts for the whole test: the earlier drops, on
    // the view-only list too, reported nothing.
    barred->State().tgField.clear();
    dropOn(*barred, {QStringLiteral("C002")}, QStringLiteral("2K"));
    EXPECT_EQ(groupOf("C002"), 1);
    EXPECT_EQ(session.Ui().Messages().size(), 1) << session.Ui().Messages().join('|').toStdString();
    EXPECT_EQ(barred->State().tgField, QStringLiteral("GroupID")) << "named also when nothing moves";
}

TEST(ListBody, QuickAddNeedsTheAddRightAndTheRightKeys) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    std::unique_ptr<dlgCustomer> list = Document(2);
    // A quick add stores an empty record and shows it as a new row.
    const int before = list->grdPage()->Rows();
    // Counts the rows added to the grid of this list since it was opened. A quick add opens no
    // window, so the row count is the visible sign that one took place.
    const auto forms = [&] { return list->grdPage()->Rows() - before; };
    // Keys are passed as numbers: 45 is Insert, 40 is Down and 27 elsewhere is Esc. The shift
    // argument adds up 1 for Shift, 2 for Ctrl and 4 for Alt, so 3 means Ctrl+Shift.
    const auto press = [&](int key, int shift) { list->grdPage_KeyDownEx(*list->grdPage(), key, shift); };
    press(45, 1); // Shift+Insert
    press(45, 4); // Alt+Insert
    EXPECT_EQ(forms(), 0);
    press(45, 3); // Ctrl+Shift+Insert
    EXPECT_EQ(forms(), 1);
    // Down can add a record only from the last row, so that row is made current first. The option
    // is a global and is set to 0 explicitly; the same key press then has to do nothing with 0 and
    // add one row with 1.
    list->grdPage()->SetRow(list->grdPage()->Rows() - 1);
    core::gKeyDownAppend = 0;
    press(40, 0);
    EXPECT_EQ(forms(), 1) << "Down on the last row adds only with the option";
    core::gKeyDownAppend = 1;
    press(40, 0);
    EXPECT_EQ(forms(), 2);

    // Only the first operation is left, so adding is refused. The exact list of messages also
    // shows that none of the key presses before this one reported anything.
    GrantOnly(1213, "AXXXXXXXXXXXXXX");
    press(45, 0);
    EXPECT_EQ(forms(), 2) << "no add right, no new record";
    EXPECT_EQ(session.Ui().Messages(),
              QStringList{QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！") + kGrant});

    std::unique_ptr<dlgCustomer> view = List(2, [](dlgCustomer& w) { w.SetBrowState(1); });
    view->grdPage_KeyDownEx(*view->grdPage(), 45, 0);
    EXPECT_EQ(forms(), 2) << "a view-only list adds nothing";
}

// A quick add in the middle of the list puts the new record directly below
// the current row, and the stored order of every listed record follows the
// grid afterwards, not only that of the new one.
TEST(ListBody, AQuickAddSitsBelowTheCurrentRowAndTheStoredOrderFollowsTheGrid) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    std::unique_ptr<dlgCustomer> list = Document(2);
    platform::grid::GridControl& grid = *list->grdPage();
    const QStringList before = Codes(*list);
    ASSERT_GE(before.size(), 2);
    const int first = grid.FixedRows();
    // The first row is made current so that a record appended at the end can be told from one
    // inserted below it. Insert without a modifier key is the plain quick add.
    grid.SetRow(first);
    list->grdPage_KeyDownEx(grid, 45, 0);

    QStringList expected = before;
    // The new record has no code yet and shows as an empty string. With three customers in the
    // list, the expected order is the first code, the empty one, then the other two.
    expected.insert(1, QString());
    EXPECT_EQ(Codes(*list), expected) << "the new row goes below the current row, not to the end";
    EXPECT_EQ(grid.Row(), first + 1) << "the new row becomes the current row";
    // A row's data holds the ID of its record. A record just inserted has the highest ID in the
    // table, so comparing with Max(ID) proves that the row belongs to the stored record and is not
    // merely drawn.
    const qlonglong newID = grid.RowData(first + 1).toLongLong();
    EXPECT_EQ(newID, Scalar(QStringLiteral("Select Max(ID) From Pub_Customer")).toLongLong());
    EXPECT_EQ(grid.TextMatrix(first + 1, grid.ColIndex(QStringLiteral("ID"))), QString::number(newID));
    // Three customers and the new record give the numbers 1 to 4, with the new record at 2. Both
    // the row number in column 0 and the stored OrderNo have to agree, so the records below the
    // insertion must have been renumbered in the table as well.
    for (int row = first; row < grid.Rows(); ++row) {
        const QString id = grid.TextMatrix(row, grid.ColIndex(QStringLiteral("ID")));
        EXPECT_EQ(grid.TextMatrix(row, 0), QString::number(row - first + 1)) << "row " << row;
        EXPECT_EQ(Scalar(QStringLiteral("Select OrderNo From Pub_Customer Where ID=%1").arg(id)).toInt(), row - first + 1)
            << "record " << id.toStdString();
    }
}

TEST(ListBody, MenusFollowTheListKindAndSoftID) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // Joins caption and command number, as in "caption:number", so one comparison catches a wrong
    // text, a wrong command and a wrong order. Only the top level is read; entries of submenus are
    // left out.
    const auto captions = [](const std::vector<objlist::PopupItem>& items) {
        QStringList texts;
        for (const objlist::PopupItem& item : items)
            texts << item.caption + QLatin1Char(':') + QString::number(item.id);
        return texts;
    };
    const auto entry = [](const char* caption, long id) {
        return QString::fromUtf8(caption) + QLatin1Char(':') + QString::number(id);
    };
    std::unique_ptr<dlgCustomer> members = List(3);
    // The last argument picks the menu: 1 is that of the records, 0 that of the groups and 2 that
    // of the property page. The soft id is passed beside the state and decides which special
    // entries head the menu; 3 brings the three card commands.
    const std::vector<objlist::PopupItem> memberMenu = objlist::PopupMenuItems(members->State(), 3, 1);
    EXPECT_EQ(captions(memberMenu).mid(0, 3),
              (QStringList{entry("会员卡挂失", Id(ListCommand::ReportCardLost)),
                           entry("取消挂失", Id(ListCommand::CancelCardLost)),
                           entry("会员卡换卡", Id(ListCommand::ChangeCard))}));
    // The entry is searched by its command number, not by place, so entries before it may change.
    // Its items are the submenu.
    const auto check = std::find_if(memberMenu.begin(), memberMenu.end(),
                                    [](const auto& i) { return i.id == shell::Id(shell::Command::CheckRecords); });
    ASSERT_NE(check, memberMenu.end());
    EXPECT_EQ(check->items.size(), 5u);
    EXPECT_EQ(captions(objlist::PopupMenuItems(members->State(), 0, 1)).first(),
              entry("生成拼音码", shell::Id(shell::Command::MakePinyinCodes)))
        << "soft id 0 has no head";
    EXPECT_EQ(captions(objlist::PopupMenuItems(members->State(), 3, 5)),
              (QStringList{entry("选择插入", shell::Id(shell::Command::InsertRecord)),
                           entry("显示隐藏列", shell::Id(shell::Command::RecordColumns))}));

    // The entries are worked out from a state alone, without a window. For soft id 4 the tree
    // display decides about the sub-contract entry, and the table of the current property page
    // decides about the payment plan. That is why curProp has to be created before its table name
    // is set.
    objlist::ListState contracts;
    contracts.showTree = 1;
    const QString addChild = entry("增加子合同", Id(ListCommand::AddChildRecord));
    EXPECT_TRUE(captions(objlist::PopupMenuItems(contracts, 4, 1)).contains(addChild));
    contracts.showTree = 0;
    EXPECT_FALSE(captions(objlist::PopupMenuItems(contracts, 4, 1)).contains(addChild));
    contracts.prop.curProp = std::make_shared<objlist::clsProp>();
    contracts.prop.curProp->TableName = QStringLiteral("HT_SFJH");
    EXPECT_TRUE(captions(objlist::PopupMenuItems(contracts, 4, 2))
                    .contains(entry("自动生成收付款计划", Id(ListCommand::BuildPaymentPlan))));

    // A view-only list keeps the display items usable and greys the rest in
    // place; the property toggle is usable only while the property pages show.
    std::unique_ptr<dlgCustomer> view = List(2, [](dlgCustomer& w) { w.SetBrowState(1); });
    EXPECT_TRUE(view->CommandEnabled(1042));
    EXPECT_FALSE(view->CommandEnabled(1041));
    EXPECT_FALSE(view->CommandEnabled(1134));
    // ShowPopupMenu does not return until the menu is closed, so the timer is started beforehand
    // and fires while the menu is open. It notes the visible entries, adds (灰) to those that
    // cannot be used, and closes the menu; without the close the test would hang. The references
    // it captures stay valid because the call is still running.
    const auto offered = [](dlgCustomer& window, long kind) {
        QStringList entries;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral("(灰)"));
            menu->close();
        });
        window.ShowPopupMenu(kind);
        return entries;
    };
    const QStringList viewEntries = offered(*view, 1);
    for (const char* editing : {"增加", "复制增加", "删除", "批量修改"})
        EXPECT_TRUE(viewEntries.contains(QString::fromUtf8(editing) + QStringLiteral("(灰)")))
            << editing << viewEntries.join('|').toStdString();
    for (const char* display : {"显示隐藏列", "显示隐藏属性"})
        EXPECT_TRUE(viewEntries.contains(QString::fromUtf8(display))) << display << viewEntries.join('|').toStdString();
    const QStringList viewGroupEntries = offered(*view, 0);
    EXPECT_TRUE(viewGroupEntries.contains(QStringLiteral("分组下移"))) << viewGroupEntries.join('|').toStdString();
    EXPECT_TRUE(viewGroupEntries.contains(QStringLiteral("分组上移(灰)"))) << viewGroupEntries.join('|').toStdString();
    std::unique_ptr<dlgCustomer> noProp = List(2, [](dlgCustomer& w) { w.SetShowProp(false); });
    const QStringList noPropEntries = offered(*noProp, 1);
    EXPECT_TRUE(noPropEntries.contains(QStringLiteral("增加"))) << noPropEntries.join('|').toStdString();
    EXPECT_TRUE(noPropEntries.contains(QStringLiteral("显示隐藏属性(灰)"))) << noPropEntries.join('|').toStdString();
}

TEST_P(ListBodyOnEngines, GroupsReloadOnlyWhenTheChoiceChangesAndTakeTheirLayout) {
    MainWindowSession& session = *this->session;
    std::unique_ptr<dlgCustomer> list = List(2);
    list->treeGroup_NodeClick(QStringLiteral("1K"));
    ASSERT_EQ(Rows(*list), 2);
    // The record is removed behind the window's back. Two rows after the second click therefore
    // mean that the grid was left alone; a reload of group 1 would show only C002.
    core::gDbAdo->ExecSql(QStringLiteral("Delete From Pub_Customer Where Code='C001'"));
    list->treeGroup_NodeClick(QStringLiteral("1K"));
    EXPECT_EQ(Rows(*list), 2) << "the current group again reloads nothing";
    // Only a single top node stands for every group: the last of several top
    // groups is a group of its own.
    list->treeGroup()->SetSelectedItem(list->treeGroup()->Nodes().Item(QStringLiteral("2K")));
    list->treeGroup_NodeClick(QStringLiteral("2K"));
    EXPECT_EQ(Codes(*list), QStringList{QStringLiteral("C003")}) << "a top group beside others is a group of its own";
    EXPECT_FALSE(list->State().nav.nodeIndexs.isEmpty());

    // The layout chosen in the designer (played here) goes to the group.
    long offered = -1;
    // Takes the designer's place: it notes the layout offered, the second argument of the last
    // set-up call, and confirms 2099 through the receiver. std::any_cast needs the exact stored
    // type, so the command has to hand over a GroupGridTypeReceiver pointer and not one to a
    // derived class.
    shell::RegisterWindowOpener(shell::WindowKind::Designer, [&](const shell::WindowRequest& request) {
        offered = request.setUp.back().args.value(1).toLongLong();
        (*std::any_cast<objlist::GroupGridTypeReceiver*>(&request.receiver))->SetSelObj(2099);
        return true;
    });
    // Group 2 is the chosen one, so its row alone takes 2099 while group 1 keeps 0. The layout
    // offered is 0, as nothing has been chosen for the group yet.
    list->WinCmdMsg(Id(ListCommand::SetGroupLayout));
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(Scalar(QStringLiteral("Select GridType From Pub_CusGroup Where ID=2")).toInt(), 2099);
    EXPECT_EQ(Scalar(QStringLiteral("Select GridType From Pub_CusGroup Where ID=1")).toInt(), 0);
    list->SetGroupGridType(0);
    EXPECT_EQ(offered, 2099) << "the designer opens on the group's layout";
    // Without the rights administration the command is refused.
    GrantOnly(1249, "XXXXXXXXXXXXXXX");
    // -1 stands for a designer that was not opened. It is put back here because the earlier calls
    // left 2099 in the variable; if it is still -1 after the command, the refusal came before the
    // designer.
    offered = -1;
    list->WinCmdMsg(Id(ListCommand::SetGroupsLayout));
    // The registration is global, and the opener refers to local variables of this test, so it has
    // to go before they do.
    shell::UnregisterWindowOpener(shell::WindowKind::Designer);
    EXPECT_EQ(offered, -1);
    EXPECT_EQ(session.Ui().Messages(),
              QStringList{QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！") + kGrant});
}

// A tree with a single top node: that node stands for every group and lists
// every record, those filed under no group too; its child still filters.
TEST_P(ListBodyOnEngines, ASingleTopGroupListsEveryRecord) {
    // Moves group 2 below group 1, which leaves a single top node, and takes C001 out of any
    // group. C001 can then be listed only if the top node does not filter by its own ID.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Update Pub_CusGroup Set ParentID=1 Where ID=2")));
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Update Pub_Customer Set GroupID=0 Where Code='C001'")));
    std::unique_ptr<dlgCustomer> list = List(2);
    ASSERT_TRUE(list->treeGroup()->Nodes().Exists(QStringLiteral("2K")));
    // The child is clicked before the top node so that the later click really changes the group;
    // clicking the group that is already current reloads nothing.
    list->treeGroup()->SetSelectedItem(list->treeGroup()->Nodes().Item(QStringLiteral("2K")));
    list->treeGroup_NodeClick(QStringLiteral("2K"));
    EXPECT_EQ(Codes(*list), QStringList{QStringLiteral("C003")});
    list->treeGroup()->SetSelectedItem(list->treeGroup()->Nodes().Item(QStringLiteral("1K")));
    list->treeGroup_NodeClick(QStringLiteral("1K"));
    QStringList codes = Codes(*list);
    // Sorted because only the set of records matters here, not their order in the grid.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003")}));
    // An empty nodeIndexs is how the state expresses that no group filters the list. For a group
    // that does filter, it holds entries.
    EXPECT_TRUE(list->State().nav.nodeIndexs.isEmpty());
}

// The group layout command writes only what the user confirmed in the
// designer; a group name that cannot be read is shown and the designer still opens.
TEST_P(ListBodyOnEngines, TheGroupLayoutCommandWritesOnlyAConfirmedChoice) {
    MainWindowSession& session = *this->session;
    std::unique_ptr<dlgCustomer> list = List(2);
    bool confirm = false;
    int opened = 0;
    // The question mark cannot come from the window. An empty name afterwards therefore shows that
    // the designer was opened and was handed an empty text.
    QString offeredName = QStringLiteral("?");
    shell::RegisterWindowOpener(shell::WindowKind::Designer, [&](const shell::WindowRequest& request) {
        ++opened;
        offeredName = request.setUp.back().args.value(2).toString();
        // With confirm off, the opener returns without calling the receiver, which is how a
        // designer closed without a choice looks to the command.
        if (confirm)
            (*std::any_cast<objlist::GroupGridTypeReceiver*>(&request.receiver))->SetSelObj(2099);
        return true;
    });
    const auto chosen = [] {
        return Scalar(QStringLiteral("Select Count(*) From Pub_CusGroup Where GridType=2099")).toInt();
    };
    const int groups = Scalar(QStringLiteral("Select Count(*) From Pub_CusGroup")).toInt();
    // More than one group is needed, or the later count over the whole table could not be told
    // from a change to a single group.
    ASSERT_GT(groups, 1);

    // No group selected: the failure is shown, the designer opens all the same.
    list->treeGroup()->SetSelectedItem(platform::tree::Node());
    // Both traces of a chosen group have to go: the selected node in the tree and the index kept
    // in the state. Reading the group's name then fails with the message expected below, and the
    // designer gets an empty name.
    list->State().nav.curGroupIndex = -1;
    list->WinCmdMsg(Id(ListCommand::SetGroupLayout));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(offeredName, QString());
    EXPECT_EQ(session.Ui().Messages(), QStringList{QStringLiteral("对象变量未设置")});
    EXPECT_EQ(chosen(), 0) << "closed without confirming: nothing written";
    confirm = true;
    // The same command with a confirmed choice. The write is carried out for no group, so the
    // count of rows with 2099 stays at 0 although the designer was opened a second time.
    list->WinCmdMsg(Id(ListCommand::SetGroupLayout));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(chosen(), 0) << "no group: the statement matches no row";

    // The root with the groups below it: every group row.
    list->State().nav.curGroupIndex = 0;
    list->State().nav.nodeIndexs.clear();
    list->WinCmdMsg(Id(ListCommand::SetGroupsLayout));
    EXPECT_EQ(chosen(), groups);

    // A designer that cannot open is reported by the command itself; nothing is written.
    shell::RegisterWindowOpener(shell::WindowKind::Designer, [](const shell::WindowRequest&) -> bool {
        // Registering the same window kind again puts this opener in the place of the one above.
        // The exception must not leave WinCmdMsg, and its text has to end the message shown.
        throw std::runtime_error("设计器无法打开");
    });
    // Starts the messages afresh, because the earlier one about the missing group would otherwise
    // satisfy the check that something was reported.
    session.Ui().Reset();
    list->WinCmdMsg(Id(ListCommand::SetGroupLayout));
    shell::UnregisterWindowOpener(shell::WindowKind::Designer);
    ASSERT_FALSE(session.Ui().Messages().isEmpty());
    EXPECT_TRUE(session.Ui().Messages().last().endsWith(QStringLiteral("设计器无法打开")))
        << session.Ui().Messages().join('|').toStdString();
    EXPECT_EQ(chosen(), groups);
}

TEST(ListBody, ApprovalStatesShowOrHideTheBatchSubmit) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    std::unique_ptr<dlgCustomer> list = List(2, [](dlgCustomer& w) {
        w.SetNeedAuth(1);
        w.SetAuthAuthBatch(1);
    });
    platform::grid::GridControl& grid = *list->grdPage();
    const int submit = grid.ColIndex(QStringLiteral("@AuthSubmit"));
    ASSERT_GE(submit, 0);
    QAction* button = list->ToolButton(0, QStringLiteral("BatchSubmit"));
    // The states alternate between shown and hidden, so every step has to change both the button
    // and the tick column. UpdateUI reads the node from navText; writing the text alone changes
    // nothing on the window.
    for (const auto& [state, shown] : {std::pair{"未提交/未通过", true}, std::pair{"等待办理", false},
                                       std::pair{"未提交/未通过", true}, std::pair{"办理审结", false}}) {
        list->State().nav.navText = QString::fromUtf8(state);
        list->UpdateUI();
        EXPECT_EQ(button->isVisible(), shown) << state;
        EXPECT_EQ(grid.ColHidden(submit), !shown) << state;
    }
    // A node outside the known ones hides the tick column but does not touch the button. The
    // button is still hidden here because 办理审结 came last in the loop.
    list->State().nav.navText = QStringLiteral("其他");
    list->UpdateUI();
    EXPECT_TRUE(grid.ColHidden(submit));
    EXPECT_FALSE(button->isVisible()) << "another state leaves the button as it was";
}


TEST_P(ListBodyOnEngines, EveryDatePickedReachesTheRecordAndEscPutsOnlyTheCellBack) {
    std::unique_ptr<dlgCustomer> list = Document(4);
    platform::grid::GridControl& grid = *list->grdPage();
    int col = -1;
    // Stops at the first date column, as the condition on col ends the loop once one is found. The
    // layout may place it anywhere, so no fixed index is used.
    for (int c = 0; c < grid.Cols() && col < 0; ++c)
        if (grid.ColDataType(c) == platform::grid::DataDate)
            col = c;
    ASSERT_GE(col, 0) << "the contracts list has a date column";
    // The column's key is also the name of the field in the table, which lets the query below read
    // the same value that the editor writes.
    const QString key = grid.ColKey(col);
    const int row = SelectRow(*list, QStringLiteral("HT2026002"));
    const auto stored = [&] {
        return Scalar(QStringLiteral("Select %1 From HTB Where Code='HT2026002'").arg(key)).toDate();
    };
    const QDate before = stored();
    const QString cellBefore = grid.TextMatrix(row, col);

    bool cancel = false;
    // cancel comes back true because the window puts its date picker over the cell in place of the
    // grid's own editor. The cell text and the stored date were noted before, so that the later
    // steps have something to compare with.
    list->grdPage_StartEdit(row, col, cancel);
    EXPECT_TRUE(cancel) << "the grid's own editor gives way";
    controls::CellDatePicker& picker = *list->dtPick();
    ASSERT_FALSE(picker.isHidden());
    EXPECT_TRUE(picker.IsDroppedDown()) << "the calendar drops down at once";
    EXPECT_EQ(stored(), before) << "opening the editor writes nothing";
    // The dates differ from one another, so setDate is a real change each time. The record has to
    // follow without Enter or any other confirmation.
    picker.setDate(QDate(2030, 1, 2));
    EXPECT_EQ(stored(), QDate(2030, 1, 2)) << "each date picked is written at once";
    picker.setDate(QDate(2030, 1, 3));
    EXPECT_EQ(grid.TextMatrix(row, col), QStringLiteral("2030-01-03"));
    EXPECT_EQ(stored(), QDate(2030, 1, 3));

    // While the editor stands over its cell the grid neither scrolls nor resizes.
    bool refused = false;
    // The handlers answer through the reference argument while the signal is being emitted, so the
    // result can be read on the next line. The flag is reset between the two signals, or the
    // refused scroll would hide a resize that was let through.
    emit grid.BeforeScroll(1, 1, 5, 1, refused);
    EXPECT_TRUE(refused) << "scrolling";
    refused = false;
    emit grid.BeforeUserResize(-1, col, refused);
    EXPECT_TRUE(refused) << "resizing";

    // 27 is Esc. The dates picked so far are in the table already, so only the cell goes back: the
    // grid shows the old text while the record holds 2030-01-03.
    list->dtPick_KeyDown(27);
    EXPECT_EQ(grid.TextMatrix(row, col), cellBefore) << "Esc puts the cell's text back";
    EXPECT_TRUE(picker.isHidden());
    EXPECT_FALSE(picker.IsDroppedDown());
    EXPECT_EQ(stored(), QDate(2030, 1, 3)) << "the record keeps the last date picked";
    // One reset is enough for both signals here: if either were refused, the flag would end as
    // true.
    refused = false;
    emit grid.BeforeScroll(1, 1, 5, 1, refused);
    emit grid.BeforeUserResize(-1, col, refused);
    EXPECT_FALSE(refused) << "closed, the editor leaves the grid free";

    list->grdPage_StartEdit(row, col, cancel);
    picker.setDate(QDate(2030, 5, 6));
    // 13 is Enter. It closes the editor with the last date kept, in the cell and in the record
    // alike.
    list->dtPick_KeyDown(13);
    EXPECT_EQ(stored(), QDate(2030, 5, 6));
    EXPECT_EQ(grid.TextMatrix(row, col), QStringLiteral("2030-05-06"));
    EXPECT_TRUE(picker.isHidden());
}

TEST_P(ListBodyOnEngines, CommittedEditsAreCheckedByColumnKind) {
    std::unique_ptr<dlgCustomer> members = List(3);
    platform::grid::GridControl& grid = *members->grdPage();
    // Adds the two fields as columns of the grid, so that the test does not depend on the members'
    // layout showing them. The key ties a column to its field, and ValidateEdit uses it to know
    // what to check and to write.
    for (const char* key : {"birthday", "yhtype"}) {
        grid.SetCols(grid.Cols() + 1);
        grid.SetColKey(grid.Cols() - 1, QString::fromLatin1(key));
    }
    const int birthday = grid.ColIndex(QStringLiteral("birthday"));
    const int yhtype = grid.ColIndex(QStringLiteral("yhtype"));
    // Entries are separated by a bar, and each is written as #value;text. 次卡 therefore stands for
    // 3 and 金卡 for 1, and it is this number that has to reach the record.
    grid.SetColComboList(yhtype, QStringLiteral("#1;金卡|#3;次卡"));
    const int row = SelectRow(*members, QStringLiteral("M0001"));

    bool cancel = false;
    // The text of the open editor is set by hand and the check is called as the grid would call
    // it. A refused text has to set cancel and leave the field Null in the table.
    grid.SetEditText(QStringLiteral("not a date"));
    members->grdPage_ValidateEdit(row, birthday, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(Scalar(QStringLiteral("Select birthday From Member Where Code='M0001'")).isNull());
    // cancel is passed by reference, so it is set back before the next call. A refusal left over
    // from the step before would otherwise look like a new one.
    cancel = false;
    grid.SetEditText(QStringLiteral("1990-04-05"));
    members->grdPage_ValidateEdit(row, birthday, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Scalar(QStringLiteral("Select birthday From Member Where Code='M0001'")).toDate(), QDate(1990, 4, 5));
    // A date with its time is a date too, and so are the short forms.
    const struct {
        const char* text;
        QDate stored;
    } dates[] = {{"1991-02-03 08:30:00", QDate(1991, 2, 3)}, {"1992-3-4 9:05:00", QDate(1992, 3, 4)}, {"1993/5/6", QDate(1993, 5, 6)}};
    // The first text carries a time, the second has a time and single digits, the third uses
    // slashes. The stored value is parsed before the comparison, because its text form may differ
    // between the engines while the day has to be the same.
    for (const auto& date : dates) {
        cancel = false;
        grid.SetEditText(QString::fromLatin1(date.text));
        members->grdPage_ValidateEdit(row, birthday, cancel);
        EXPECT_FALSE(cancel) << date.text;
        // The stand-alone engine keeps the text as typed.
        const QString stored = Scalar(QStringLiteral("Select birthday From Member Where Code='M0001'")).toString();
        EXPECT_EQ(bills::ParseDateText(stored).date(), date.stored) << date.text << " stored as " << stored.toStdString();
    }
    cancel = false;
    // The text has the right shape, but February 1990 ended on the 28th, so the check has to look
    // at the calendar and not just at the pattern.
    grid.SetEditText(QStringLiteral("1990-02-30"));
    members->grdPage_ValidateEdit(row, birthday, cancel);
    EXPECT_TRUE(cancel) << "a day the month does not have";
    cancel = false;
    grid.SetEditText(QStringLiteral("次卡"));
    members->grdPage_ValidateEdit(row, yhtype, cancel);
    EXPECT_EQ(Scalar(QStringLiteral("Select yhtype From Member Where Code='M0001'")).toInt(), 3)
        << "the entry's stored value, not its text";
    // The record is the number the ID cell reads as, however it is written.
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    ASSERT_GE(idCol, 0);
    // Turns an ID such as 1 into " 1.0". The write must still find the member, so the cell has to
    // be read as a number and not put into the statement as text. The value goes from 3 to 1,
    // which shows that the update arrived.
    grid.SetTextMatrix(row, idCol, QStringLiteral(" ") + grid.TextMatrix(row, idCol) + QStringLiteral(".0"));
    cancel = false;
    grid.SetEditText(QStringLiteral("金卡"));
    members->grdPage_ValidateEdit(row, yhtype, cancel);
    EXPECT_EQ(Scalar(QStringLiteral("Select yhtype From Member Where Code='M0001'")).toInt(), 1);
}

} // namespace listbody

namespace listbody {

TEST(ListBody, AChildGridWidthGoesToItsOwnTabOnly) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    platform::db::DbGate11& sys = *core::gDbSys;
    // Both tabs have OrderNo 1 and differ only in their soft id. A width stored by place alone
    // would reach the two rows; the ID read back below names just one of them.
    ASSERT_TRUE(sys.ExecSql(QStringLiteral("Insert Into TabPropInfo (SoftID, OrderNo, TabCaption) Values (91, 1, 'a')")));
    ASSERT_TRUE(sys.ExecSql(QStringLiteral("Insert Into TabPropInfo (SoftID, OrderNo, TabCaption) Values (92, 1, 'b')")));
    const platform::db::RecordsetPtr own =
        sys.OpenRs(QStringLiteral("Select ID From TabPropInfo Where SoftID=91 And OrderNo=1"));
    ASSERT_TRUE(own && !own->Eof());
    EXPECT_TRUE(objlist::StoreTabChildWidth(sys, QStringLiteral("TabPropInfo"), own->Value(0).toLongLong(), 2400));
    // Returns -1 when there is no row, so the 0 expected for soft id 92 means a tab that exists
    // and whose width was left alone.
    const auto width = [&](int softID) {
        const platform::db::RecordsetPtr rs = sys.OpenRs(
            QStringLiteral("Select GridChildWidth From TabPropInfo Where SoftID=%1 And OrderNo=1").arg(softID));
        return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
    };
    EXPECT_EQ(width(91), 2400);
    EXPECT_EQ(width(92), 0) << "another soft id's tab with the same place keeps its width";
    // 0 stands for a tab that has no stored row. The function has to say that nothing was stored
    // instead of reporting success.
    EXPECT_FALSE(objlist::StoreTabChildWidth(sys, QStringLiteral("TabPropInfo"), 0, 10)) << "a tab without an ID";
}

} // namespace listbody

namespace listbody {

TEST(ListBody, ExportFromTheDialogAlsoNeedsTheAdministratorsRights) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // Withholds the operator administration before any window opens. The document may export all
    // the same, while the dialog form of the same list is refused.
    GrantOnly(1249, "XXXXXXXXXXXXXXX");
    const QString refused = QStringLiteral("用户Admin需要有操作员管理权限,才能导出数据！") + kGrant;
    std::unique_ptr<dlgCustomer> document = Document(2);
    // The export window opens; the user cancels it.
    session.OnNextModal([](QDialog& export_) {
        EXPECT_EQ(export_.objectName(), QStringLiteral("dlgExport"));
        export_.reject();
    });
    document->tbrTop_ButtonClick(QStringLiteral("Export"));
    EXPECT_FALSE(session.Ui().Messages().contains(refused)) << "the document needs the list's export right only";
    dlgCustomer dialog;
    dialog.Init(2);
    dialog.Form_Load();
    // Only messages from this point on are compared, so whatever the document and the load of the
    // dialog reported does not count. The key is given in capitals here and must still find the
    // Export button's action.
    const qsizetype before = session.Ui().Messages().size();
    dialog.tbrTop_ButtonClick(QStringLiteral("EXPORT"));
    EXPECT_EQ(session.Ui().Messages().mid(before), QStringList{refused});

    // Of the user administration the dialog asks the export right (the
    // seventh operation), not its use; of the operator administration its use.
    struct AdminRights {
        const char *users, *operators;
        bool exports;
    };
    // The first case fails although the operator rights are full, as the seventh letter for the
    // users is X. The second has nothing but that letter and passes. The third has full user
    // rights and fails on the first operator letter. Neither administration can make up for the
    // other.
    for (const AdminRights& c : {AdminRights{"AXXXXXXXXXXXXXX", "AAAAAAAAAAAAAAA", false},
                                 AdminRights{"XXXXXXAXXXXXXXX", "AAAAAAAAAAAAAAA", true},
                                 AdminRights{"AAAAAAAAAAAAAAA", "XAAAAAAAAAAAAAA", false}}) {
        GrantOnly(1073, c.users);
        GrantOnly(1249, c.operators);
        const qsizetype shown = session.Ui().Messages().size();
        // A reaction is registered only when the export window is expected. In a refused case no
        // dialog opens to use it up.
        if (c.exports)
            session.OnNextModal([](QDialog& export_) { export_.reject(); });
        dialog.tbrTop_ButtonClick(QStringLiteral("Export"));
        EXPECT_EQ(session.Ui().Messages().mid(shown).contains(refused), !c.exports) << c.users << " / " << c.operators;
    }

    // A view-only list keeps its delete button, and the button deletes.
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (50, 2, 'C050', '只读列表删除')")));
    std::unique_ptr<dlgCustomer> view = List(2, [](dlgCustomer& w) { w.SetBrowState(1); });
    // Checks that C050 is really among the rows, as the selection and the deletion below act on
    // the current row.
    ASSERT_GE(SelectRow(*view, QStringLiteral("C050")), view->grdPage()->FixedRows());
    // Ends the selection on the current row, so exactly one record is deleted. The answer to the
    // question is given beforehand, because the message box is answered within the press of the
    // button.
    view->grdPage()->SetRowSel(view->grdPage()->Row());
    session.Ui().AnswerMsgBox(platform::ui::vbYes);
    view->tbrTop_ButtonClick(QStringLiteral("Delete"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_Customer Where ID=50")).toInt(), 0);
    EXPECT_FALSE(Codes(*view).contains(QStringLiteral("C050")));
}

// Choosing a row selects its record and holds it, also in a list without a
// property area; moving within the row changes nothing.
TEST(ListBody, ARowChosenHoldsItsRecordAndAMoveWithinTheRowKeepsIt) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    std::unique_ptr<dlgCustomer> picker = List(2, [](dlgCustomer& w) { w.SetShowProp(false); });
    platform::grid::GridControl& grid = *picker->grdPage();
    const int row = SelectRow(*picker, QStringLiteral("C002"));
    // C002 has to lie below the first data row. Otherwise the step back to FixedRows() further
    // down would not be a change of row, and the choice would not run.
    ASSERT_GT(row, grid.FixedRows());
    EXPECT_EQ(picker->State().curID, 2);
    ASSERT_NE(picker->State().adoRs, nullptr) << "the chosen record is held without a property area too";
    // Comparing the recordset itself, not its values, tells whether the record was read again; a
    // second read would bring the same values in another object.
    const platform::db::RecordsetPtr held = picker->State().adoRs;
    grid.SetCol(grid.Cols() - 1);
    EXPECT_EQ(picker->State().adoRs, held) << "a move within the row keeps the record";
    EXPECT_EQ(picker->State().curID, 2);
    // An ID read as a number and rounded; without an ID column the record
    // held stays and the failure is logged.
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    // The cell now reads 12.0, which is taken as the ID 12. curID follows the cell, so no customer
    // with this ID has to exist.
    grid.SetTextMatrix(grid.FixedRows(), idCol, QStringLiteral("12.0"));
    grid.SetRow(grid.FixedRows());
    EXPECT_EQ(picker->State().curID, 12);
    // With the key renamed, the grid has no ID column any more. The next change of row fails
    // inside the handler, so curID keeps the 12 of the row before, and the handler's name appears
    // in the session's error log.
    grid.SetColKey(idCol, QStringLiteral("NoID"));
    grid.SetRow(row);
    EXPECT_EQ(picker->State().curID, 12);
    QFile log(session.Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("grdPage_AfterRowColChange")));
}

// The asset-accrual list has no "Add", "AddLike", "DelNull" nor
// "BatchSubmit": opened view-only, each rule for one of them is reported on
// its own and the other rules still take effect.
TEST(ListBody, AModeRuleForAButtonTheListLacksIsReportedAndTheOthersHold) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    std::unique_ptr<dlgCustomer> list = List(2, [](dlgCustomer& w) {
        // The grid type is put into the state before the load, since it decides which buttons the
        // toolbars get. The view state then applies the rules for buttons that this type does not
        // have.
        w.State().gridType = 5076;
        w.SetBrowState(1);
    });
    // Collects only the reports about missing buttons, so other messages of the load do not
    // disturb the comparison. Their order is kept, which also fixes the order in which the rules
    // run.
    QStringList missing;
    for (const QString& message : session.Ui().Messages())
        if (message.startsWith(QStringLiteral("未找到按钮")))
            missing << message;
    EXPECT_EQ(missing, (QStringList{QStringLiteral("未找到按钮[Add]"), QStringLiteral("未找到按钮[AddLike]"),
                                    QStringLiteral("未找到按钮[DelNull]"), QStringLiteral("未找到按钮[BatchSubmit]")}));
    // Edit and Design are hidden and Export is shown, although the rules for four other buttons
    // failed. One missing button must not end the run through the rules.
    EXPECT_FALSE(list->ToolButton(1, QStringLiteral("Edit"))->isVisible());
    EXPECT_FALSE(list->ToolButton(1, QStringLiteral("Design"))->isVisible());
    EXPECT_TRUE(list->ToolButton(1, QStringLiteral("Export"))->isVisible()) << "the last rule still runs";
}

TEST(ListBody, TheExcelListKeepsItsReportTemplates) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // The templates are filed under 4247, the same number that the new list gets as its grid type
    // below. This is the link through which the list finds its three reports.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(core::gDbSys->ExecSql(
            QStringLiteral("Insert Into DBTblDftRpt (ObjID, FileName, OrderNo) Values (4247, '报表%1', %1)").arg(i)));
    ASSERT_TRUE(core::gDbSys->ExecSql(
        QStringLiteral("Insert Into SoftParm (SoftID, Caption, GridType, TableName) Values (9247, '报表清单', 4247, 'Pub_Customer')")));
    std::unique_ptr<dlgCustomer> list = List(9247, [](dlgCustomer& w) { w.setObjectName(QStringLiteral("dlgCustomer")); });
    QAction* print = list->ToolButton(0, QStringLiteral("PrintPreview"));
    EXPECT_EQ(print->text(), QStringLiteral("导出Excel"));
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(list->cmbFile()->isHidden());
    // All three templates are offered, and the one with the lowest OrderNo, 报表1, is the current
    // one after the load.
    EXPECT_EQ(list->cmbFile()->count(), 3);
    EXPECT_EQ(list->cmbFile()->currentText(), QStringLiteral("报表1"));
}

// A list with print templates of its own (the contracts ship one) keeps them
// for the main menu's 打印 but shows neither the print button nor the list;
// its query-field list stays, as the mode left the print button shown.
TEST(ListBody, APrintTemplateListIsHiddenOutsideTheExcelList) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    for (const char* form : {"dlgCustomer", "frmDocument"}) {
        std::unique_ptr<dlgCustomer> list = List(4, [&](dlgCustomer& w) { w.setObjectName(QString::fromLatin1(form)); });
        EXPECT_FALSE(list->ToolButton(0, QStringLiteral("PrintPreview"))->isVisible()) << form;
        EXPECT_TRUE(list->cmbFile()->isHidden()) << form;
        // The template is in the list although the list is hidden. The state must name the same
        // file as the current entry, because the main menu prints on it without the user seeing
        // the choice.
        EXPECT_GE(list->cmbFile()->findText(QStringLiteral("合同列表")), 0) << form;
        EXPECT_FALSE(list->cmbFile()->currentText().isEmpty()) << form << ": the template the menu prints on";
        EXPECT_EQ(list->State().rptFileName, list->cmbFile()->currentText()) << form;
        EXPECT_FALSE(list->cmbField()->isHidden()) << form;
    }

    // The print button's key leads to the analyses; the main menu's 打印
    // prints the list on its template.
    std::vector<shell::WindowKind> asked;
    // Both kinds of window get an opener that only notes its kind and reports success. kind is
    // copied into the lambda, as the loop variable is gone when the opener is called; asked is
    // held by reference and has to live until the openers are removed.
    for (const shell::WindowKind kind : {shell::WindowKind::ReportWindow, shell::WindowKind::PrintPreview})
        shell::RegisterWindowOpener(kind, [&asked, kind](const shell::WindowRequest&) {
            asked.push_back(kind);
            return true;
        });
    std::unique_ptr<dlgCustomer> list = List(4);
    // The button comes first, so the first noted kind has to be the report window. The menu
    // command follows and must not add a second one, hence the count of 1.
    list->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    list->WinCmdMsg(shell::Id(shell::Command::Print));
    for (const shell::WindowKind kind : {shell::WindowKind::ReportWindow, shell::WindowKind::PrintPreview})
        shell::UnregisterWindowOpener(kind);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), shell::WindowKind::ReportWindow);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), shell::WindowKind::ReportWindow), 1)
        << "the menu's 打印 prints on the template, not on the analyses";
}

// The left pane stays on its navigation page: no page headers, and a switch
// to the conditions page is turned back. The remark boxes of the first
// property page are hidden.
TEST(ListBody, TheLeftPaneKeepsItsNavigationPage) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    std::unique_ptr<dlgCustomer> list = Document(2);
    auto* pages = list->findChild<QTabWidget*>(QStringLiteral("TabNav"));
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->tabBar()->isHidden());
    // The index is read right after the switch, with no event loop in between, so the window has
    // to turn the page back within the tab change itself.
    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->currentIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        auto* remark = list->findChild<QPlainTextEdit*>(QStringLiteral("txtRemark%1").arg(i));
        ASSERT_NE(remark, nullptr) << i;
        EXPECT_TRUE(remark->isHidden()) << i;
    }
}

// At close the page size is stored as the number typed, and the group tree's
// height by the list's approval need alone.
TEST(ListBody, TheCloseStoresThePageSizeAsTypedAndTheGroupPaneOfListsWithoutApproval) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // Counts the stored positions under a name, so the result tells whether the close wrote the
    // pane at all, whatever values it wrote.
    const auto paneRows = [](const QString& name) {
        return core::gDbSys->OpenRsParams(QStringLiteral("Select * From RegPostion Where Name=?"), {name})->RecordCount();
    };
    const struct {
        const char* what;
        // The two settings are varied separately. A hidden tree without approval still stores its
        // pane, while a visible tree in a list that needs approval does not: only needAuth
        // decides.
        long needAuth, hideTreeGroup;
        const char* pageSize;
        double stored;
        bool groupPane;
    } cases[] = {{"no approval, tree hidden", 0, 1, "12.5", 12.5, true},
                 {"approval needed", 2, 0, "abc", 0.0, false},
                 {"no approval", 0, 0, "40", 40.0, true}};
    for (const auto& c : cases) {
        std::unique_ptr<dlgCustomer> list = List(2, [&](dlgCustomer& w) {
            w.SetNeedAuth(c.needAuth);
            w.SetHideTreeGroup(c.hideTreeGroup);
        });
        const QString pane = objlist::GroupTreePaneName(list->objectName(), list->State().gridType, c.needAuth, 0);
        // Removes a position left by an earlier case or load, because the first and the third case
        // may share a name. A row found after the close was then written by this close.
        core::gDbSys->ExecSqlParams(QStringLiteral("Delete From RegPostion Where Name=?"), {pane});
        list->txtPageSize()->setText(QString::fromLatin1(c.pageSize));
        list->Form_Unload();
        EXPECT_DOUBLE_EQ(mdlReg::GetRegSetting(list->objectName() + QStringLiteral("PageSize"), -1).toDouble(), c.stored)
            << c.what;
        EXPECT_EQ(paneRows(pane), c.groupPane ? 1 : 0) << c.what;
    }
}

} // namespace listbody

namespace listbody {

TEST_P(ListBodyOnEngines, MarksFlipOnTheRowNumbersInEveryListMode) {
    const auto mark = [] { return Scalar(QStringLiteral("Select MarkF From Pub_Customer Where Code='C001'")).toInt(); };
    std::unique_ptr<dlgCustomer> view = List(2, [](dlgCustomer& w) { w.SetBrowState(1); });
    SelectRow(*view, QStringLiteral("C001"));
    // x = 10 lies inside column 0, the row numbers. A press there flips the mark of the record, so
    // two presses bring MarkF from 0 to 1 and back.
    view->grdPage_MouseDown(1, 0, 10, 10);
    EXPECT_EQ(mark(), 1) << "a view-only list's row numbers mark as its mark command does";
    view->grdPage_MouseDown(1, 0, 10, 10);
    EXPECT_EQ(mark(), 0);

    std::unique_ptr<dlgCustomer> list = List(2);
    SelectRow(*list, QStringLiteral("C001"));
    // Starts 10 beyond the width of column 0 and so falls on the column next to the row numbers.
    // The same press at x = 10 then marks, which shows that only the place made the difference.
    list->grdPage_MouseDown(1, 0, list->grdPage()->ColWidth(0) + 10, 10);
    EXPECT_EQ(mark(), 0) << "a press beside the row numbers toggles nothing";
    list->grdPage_MouseDown(1, 0, 10, 10);
    EXPECT_EQ(mark(), 1);
    // The mark commands ask neither a right nor the list's mode.
    GrantOnly(1213, "AAXXXXXXXXXXXXX");
    GrantOnly(1133, "AAXXXXXXXXXXXXX");
    // The mark stands at 1 from the last press. The ordinary list takes it to 0, the view-only
    // list sets it again, and clearing brings it back to 0. The missing edit right stays in force
    // for the presses below too.
    list->WinCmdMsg(shell::Id(shell::Command::SetBookmark));
    EXPECT_EQ(mark(), 0) << "without the edit right the command still toggles";
    view->WinCmdMsg(shell::Id(shell::Command::SetBookmark));
    EXPECT_EQ(mark(), 1) << "a view-only list's command marks too";
    view->WinCmdMsg(shell::Id(shell::Command::ClearBookmarks));
    EXPECT_EQ(mark(), 0) << "and clears";

    // The row-number column marks rows in pickers and approval lists too, and
    // asks no right: nothing is shown, the mark flips with each press.
    struct Picker : shell::ListPickReceiver {
        // The receiver only has to exist: handing one to Init is what opens the list as a picker.
        // No record is picked in this test, so there is nothing to take over.
        void SetControlText(const QString&, const QString&, long) override {}
    } receiver;
    const qsizetype shown = session->Ui().Messages().size();
    // Built by hand because List has no way to pass a receiver to Init; the order of the calls is
    // the same. The receiver is declared before the picker and so outlives it.
    std::unique_ptr<dlgCustomer> picker = std::make_unique<dlgCustomer>();
    picker->Init(2, &receiver);
    picker->SetLoadAll(1);
    picker->Form_Load();
    std::unique_ptr<dlgCustomer> approval = List(2, [](dlgCustomer& w) { w.SetAuthState(1); });
    // Starts from the stored mark, which is 0 after the clearing, and flips with each window: 1
    // for the ordinary list, 0 for the picker and 1 for the approval list. The windows work on the
    // same record, so a press that did nothing would show at once.
    int expected = mark();
    for (dlgCustomer* window : {list.get(), picker.get(), approval.get()}) {
        SelectRow(*window, QStringLiteral("C001"));
        window->grdPage_MouseDown(1, 0, 10, 10);
        expected = 1 - expected;
        EXPECT_EQ(mark(), expected) << window->windowTitle().toStdString();
    }
    EXPECT_EQ(session->Ui().Messages().size(), shown);
}

} // namespace listbody
