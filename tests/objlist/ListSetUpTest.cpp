#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowSession.h"

#include "objlist/ListCommandIds.h"
#include "objlist/ListState.h"
#include "objlist/dlgCustomer.h"

#include "core/Connections.h"
#include "core/StructureVersions.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "shell/frmMain.h"
#include "windows/WindowRegistry.h"

#include <QDialog>

#include <gtest/gtest.h>

// What a list window takes from its definition rows before it loads, the
// first look at a list without its left pane, and what the list grid's
// handlers decide for the grid.
namespace {

using objlist::dlgCustomer;
using objlist::ListCommand;
using testsupport::MainWindowSession;

class PickRecorder : public shell::ListPickReceiver {
public:
    void SetControlText(const QString& code, const QString& name, long id) override {
        picked << code + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(id);
    }
    void SetSelGroup(long id, const QString& name, const QString& table) override {
        groups << QString::number(id) + QLatin1Char('|') + name + QLatin1Char('|') + table;
    }
    QStringList picked;
    QStringList groups;
};

void ExecOnDefinitions(const QString& sql) { ASSERT_TRUE(core::gDbSys->ExecSql(sql)) << sql.toStdString(); }

// Restores the configuration database's structure version a test changes.
class SysVerGuard {
public:
    SysVerGuard() : mSaved(core::gSysVer) {}
    ~SysVerGuard() { core::gSysVer = mSaved; }

private:
    long mSaved;
};

// An order type's row names its navigation lists; the record type's own row
// (by grid type) decides them instead whenever it exists, also with none,
// and brings the record type's right, group field, report and pages. Number
// columns are read rounded to whole numbers.
TEST(ListSetUp, TheRecordTypesRowDecidesTheNavigationListsEvenWhenItHoldsNone) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    const SysVerGuard sysVer;
    struct Case {
        const char* name;
        long gridType;
        bool typeRow;          // a DBTblList row for the grid type
        const char* typeNav;   // its StrNavIndex, nullptr for none
        long sysVer;
        const char* nav;
        long msgID;
        const char* tgField;
        const char* rptFile;
    };
    const Case cases[] = {
        {"no row of the record type", 9901, false, nullptr, 3, "74,75", 7, "OT", ""},
        {"the row holds no lists", 9902, true, nullptr, 3, "", 1133, "DT", "d.tab"},
        {"the row holds an empty text", 9903, true, "", 3, "", 1133, "DT", "d.tab"},
        {"the row holds its own lists", 9904, true, "76", 3, "76", 1133, "DT", "d.tab"},
        {"an old configuration database", 9905, true, "", 1, "74,75", 7, "OT", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExecOnDefinitions(QStringLiteral("Insert Into OrderList (ID, OrderType, Caption, tblName, TableView, TGField, StrNavIndex, "
                               "GridType, GridTypeG) Values (%1, '2.6', '单据', 'Bill_Main', 'V_Bill', 'OT', '74,75', %1, "
                               "'12.6')")
                    .arg(c.gridType));
        if (c.typeRow)
            ExecOnDefinitions(QStringLiteral("Insert Into DBTblList (GridType, StrNavIndex, MsgID, TGField, RptFileName, PropIDList) "
                                   "Values (%1, %2, '1132.6', 'DT', 'd.tab', '5')")
                        .arg(c.gridType)
                        .arg(c.typeNav ? QLatin1Char('\'') + QString::fromUtf8(c.typeNav) + QLatin1Char('\'')
                                       : QStringLiteral("Null")));
        core::gSysVer = c.sysVer;
        dlgCustomer window;
        window.SetMsgID(7);
        QString table = QStringLiteral("OrderList");
        window.InitEx(c.gridType, table, nullptr);
        const objlist::ListState& s = window.State();
        EXPECT_EQ(s.nav.navIndex, QString::fromUtf8(c.nav));
        EXPECT_EQ(window.GetMsgID(), c.msgID);
        EXPECT_EQ(s.tgField, QString::fromLatin1(c.tgField));
        EXPECT_EQ(s.rptFileName, QString::fromLatin1(c.rptFile));
        EXPECT_EQ(s.orderType, 3);
        EXPECT_EQ(s.gridTypeG, 13);
        EXPECT_EQ(window.GetGridTye(), c.gridType);
    }
}

// 选择该分组 in a picker hands the chosen group to the caller as a group,
// with the group table, and leaves the picker open.
TEST(ListSetUp, APickerHandsTheChosenGroupBackAsAGroup) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    PickRecorder receiver;
    dlgCustomer picker;
    picker.Init(2, &receiver);
    picker.SetLoadAll(1);
    picker.Form_Load();
    const QString name = picker.treeGroup()->Nodes().Item(QStringLiteral("2K")).Text();
    picker.treeGroup()->SetSelectedItem(picker.treeGroup()->Nodes().Item(QStringLiteral("2K")));
    picker.WinCmdMsg(Id(ListCommand::ReturnGroup));
    EXPECT_EQ(receiver.groups, QStringList{QStringLiteral("2|") + name + QStringLiteral("|Pub_CusGroup")});
    EXPECT_TRUE(receiver.picked.isEmpty()) << receiver.picked.join(';').toStdString();
}

// A module's document remembered on the group that stands for all its
// groups opens with an empty list until the user picks a group.
TEST(ListSetUp, ADocumentRememberedOnAllItsGroupsWaitsForAGroup) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // One top group: it stands for every group.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Update HT_Group Set ParentID=1 Where ID<>1 And ParentID=0")));
    {
        std::unique_ptr<dlgCustomer> first = listtest::Document(4);
        ASSERT_NE(first, nullptr);
        first->treeGroup_NodeClick(QStringLiteral("1K"));
        first->Form_Unload();
    }
    std::unique_ptr<dlgCustomer> again = listtest::Document(4);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(listtest::DataRows(*again), 0);
    again->treeGroup_NodeClick(QStringLiteral("3K"));
    EXPECT_GT(listtest::DataRows(*again), 0);
}

// The caller names the definition table: an empty name reads TypeList and
// hands the name back; a table of its own is read as TypeList is.
TEST(ListSetUp, TheDefinitionTableIsTheOneTheCallerNames) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    ExecOnDefinitions(QStringLiteral("Create Table TypeListOwn (ID Integer, Name Varchar(50), TableGroup Varchar(50), "
                                     "ParentKey Varchar(50), TableName Varchar(50), ViewName Varchar(50), GridType Integer, "
                                     "GridTypeG Integer)"));
    ExecOnDefinitions(QStringLiteral("Insert Into TypeListOwn Values (9911, '自定类型', 'Pub_CusGroup', 'GroupID', "
                                     "'Pub_Customer', 'V_Own', 9912, 9913)"));
    dlgCustomer own;
    QString table = QStringLiteral("TypeListOwn");
    own.InitEx(9911, table, nullptr);
    const objlist::ListState& s = own.State();
    EXPECT_EQ(s.caption, QStringLiteral("自定类型"));
    EXPECT_EQ(own.GetTableGroup(), QStringLiteral("Pub_CusGroup"));
    EXPECT_EQ(s.parentKey, QStringLiteral("GroupID"));
    EXPECT_EQ(own.GetTableName(), QStringLiteral("Pub_Customer"));
    EXPECT_EQ(s.viewName, QStringLiteral("V_Own"));
    EXPECT_EQ(own.GetGridTye(), 9912);
    EXPECT_EQ(s.gridTypeG, 9913);
    EXPECT_EQ(s.defTable, QStringLiteral("TypeListOwn"));

    dlgCustomer typeList;
    QString none;
    typeList.InitEx(9911, none, nullptr);
    EXPECT_EQ(none, QStringLiteral("TypeList"));
    EXPECT_EQ(typeList.State().defTable, QStringLiteral("TypeList"));
}

// A picker's type is its soft id + 10 until its row names one; a row whose
// table lacks the column leaves it, and a fraction in the row rounds.
TEST(ListSetUp, APickersGridTypeComesFromItsRowWhenTheRowHasOne) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    PickRecorder receiver;
    ExecOnDefinitions(QStringLiteral("Insert Into SoftParm (SoftID, Caption, TableName, GridType) Values (9906, '试', 'Pub_Customer', "
                           "'9904.6')"));
    ExecOnDefinitions(QStringLiteral("Insert Into SoftParm (SoftID, Caption, TableName, GridType) Values (9907, '试', 'Pub_Customer', "
                           "'9904.4')"));
    for (const auto& [softID, gridType] : {std::pair{9906L, 9905L}, std::pair{9907L, 9904L}}) {
        dlgCustomer picker;
        picker.Init(softID, &receiver);
        EXPECT_EQ(picker.GetGridTye(), gridType) << softID;
    }

    ExecOnDefinitions(QStringLiteral("Alter Table SoftParm Drop Column GridType"));
    dlgCustomer picker;
    picker.Init(2, &receiver);
    EXPECT_EQ(picker.GetGridTye(), 12) << "a row without the column keeps the picker's own type";
    EXPECT_EQ(picker.State().caption, QStringLiteral("客户管理")) << "the other columns are still read";
}

// Without the left pane and without a fixed condition a list not joined to
// its group table shows the newest 50 rows; a fixed condition shows all it
// meets.
TEST(ListSetUp, WithoutItsPaneAListFirstShowsItsNewestFiftyRows) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    ExecOnDefinitions(QStringLiteral("Update SoftParm Set TableGroup='' Where SoftID=2"));
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(core::gDbAdo->ExecSql(
            QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('X%1', 'N%1')").arg(i, 2, 10, QLatin1Char('0'))));
    for (const auto& [condition, rows] : {std::pair{"", 50}, std::pair{"Code Like 'X%'", 60}}) {
        SCOPED_TRACE(condition);
        dlgCustomer window;
        window.Init(2);
        window.SetShowNav(false);
        window.SetSqlCont(QString::fromLatin1(condition));
        window.Form_Load();
        EXPECT_EQ(listtest::DataRows(window), rows);
        if (rows == 50) {
            EXPECT_EQ(listtest::GridColumn(*window.grdPage(), "Code").value(0), QStringLiteral("X59"));
        }
    }
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
}

// A picker hands the rows back in the order the user picked them, and all of
// them leave its list.
TEST(ListSetUp, APickerHandsRowsBackInThePickingOrder) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    PickRecorder receiver;
    QStringList rowsAfterPick;
    session.OnNextModal([&](QDialog& dialog) {
        auto* list = dialog.findChild<dlgCustomer*>();
        ASSERT_NE(list, nullptr);
        list->treeGroup_NodeClick(QStringLiteral("1K"));
        ASSERT_EQ(listtest::DataRows(*list), 2);
        list->grdPage()->SetRow(2);
        list->grdPage()->SetIsSelected(1, true);
        list->grdPage_DblClick();
        rowsAfterPick = listtest::GridColumn(*list->grdPage(), "Code");
        dialog.reject();
    });
    shell::WindowRequest request;
    request.kind = shell::WindowKind::ListWindow;
    request.function = QStringLiteral("资料列表");
    request.setUp = {{QStringLiteral("Init"), {1}}, {QStringLiteral("SetMulInsert"), {1}}};
    request.show = shell::WindowShow::Modal;
    request.receiver = static_cast<shell::ListPickReceiver*>(&receiver);
    EXPECT_TRUE(shell::OpenWindow(request));
    ASSERT_EQ(receiver.picked.size(), 2);
    EXPECT_TRUE(receiver.picked[0].startsWith(QStringLiteral("V002|")));
    EXPECT_TRUE(receiver.picked[1].startsWith(QStringLiteral("V001|")));
    EXPECT_TRUE(rowsAfterPick.isEmpty());
}

// Choosing an entry of a drop-down in the list always ends the edit.
TEST(ListSetUp, TheListsCloseUpHandlerEndsTheEdit) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    dlgCustomer window;
    window.Init(2);
    window.Form_Load();
    bool finish = false;
    emit window.grdPage()->ComboCloseUp(1, 1, finish);
    EXPECT_TRUE(finish);
}

} // namespace
