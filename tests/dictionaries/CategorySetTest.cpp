/*
 * Opens dlgTypeSetEx through main-window commands and then works it by calling its toolbar, tree
 * and menu handlers directly. Results are checked in three places: the window's grids, the
 * messages gathered by session->Ui(), and the rows stored in the database. Windows that are not
 * modal are looked up after Pick, while the modal one is handled in a callback registered before
 * it. Row counts and names rest on the prepared test data, and steps within a test build on what
 * earlier steps left behind.
 */
#include "DictionaryTestSupport.h"

#include "dictionaries/dlgTypeSetEx.h"
#include "grid/mdlGridExOutline.h"
#include "platform/grid/GridNode.h"

#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QDialog>
#include <QLabel>

namespace categorysettests {

// The category-set window as the main window's commands open it: the salary
// account sets with their items (1303), and the hand plates (1199, modal).
namespace {

using namespace dictionarytests;
using platform::grid::GridControl;
using testsupport::MainWindowSession;

// The fixture adds nothing of its own; it gives the tests and their instantiation a common suite
// name, and session comes from the base class.
class CategorySet : public testsupport::MainWindowOnEngines {};

// The order of the steps matters: the six items survive the refused deletions, one of them is
// edited, the auto-fill brings the number to 18, and the last step adds to the filled set.
TEST_P(CategorySet, SalaryItemsAreProtectedAndFilledFromTheSalarySheet) {
    session->Pick(shell::Command::SalaryAccountSets);
    auto* window = MainWindowSession::OpenWindowOf<dlgTypeSetEx>(QStringLiteral("dlgTypeSetEx"));
    ASSERT_NE(window, nullptr) << MainWindowSession::OpenWindowNames().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("工资帐套设置"));
    EXPECT_TRUE(window->lblMsg->text().contains(QStringLiteral("自动填充数据")));
    GridControl& groups = *window->grdLeft;
    GridControl& items = *window->grdPage;
    const int set = RowOf(groups, "Name", QStringLiteral("管理人员工资"));
    ASSERT_GE(set, groups.FixedRows());
    // Selecting a group row is what loads the right-hand grid. The group's ID, 1, is the ObjID
    // that the queries below filter on.
    groups.Select(set, 1);
    EXPECT_EQ(window->CurrentGroupID(), 1);
    ASSERT_EQ(items.Rows() - items.FixedRows(), 6);

    // The protected salary column, by the toolbar and by the menu alike.
    const int sum = RowOf(items, "Code", QStringLiteral("SUM"));
    // Both entry points have to meet the same guard, so the checks are run once through each.
    for (const auto& run : {std::function<void()>([&] { window->tbrTop_ButtonClick(QStringLiteral("Delete")); }),
                            std::function<void()>([&] { window->WinCmdMsg(Of(CategorySetCommand::DeleteItems)); })}) {
        items.Select(sum, 1);
        // Messages are cleared before each run, so the comparison with a one-element list also
        // proves that no confirmation or second message appeared.
        session->Ui().Reset();
        run();
        EXPECT_EQ(session->Ui().Messages(),
                  QStringList{QStringLiteral("字段[SUM]实发工资不能删除！\r如果不想显示，可以取消显示钩钩!")});
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_ZTDetail Where ObjID=1")), 6);
    }

    // Choosing a salary sheet column as the code brings its caption.
    const int f2 = RowOf(items, "Code", QStringLiteral("F2"));
    // The row index was taken while the code was still F2 and keeps pointing at the same item
    // after it becomes F3. Looking the row up again by F2 would no longer work.
    ASSERT_TRUE(Type(items, f2, Col(items, "Code"), QStringLiteral("F3")));
    EXPECT_EQ(items.TextMatrix(f2, Col(items, "Name")), QStringLiteral("工资项3"));
    // The caption has to reach the stored row as well as the grid, although only the code was
    // typed.
    EXPECT_EQ(AdoValue(QStringLiteral("Select Name From GZ_ZTDetail Where ID=4")).toString(), QStringLiteral("工资项3"));
    // A width that is no number is refused and shown as stored.
    session->Ui().Reset();
    // Type returns true here because the cell does open its editor; the refusal comes when the
    // edit is finished, and the grid then goes back to 1005.
    ASSERT_TRUE(Type(items, f2, Col(items, "Width"), QStringLiteral("宽")));
    EXPECT_EQ(items.TextMatrix(f2, Col(items, "Width")), QStringLiteral("1005"));
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("[宽]不是数字，修改没有保存！")});

    // The auto-fill, offered for the salary item grid type, twice gives the same items.
    bool offered = false;
    // Id 4 must carry this caption; the hand-plate test below relies on the same id to show that
    // the item is absent there.
    for (const auto& [id, caption] : window->PopupMenuItems(0))
        offered = offered || (id == 4 && caption == QStringLiteral("自动填充数据"));
    EXPECT_TRUE(offered);
    for (int run = 0; run < 2; ++run) {
        // The answer has to be in place before the command, which asks for confirmation while it
        // runs, and it is given anew for each run.
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        window->WinCmdMsg(Of(CategorySetCommand::AutoFill));
        // Still 18 after the second run, not 36: filling again must not pile up duplicates.
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_ZTDetail Where ObjID=1")), 18);
    }
    EXPECT_EQ(items.Rows() - items.FixedRows(), 18);
    struct Filled {
        const char* code;
        long alignment;
        QString format;
        long dataType;
    };
    // One column of each kind is sampled: EmpMan is filled with alignment 1, no format and data
    // type 0, F1 with alignment 7, format 0.00 and data type 5. Both get width 1005.
    for (const Filled& f : {Filled{"EmpMan", 1, QString(), 0}, Filled{"F1", 7, QStringLiteral("0.00"), 5}}) {
        const QVariantList code{QString::fromLatin1(f.code)};
        // AdoCount returns the first column of the first row as a number, so it serves for plain
        // values as well as for counts.
        EXPECT_EQ(AdoCount(QStringLiteral("Select Alignment From GZ_ZTDetail Where ObjID=1 And Code=?"), code), f.alignment) << f.code;
        EXPECT_EQ(AdoValue(QStringLiteral("Select Format From GZ_ZTDetail Where ObjID=1 And Code=?"), code).toString(), f.format) << f.code;
        EXPECT_EQ(AdoCount(QStringLiteral("Select DataType From GZ_ZTDetail Where ObjID=1 And Code=?"), code), f.dataType) << f.code;
        EXPECT_EQ(AdoCount(QStringLiteral("Select Width From GZ_ZTDetail Where ObjID=1 And Code=?"), code), 1005) << f.code;
    }
    // Cancelling keeps the items.
    session->Ui().AnswerMsgBox(platform::ui::vbCancel);
    window->WinCmdMsg(Of(CategorySetCommand::AutoFill));
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_ZTDetail Where ObjID=1")), 18);

    // "类似" copies the row above with the next code and name.
    items.Select(RowOf(items, "Code", QStringLiteral("F9")), 1);
    window->tbrTop_ButtonClick(QStringLiteral("AddSame"));
    // The number at the end is counted up, so F9 becomes F10 and 工资项9 becomes 工资项10. The filled
    // set already holds an F10, hence 2: the copy is added even though its code is taken.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_ZTDetail Where ObjID=1 And Code='F10' And Name='工资项10'")), 2);
    window->close();
}

// A group grid laid out as an outline: expanding a group brings its
// employees under it; a plain row of the flat list loads nothing.
TEST_P(CategorySet, ExpandingAnOutlineGroupRowLoadsItsEmployees) {
    session->Pick(shell::Command::SalaryAccountSets);
    auto* window = MainWindowSession::OpenWindowOf<dlgTypeSetEx>(QStringLiteral("dlgTypeSetEx"));
    ASSERT_NE(window, nullptr) << MainWindowSession::OpenWindowNames().join(QLatin1Char(',')).toStdString();
    GridControl& groups = *window->grdLeft;
    // The row count is kept so that an expansion which wrongly loads rows into the flat list shows
    // up as a difference.
    const int flatRows = groups.Rows();
    ASSERT_GT(flatRows, groups.FixedRows());
    groups.SetIsCollapsed(groups.FixedRows(), platform::grid::OutlineExpanded);
    EXPECT_EQ(groups.Rows(), flatRows) << "a flat row is no outline node";

    // The flat rows are dropped first; otherwise RowOf could find the old flat row of 总部 instead
    // of the outline row loaded next.
    groups.SetRows(groups.FixedRows());
    mdlGridEx::LoadGridIndex(groups, *core::gDbAdo, QStringLiteral("RS_EmpGroup"), platform::grid::GridNode());
    const int head = RowOf(groups, "Name", QStringLiteral("总部"));
    ASSERT_GE(head, groups.FixedRows());
    groups.SetIsCollapsed(head, platform::grid::OutlineExpanded);
    // The node is fetched after the expansion, once the employees' rows are in the grid.
    const platform::grid::GridNode node = groups.GetNode(head);
    QStringList under;
    // The walk takes the first child and then its siblings until an invalid node ends it, so only
    // direct children are collected and deeper levels are left out.
    for (platform::grid::GridNode child = node.GetNode(platform::grid::NodeFirstChild); child.IsValid();
         child = child.GetNode(platform::grid::NodeNextSibling))
        under << groups.TextMatrix(child.Row(), groups.ColIndex(QStringLiteral("Name")));
    QStringList employees;
    for (auto staff = core::gDbAdo->OpenRs(QStringLiteral("Select Name From RS_Employee Where GroupID=1"));
         staff && !staff->Eof(); staff->MoveNext())
        employees << staff->Value(0).toString();
    // The query has no Order By and the grid has an order of its own, so both lists are sorted
    // before they are compared.
    under.sort();
    employees.sort();
    // Without this check two empty lists would compare equal and the test would pass with nothing
    // loaded.
    ASSERT_TRUE(employees.contains(QStringLiteral("张伟")));
    EXPECT_EQ(under, employees) << "the employees of 总部, and nothing else";
    window->close();
}

TEST_P(CategorySet, TheHandPlatesRefuseToDeleteAnOccupiedPlate) {
    bool played = false;
    // The callback must be registered before Pick, because Pick does not return until the modal
    // window is closed. An ASSERT inside it leaves only the callback, so played, set after the
    // type check, tells the outer test whether the right window was reached.
    session->OnNextModal([&](QDialog& dialog) {
        auto* window = qobject_cast<dlgTypeSetEx*>(&dialog);
        ASSERT_NE(window, nullptr) << dialog.objectName().toStdString();
        played = true;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("手牌管理"));
        EXPECT_EQ(window->lblMsg->text(), QStringLiteral("注意:ID,Code,Name等系统字段不要删除！"));
        bool autoFill = false;
        for (const auto& [id, caption] : window->PopupMenuItems(0))
            autoFill = autoFill || id == 4;
        EXPECT_FALSE(autoFill);
        GridControl& groups = *window->grdLeft;
        GridControl& items = *window->grdPage;
        groups.Select(RowOf(groups, "Name", QStringLiteral("男宾手牌")), 1);
        ASSERT_EQ(items.Rows() - items.FixedRows(), 2);
        // The occupied plate is the second of the selection.
        items.Select(RowOf(items, "Code", QStringLiteral("M001")), 1, RowOf(items, "Code", QStringLiteral("M002")), 1);
        session->Ui().Reset();
        window->WinCmdMsg(Of(CategorySetCommand::DeleteItems));
        EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("该手牌已处于占用状态，无法删除！")});
        // Both plates are still there: one occupied plate stops the deletion of the whole
        // selection, including the free M001 that comes before it.
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From YL_SP Where ObjID=1")), 2);
        // A new plate belongs to the group and is free.
        window->tbrTop_ButtonClick(QStringLiteral("Add"));
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From YL_SP Where ObjID=1")), 3);
        // Closing the window ends its modal loop and lets Pick return to the test.
        window->close();
    });
    session->Pick(shell::Command::Tokens);
    EXPECT_TRUE(played);
}

TEST_P(CategorySet, TheConfigurationsCategoriesAreATreeWrittenToTheConfiguration) {
    session->Pick(shell::Command::Definitions);
    auto* window = MainWindowSession::OpenWindowOf<dlgTypeSetEx>(QStringLiteral("dlgTypeSetEx"));
    ASSERT_NE(window, nullptr) << MainWindowSession::OpenWindowNames().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("系统类别设置"));
    for (const char* key : {"GroupAddChild", "Edit", "Add", "Delete", "Exit"})
        EXPECT_TRUE(window->GroupButton(QString::fromLatin1(key))->isVisible()) << key;
    // These buttons exist but are hidden in this configuration of the window, so GroupButton still
    // has to find them.
    for (const char* key : {"Top", "Up", "Down", "Bottom", "Export"})
        EXPECT_FALSE(window->GroupButton(QString::fromLatin1(key))->isVisible()) << key;
    EXPECT_FALSE(window->ItemButton(QStringLiteral("AddSame"))->isVisible());
    ASSERT_TRUE(window->treeGroup->Nodes().Exists(QStringLiteral("2K")));
    // Tree keys are the ID followed by K, so 2K stands for the category whose items carry ObjID 2.
    // The handler is called directly and loads them into the grid.
    window->treeGroup_NodeClick(QStringLiteral("2K"));
    GridControl& items = *window->grdPage;
    EXPECT_EQ(items.Rows() - items.FixedRows(), 2);
    window->tbrTop_ButtonClick(QStringLiteral("Add"));
    // The query is written out because AdoCount reads gDbAdo, while these categories are stored
    // through gDbSys. Two items plus the added one make 3.
    const platform::db::RecordsetPtr rs =
        core::gDbSys->OpenRs(QStringLiteral("Select Count(*) From Cfg_TypeItem Where ObjID=2"));
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value(0).toLongLong(), 3);
    window->close();
}

// A TEST_P body runs only through an instantiation. This one covers both engines, so the SQL in
// the tests has to be valid on each of them.
QV_ON_BOTH_ENGINES(Dictionaries, CategorySet);

} // namespace

} // namespace categorysettests
