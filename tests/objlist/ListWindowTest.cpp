/*
 * Drives the contracts, customer, member and picker lists by calling the windows' own handlers,
 * such as a tree node click or a toolbar button, and then reads the outcome from the grid's
 * columns, from the messages the session collected and from the database. Tests on the fixture run
 * once for either engine, while the others build their own session and stop if it is not ready. A
 * modal dialog blocks its caller, so the reaction to it is handed to the session before the step
 * that opens it. Permissions, the structure version, the debug switch and the window openers are
 * process-wide, so tests that change them depend on the order of their steps.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"
#include "support/PgTestServer.h"

#include "objlist/ListCommandIds.h"
#include "objlist/ListLayout.h"
#include "objlist/ListState.h"
#include "objlist/ObjList.h"
#include "objlist/RecordRequests.h"
#include "objlist/ListNavigation.h"
#include "objlist/dlgCustomer.h"

#include "admin/dlgAdvSql.h"
#include "admin/dlgInput.h"
#include "core/Connections.h"
#include "startup/mdlSoftParm.h"
#include "core/Edition.h"
#include "core/SysIni.h"
#include "core/StructureVersions.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridGeometry.h"
#include "platform/tree/TreeView.h"
#include "security/PasswordHash.h"
#include "security/UserPermissions.h"
#include "shell/frmMain.h"
#include "shell/paneDoc.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include "platform/cmdbars/DockingPanes.h"
#include "platform/cmdbars/ShortcutBar.h"
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

// The list window in the running program: the start window after login, its
// navigation tree and query bar filtering the list, lists opened from the
// menu, the navigation pane and a picker's caller, and the grid's events.
namespace {

using objlist::dlgCustomer;
using objlist::ListCommand;
using testsupport::MainWindowSession;

// A list document made as the main window makes it, for the lists that are
// not the start window.
using listtest::DataRows;
using listtest::Document;
using listtest::Scalar;
using listtest::StartWindow;

// An unknown key gives an empty list, just as a grid without data rows does. A comparison with an
// empty list therefore does not prove that the column exists.
QStringList Column(const dlgCustomer& window, const char* key) { return listtest::GridColumn(*window.grdPage(), key); }

// Selecting the entry and running the click handler are two steps, since the handler is what the
// tests rely on to prepare the query bar for the field. A caption that is not offered makes
// findText return -1, which clears the selection instead of failing, so tests that doubt the field
// is there check currentText afterwards.
void ChooseField(dlgCustomer& window, const QString& caption) {
    window.cmbField()->setCurrentIndex(window.cmbField()->findText(caption));
    window.cmbField_Click();
}

// The tests whose statements differ by engine run on both.
class ListWindowOnEngines : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, ListWindowOnEngines);

// Stands in for the window that asked for a pick. A call is kept as one text of code, name and id,
// for example "V002|美家家具有限公司|2", so a single comparison checks the three values, the number of
// picks and their order.
class Receiver : public shell::ListPickReceiver {
public:
    void SetControlText(const QString& code, const QString& name, long id) override {
        picked << code + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(id);
    }
    QStringList picked;
};

TEST_P(ListWindowOnEngines, TheStartWindowOpensAfterLoginWithItsColumnsRowsAndNavigation) {
    // The local reference hides the fixture's pointer of the same name, so the rest of the test
    // can use it like the session that the plain tests build themselves.
    MainWindowSession& session = *this->session;
    dlgCustomer* window = StartWindow(session);
    ASSERT_NE(window, nullptr) << "the contracts list is the start window";
    EXPECT_EQ(window->objectName(), QStringLiteral("frmDocument"));
    // The start window is a document inside the main window's MDI area. The lists opened from the
    // menu are hosted differently, which is why those tests look for the list as a child of a host
    // window.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(window->parentWidget()), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("合同管理"));
    EXPECT_EQ(window->GetTableName(), QStringLiteral("HTB"));
    // Twelve is the whole contract table. The filter tests below use the same number as the sign
    // that no filter is in force.
    EXPECT_EQ(DataRows(*window), 12);
    EXPECT_EQ(window->grdPage()->TextMatrix(0, window->grdPage()->ColIndex(QStringLiteral("Name"))),
              QStringLiteral("合同名称"));
    EXPECT_EQ(window->cmbField()->itemText(0), QStringLiteral("合同编号"));
    // Code lists in their order, each with its values; the groups below.
    platform::tree::TreeView& navigation = *window->treeNavigate();
    // A code list's node key is its number and K, as in 74K, and a value below it adds its own
    // number and C, as in 74K401C. The tag of the list's node names the record field its values
    // filter, so a click on a value needs both nodes to build its condition.
    ASSERT_TRUE(navigation.Nodes().Exists(QStringLiteral("74K")));
    EXPECT_EQ(navigation.Nodes().Item(QStringLiteral("74K")).Text(), QStringLiteral("合同状态"));
    EXPECT_EQ(navigation.Nodes().Item(QStringLiteral("74K")).Tag().toString(), QStringLiteral("GCState"));
    EXPECT_EQ(navigation.Nodes().Item(QStringLiteral("74K")).Children(), 3);
    EXPECT_TRUE(navigation.Nodes().Exists(QStringLiteral("75K404C")));
    EXPECT_TRUE(window->treeGroup()->Nodes().Exists(QStringLiteral("3K")));
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
}

TEST_P(ListWindowOnEngines, TheNavigationTreeAndTheGroupsFilterTheList) {
    MainWindowSession& session = *this->session;
    dlgCustomer& window = *StartWindow(session);

    window.treeNavigate_NodeClick(QStringLiteral("74K401C")); // 执行中
    // Comparing with ten copies of the state's text checks two things at once: the number of rows
    // left of the twelve, and that each of them is in the clicked state.
    EXPECT_EQ(Column(window, "GCState"), QStringList(10, QStringLiteral("执行中")));
    window.treeNavigate_NodeClick(QStringLiteral("74K"));
    EXPECT_EQ(DataRows(window), 12) << "a code list itself filters nothing";

    // A group takes in its subgroups (华东区 under 销售类).
    window.treeGroup_NodeClick(QStringLiteral("1K"));
    EXPECT_EQ(Column(window, "Code"),
              (QStringList{QStringLiteral("HT2026001"), QStringLiteral("HT2026002"), QStringLiteral("HT2026004"),
                           QStringLiteral("HT2026006"), QStringLiteral("HT2026301"), QStringLiteral("HT2026302"),
                           QStringLiteral("HT2026303"), QStringLiteral("HT2026701"), QStringLiteral("HT2026702"),
                           QStringLiteral("HT2026703")}));
    // Navigation combined with the group on request.
    window.chkSqlUnion()->setChecked(true);
    // setChecked emits toggled but not clicked, so the click handler is called by hand, as for the
    // other boxes the tests set this way.
    window.chkSqlUnion_Click();
    // Group 1K is still selected from the click above. The purchase contracts are therefore looked
    // for among its ten contracts, and none of those is one.
    window.treeNavigate_NodeClick(QStringLiteral("75K405C")); // 采购合同
    EXPECT_EQ(DataRows(window), 0) << "no purchase contract in the sales groups";
}

// A code list whose field is missing or no plain column name filters
// nothing, but the click still reloads the list: it never goes on showing
// the rows of the value clicked before.
TEST_P(ListWindowOnEngines, AValueOfAListWithoutAUsableFieldStillReloadsTheList) {
    MainWindowSession& session = *this->session;
    dlgCustomer& window = *StartWindow(session);
    platform::tree::TreeView& navigation = *window.treeNavigate();
    // The two unusable fields are an empty one and a text that carries a statement of its own. The
    // second would change the database if it were pasted into the query as a column name.
    for (const QString& field : {QString(), QStringLiteral("GCState; Drop Table HTB")}) {
        // The list is first narrowed to ten rows. If the next click did nothing, the grid would
        // still show those ten, so finding twelve afterwards proves a reload and not just a
        // missing filter.
        window.treeNavigate_NodeClick(QStringLiteral("74K401C")); // 执行中
        ASSERT_EQ(DataRows(window), 10);
        const QVariant kept = navigation.Nodes().Item(QStringLiteral("74K")).Tag();
        navigation.Nodes().Item(QStringLiteral("74K")).SetTag(field);
        window.treeNavigate_NodeClick(QStringLiteral("74K402C"));
        // The proper field goes back before the checks and before the next round, whose first
        // click needs it to narrow the list to ten again.
        navigation.Nodes().Item(QStringLiteral("74K")).SetTag(kept);
        EXPECT_EQ(DataRows(window), 12) << "field '" << field.toStdString() << "'";
        // The clicked value is remembered as the navigation text even though it filtered nothing.
        EXPECT_EQ(window.State().nav.navText, navigation.Nodes().Item(QStringLiteral("74K402C")).Text());
    }
    // Counted in the database and not in the grid: the table still exists with its twelve records
    // after the field that held a Drop Table.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB")).toInt(), 12);
}

TEST_P(ListWindowOnEngines, TheQueryBarSearchesAndTypedValuesStayValues) {
    MainWindowSession& session = *this->session;
    dlgCustomer& window = *StartWindow(session);

    ChooseField(window, QStringLiteral("合同名称"));
    window.cmbValue()->setEditText(QStringLiteral("采购"));
    window.tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Column(window, "Code"), (QStringList{QStringLiteral("HT2026003"), QStringLiteral("HT2026005")}));

    // Pasted between quotes, this text would close the literal and add a condition that is true
    // for each row, bringing back all twelve contracts. No rows means it was compared as one
    // value.
    window.cmbValue()->setEditText(QStringLiteral("x' or '1'='1"));
    window.tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(DataRows(window), 0) << "the quote is part of the searched text";

    ChooseField(window, QStringLiteral("合同金额"));
    window.cmbValue()->setEditText(QStringLiteral("96000"));
    // Code 13 is the Enter key, which has to search just as the Find button does.
    window.cmbValue_KeyPress(13);
    EXPECT_EQ(Column(window, "Code"), QStringList{QStringLiteral("HT2026004")});
    // Not a number: nothing is searched, the list stays as it was, and the
    // user is told, from the button and from Enter alike.
    window.cmbValue()->setEditText(QStringLiteral("0 or 1=1 or 0"));
    // The amount is a numeric column, so its value must read as a number. Pasted in as it stands,
    // this text would match every contract through 1=1. The refusal has to leave the previous
    // result, HT2026004, in the grid.
    window.tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Column(window, "Code"), QStringList{QStringLiteral("HT2026004")});
    window.cmbValue_KeyPress(13);
    EXPECT_EQ(Column(window, "Code"), QStringList{QStringLiteral("HT2026004")});
    const QString refused = QStringLiteral("数据加载失败：类型不匹配");
    // One message from the button and one from Enter. The check at the end of the test expects the
    // count to be still two, so the later searches must not add to it.
    EXPECT_EQ(session.Ui().Messages(), (QStringList{refused, refused}));

    // The date range of a date column.
    ChooseField(window, QStringLiteral("签订日期"));
    window.dtpStart()->setDate(QDate(2026, 1, 1));
    window.dtpEnd()->setDate(QDate(2026, 3, 2));
    window.tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Column(window, "Code"), (QStringList{QStringLiteral("HT2026001"), QStringLiteral("HT2026003")}))
        << "the last day counts whole";

    // Only the selected group.
    window.treeGroup_NodeClick(QStringLiteral("1K"));
    window.chkShowSelGroup()->setChecked(true);
    window.chkShowSelGroup_Click();
    // The date range alone found HT2026001 and HT2026003. Of these two, the filter test above
    // lists just HT2026001 under group 1K, so the narrowed search must leave that one.
    window.tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Column(window, "Code"), QStringList{QStringLiteral("HT2026001")});

    window.WinCmdMsg(shell::Id(shell::Command::CheckB)); // 名称相同
    EXPECT_EQ(DataRows(window), 0);
    EXPECT_EQ(session.Ui().Messages().size(), 2) << session.Ui().Messages().join('|').toStdString();
}

// The duplicate look-ups list every record whose value occurs more than
// once, in the whole list, and nothing when the values are all distinct.
TEST_P(ListWindowOnEngines, TheDuplicateLookUpsListTheRecordsSharingAValue) {
    MainWindowSession& session = *this->session;
    dlgCustomer& window = *StartWindow(session);
    // Two contracts get the same name while their codes stay different. The look-up by name then
    // has exactly one pair to find, and the look-up by code has none.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update HTB Set Name=? Where Code In (?,?)"),
                                            {QStringLiteral("同名合同"), QStringLiteral("HT2026001"),
                                             QStringLiteral("HT2026004")}));
    // They look through the whole list, whatever group it was narrowed to.
    window.treeGroup_NodeClick(QStringLiteral("2K"));
    window.chkShowSelGroup()->setChecked(true);
    window.chkShowSelGroup_Click();
    window.WinCmdMsg(Id(ListCommand::FindSameName)); // 查找名称相同
    // Sorted before comparing, because the test is about which records are found and not about the
    // order they are listed in.
    QStringList codes = Column(window, "Code");
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("HT2026001"), QStringLiteral("HT2026004")}));
    window.WinCmdMsg(Id(ListCommand::FindSameCode)); // 查找编码相同
    EXPECT_EQ(DataRows(window), 0);
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();

    // With a view, 查找名称相同 counts the values the view holds, while the
    // data check 名称相同 counts those of the record table.
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Create View V_DupTest As Select * From HTB Where Code<>'HT2026004'")));
    // The view leaves out HT2026004, so the shared name occurs once in the view but twice in the
    // table. Counting in the view finds no duplicate. Counting in the table finds the name, but
    // the rows still come from the view, so HT2026001 is listed alone.
    window.State().viewName = QStringLiteral("V_DupTest");
    window.WinCmdMsg(Id(ListCommand::FindSameName));
    EXPECT_EQ(DataRows(window), 0);
    window.WinCmdMsg(shell::Id(shell::Command::CheckB));
    EXPECT_EQ(Column(window, "Code"), QStringList{QStringLiteral("HT2026001")});

    // A record type without the field: the list loading reports it.
    window.WinCmdMsg(shell::Id(shell::Command::CheckC)); // 手机相同
    // The messages were checked to be empty before the view was made, so this single one covers
    // the two look-ups over the view as well: they must not have reported anything either.
    ASSERT_EQ(session.Ui().Messages().size(), 1);
    EXPECT_TRUE(session.Ui().Messages().first().startsWith(QStringLiteral("数据加载失败：")))
        << session.Ui().Messages().first().toStdString();
}

// The pinyin initials a record keeps are a query field wherever a list
// shows them: typed in either case they find the record.
TEST_P(ListWindowOnEngines, ListsWithAShortCodeFindTheirRecordsByItsInitials) {
    MainWindowSession& session = *this->session;
    session.Pick(1213); // 甲方单位
    QWidget* host = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
    ASSERT_NE(host, nullptr) << MainWindowSession::OpenWindowNames().join('|').toStdString();
    // The menu command opens a host window with the list inside it, so the list is fetched as a
    // child of the host.
    dlgCustomer& customers = *host->findChild<dlgCustomer*>();
    ChooseField(customers, QStringLiteral("简码"));
    // Makes sure the field was really offered. With a missing caption the selection would be
    // empty, and the search below would then say nothing about initials.
    ASSERT_EQ(customers.cmbField()->currentText(), QStringLiteral("简码"));
    customers.cmbValue()->setEditText(QStringLiteral("dfdz"));
    customers.tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Column(customers, "Code"), QStringList{QStringLiteral("C002")});

    struct Case {
        long softID;
        const char* initials;
        const char* code;
    };
    // The remaining lists that keep initials, by soft id. One entry is typed in capitals and the
    // other in small letters, and together with the customers above both spellings are covered.
    for (const Case& c : {Case{1, "AJWL", "V003"}, Case{7, "zq", "E3002"}}) {
        std::unique_ptr<dlgCustomer> list = Document(c.softID);
        ChooseField(*list, QStringLiteral("简码"));
        ASSERT_EQ(list->cmbField()->currentText(), QStringLiteral("简码")) << c.softID;
        list->cmbValue()->setEditText(QString::fromLatin1(c.initials));
        list->tbrTop_ButtonClick(QStringLiteral("Find"));
        EXPECT_EQ(Column(*list, "Code"), QStringList{QString::fromLatin1(c.code)}) << c.softID;
    }
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
}

// The query button's arrow offers the advanced query until a query field
// is picked (the set-up picks the first one); the field's periods then take
// its place.
TEST(ListWindow, TheQueryButtonsArrowOffersTheAdvancedQueryUntilAFieldIsPicked) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    dlgCustomer window;
    // Init alone leaves the query field unpicked. Form_Load further down picks the first one, so
    // the state before it has to be tested here, between the two calls.
    window.Init(4);
    QAction* advanced = window.ToolButton(2, QStringLiteral("AdvSql"));
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced->text(), QStringLiteral("高级"));
    EXPECT_EQ(advanced->toolTip(), QStringLiteral("高级查询"));
    auto* find = qobject_cast<QToolButton*>(window.tbrTop()->widgetForAction(window.ToolButton(2, QStringLiteral("Find"))));
    ASSERT_TRUE(find && find->menu());
    // Reads the menu anew at each call, since its entries are replaced once a field is picked. A
    // list taken here once would go stale after Form_Load.
    const auto entries = [&] {
        QStringList texts;
        for (const QAction* entry : find->menu()->actions())
            texts << entry->text();
        return texts;
    };
    ASSERT_EQ(entries(), QStringList{QStringLiteral("高级查询")});
    // The reaction is set before the entry is triggered: a modal dialog holds up the code that
    // opened it until it is closed, so nothing after that point could close it.
    session.OnNextModal([](QDialog& dialog) { dialog.reject(); });
    find->menu()->actions().constFirst()->trigger();
    MainWindowSession::Settle();
    EXPECT_EQ(session.ModalsShown().count(QStringLiteral("dlgAdvSql")), 1) << session.ModalsShown().join('|').toStdString();

    window.Form_Load();
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("TabNav"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("导航模式")) << "the left pane's first page";
    EXPECT_EQ(pages->tabText(1), QStringLiteral("查询条件"));
    EXPECT_FALSE(entries().contains(QStringLiteral("高级查询")));
    EXPECT_GT(entries().size(), 1) << "the periods of the picked field";

    // The advanced query is handed the current row's record of the contracts.
    window.grdPage()->SetRow(window.grdPage()->FixedRows() + 1);
    const long current = window.grdPage()->TextMatrix(window.grdPage()->Row(), window.grdPage()->ColIndex(QStringLiteral("ID"))).toLong();
    ASSERT_GT(current, 0);
    // Drops the recordset the window holds from its load. The record handed to the advanced query
    // then has to be found from the grid's current row and cannot be whatever that recordset
    // happened to stand on.
    window.State().adoRs.reset();
    QString handed;
    // The ID stays empty if another dialog comes up or if the query was given no record, and the
    // comparison below then fails. The dialog is rejected in either case so that ProcAdvSearch can
    // return.
    session.OnNextModal([&](QDialog& dialog) {
        if (auto* query = qobject_cast<dlgAdvSql*>(&dialog); query && query->mAdoRs && !query->mAdoRs->Eof())
            handed = query->mAdoRs->Value(QStringLiteral("ID")).toString();
        dialog.reject();
    });
    window.ProcAdvSearch(0);
    EXPECT_EQ(handed, QString::number(current));
}

TEST(ListWindow, MenuCommandsAndTheNavigationPaneOpenTheirLists) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    session.Pick(1213); // 甲方单位
    auto* customers = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
    ASSERT_NE(customers, nullptr) << MainWindowSession::OpenWindowNames().join('|').toStdString();
    dlgCustomer* list = customers->findChild<dlgCustomer*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(customers->windowTitle(), QStringLiteral("客户管理"));
    EXPECT_EQ(DataRows(*list), 3) << "with no group remembered the list shows every record";
    list->treeGroup_NodeClick(QStringLiteral("1K"));
    EXPECT_EQ(Column(*list, "Code"), (QStringList{QStringLiteral("C001"), QStringLiteral("C002")}));
    // The list's host belongs to the main window as its parent, unlike the start window, whose
    // parent is an MDI sub-window.
    EXPECT_EQ(customers->parentWidget(), &session.Window()) << "owned by the main window";

    // The navigation pane opens a module's list as a document.
    QDockWidget* pane = session.Window().DockingPaneManager().FindPane(2);
    ASSERT_NE(pane, nullptr);
    auto* navigation = qobject_cast<paneDoc*>(pane->widget());
    ASSERT_NE(navigation, nullptr);
    // Selecting group 7 is what a user's click in the pane does. The list is then fetched from the
    // main window as the document of soft id 7, so the pane's group number and the soft id have to
    // agree.
    navigation->wndShortcutBar().SetSelected(navigation->wndShortcutBar().FindGroup(7));
    auto* employees = qobject_cast<dlgCustomer*>(session.Window().GetActiveDocEx(7, 0, 0));
    ASSERT_NE(employees, nullptr);
    EXPECT_EQ(DataRows(*employees), 6);
    // Its navigation list is the departments, kept in the employees' own field.
    employees->treeNavigate_NodeClick(QStringLiteral("51K102C")); // 业务部
    EXPECT_EQ(Column(*employees, "Name"), QStringList{QStringLiteral("张伟")});
}

TEST(ListWindow, APickerHandsTheChosenRowBackAndCloses) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    Receiver receiver;
    QStringList rowsAfterPick;
    // This runs while OpenWindow below is blocked by the dialog, so all work on the picker's list
    // has to happen inside it. What the test wants to compare later is copied to variables
    // outside.
    session.OnNextModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgCustomer"));
        auto* list = dialog.findChild<dlgCustomer*>();
        // A failed ASSERT inside a lambda leaves just the lambda and not the test. It keeps the
        // following lines from using a null list.
        ASSERT_NE(list, nullptr);
        // Cells of a picker are not edited.
        bool cancel = false;
        list->grdPage_BeforeEdit(1, 1, cancel);
        EXPECT_TRUE(cancel);
        list->treeGroup_NodeClick(QStringLiteral("1K"));
        // Row 0 holds the captions, so row 2 is the second record of the group, V002. After the
        // pick, V001 is what remains.
        list->grdPage()->SetRow(2);
        list->grdPage_DblClick();
        rowsAfterPick = Column(*list, "Code");
    });
    shell::WindowRequest request;
    request.kind = shell::WindowKind::ListWindow;
    request.function = QStringLiteral("资料列表");
    // The set-up is a list of method names with their arguments, to be applied to the new window.
    // Init 1 chooses the list's definition, and SetMulInsert 1 asks for several picks, which is
    // why the picked row is taken out and the list can go on.
    request.setUp = {{QStringLiteral("Init"), {1}}, {QStringLiteral("SetMulInsert"), {1}}};
    request.show = shell::WindowShow::Modal;
    // The request carries the receiver as std::any, and any_cast finds a pointer by its exact
    // type. Stored as a Receiver pointer it would not be recognised as a ListPickReceiver, so it
    // is converted first. The receiver lives on the stack, which suffices because the modal call
    // returns before it goes out of scope.
    request.receiver = static_cast<shell::ListPickReceiver*>(&receiver);
    EXPECT_TRUE(shell::OpenWindow(request));
    EXPECT_EQ(receiver.picked, QStringList{QStringLiteral("V002|美家家具有限公司|2")});
    EXPECT_EQ(rowsAfterPick, (QStringList{QStringLiteral("V001")}))
        << "with several picks the picked row leaves the list";
}

// Notes whether the watched window was asked to close.
class CloseWatch : public QObject {
public:
    bool closed = false;

protected:
    // Returning false lets the event go on to the dialog, so watching does not change whether it
    // closes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            closed = true;
        return false;
    }
};

// A picker shows no toolbars: its own buttons hand back the chosen row
// (closing unless several picks were asked for) or leave handing back nothing.
TEST(ListWindow, APickersButtonsHandBackOrLeave) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    struct Case {
        long mulInsert;
        const char* button;
        QStringList picked;
        bool openAfter;
    };
    const QString row = QStringLiteral("V002|美家家具有限公司|2");
    // The first two cases differ only in the several-picks switch: the same button hands back the
    // same row, but closes the picker with 0 and leaves it open with 1. The third button closes
    // without a pick.
    for (const Case& c : {Case{0, "确定", {row}, false}, Case{1, "确定", {row}, true}, Case{0, "关闭", {}, false}}) {
        SCOPED_TRACE(std::string(c.button) + " mul " + std::to_string(c.mulInsert));
        Receiver receiver;
        bool openAfter = true;
        session.OnNextModal([&](QDialog& dialog) {
            auto* list = dialog.findChild<dlgCustomer*>();
            ASSERT_NE(list, nullptr);
            list->treeGroup_NodeClick(QStringLiteral("1K"));
            list->grdPage()->SetRow(2);
            QPushButton* button = nullptr;
            // The button is found by its text, and hidden ones with the same text are passed over,
            // because the test is about what the user can press.
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8(c.button) && !b->isHidden())
                    button = b;
            ASSERT_NE(button, nullptr) << "the picker shows " << c.button;
            CloseWatch watch;
            dialog.installEventFilter(&watch);
            // A dialog can be left by a Close event or by finishing with a result. Both set the
            // same mark, so the test does not depend on which way the button takes.
            const auto finished = QObject::connect(&dialog, &QDialog::finished, &watch, [&watch] { watch.closed = true; });
            button->click();
            QObject::disconnect(finished);
            dialog.removeEventFilter(&watch);
            // Taken before the reject below, which closes the dialog itself. That reject is needed
            // for the case that stays open: without it the modal call would not return.
            openAfter = !watch.closed;
            if (openAfter)
                dialog.reject();
        });
        shell::WindowRequest request;
        request.kind = shell::WindowKind::ListWindow;
        request.function = QStringLiteral("资料列表");
        // The id is widened to qlonglong because QVariant has no constructor for a plain long, and
        // the conversion would be ambiguous.
        request.setUp = {{QStringLiteral("Init"), {1}}, {QStringLiteral("SetMulInsert"), {qlonglong(c.mulInsert)}}};
        request.show = shell::WindowShow::Modal;
        request.receiver = static_cast<shell::ListPickReceiver*>(&receiver);
        EXPECT_TRUE(shell::OpenWindow(request));
        EXPECT_EQ(receiver.picked, c.picked);
        EXPECT_EQ(openAfter, c.openAfter);
    }
}

TEST(ListWindow, SetUpReadsItsDefinitionRowAndModesMarkTheCaption) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    Receiver receiver;
    dlgCustomer picker;
    // Soft id 0 has no definition row to read, so the picker's type 10 stays. The same window set
    // up again with soft id 2 takes the type of that row, which shows that a row replaces the
    // given type even on a second Init.
    picker.Init(0, &receiver);
    EXPECT_EQ(picker.GetGridTye(), 10) << "a picker without a row keeps the type it was given";
    picker.Init(2, &receiver);
    EXPECT_EQ(picker.GetGridTye(), 2013) << "the row's grid type wins";

    dlgCustomer typed;
    QString table;
    // InitEx hands the table's name back through its second argument, which is why a named
    // variable is passed and read afterwards.
    typed.InitEx(1, table);
    EXPECT_EQ(table, QStringLiteral("TypeList"));

    // Approval state 1 gives 审批 and 2 gives 提醒, but the view-only state wins over approval: with
    // both set to 1 the caption says 查看.
    for (const auto& [auth, brow, caption] :
         {std::tuple{1L, 0L, "客户[审批]"}, std::tuple{2L, 0L, "客户[提醒]"}, std::tuple{1L, 1L, "客户[查看]"}}) {
        dlgCustomer window;
        window.Init(2);
        window.SetCaption(QStringLiteral("客户"));
        window.SetAuthState(auth);
        window.SetBrowState(brow);
        // Caption, approval state and view-only state are set first, since the title checked below
        // is the one the window has after loading.
        window.Form_Load();
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(caption));
        // View-only and approval lists keep only the display and group commands.
        EXPECT_FALSE(window.CommandEnabled(1137) && auth == 1);
        // Command 1142 is among the ids KeptInReadOnlyLists accepts, so it stays enabled in the
        // three modes. The check before it on 1137 bites in the two cases with approval state 1;
        // the reminder list is not held to it.
        EXPECT_TRUE(window.CommandEnabled(1142));
    }

    // Without the left pane a first look reads the newest rows first; joined
    // to its group table the list reads all of them.
    for (int i = 0; i < 60; ++i)
        core::gDbAdo->ExecSql(QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('X%1', 'N%1')").arg(i));
    dlgCustomer quick;
    quick.Init(2);
    quick.SetShowNav(false);
    quick.Form_Load();
    EXPECT_EQ(DataRows(quick), Scalar(QStringLiteral("Select Count(*) From Pub_Customer")).toInt());
    // X59 was inserted last, so it must come first. The check before it has already made sure that
    // this order did not cost any rows.
    EXPECT_EQ(Column(quick, "Code").value(0), QStringLiteral("X59"));
    EXPECT_TRUE(quick.grdSum()->isHidden());

    // The property grid's sum row, once ticked, is as high as the list's.
    quick.State().chkShowPropSum->setChecked(true);
    quick.chkShowPropSum_Click();
    EXPECT_FALSE(quick.grdPropSum()->isHidden());
    // Lower and upper limit are the same value, which fixes the row's height whatever room the
    // layout would give it.
    EXPECT_EQ(quick.grdPropSum()->maximumHeight(), platform::grid::TwipsToPixels(550));
    EXPECT_EQ(quick.grdPropSum()->minimumHeight(), platform::grid::TwipsToPixels(550));
}

// In debug mode each list window reads the edition's row again; otherwise
// the values read at start-up stay.
TEST(ListWindow, InDebugModeAListReadsTheEditionsRowAgain) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // The row is changed after the session has started, so the values in memory and those in the
    // database differ from here on. Whichever of them the window ends up with tells whether it
    // read the row again.
    ASSERT_TRUE(core::gDbSys->ExecSql(
        QStringLiteral("Update SoftParm Set Caption='合同台账', StrNavIndex='74' Where SoftID=4")));
    const QString startCaption = core::gSoftCaption;
    const QString startNav = startup::gStrNavIndex;
    // Debug mode off has to come first. The round with it on replaces the caption and the
    // navigation lists in memory, and the start-up values could no longer be expected after it.
    for (const long debug : {0L, 1L}) {
        SCOPED_TRACE(debug);
        core::gShowDebug = debug;
        dlgCustomer window;
        window.Init(2);
        window.Form_Load();
        EXPECT_EQ(core::gSoftCaption, debug == 1 ? QStringLiteral("合同台账") : startCaption);
        EXPECT_EQ(startup::gStrNavIndex, debug == 1 ? QStringLiteral("74") : startNav);
    }
    // The switch is global to the process, so it is put back for the tests that follow.
    core::gShowDebug = 0;
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
}

TEST(ListWindow, PaneSizesAreStoredPerWindowTypeAndMode) {
    // The name joins the window, its type and the two mode numbers, marked N and S. A change from
    // 0 to 1 in the last number alone must give another name, or lists in different modes would
    // overwrite each other's pane sizes.
    EXPECT_EQ(objlist::GroupTreePaneName(QStringLiteral("frmDocument"), 1001, 0, 0),
              QStringLiteral("frmDocument1001elcLeft0N0S"));
    EXPECT_NE(objlist::GroupTreePaneName(QStringLiteral("frmDocument"), 1001, 0, 1),
              objlist::GroupTreePaneName(QStringLiteral("frmDocument"), 1001, 0, 0));
    // These functions work on their arguments alone, so no session is needed. The first ids must
    // stay usable in a read-only list and the second group must not; 1137, the deleting of
    // records, is in the second.
    for (long id : {1034L, 1035L, 1036L, 1037L, 1038L, 1040L, 1042L, 1127L, 1142L, 1155L, 1158L})
        EXPECT_TRUE(objlist::KeptInReadOnlyLists(id)) << id;
    for (long id : {1041L, 1134L, 1137L, 1076L, 1075L})
        EXPECT_FALSE(objlist::KeptInReadOnlyLists(id)) << id;
}

// How many times the input form has been shown modal in the session; each
// is closed as by its close box.
int InputFormsShown(const MainWindowSession& session) {
    // A running total for the session, so a test either compares it with a known total or takes
    // the difference around one command.
    return int(session.ModalsShown().count(QStringLiteral("dlgInputEx")));
}

// Has to be called before the command that may open the form. It rejects whatever dialog comes
// next without looking at its kind; whether that was the input form is told by InputFormsShown.
void CloseNextInputForm(MainWindowSession& session) {
    session.OnNextModal([](QDialog& dialog) { dialog.reject(); });
}

// The rights in front of the dispatcher's commands, as a table: the user's
// rights, the command, and what the user sees.
struct RightsCase {
    const char* what;
    long command;
    // The command id the window is given before the command runs. Comparing it with msgIDAfter
    // shows whether the command put its own id in place.
    long windowMsgID;
    // A letter stands for one operation by its position: A allows it and X refuses it. The cases
    // show the second as adding, where AAX copies a record and AXA is refused, and the fourth as
    // deleting, where AAAX is refused and AAAA goes on to the question.
    std::vector<std::pair<long, const char*>> rights; // command, permission letters
    // The messages the command adds, in order. An empty list means it must run or be ignored
    // without a word.
    QStringList shown;
    long msgIDAfter;
    int inputForms = 0; // how often the input form opens
};

class DispatcherRights : public ::testing::TestWithParam<RightsCase> {};

const QString kGrant = QStringLiteral("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

TEST_P(DispatcherRights, RefuseOrRun) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    const RightsCase& c = GetParam();
    // The logged-in user's own rights would decide the outcome if they stayed. After clearing, the
    // entries of the case are the only ones, and a command without an entry has none at all.
    security::gDicPerm.clear();
    for (const auto& [command, letters] : c.rights) {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = command;
        perm.PermString = QString::fromLatin1(letters);
        security::gDicPerm.insert(perm.Key(), perm);
    }
    std::unique_ptr<dlgCustomer> window = Document(3);
    window->SetMsgID(c.windowMsgID);
    window->grdPage()->SetRow(1);
    // Opening the list happens before this count, so a message from it would not be mistaken for
    // one of the command's. The same holds for the forms counted below.
    const qsizetype before = session.Ui().Messages().size();
    const int formsBefore = InputFormsShown(session);
    CloseNextInputForm(session);
    window->WinCmdMsg(c.command);
    // Joined into one text and turned into a std::string, so a failure prints the messages
    // readably instead of as raw objects.
    EXPECT_EQ(session.Ui().Messages().mid(before).join('|').toStdString(), c.shown.join('|').toStdString()) << c.what;
    EXPECT_EQ(InputFormsShown(session) - formsBefore, c.inputForms) << c.what;
    EXPECT_EQ(window->GetMsgID(), c.msgIDAfter) << c.what;
}

// Uses kGrant and therefore has to stay below it: objects at namespace scope in one file are
// initialised in the order they are defined.
const QString kRefused = QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！") + kGrant;

// The cases run on the member list, whose records go by command 1133, while 1189 is the id the
// window itself was opened with. For deleting, AAAX on 1133 refuses even with 1189 fully allowed,
// and AAAA on 1133 goes on to the question. Batch change and import start from window id 0 and
// leave 1133 behind, even when refused; the cases starting from 1189 leave it as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatcherRights,
    ::testing::Values(
        RightsCase{"an id the window does not serve", 1064, 0, {}, {}, 0},
        RightsCase{"batch change checks 1133 and keeps it",
                   Id(ListCommand::BatchChange),
                   0,
                   {{1133, "AAAAAXXXXXXXXXX"}},
                   {QStringLiteral("用户Admin需要有会员管理操作【执行】权限,才能批量修改数据！") + kGrant},
                   1133},
        RightsCase{"import names the list",
                   1076,
                   0,
                   {{1133, "AAAAAXXXXXXXXXX"}},
                   {QStringLiteral("用户Admin需要有会员管理操作【执行】权限,才能批量导入数据！") + kGrant},
                   1133},
        RightsCase{"group rights need both commands", 1034, 0, {{1073, "AAAAAAA"}, {1249, "XXXXXXX"}},
                   {kRefused}, 0},
        RightsCase{"deleting a group needs both too",
                   1037,
                   0,
                   {{1249, "XXXXXXX"}},
                   {QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！"
                                   "在【文件】-【操作员管理】或【用户管理】可以设置权限管理！")},
                   0},
        RightsCase{"deleting records needs the record right even when the window's own allows",
                   1137,
                   1189,
                   {{1133, "AAAXXXXXXXXXXXX"}, {1189, "AAAAAAAAAAAAAAA"}},
                   {kRefused},
                   1189},
        RightsCase{"deleting with both rights goes on to the record operations",
                   1137,
                   1189,
                   {{1133, "AAAAXXXXXXXXXXX"}},
                   {QStringLiteral("是否删除下列行？删除后数据将不可恢复：                         \r\r M0001 陈晓 女 "
                                   "13800010001 1200  可用 0 0\r")},
                   1189},
        RightsCase{"copy-add is an add: the add right copies, though no right holds position 8",
                   1135,
                   1189,
                   {{1133, "XXXXXXXXXXXXXXX"}, {1189, "AAXXXXXXXXXXXXX"}},
                   {},
                   1189,
                   1},
        RightsCase{"copy-add without the add right is refused", 1135, 1189, {{1189, "AXAAAAAAAAXXXXX"}},
                   {kRefused}, 1189},
        RightsCase{"changing a member's card asks no right: the form gets no command id",
                   Id(ListCommand::ChangeCard),
                   1189,
                   {{1133, "XXXXXXXXXXXXXXX"}, {1189, "XXXXXXXXXXXXXXX"}},
                   {},
                   1189,
                   1},
        RightsCase{"re-coding is refused only by a right that lacks execution",
                   1159,
                   1189,
                   {{1133, "AAAAAXXXXXXXXXX"}},
                   {kRefused},
                   1189},
        RightsCase{"re-coding runs where the user's rights hold no entry for it",
                   1159,
                   1189,
                   {},
                   {},
                   1189}));

TEST(ListWindow, MemberCardsAskForTheCardsOwnPassword) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // Member 2 gets the hash of 8888, in the form a card password is stored and compared. Member 1
    // is left without one, so the two kinds of card can be tested side by side.
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update Member Set Pwd=? Where ID=2"), {security::HashPassword(QStringLiteral("8888"))});
    std::unique_ptr<dlgCustomer> members = Document(3);
    // Sets up the answer to the next password box; it does not open one. The entry is captured by
    // value because the inner function runs later, when the command asks, and the argument of this
    // call is gone by then.
    const auto typePassword = [&](const QString& entry) {
        session.OnNextModal([entry](QDialog& dialog) {
            auto* input = qobject_cast<dlgInput*>(&dialog);
            ASSERT_NE(input, nullptr) << dialog.objectName().toStdString();
            input->txtEdit->setText(entry);
            input->cmdOK_Click();
        });
    };
    // Read from the database and not from the grid, so a refused entry is proved to have written
    // nothing.
    const auto flag = [](long id) {
        return Scalar(QStringLiteral("Select UseFlag From Member Where ID=%1").arg(id)).toString();
    };

    // M0001 has no card password: anything typed is refused, an empty entry
    // opens it.
    members->grdPage()->SetRow(1);
    typePassword(QStringLiteral("1234"));
    members->WinCmdMsg(Id(ListCommand::ReportCardLost));
    EXPECT_EQ(session.Ui().Messages().last(), QStringLiteral("密码错误，请重新输入！"));
    EXPECT_EQ(flag(1), QStringLiteral("可用"));
    typePassword(QString());
    members->WinCmdMsg(Id(ListCommand::ReportCardLost));
    EXPECT_EQ(flag(1), QStringLiteral("不可用"));
    // The grid's cell has to follow the database without the test reloading the list.
    EXPECT_EQ(Column(*members, "UseFlag").first(), QStringLiteral("不可用"));
    typePassword(QString());
    // The password is asked for first and the card's state is looked at afterwards, so even a card
    // already reported lost uses up one password box.
    members->WinCmdMsg(Id(ListCommand::ReportCardLost));
    EXPECT_EQ(session.Ui().Messages().last(), QStringLiteral("该卡已经挂失!"));

    // M0002's card has its own password: neither an empty nor a wrong entry
    // passes.
    members->grdPage()->SetRow(2);
    for (const QString& wrong : {QString(), QStringLiteral("8889")}) {
        typePassword(wrong);
        members->WinCmdMsg(Id(ListCommand::ReportCardLost));
        EXPECT_EQ(session.Ui().Messages().last(), QStringLiteral("密码错误，请重新输入！")) << wrong.toStdString();
        EXPECT_EQ(flag(2), QStringLiteral("可用")) << wrong.toStdString();
    }
    typePassword(QStringLiteral("8888"));
    members->WinCmdMsg(Id(ListCommand::ReportCardLost));
    EXPECT_EQ(flag(2), QStringLiteral("不可用"));
    typePassword(QStringLiteral("8888"));
    members->WinCmdMsg(Id(ListCommand::CancelCardLost));
    EXPECT_EQ(flag(2), QStringLiteral("可用"));

    // Any other list has no member cards.
    std::unique_ptr<dlgCustomer> customers = Document(2);
    customers->grdPage()->SetRow(1);
    customers->WinCmdMsg(Id(ListCommand::ReportCardLost));
    // Seven boxes were opened: three for M0001 (1234 and two empty entries), two wrong ones and
    // one right one for M0002, and one to cancel the loss. The attempt on the customer list adds
    // none, so it stopped before asking.
    EXPECT_EQ(session.ModalsShown().count(QStringLiteral("dlgInput")), 7);
}

TEST(ListWindow, EditsWriteOnlyTheirOwnRecordAndTheApprovalBoxesStayExclusive) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    platform::db::DbGate11* db = core::gDbAdo.get();
    // The apostrophe would end a text literal if the value were pasted into the statement. Reading
    // the same text back shows it was stored whole.
    EXPECT_TRUE(objlist::WriteCellBack(db, QStringLiteral("HTB"), QStringLiteral("Name"), QStringLiteral("O'Brien 合同"), 2));
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From HTB Where ID=2")).toString(), QStringLiteral("O'Brien 合同"));
    EXPECT_FALSE(objlist::WriteCellBack(db, QStringLiteral("HTB"), QStringLiteral("Name"), QStringLiteral("x"), 0))
        << "a row without an ID writes nothing";
    // Keys that begin with @ belong to columns added to the grid, such as the approval boxes, and
    // not to the record table, so nothing may be written for them even with a valid ID.
    EXPECT_FALSE(objlist::WriteCellBack(db, QStringLiteral("HTB"), QStringLiteral("@AuthNote"), QStringLiteral("x"), 2));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB Where Name='x'")).toInt(), 0);

    // A batch-approval grid: pass and no-pass exclude each other; locked rows refuse.
    dlgCustomer& window = *StartWindow(session);
    platform::grid::GridControl& grid = *window.grdPage();
    // Adds the approval columns to the ordinary contracts grid, which is enough for the edit
    // handlers, since they find these columns by key. The lock column and both boxes are needed
    // before row 3 can be locked below.
    for (const char* key : {"@IsLock", "@AuthNoPass", "@AuthPass"}) {
        grid.SetCols(grid.Cols() + 1);
        grid.SetColKey(grid.Cols() - 1, QString::fromLatin1(key));
    }
    const int pass = grid.ColIndex(QStringLiteral("@AuthPass"));
    const int noPass = grid.ColIndex(QStringLiteral("@AuthNoPass"));
    grid.SetTextMatrix(3, grid.ColIndex(QStringLiteral("@IsLock")), QStringLiteral("1"));
    bool cancel = false;
    window.grdPage_BeforeEdit(2, pass, cancel);
    EXPECT_FALSE(cancel);
    window.grdPage_BeforeEdit(3, pass, cancel);
    EXPECT_TRUE(cancel) << "a locked row";
    // Row 3 left the flag at true. Without the reset the next check would pass even if the handler
    // did nothing.
    cancel = false;
    window.grdPage_BeforeEdit(2, grid.ColIndex(QStringLiteral("Name")), cancel);
    EXPECT_TRUE(cancel) << "data cells are not edited in the list";

    // Cells read as the grid writes its check boxes.
    const auto cells = [&](int col) { return listtest::GridColumn(grid, col == pass ? "@AuthPass" : "@AuthNoPass"); };
    grid.SetTextMatrix(2, noPass, QStringLiteral("True"));
    grid.SetTextMatrix(3, noPass, QStringLiteral("True"));
    // The tick is written as "1" here and as "True" elsewhere. Both have to count as ticked, and
    // the handler then clears the other box of the row to "False".
    grid.SetTextMatrix(2, pass, QStringLiteral("1"));
    window.grdPage_AfterEdit(2, pass);
    EXPECT_EQ(grid.TextMatrix(2, noPass), QStringLiteral("False"));
    EXPECT_EQ(grid.TextMatrix(3, noPass), QStringLiteral("True")) << "only the edited row";
    grid.SetTextMatrix(3, pass, QStringLiteral("False"));
    window.grdPage_AfterEdit(3, pass);
    EXPECT_EQ(grid.TextMatrix(3, noPass), QStringLiteral("True")) << "an untick on a later row changes nothing else";

    grid.SetTextMatrix(1, pass, QStringLiteral("1"));
    window.grdPage_AfterEdit(1, pass);
    const int rows = listtest::DataRows(window);
    // Row 1 stands for the whole column: its tick is copied to the other rows and written as
    // "True", and the opposite box is cleared everywhere. Row 3 is locked and still takes part, so
    // the lock stops editing a cell but not this copying.
    EXPECT_EQ(cells(pass), QStringList(rows, QStringLiteral("True"))) << "the first row's tick goes to every row";
    EXPECT_EQ(cells(noPass), QStringList(rows, QStringLiteral("False")));
    // Sets one opposite box after the whole column was cleared, so the untick below has something
    // it could wrongly touch.
    grid.SetTextMatrix(4, noPass, QStringLiteral("True"));
    grid.SetTextMatrix(1, pass, QStringLiteral("False"));
    window.grdPage_AfterEdit(1, pass);
    EXPECT_EQ(cells(pass), QStringList(rows, QStringLiteral("False"))) << "and so does its untick";
    EXPECT_EQ(grid.TextMatrix(4, noPass), QStringLiteral("True")) << "leaving the other column alone";
}

TEST(ListWindow, ViewOnlyListsOpenNothingOnDoubleClick) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    dlgCustomer view;
    view.Init(2);
    view.SetBrowState(1);
    view.SetLoadAll(1);
    view.Form_Load();
    view.grdPage()->SetRow(1);
    view.grdPage_DblClick();
    EXPECT_TRUE(session.Ui().Messages().isEmpty());
    EXPECT_FALSE(session.ModalsShown().contains(QStringLiteral("dlgInputEx")));

    EXPECT_EQ(InputFormsShown(session), 0);

    dlgCustomer edit;
    edit.Init(2);
    edit.SetLoadAll(1);
    edit.Form_Load();
    edit.grdPage()->SetRow(1);
    // Needed here because this list does open the form, and the double click would otherwise wait
    // for it. The view-only list above gets no such handler, as nothing may open there.
    CloseNextInputForm(session);
    edit.grdPage_DblClick();
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
    EXPECT_EQ(InputFormsShown(session), 1) << "an ordinary list opens the record in the input form";
    // Opening the record gives the window the command id of the customers' menu entry, the one the
    // menu tests pick.
    EXPECT_EQ(edit.GetMsgID(), 1213);
}

// The code lists of the navigation tree are chosen in the type-list editor,
// which another part of the system provides: here it is played by an opener
// that ticks one list and hands it back.
TEST(ListWindow, TheChosenNavigationListsAreKeptForTheNextOpening) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    QVariantList preset;
    // Takes the place of the editor: the function gets the request instead of a window being
    // built, notes the last set-up call's arguments and answers through the receiver. The any_cast
    // again needs the exact pointer type. True reports the window as opened.
    shell::RegisterWindowOpener(shell::WindowKind::Dictionary, [&](const shell::WindowRequest& request) {
        preset = request.setUp.back().args;
        EXPECT_EQ(request.show, shell::WindowShow::Modal);
        (*std::any_cast<objlist::NavIndexReceiver*>(&request.receiver))->SetNavIndex(QStringLiteral("75"));
        return true;
    });
    dlgCustomer& window = *StartWindow(session);
    window.WinCmdMsg(shell::Id(shell::Command::NavigationSettings));
    // The opener refers to a local variable of this test and is registered for the whole process,
    // so it has to go before the test ends.
    shell::UnregisterWindowOpener(shell::WindowKind::Dictionary);
    EXPECT_EQ(preset, (QVariantList{true, QStringLiteral("74,75")})) << "the editor opens with the present lists ticked";
    EXPECT_FALSE(window.treeNavigate()->Nodes().Exists(QStringLiteral("74K")));
    EXPECT_TRUE(window.treeNavigate()->Nodes().Exists(QStringLiteral("75K")));

    // A second document is made from scratch, so list 74 can be missing from it only if the choice
    // was stored and read again. The check before this one covers the window that was already
    // open.
    std::unique_ptr<dlgCustomer> again = Document(4);
    EXPECT_FALSE(again->treeNavigate()->Nodes().Exists(QStringLiteral("74K")));
    EXPECT_TRUE(again->treeNavigate()->Nodes().Exists(QStringLiteral("75K")));
}

// The chosen lists go where the window's set-up reads them back: the record
// type's DBTblList row when the structure has such rows and the type has one,
// else the definition row the window was opened from.
TEST(ListWindow, TheChosenNavigationListsAreStoredWhereTheSetUpReadsThemBack) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    const long shippedVersion = core::gSysVer;
    const auto text = [](const char* sql, qlonglong key) {
        const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(QString::fromLatin1(sql), {key});
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
    };
    // Set up just to learn the record type of soft id 4, which the DBTblList rows of the cases
    // have to carry.
    dlgCustomer probe;
    probe.Init(4);
    const qlonglong gridType = probe.State().gridType;
    // Version 5 with a row for the type stores there, and without one falls back to SoftParm.
    // Version 1 goes to SoftParm although the type has a row. A window opened from a DBTblList row
    // writes to that row by its ID, whatever the type's row says.
    struct Case {
        long sysVer;
        bool typeRow;       // the record type has a DBTblList row
        bool fromDBTblList; // opened by InitEx on DBTblList row 5101
        const char* where;  // SoftParm | DBTblList by GridType | DBTblList by ID
    } const cases[] = {
        {5, true, false, "DBTblList by GridType"},
        {5, false, false, "SoftParm"},
        {1, true, false, "SoftParm"},
        {1, true, true, "DBTblList by ID"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Gives the rounds the lists 80, 81, 82 and 83. With one value for all of them, a value
        // left by an earlier round could pass for a new write.
        const QString list = QString::number(80 + n++);
        core::gSysVer = c.sysVer;
        // Clears the type's rows from the round before, so row 9401 can be inserted again and the
        // case without a row really has none. Row 5101 is spared because the last case is opened
        // from it.
        core::gDbSys->ExecSqlParams(QStringLiteral("Delete From DBTblList Where GridType=? And ID<>5101"), {gridType});
        if (c.typeRow) {
            ASSERT_TRUE(core::gDbSys->ExecSqlParams(
                QStringLiteral("Insert Into DBTblList (ID, GridType, tblName) Values (9401, ?, 'HTB')"), {gridType}));
        }
        dlgCustomer window;
        QString table = QStringLiteral("DBTblList");
        if (c.fromDBTblList)
            window.InitEx(5101, table);
        else
            window.Init(4);
        window.StoreNavIndex(list);
        const QString inSoftParm = text("Select StrNavIndex From SoftParm Where SoftID=?", 4);
        const QString byGridType = text("Select StrNavIndex From DBTblList Where ID=?", 9401);
        const QString byID = text("Select StrNavIndex From DBTblList Where ID=?", 5101);
        const QString where = QString::fromLatin1(c.where);
        // Each of the three checks compares two truths, so the list must stand in the expected
        // place and must be absent from the other two.
        EXPECT_EQ(inSoftParm == list, where == QLatin1String("SoftParm")) << c.where << " " << c.sysVer;
        EXPECT_EQ(byGridType == list, where == QLatin1String("DBTblList by GridType")) << c.where << " " << c.sysVer;
        EXPECT_EQ(byID == list, where == QLatin1String("DBTblList by ID")) << c.where << " " << c.sysVer;
        // The window opened from row 5101 is left out, because Init(4) starts from the SoftParm
        // row and would not read that one back.
        if (!c.fromDBTblList) {
            dlgCustomer again;
            again.Init(4);
            EXPECT_EQ(again.State().nav.navIndex, list) << "read back: " << c.where << " " << c.sysVer;
        }
    }
    core::gSysVer = shippedVersion;
}

// The one view-only list whose records an administrator may still open
// decides by the user's rights, not by the user's name.
TEST(ListWindow, AViewOnlyListOpensItsRecordForAnAdministratorOnly) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // A definition added for this test: soft id 9114 with record type 5114, laid over the customer
    // table so that the list has records to open.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral(
        "Insert Into SoftParm (SoftID, Caption, GridType, TableName) Values (9114, '资产日志', 5114, 'Pub_Customer')")));
    const auto doubleClick = [&session] {
        CloseNextInputForm(session);
        dlgCustomer view;
        view.Init(9114);
        view.SetBrowState(1);
        view.SetShowNav(true);
        view.SetLoadAll(1);
        view.Form_Load();
        view.grdPage()->SetRow(1);
        view.State().curID = 1; // the row's record: a record opens only when the row names one
        view.grdPage_DblClick();
    };
    doubleClick();
    EXPECT_EQ(InputFormsShown(session), 1) << "Admin holds the administrator's rights";

    // Refuses the user all operations of command 1249 while the login stays the same. The two
    // double clicks then differ in the rights alone, and the total of forms must stay at one.
    security::clsPerm refused;
    refused.UserID = security::gPermUserID;
    refused.MsgID = 1249;
    refused.PermString = QStringLiteral("XXXXXXXXXXXXXXX");
    security::gDicPerm.insert(refused.Key(), refused);
    doubleClick();
    EXPECT_EQ(InputFormsShown(session), 1) << "the same user without them opens nothing";
}

} // namespace

namespace {

using objlist::ListState;

// A customer list without the left pane over `count` new customers P00...,
// shown `pageSize` rows a page.
std::unique_ptr<dlgCustomer> PagedCustomers(int count, const QString& pageSize) {
    // The number is padded to two digits, P00 to P34 for 35 customers, so sorting the codes as
    // text gives the same order as counting.
    for (int i = 0; i < count; ++i)
        core::gDbAdo->ExecSql(
            QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('P%1', '页%1')").arg(i, 2, 10, QLatin1Char('0')));
    auto window = std::make_unique<dlgCustomer>();
    window->Init(2);
    window->SetShowNav(false);
    // The fixed condition keeps the customers already in the table out of the list, so the page
    // counts follow from the argument alone. It has to be set before Form_Load, which runs the
    // first load.
    window->SetSqlCont(QStringLiteral("Code Like 'P%'"));
    window->Form_Load();
    window->txtPageSize()->setText(pageSize);
    // The first load came before the page size was typed in, so the list is loaded once more to
    // use it.
    window->LoadMainRSToGrid(QString(), 0);
    return window;
}

// Column 0 holds the row's number in the whole list and not on the page, so it tells which page is
// shown: with ten rows a page, the second one starts at 11.
QString FirstNumber(const dlgCustomer& window) {
    return window.grdPage()->TextMatrix(window.grdPage()->FixedRows(), 0);
}

} // namespace

TEST_P(ListWindowOnEngines, TheListShowsOnePageAtATimeNumberedInTheWholeList) {
    MainWindowSession& session = *this->session;
    std::unique_ptr<dlgCustomer> list = PagedCustomers(35, QStringLiteral("10"));
    dlgCustomer& window = *list;
    const ListState& state = window.State();
    EXPECT_EQ(DataRows(window), 10);
    // 35 records at ten a page make three full pages and one of five, hence four.
    EXPECT_EQ(window.lblPageInfo()->text(), QStringLiteral("当前页[1]共[4]页：共[35]条记录"));
    EXPECT_GT(state.curID, 0) << "the first row is selected";
    EXPECT_FALSE(state.pages.held) << "only the page shown is read, never the whole list";

    // Every record on exactly one page.
    QStringList codes = Column(window, "Code");
    for (int page = 2; page <= 4; ++page) {
        window.tbrPage_ButtonClick(QStringLiteral("Next"));
        EXPECT_EQ(FirstNumber(window), QString::number((page - 1) * 10 + 1)) << "page " << page;
        codes += Column(window, "Code");
    }
    EXPECT_EQ(DataRows(window), 5) << "the last page holds the remainder";
    codes.sort();
    QStringList all;
    for (int i = 0; i < 35; ++i)
        all << QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(codes, all);

    const QStringList lastPage = Column(window, "Code");
    // Going on from the last page must leave its rows in place and just tell the user; going back
    // from the first page is checked the same way below.
    window.tbrPage_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(Column(window, "Code"), lastPage);
    window.tbrPage_ButtonClick(QStringLiteral("First"));
    EXPECT_EQ(FirstNumber(window), QStringLiteral("1"));
    window.tbrPage_ButtonClick(QStringLiteral("Pre"));
    EXPECT_EQ(session.Ui().Messages(), (QStringList{QStringLiteral("已经是最末页了"), QStringLiteral("已经是最前页了")}));

    // A size typed in the box serves the page commands; a load takes at least 10.
    window.txtPageSize()->setText(QStringLiteral("5"));
    // The list was at page 1, so with five rows a page the next page starts at (2 - 1) * 5 + 1 =
    // 6. The label still says four pages, because the page count comes from the last load with ten
    // a page and is not worked out again by the page commands.
    window.tbrPage_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(DataRows(window), 5);
    EXPECT_EQ(FirstNumber(window), QStringLiteral("6"));
    EXPECT_EQ(window.lblPageInfo()->text(), QStringLiteral("当前页[2]共[4]页：共[35]条记录"));
    EXPECT_EQ(window.mcurPage(), 0) << "the navigation pane's page number is not the list's own";
    EXPECT_TRUE(window.LoadMainRSToGrid(QString(), 0));
    // The load raises the five to its minimum of ten for its own use but leaves the typed value in
    // the box.
    EXPECT_EQ(DataRows(window), 10);
    EXPECT_EQ(window.txtPageSize()->text(), QStringLiteral("5"));

    // Nothing found: no row, no record selected, and the commands say so.
    EXPECT_TRUE(window.LoadMainRSToGrid(QStringLiteral("1=0"), 0));
    EXPECT_EQ(DataRows(window), 0);
    // -1 marks that no record is selected. The ID of the row shown before must not survive an
    // empty result, or a later command would act on a record that is no longer listed.
    EXPECT_EQ(state.curID, -1);
    EXPECT_EQ(window.lblPageInfo()->text(), QStringLiteral("当前页[1]共[0]页：共[0]条记录"));
    // Page 1 of none is not the last page: "Next" says there are no records
    // and moves on.
    window.tbrPage_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(session.Ui().Messages().mid(2), (QStringList{QStringLiteral("无数据库记录")}));
    EXPECT_EQ(DataRows(window), 0);
    EXPECT_EQ(window.lblPageInfo()->text(), QStringLiteral("当前页[2]共[0]页：共[0]条记录"));
}

TEST_P(ListWindowOnEngines, ConditionsKeepToTheirOwnPartsAndARejectedStatementIsReported) {
    MainWindowSession& session = *this->session;
    std::unique_ptr<dlgCustomer> list = PagedCustomers(3, QStringLiteral("200"));
    dlgCustomer& window = *list;

    // An Or in the fixed condition cannot widen the caller's condition.
    window.SetSqlCont(QStringLiteral("Code='P01' Or Code='P02'"));
    // And binds tighter than Or. Joined without brackets, the fixed part's Or would let P02
    // through whatever the caller asked for; with each part kept together, P01 is left.
    EXPECT_TRUE(window.LoadMainRSToGrid(QStringLiteral("Code='P01'"), 0));
    EXPECT_EQ(Column(window, "Code"), QStringList{QStringLiteral("P01")});
    // A caller's condition beginning with "and" stands after 1=1.
    EXPECT_TRUE(window.LoadMainRSToGrid(QStringLiteral(" and Code='P02'"), 0));
    EXPECT_EQ(Column(window, "Code"), QStringList{QStringLiteral("P02")});

    // A group list without a group finds nothing rather than failing.
    window.SetSqlCont(QString());
    window.State().parentKey = QStringLiteral("GroupID");
    // A lone comma is a group selection without any number. Put into an In list as it stands, it
    // would be a syntax error, so the load has to turn it into a condition that finds nothing.
    window.State().nav.nodeIndexs = QStringLiteral(",");
    EXPECT_TRUE(window.LoadMainRSToGrid(QString(), 0));
    EXPECT_EQ(DataRows(window), 0);
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();

    // The database's refusal is shown and logged, not an empty list in silence.
    EXPECT_FALSE(window.LoadMainRSToGrid(QStringLiteral("NoSuchColumn=1"), 0));
    ASSERT_EQ(session.Ui().Messages().size(), 1);
    EXPECT_TRUE(session.Ui().Messages().first().startsWith(QStringLiteral("数据加载失败："))) << session.Ui().Messages().first().toStdString();
    QFile log(session.Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("LoadMainRSToGrid")));
}

TEST_P(ListWindowOnEngines, SearchedTextsKeepTheirHashSigns) {
    MainWindowSession& session = *this->session;
    dlgCustomer& window = *StartWindow(session);
    // The name holds a date between hash signs, the very form that a condition's date literal has.
    // The search below must find it as text, while the same form in a caller's condition further
    // down has to become a date.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Update HTB Set Name='采购 #2026-01-05# 批' Where Code='HT2026003'")));

    ChooseField(window, QStringLiteral("合同名称"));
    window.cmbValue()->setEditText(QStringLiteral("#2026-01-05#"));
    window.tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(Column(window, "Code"), QStringList{QStringLiteral("HT2026003")});

    // A caller's condition with a date between hash signs reads as a date on
    // either engine.
    ASSERT_TRUE(window.LoadMainRSToGrid(QStringLiteral("BillDate<#2026-01-01#"), 0));
    EXPECT_TRUE(Column(window, "Code").contains(QStringLiteral("HT2026004")));
    EXPECT_FALSE(Column(window, "Code").contains(QStringLiteral("HT2026003")));
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
}

// A contract's payment plans listed on their own, without the group pane:
// the plan opens with its contract as parent and the contract's text as its
// detail, as it does from the contract's tab.
TEST(ListWindow, ARecordOpenedFromAListWithoutItsPaneBringsItsParentRecord) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    QVariantList args;
    // Catches the request for the input form and keeps the arguments of its first set-up call. No
    // form is built, so nothing has to be closed.
    shell::RegisterWindowOpener(shell::WindowKind::InputForm, [&](const shell::WindowRequest& request) {
        args = request.setUp.front().args;
        return true;
    });
    dlgCustomer plans;
    QString table = QStringLiteral("DBTblList");
    plans.InitEx(4003, table, nullptr);
    plans.Form_Load();
    ASSERT_GT(plans.grdPage()->Rows(), plans.grdPage()->FixedRows());
    // The first data row is made current before the double click, which opens the record of the
    // current row.
    plans.grdPage()->SetRow(plans.grdPage()->FixedRows());
    plans.grdPage_DblClick();
    shell::UnregisterWindowOpener(shell::WindowKind::InputForm);

    ASSERT_GE(args.size(), 8);
    const platform::db::RecordsetPtr plan = core::gDbAdo->OpenRsParams(
        QStringLiteral("Select ObjID From HT_SFJH Where ID=?"), {qlonglong(plans.State().curID)});
    ASSERT_TRUE(plan && !plan->Eof());
    // Argument 6 is the parent's recordset and argument 7 the name of its table; the size check
    // above covers both. The parent's ID is compared with the ObjID read from the plan's own
    // record, so it must be this plan's contract and not just some contract.
    const auto parent = args[6].value<platform::db::RecordsetPtr>();
    ASSERT_TRUE(parent && !parent->Eof()) << "the plan's contract goes with it";
    EXPECT_EQ(parent->Value(QStringLiteral("ID")).toLongLong(), plan->Value(QStringLiteral("ObjID")).toLongLong());
    EXPECT_EQ(args[7].toString(), QStringLiteral("HTB"));
}
