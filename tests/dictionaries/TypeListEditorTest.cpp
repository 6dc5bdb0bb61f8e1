/*
 * Drives the type-list editor through its modes and compares the window with the stored lists and
 * entries after each command. A list is chosen by clicking its navigator node, whose key is the
 * list's ID followed by K; its entries then appear in a grid or, for a list marked as a tree, in a
 * second tree. Tests either take the modeless window the menu opens, or build one on the stack,
 * where Init and the other set-up calls come before Form_Load. Answers for message boxes, file
 * choices and modal dialogs are queued before the command that needs them.
 */
#include "DictionaryTestSupport.h"

#include "dictionaries/dlgTypeSet.h"
#include "exchange/import/dlgImpData.h"

#include "core/UserOptions.h"
#include "grid/mdlColor.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace typelisteditortests {

// The type-list editor as a user opens it from the main window (类别维护)
// and as the other windows set it up: its modes, the entry grid's writes by
// column kind, the tree form, the deletes and the lists' refresh.
namespace {

using namespace dictionarytests;
using platform::grid::GridControl;
using testsupport::MainWindowSession;

class TypeListEditor : public testsupport::MainWindowOnEngines {
protected:
    // A colour chooser set by a test stays in force outside the fixture, so it is put back here; a
    // later test would otherwise get the canned colour.
    void TearDown() override { mdlColor::ResetColorChooser(); }

    // 类别维护 from its menu entry: the editor of all lists, modeless.
    dlgTypeSet* OpenFromMenu() {
        // EXPECT is used because an ASSERT can only return from a void function. Callers must
        // therefore check the returned pointer themselves before using it.
        EXPECT_TRUE(session->Pick(shell::Command::SystemSettings));
        auto* editor = MainWindowSession::OpenWindowOf<dlgTypeSet>(QStringLiteral("dlgTypeSet"));
        EXPECT_NE(editor, nullptr) << MainWindowSession::OpenWindowNames().join(QLatin1Char(',')).toStdString();
        return editor;
    }
};

// One window goes through two lists. The grid reference stays valid across the switch, but row
// numbers do not, so rows are looked up by name after each node click.
TEST_P(TypeListEditor, TheMenuEntryOpensAllListsAndCellsAreWrittenByTheirKind) {
    dlgTypeSet* editor = OpenFromMenu();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("类别维护"));
    EXPECT_TRUE(editor->treeNavigate->Nodes().Exists(QStringLiteral("308K")));
    EXPECT_FALSE(editor->ToolButton(QStringLiteral("OK"))->isVisible());
    EXPECT_FALSE(editor->ToolButton(QStringLiteral("Select"))->isVisible());

    // A list of grid type 12: a new name brings its pinyin initials.
    editor->treeNavigate_NodeClick(QStringLiteral("86K"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("保管员"));
    GridControl& grid = *editor->grdPage;
    const int keeper = RowOf(grid, "Name", QStringLiteral("王工"));
    ASSERT_GE(keeper, grid.FixedRows());
    ASSERT_TRUE(Type(grid, keeper, Col(grid, "Name"), QStringLiteral("张三")));
    // Only Name was typed: 张三 is read as Zhang San, and its initials ZS reach both the grid and
    // the stored row 4102.
    EXPECT_EQ(grid.TextMatrix(keeper, Col(grid, "SName")), QStringLiteral("ZS"));
    EXPECT_EQ(AdoValue(QStringLiteral("Select SName From Pub_TypeDetail Where ID=4102")).toString(), QStringLiteral("ZS"));

    // The audit templates (grid type 13): text, number and coded cells.
    editor->treeNavigate_NodeClick(QStringLiteral("308K"));
    const int row = RowOf(grid, "Name", QStringLiteral("加急审核"));
    ASSERT_GE(row, grid.FixedRows());
    struct CellCase {
        const char* column;
        QString typed;
        QString shown;
        QString stored; // empty: the cell's old value stays stored
        QString message;
    };
    // The cases build on each other. The first Data case stores 7.5 with its blanks trimmed, and
    // the two refused ones after it expect that 7.5 to be still there. The quote in O'Neil must
    // arrive as text and not end an SQL string. The direction is typed as a word and stored as the
    // code -1.
    const CellCase cases[] = {
        {"Name", QStringLiteral("O'Neil 审核"), QStringLiteral("O'Neil 审核"), QStringLiteral("O'Neil 审核"), {}},
        {"Data", QStringLiteral(" 7.5 "), QStringLiteral("7.5"), QStringLiteral("7.5"), {}},
        {"Data", QStringLiteral("12abc"), QStringLiteral("7.5"), QStringLiteral("7.5"),
         QStringLiteral("[12abc]不是数字，修改没有保存！")},
        {"Data", QStringLiteral("1;Delete From Pub_TypeDetail"), QStringLiteral("7.5"), QStringLiteral("7.5"),
         QStringLiteral("[1;Delete From Pub_TypeDetail]不是数字，修改没有保存！")},
        {"InOutType", QStringLiteral("出库类"), QStringLiteral("-1"), QStringLiteral("-1"), {}},
    };
    for (const CellCase& c : cases) {
        session->Ui().Reset();
        ASSERT_TRUE(Type(grid, row, Col(grid, c.column), c.typed)) << c.column;
        EXPECT_EQ(grid.TextMatrix(row, Col(grid, c.column)), c.shown) << c.column;
        const QVariant stored =
            AdoValue(QStringLiteral("Select ") + QString::fromLatin1(c.column) + QStringLiteral(" From Pub_TypeDetail Where ID=4108"));
        EXPECT_EQ(stored.toString() == c.stored || stored.toDouble() == c.stored.toDouble(), true)
            << c.column << " " << stored.toString().toStdString();
        EXPECT_EQ(session->Ui().Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.column;
    }
    // The list still has its three entries, so the statement typed into the Data cell was not run.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=308")), 3);

    // The system flag and the ID are never edited.
    for (const char* column : {"IsSys", "ID"}) {
        bool cancel = false;
        // The handler is called directly and reports its refusal through the cancel argument,
        // which starts as false so that a handler doing nothing would fail the check.
        editor->grdPage_BeforeEdit(row, Col(grid, column), cancel);
        EXPECT_TRUE(cancel) << column;
    }

    // Colours: a cancelled dialog changes nothing, a chosen colour is stored.
    const int back = Col(grid, "BackColor");
    // An empty optional stands for a cancelled dialog. The old colour 65535 must then remain in
    // both the table and the cell.
    mdlColor::SetColorChooser([](platform::grid::OleColor, const QString&) { return std::nullopt; });
    editor->grdPage_CellButtonClick(row, back);
    EXPECT_EQ(AdoValue(QStringLiteral("Select BackColor From Pub_TypeDetail Where ID=4108")).toLongLong(), 65535);
    EXPECT_EQ(grid.TextMatrix(row, back), QStringLiteral("65535"));
    mdlColor::SetColorChooser([](platform::grid::OleColor, const QString&) { return platform::grid::OleColor(255); });
    editor->grdPage_CellButtonClick(row, back);
    EXPECT_EQ(AdoValue(QStringLiteral("Select BackColor From Pub_TypeDetail Where ID=4108")).toLongLong(), 255);
    editor->close();
}

// A list kept in a table of its own shows every row of that table; an
// entry's direction is stored only for the rows of the list chosen.
TEST_P(TypeListEditor, AnEntrysDirectionIsStoredOnlyForAnEntryOfTheChosenList) {
    // The table carries an ObjID column like the shared one, so its rows can name different lists:
    // entry 1 belongs to list 319, entry 2 to list 77. Both start with direction 1.
    AdoExec(QStringLiteral("Create Table Aud_Kinds (ID int, ObjID int, Code varchar(50), Name varchar(100), OrderNo int, "
                           "InOutType int, IsSys smallint)"));
    AdoExec(QStringLiteral("Insert Into Aud_Kinds (ID, ObjID, Code, Name, OrderNo, InOutType, IsSys) Values (1, 319, '01', ?, 1, 1, 0)"),
            {QStringLiteral("本列表的")});
    AdoExec(QStringLiteral("Insert Into Aud_Kinds (ID, ObjID, Code, Name, OrderNo, InOutType, IsSys) Values (2, 77, '02', ?, 2, 1, 0)"),
            {QStringLiteral("别的列表的")});
    AdoExec(QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name, tblName, NotDropDown, GridType, ParentID, OrderNo, IsTree) "
                           "Values (319, 'AudKinds', ?, 'Aud_Kinds', 0, 13, 0, 319, 0)"),
            {QStringLiteral("审核类别")});
    // The window opens only after list 319 has been entered, because the next step clicks its node
    // in the navigator.
    dlgTypeSet* editor = OpenFromMenu();
    ASSERT_NE(editor, nullptr);
    editor->treeNavigate_NodeClick(QStringLiteral("319K"));
    GridControl& grid = *editor->grdPage;
    // Both rows are visible and both accept the same typed word. Entry 1 changes from 1 to -1,
    // while entry 2 keeps its stored 1 because its ObjID is not the chosen list.
    const struct {
        QString name;
        long id, stored;
    } cases[] = {{QStringLiteral("本列表的"), 1, -1}, {QStringLiteral("别的列表的"), 2, 1}};
    for (const auto& c : cases) {
        const int row = RowOf(grid, "Name", c.name);
        ASSERT_GE(row, grid.FixedRows()) << c.id;
        ASSERT_TRUE(Type(grid, row, Col(grid, "InOutType"), QStringLiteral("出库类")));
        EXPECT_EQ(AdoCount(QStringLiteral("Select InOutType From Aud_Kinds Where ID=?"), {qlonglong(c.id)}), c.stored) << c.id;
    }
    editor->close();
}

// An account set made before lists could be trees gets the missing column
// when a list is switched, and the switch is stored; existing trees stay.
TEST_P(TypeListEditor, SwitchingAListInASetWithoutTheTreeColumnAddsIt) {
    dlgTypeSet* editor = OpenFromMenu();
    ASSERT_NE(editor, nullptr);
    editor->treeNavigate_NodeClick(QStringLiteral("86K"));
    // The column is dropped while the window is open and the list already chosen, so the switch
    // itself is the step that meets the table without it.
    AdoExec(QStringLiteral("Alter Table Pub_TypeList Drop Column IsTree"));
    editor->WinCmdMsg(Of(TypeSetCommand::ShowAsTree));
    EXPECT_EQ(AdoCount(QStringLiteral("Select IsTree From Pub_TypeList Where ID=86")), 1);
    EXPECT_EQ(AdoCount(QStringLiteral("Select IsTree From Pub_TypeList Where ID=301")), 0) << "other lists start flat";
    // Entry 4111 still hangs under 4110. Adding the column marks lists but must not touch the
    // parents stored with the entries.
    EXPECT_EQ(AdoCount(QStringLiteral("Select ParentID From Pub_TypeDetail Where ID=4111")), 4110);
    editor->close();
}

// Follows list 86 from grid to tree and list 301 from tree to flat, and checks after each switch
// that the parents stored for other entries are unchanged.
TEST_P(TypeListEditor, AListSwitchedToTreeFormKeepsEveryOtherListsTree) {
    dlgTypeSet* editor = OpenFromMenu();
    ASSERT_NE(editor, nullptr);
    editor->treeNavigate_NodeClick(QStringLiteral("86K"));
    EXPECT_TRUE(editor->ToolButton(QStringLiteral("Export"))->isVisible());
    editor->WinCmdMsg(Of(TypeSetCommand::ShowAsTree));
    EXPECT_EQ(AdoCount(QStringLiteral("Select IsTree From Pub_TypeList Where ID=86")), 1);
    EXPECT_EQ(AdoCount(QStringLiteral("Select ParentID From Pub_TypeDetail Where ID=4111")), 4110);

    // Chosen again, the list shows its entries in the tree, and the toolbar the tree's buttons.
    editor->treeNavigate_NodeClick(QStringLiteral("86K"));
    // isVisibleTo asks whether the widget would show inside the editor, so the answer does not
    // depend on the editor itself being on screen.
    EXPECT_FALSE(editor->grdPage->isVisibleTo(editor));
    EXPECT_TRUE(editor->treeRight->isVisibleTo(editor));
    EXPECT_TRUE(editor->treeRight->Nodes().Exists(QStringLiteral("4101K")));
    EXPECT_TRUE(editor->ToolButton(QStringLiteral("Left"))->isVisible());
    EXPECT_FALSE(editor->ToolButton(QStringLiteral("Export"))->isVisible());

    // The entries' delete command leaves the tree alone: the tree's Delete is its own.
    const long keepers = AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=86"));
    editor->treeRight->SetSelectedItem(editor->treeRight->Nodes().Item(QStringLiteral("4101K")));
    security::clsPerm entries;
    entries.UserID = security::gPermUserID;
    entries.MsgID = 1182;
    entries.PermString = QStringLiteral("AAAAAAAAAAAAAAA");
    // Rights are held in a shared dictionary under a key built from the entry itself, so the user
    // and command number must be set before Key() is called.
    security::gDicPerm.insert(entries.Key(), entries);
    session->Ui().Reset();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    editor->WinCmdMsg(Of(TypeSetCommand::DeleteEntry));
    // No message and an unchanged count belong together: the command neither asks, nor refuses
    // with a text, nor deletes the entry selected in the tree.
    EXPECT_EQ(session->Ui().Messages(), QStringList()) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=86")), keepers);
    session->Ui().Reset();

    // The area list is a tree of its own: its top level, children read on opening.
    editor->treeNavigate_NodeClick(QStringLiteral("301K"));
    platform::tree::TreeView& tree = *editor->treeRight;
    ASSERT_TRUE(tree.Nodes().Exists(QStringLiteral("4110K")));
    EXPECT_EQ(tree.Nodes().Item(QStringLiteral("4110K")).Text(), QStringLiteral("01|华东"));
    // Expanding the node is what brings in its children, so 4111K is looked for only after this
    // step.
    tree.Nodes().Item(QStringLiteral("4110K")).SetExpanded(true);
    EXPECT_TRUE(tree.Nodes().Exists(QStringLiteral("4111K")));

    editor->WinCmdMsg(Of(TypeSetCommand::ShowAsFlat));
    EXPECT_EQ(AdoCount(QStringLiteral("Select IsTree From Pub_TypeList Where ID=301")), 0);
    // Showing the list flat changes its mark alone. The three entries with a parent keep it, so
    // the list can be shown as a tree again with the same structure.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ParentID<>0")), 3);
    editor->close();
}

// A list shown as a tree imports through the tree import: the entries come in
// under the list at the top of its tree, and the user is asked to reopen.
TEST_P(TypeListEditor, AListShownAsATreeImportsItsEntriesUnderTheList) {
    dlgTypeSet* editor = OpenFromMenu();
    ASSERT_NE(editor, nullptr);
    editor->treeNavigate_NodeClick(QStringLiteral("86K"));
    editor->WinCmdMsg(Of(TypeSetCommand::ShowAsTree));
    // The switch stores the new form; clicking the node again loads the list in it, and the import
    // below depends on the tree being the one shown.
    editor->treeNavigate_NodeClick(QStringLiteral("86K"));
    ASSERT_TRUE(editor->treeRight->isVisibleTo(editor));
    const long before = AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=86"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keepers.csv"));
    {
        // The file lives in its own block so that it is closed, and its contents written out,
        // before the importer opens the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("编码,名称\r\nK91,李四\r\n");
    }
    // The callback captures by reference, which holds because it runs inside the Import click
    // further down, while path is still alive. Exit ends the modal dialog and lets that click
    // return.
    session->OnNextModal([&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
        ASSERT_TRUE(importer->OpenImportSource(path));
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    editor->tbrTop_ButtonClick(QStringLiteral("Import"));

    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=86")), before + 1);
    // Parent 0 places the imported entry at the top level of the list's tree and not below an
    // existing keeper.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=86 And Name=? And ParentID=0"),
                       {QStringLiteral("李四")}),
              1);
    // value(0) yields an empty text when no message came, so the comparison fails cleanly where an
    // index into an empty list would not. The wording asks for a reopening, unlike that of the
    // flat import.
    EXPECT_EQ(session->Ui().Messages().value(0),
              QStringLiteral("已成功导入1记录！对于重复记录系统会自动加上后缀字母,请退出后重新加载窗体！"))
        << session->Ui().Messages().value(0).toStdString();
    editor->close();
}

// A flat list imports its entries as rows of the list: they are added at the
// end of the entry grid, where the user sees them without reopening.
TEST_P(TypeListEditor, AFlatListShowsTheEntriesItImportedAtTheEndOfItsGrid) {
    dlgTypeSet* editor = OpenFromMenu();
    ASSERT_NE(editor, nullptr);
    editor->treeNavigate_NodeClick(QStringLiteral("86K"));
    ASSERT_FALSE(editor->treeRight->isVisibleTo(editor));
    GridControl& grid = *editor->grdPage;
    const int nameCol = grid.ColIndex(QStringLiteral("Name"));
    ASSERT_GE(nameCol, 0);
    // Rows count from 0, so the old row count is also the index of the first appended row; the
    // checks after the import read the two new names at rowsBefore and rowsBefore + 1.
    const int rowsBefore = grid.Rows();
    grid.SetRow(grid.FixedRows()); // a cursor in the list does not place them

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keepers.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("编码,名称\r\nK93,王五\r\nK94,赵六\r\n");
    }
    session->OnNextModal([&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
        ASSERT_TRUE(importer->OpenImportSource(path));
        // The box is ticked and the cursor stands on the first entry, yet the imported rows are
        // expected at the end and in the order of the file.
        importer->chkImpRowPos->setChecked(true);
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    editor->tbrTop_ButtonClick(QStringLiteral("Import"));

    EXPECT_EQ(session->Ui().Messages().value(0), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"))
        << session->Ui().Messages().value(0).toStdString();
    ASSERT_EQ(grid.Rows(), rowsBefore + 2);
    EXPECT_EQ(grid.TextMatrix(rowsBefore, nameCol), QStringLiteral("王五"));
    EXPECT_EQ(grid.TextMatrix(rowsBefore + 1, nameCol), QStringLiteral("赵六"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
    editor->close();
}

TEST_P(TypeListEditor, DeletesAreRefusedForKeepersOfAssetsAndSystemEntries) {
    dlgTypeSet* editor = OpenFromMenu();
    ASSERT_NE(editor, nullptr);
    GridControl& grid = *editor->grdPage;

    // The keeper of assets is not the current row but one of the selected.
    editor->treeNavigate_NodeClick(QStringLiteral("86K"));
    const int keeper = RowOf(grid, "Name", QStringLiteral("陈工"));
    const int other = RowOf(grid, "Name", QStringLiteral("王工"));
    ASSERT_GE(keeper, grid.FixedRows());
    // The selection starts at the entry that could go and ends at the keeper with assets, so a
    // check of the current row alone would miss the reason to refuse.
    grid.Select(other, 1, keeper, 1);
    session->Ui().Reset();
    editor->WinCmdMsg(Of(TypeSetCommand::DeleteEntry));
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("保管员【陈工】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员")});
    // One refused entry stops the whole delete: 王工, who has no such assets, is still there too.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=86")), 2);

    // The plain entries below a system entry go after the confirmation; the
    // system entry at the top of the selection stays.
    editor->treeNavigate_NodeClick(QStringLiteral("308K"));
    // The range covers all three entries of the list. Here the refusal is per entry: two are
    // deleted, and the system entry 4107 remains with a message.
    grid.Select(RowOf(grid, "Name", QStringLiteral("财务复核")), 1, RowOf(grid, "Name", QStringLiteral("通用审核")), 1);
    session->Ui().Reset();
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    editor->tbrTop_ButtonClick(QStringLiteral("Delete"));
    EXPECT_TRUE(session->Ui().Messages().contains(QStringLiteral("不能删除系统初始化数据！")));
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=308")), 1);
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ID=4107")), 1);
    // RowOf gives -1 when no row has the name, which shows that the grid was updated along with
    // the table.
    EXPECT_EQ(RowOf(grid, "Name", QStringLiteral("财务复核")), -1);
    EXPECT_GE(RowOf(grid, "Name", QStringLiteral("通用审核")), grid.FixedRows());

    // A new one belongs to the list.
    editor->tbrTop_ButtonClick(QStringLiteral("Add"));
    // One entry was left after the delete, so 2 means that the added one was stored under ObjID
    // 308.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=308")), 2);
    editor->close();
}

TEST_P(TypeListEditor, TheConfigurationsListsReplaceOnlyTheirOwnRows) {
    dlgTypeSet* editor = OpenFromMenu();
    ASSERT_NE(editor, nullptr);
    const long before = AdoCount(QStringLiteral("Select Count(*) From Pub_TypeList"));
    // The changed name is a marker: only a real replacement of row 51 can bring 部门 back.
    AdoExec(QStringLiteral("Update Pub_TypeList Set Name='改过的名称' Where ID=51"));

    session->Ui().Reset();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    editor->WinCmdMsg(Of(TypeSetCommand::ReplaceLists));
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("更新成功,请先关闭该窗体然后重新打开查看更新效果！")})
        << "no question first";
    EXPECT_EQ(AdoValue(QStringLiteral("Select Name From Pub_TypeList Where ID=51")).toString(), QStringLiteral("部门"));
    // Lists of the account set alone (the keepers) stay with their entries.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeList Where ID=86")), 1);
    // The count may grow, since the configuration can bring lists this account set did not have,
    // but it must not shrink.
    EXPECT_GE(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeList")), before);
    editor->close();
}

// How the set-up members combine: the buttons each mode shows and what the
// window hands back.
TEST_P(TypeListEditor, EachModeShowsItsButtonsAndHandsBackItsResult) {
    struct ModeCase {
        const char* name;
        std::function<void(dlgTypeSet&)> setUp;
        bool ok, select, add;
        int navigatorNodes; // -1: the edition's lists
    };
    // Later blocks reuse these set-ups by index: 1 is the single list, 2 the check list, 4 the
    // read-only picker and 5 the tree picker. A case inserted before them changes what those
    // blocks test.
    const ModeCase cases[] = {
        {"all lists", [](dlgTypeSet& w) { w.Init(QString(), core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), true); },
         false, false, true, -1},
        {"one list", [](dlgTypeSet& w) { w.Init(QStringLiteral("308K"), core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), false); },
         false, false, true, 1},
        {"check list",
         [](dlgTypeSet& w) {
             w.Init(QStringLiteral("1K"), core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), true);
             w.SetParm(true, QStringLiteral("51,86"));
         },
         true, false, true, -1},
        {"picker",
         [](dlgTypeSet& w) {
             w.Init(QStringLiteral("86K"), core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), false);
             w.SetParentInfo();
         },
         false, true, true, 1},
        {"read-only picker",
         [](dlgTypeSet& w) {
             w.Init(QStringLiteral("197K"), core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), false);
             w.SetReadMode();
             w.SetParentInfo();
         },
         false, true, false, 1},
        {"tree picker",
         [](dlgTypeSet& w) {
             w.Init(QStringLiteral("191K"), core::gDbAdo.get(), QStringLiteral("CW_SubjectNew"), false);
             w.SetGridShowTree(1);
             w.SetParentInfo();
         },
         false, true, true, 1},
    };
    for (const ModeCase& c : cases) {
        dlgTypeSet window(&session->Window());
        // The set-up runs before Form_Load, which works out the buttons and the navigator from it.
        c.setUp(window);
        ASSERT_TRUE(window.Form_Load()) << c.name;
        EXPECT_EQ(window.ToolButton(QStringLiteral("OK"))->isVisible(), c.ok) << c.name;
        EXPECT_EQ(window.ToolButton(QStringLiteral("Select"))->isVisible(), c.select) << c.name;
        EXPECT_EQ(window.ToolButton(QStringLiteral("Add"))->isVisible(), c.add) << c.name;
        if (c.navigatorNodes >= 0)
            EXPECT_EQ(window.treeNavigate->Nodes().Count(), c.navigatorNodes) << c.name;
        else
            EXPECT_GT(window.treeNavigate->Nodes().Count(), 5) << c.name;
        // 2 is the result of a window in which nothing has been chosen yet, so a caller that
        // closes it at once gets no entry.
        EXPECT_EQ(window.ModalResult, 2) << c.name;
        EXPECT_FALSE(window.ChosenEntry().has_value()) << c.name;
        window.Form_Unload();
    }

    // The check list hands back the ticked lists.
    {
        dlgTypeSet window(&session->Window());
        cases[2].setUp(window);
        ASSERT_TRUE(window.Form_Load());
        // SetParm had ticked 51 and 86 on loading. Ticking 52 as well must add it to them, giving
        // 51,52,86, and not replace them.
        window.treeNavigate->Nodes().Item(QStringLiteral("52K")).SetChecked(true);
        window.tbrTop_ButtonClick(QStringLiteral("OK"));
        EXPECT_EQ(window.ModalResult, 1);
        EXPECT_EQ(window.mstrNavIndex, QStringLiteral("51,52,86"));
    }
    // The read-only picker lets no cell be edited, yet picks its row.
    {
        dlgTypeSet window(&session->Window());
        cases[4].setUp(window);
        ASSERT_TRUE(window.Form_Load());
        GridControl& grid = *window.grdPage;
        const int row = RowOf(grid, "Name", QStringLiteral("已审核"));
        EXPECT_FALSE(Type(grid, row, Col(grid, "Name"), QStringLiteral("x")));
        grid.Select(row, Col(grid, "Name"));
        // Choosing works on the current row, which is why the row is selected first. The entry
        // comes back with its name, code and ID, although the same cell has just refused an edit.
        window.WinCmdMsg(Of(TypeSetCommand::Choose));
        ASSERT_TRUE(window.ChosenEntry().has_value());
        EXPECT_EQ(window.ChosenEntry()->text, QStringLiteral("已审核"));
        EXPECT_EQ(window.ChosenEntry()->code, QStringLiteral("02"));
        EXPECT_EQ(window.ChosenEntry()->id, 4104);
    }
    // Without the edit right of its command the entries cannot be edited,
    // while adding, under its own right, stays.
    {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = 1246;
        // The rights differ from a full string in one position. The checks below show its effect:
        // typing into a cell fails, while Add and Delete stay visible and Add still stores an
        // entry.
        perm.PermString = QStringLiteral("AAXAAAAAAAAAAAA");
        security::gDicPerm.insert(perm.Key(), perm);
        dlgTypeSet window(&session->Window());
        cases[1].setUp(window);
        // The window is tied to the command whose rights were just entered, and this must happen
        // before loading.
        window.SetMsgID(1246);
        ASSERT_TRUE(window.Form_Load());
        GridControl& grid = *window.grdPage;
        const int row = RowOf(grid, "Name", QStringLiteral("加急审核"));
        ASSERT_GE(row, grid.FixedRows());
        EXPECT_FALSE(Type(grid, row, Col(grid, "Name"), QStringLiteral("x")));
        EXPECT_TRUE(window.ToolButton(QStringLiteral("Add"))->isVisible());
        EXPECT_TRUE(window.ToolButton(QStringLiteral("Delete"))->isVisible());
        const long before = AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=308"));
        window.tbrTop_ButtonClick(QStringLiteral("Add"));
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=308")), before + 1);
        window.Form_Unload();
    }
    // Read-only in tree form: no editing the entries, moving them left and right stays.
    {
        dlgTypeSet window(&session->Window());
        cases[5].setUp(window);
        // Read mode is laid over the tree picker's set-up, so the two settings are tested in
        // combination: Edit goes, while Left and Right stay.
        window.SetReadMode();
        ASSERT_TRUE(window.Form_Load());
        EXPECT_FALSE(window.ToolButton(QStringLiteral("Edit"))->isVisible());
        EXPECT_TRUE(window.ToolButton(QStringLiteral("Left"))->isVisible());
        EXPECT_TRUE(window.ToolButton(QStringLiteral("Right"))->isVisible());
        window.Form_Unload();
    }
    // The tree picker picks a leaf only, split into code and name.
    {
        dlgTypeSet window(&session->Window());
        cases[5].setUp(window);
        ASSERT_TRUE(window.Form_Load());
        platform::tree::TreeView& tree = *window.treeRight;
        ASSERT_TRUE(tree.Nodes().Exists(QStringLiteral("2902K")));
        // The double-click handler takes the selected node and gets no position, so the node has
        // to be selected before the call.
        tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("2902K")));
        window.treeRight_DblClick();
        EXPECT_EQ(window.ModalResult, 1);
        ASSERT_TRUE(window.ChosenEntry().has_value());
        // The node is one line of text in the tree; the chosen entry must hold its two halves
        // apart, 1002 as the code and 银行存款 as the name.
        EXPECT_EQ(window.ChosenEntry()->code, QStringLiteral("1002"));
        EXPECT_EQ(window.ChosenEntry()->text, QStringLiteral("银行存款"));
    }
}

TEST_P(TypeListEditor, AReportFileIsCopiedIntoTheListsFolderAndReplacesOneOfTheSameName) {
    QTemporaryDir reports;
    QTemporaryDir chosen;
    ASSERT_TRUE(reports.isValid() && chosen.isValid());
    // The report folder is a global setting. It is pointed at a temporary folder for this test,
    // and the saved value is put back in the last line.
    const QString savedFolder = core::gDftPathRpt;
    core::gDftPathRpt = reports.path();
    // WriteOnly empties an existing file, so the second call replaces first with second under the
    // same name.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString source = QDir(chosen.path()).filePath(QStringLiteral("加急.tab"));
    write(source, "first");

    dlgTypeSet editor(&session->Window());
    editor.Init(QStringLiteral("308K"), core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), true);
    ASSERT_TRUE(editor.Form_Load());
    GridControl& grid = *editor.grdPage;
    const int row = RowOf(grid, "Name", QStringLiteral("加急审核"));
    const int col = Col(grid, "FileName");
    // The copy goes into a subfolder named after the list, here 审核模板, below the report folder.
    const QString target = QDir(reports.path()).filePath(QStringLiteral("审核模板/加急.tab"));

    session->Ui().AnswerOpenFile(source);
    editor.grdPage_CellButtonClick(row, col);
    EXPECT_TRUE(QFile::exists(target));
    // The entry stores the bare name, without the folder and without the .tab ending.
    EXPECT_EQ(AdoValue(QStringLiteral("Select FileName From Pub_TypeDetail Where ID=4108")).toString(), QStringLiteral("加急"));

    // Another template of the same name replaces the one there, and the user is told so.
    write(source, "second");
    session->Ui().Reset();
    session->Ui().AnswerOpenFile(source);
    editor.grdPage_CellButtonClick(row, col);
    ASSERT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_EQ(session->Ui().Messages().at(0),
              QStringLiteral("[") + QDir(reports.path()).filePath(QStringLiteral("审核模板")) +
                  QStringLiteral("]路径下已经存在文件[加急],新的文件将会替换原来的文件"));
    // The lowest three bits of a message box style hold its buttons. OK alone means that the user
    // is informed of the replacement and cannot decline it.
    EXPECT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::MessageBox).at(0).style & 0x7, platform::ui::vbOKOnly);
    {
        QFile copied(target);
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
        // The contents are compared because the file existed before: its presence alone would not
        // show that it was replaced.
        EXPECT_EQ(copied.readAll(), QByteArray("second"));
    }

    // A list renamed into a path copies nothing.
    editor.treeNavigate->Nodes().Item(QStringLiteral("308K")).SetText(QStringLiteral("../外面"));
    session->Ui().Reset();
    session->Ui().AnswerOpenFile(source);
    editor.grdPage_CellButtonClick(row, col);
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("类别名称[../外面]不能作为文件夹名称，报表文件没有复制！")});
    EXPECT_FALSE(QFile::exists(QDir(reports.path()).filePath(QStringLiteral("../外面/加急.tab"))));
    editor.Form_Unload();
    core::gDftPathRpt = savedFolder;
}

TEST_P(TypeListEditor, TheNavigatorKeepsItsWidthPerList) {
    // Opens the editor once for a list and returns the navigator's width as found, before setting
    // a new one. A width of 0 means look only, which leaves the stored value to be read back.
    const auto open = [&](const QString& key, int width) {
        dlgTypeSet editor(&session->Window());
        editor.Init(key, core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), true);
        EXPECT_TRUE(editor.Form_Load());
        editor.resize(800, 500);
        editor.show();
        // The splitter has real sizes only after the pending layout work has run, so this comes
        // before they are read.
        MainWindowSession::Settle();
        const int shown = editor.elcMain->sizes().value(0);
        if (width > 0)
            editor.elcMain->setSizes({width, 800 - width});
        // Unloading comes while the window is still shown and its splitter still has the width
        // that the next opening should find.
        editor.Form_Unload();
        editor.hide();
        return shown;
    };
    open(QStringLiteral("308K"), 300);
    open(QStringLiteral("86K"), 150);
    // Both widths are set before either is read back, so one width shared by all lists would
    // return 150 for 308K and fail. The tolerance of 2 allows for small shifts in the splitter's
    // layout.
    EXPECT_NEAR(open(QStringLiteral("308K"), 0), 300, 2);
    EXPECT_NEAR(open(QStringLiteral("86K"), 0), 150, 2);
}

QV_ON_BOTH_ENGINES(Dictionaries, TypeListEditor);

} // namespace

} // namespace typelisteditortests
