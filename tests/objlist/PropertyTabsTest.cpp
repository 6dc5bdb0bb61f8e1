/*
 * Drives the list window's property area through its public commands and event handlers, then
 * checks the grids, the stored rows, the log and the messages shown. SetUp opens the contract
 * list; tests that need another list, or tab definitions written first, open their own with
 * Document or InitEx, because definitions are read when the tabs are built. Forms, questions and
 * file pickers are answered in advance through the session. Business rows go through gDbAdo and
 * definitions through gDbSys. Bill openers, order callbacks, progress display and picture settings
 * are shared by the whole process and have to be put back.
 */
#include "ListTestWindows.h"
#include "support/ErrorLogWatch.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"
#include "support/PgTestServer.h"

#include "objlist/ListCommandIds.h"
#include "objlist/AfterOrderUpdates.h"
#include "objlist/ListPages.h"
#include "objlist/ListState.h"
#include "objlist/ObjList.h"
#include "objlist/PropTabs.h"
#include "objlist/RecordRequests.h"
#include "objlist/dlgCustomer.h"

#include "billeditor/dlgOrder.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Edition.h"
#include "core/Numbers.h"
#include "core/MainWindowProgress.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ControlSources.h"
#include "core/UserOptions.h"
#include "inputform/dlgInputEx.h"
#include "startup/AccountSetParameters.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/sys/ProgramInfo.h"
#include "security/UserPermissions.h"
#include "shell/frmMain.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QToolBar>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>
#include <QDir>

#include <QFile>
#include "core/MainWindowProgress.h"

#include <gtest/gtest.h>

// The list window's property area in the running program: the tabs of the
// selected record from the tab definitions, their pages by kind, the
// commands on their rows, copies to other records, asset disposal, e-mail,
// and what the bill editor, the goods catalogue and pickers hand back.
namespace proptabs_test {

using objlist::dlgCustomer;
using objlist::ListCommand;
using testsupport::MainWindowSession;
using listtest::Document;
using listtest::Scalar;
using listtest::StartWindow;

QStringList PropColumn(const dlgCustomer& window, const char* key) { return listtest::GridColumn(*window.grdProp(), key); }

// Reads one value from the system database, where the tab definitions are. A refused query and an
// empty result both give an invalid value, which toInt reads as 0, so an expected 0 would not
// prove that the row exists.
QVariant SysScalar(const QString& sql, const QVariantList& params = {}) {
    const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// Ignores what is picked. Its address alone is needed, to open a list as a picker for someone
// else.
class Receiver : public shell::ListPickReceiver {
public:
    void SetControlText(const QString&, const QString&, long) override {}
};

// Dereferences the search result without a check, so it is for windows that have their tab strip.
// The reference lives as long as the window.
QTabBar& SubTabs(dlgCustomer& window) { return *window.findChild<QTabBar*>(QStringLiteral("TabPropEx")); }

// The record of a data row, as the user picks it.
void SelectRecord(dlgCustomer& window, int dataRow) { window.grdPage()->SetRow(window.grdPage()->FixedRows() + dataRow); }

// Drops the rights set before and then gives one command its letters. An X withdraws the right at
// its place: AXAAAAAA refuses adding, AAAXAAAA deleting, AAAAAXAA the sight of confidential
// columns.
void GrantAllBut(long command, const char* letters) {
    security::gDicPerm.clear();
    listtest::SetPermission(command, letters);
}

// Starts from the contract list with its first contract selected. Tests that change process-wide
// settings rely on TearDown to put back those listed there; others, such as the edition number,
// they restore themselves.
class PropertyTabs : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        window = StartWindow(*session);
        ASSERT_NE(window, nullptr);
    }
    // The order callbacks and the bill opener capture locals of the test by reference, so they
    // have to go before another test can trigger them. The two picture settings would otherwise
    // send later attachment tests to the web server.
    void TearDown() override {
        objlist::SetOrderUpdates({});
        startup::gImgSaveMode = 0;
        startup::gServerHTTP.clear();
        shell::UnregisterWindowOpener(shell::WindowKind::BillEditor);
    }
    dlgCustomer* window = nullptr;
};

QV_ON_BOTH_ENGINES(BothEngines, PropertyTabs);

// Checks the link from the selected record to its tabs and rows, and what of the user's choice
// survives into a new window.
TEST_P(PropertyTabs, SelectingARecordShowsItsTabsAndTheCurrentTabsRows) {
    QTabBar& tabs = SubTabs(*window);
    ASSERT_EQ(tabs.count(), 13);
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("收付款计划"));
    EXPECT_EQ(tabs.tabText(6), QStringLiteral("备注"));
    EXPECT_EQ(tabs.tabText(7), QStringLiteral("结算记录"));
    EXPECT_EQ(tabs.tabText(8), QStringLiteral("用印记录"));
    EXPECT_EQ(tabs.tabText(12), QStringLiteral("竣工验收"));
    // The list keeps an empty place for a tab without a table, so a position in it is also a tab
    // number. Tabs 5 and 6, the detail text and the remark, have none, which gives the three bars
    // after OA_AuthStep and leaves HT_YJS at place 7.
    EXPECT_EQ(window->GetTablePropList(),
              QStringLiteral("HT_SFJH|HT_SFB|HT_XMB|HT_File|OA_AuthStep|||HT_YJS|HT_FJ_YZSP|HT_JDGL|HT_FJ_GZZB|HT_JSGL|HT_XMJS"));
    // The first contract's payment plan, then the second's when it is selected.
    EXPECT_EQ(PropColumn(*window, "Code"), (QStringList{"JH001", "JH002", "JH003"}));
    // Only the record changes and the tab stays, so the same grid has to reload for the new
    // contract.
    SelectRecord(*window, 1);
    EXPECT_EQ(PropColumn(*window, "Code"), QStringList{"JH004"});

    // Another tab: the second contract's receipts; its choice is remembered per soft id.
    tabs.setCurrentIndex(1);
    EXPECT_EQ(PropColumn(*window, "Code"), QStringList{"SF002"});
    // The key ends in the list's soft id, 4. The window opened next takes tab 1 from it but starts
    // on its own first contract, so it shows SF001 and not SF002.
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("CurTabPropEx4"), 0).toInt(), 1);
    std::unique_ptr<dlgCustomer> again = Document(4);
    EXPECT_EQ(SubTabs(*again).currentIndex(), 1);
    EXPECT_EQ(PropColumn(*again, "Code"), QStringList{"SF001"}) << "the new window's first contract";

    // The detail text and the remark of the selected record.
    tabs.setCurrentIndex(5);
    // The text is divided between two boxes; they are joined here because this test does not care
    // on which side a line stands.
    const QString detail = window->findChild<QPlainTextEdit*>(QStringLiteral("txtDetail"))->toPlainText() +
                           window->findChild<QPlainTextEdit*>(QStringLiteral("txtDetailEx"))->toPlainText();
    EXPECT_TRUE(detail.contains(QStringLiteral("合同编号: HT2026002"))) << detail.toStdString();
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

TEST_P(PropertyTabs, TheDetailTextPutsTheFirstNineteenColumnsOnTheLeft) {
    // The contract layout's 19th and 20th columns shown for this test: the
    // boxes part between them, however many lines stand before.
    clsGridDisp* layout = grid::FindGridDisp(4001);
    ASSERT_NE(layout, nullptr);
    // The number addresses a column by its place and the name by its key. Both are compared so
    // that the two columns shown below are really the ones on either side of the break.
    ASSERT_EQ(layout->Item(QVariant(19)).Key, QStringLiteral("CusVal1"));
    ASSERT_EQ(layout->Item(QVariant(20)).Key, QStringLiteral("CusVal2"));
    layout->Item(QStringLiteral("CusVal1")).Hidden = false;
    layout->Item(QStringLiteral("CusVal2")).Hidden = false;
    SubTabs(*window).setCurrentIndex(5);
    // Hidden again right after the text was built and before the checks below, which may leave the
    // test early. The layout is changed in place, so columns left visible would show up for
    // whoever looks it up next.
    layout->Item(QStringLiteral("CusVal1")).Hidden = true;
    layout->Item(QStringLiteral("CusVal2")).Hidden = true;
    const QStringList left =
        window->findChild<QPlainTextEdit*>(QStringLiteral("txtDetail"))->toPlainText().split('\n', Qt::SkipEmptyParts);
    const QStringList right =
        window->findChild<QPlainTextEdit*>(QStringLiteral("txtDetailEx"))->toPlainText().split('\n', Qt::SkipEmptyParts);
    // Seventeen lines, not nineteen: the break counts columns, including those that yield no line.
    // CusVal1 is the last line on the left and CusVal2 the only one on the right, although the
    // left box has fewer lines than nineteen.
    ASSERT_EQ(left.size(), 17) << left.join('|').toStdString();
    EXPECT_TRUE(left.first().startsWith(QStringLiteral("合同编号: "))) << left.first().toStdString();
    EXPECT_TRUE(left.last().startsWith(QStringLiteral("设计费: "))) << left.last().toStdString();
    ASSERT_EQ(right.size(), 1) << right.join('|').toStdString();
    EXPECT_TRUE(right.first().startsWith(QStringLiteral("材料费: "))) << right.first().toStdString();
}

TEST_P(PropertyTabs, TheRemarkIsStoredBoundAndEveryCommandOnAnEmptySelectionWarns) {
    const int contracts = Scalar(QStringLiteral("Select Count(*) From HTB")).toInt();
    SubTabs(*window).setCurrentIndex(6);
    auto* remark = window->findChild<QTextEdit*>(QStringLiteral("rtfProp"));
    // The text holds a quote and what looks like a second statement. It has to come back letter
    // for letter and the number of contracts has to stay, which holds when the remark is bound as
    // a value.
    remark->setPlainText(QStringLiteral("O'Brien 的备注'; Delete From HTB; --"));
    window->WinCmdMsg(shell::Id(shell::Command::PropEdit));
    EXPECT_EQ(Scalar(QStringLiteral("Select Remark From HTB Where ID=1")).toString(),
              QStringLiteral("O'Brien 的备注'; Delete From HTB; --"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB")).toInt(), contracts);
    // Leaving the box stores it as well.
    remark->setPlainText(QStringLiteral("第二次"));
    window->rtfProp_Validate();
    EXPECT_EQ(Scalar(QStringLiteral("Select Remark From HTB Where ID=1")).toString(), QStringLiteral("第二次"));

    // Row 0 is a heading row, so no record is selected and adding has nothing to hang the row on.
    // The exact list of messages also shows that the two remark saves before it were silent.
    window->grdPage()->SetRow(0);
    window->WinCmdMsg(shell::Id(shell::Command::PropAdd));
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("没有选择主表内容！")});
}

// A remark the database refuses is not half kept: the record keeps its old
// remark, the failure is logged under the window and the user is told.
TEST_P(PropertyTabs, ARemarkTheDatabaseRefusesIsLoggedAndTheUserTold) {
    // The two engines need different ways to refuse the same text. The server gets a check on the
    // column; the other gets a trigger that tries to insert a contract under an ID already taken,
    // so the update fails with it.
    const bool server = core::gDbAdo->DBType == 1;
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        server ? QStringLiteral("Alter Table HTB Add Constraint RefuseRemark Check (Cast(Remark As varchar(50)) <> '拒绝')")
               : QStringLiteral("Create Trigger RefuseRemark Before Update On HTB When NEW.Remark = '拒绝' "
                                "Begin Insert Into HTB (ID) Select Min(ID) From HTB; End")))
        << core::gDbAdo->ErrorText().toStdString();
    const QString before = Scalar(QStringLiteral("Select Remark From HTB Where ID=1")).toString();
    SubTabs(*window).setCurrentIndex(6);
    window->findChild<QTextEdit*>(QStringLiteral("rtfProp"))->setPlainText(QStringLiteral("拒绝"));
    // Set up directly before the save, after the constraint and the tab switch, so the one line
    // expected below belongs to the save.
    const testsupport::ErrorLogWatch log;
    window->rtfProp_Validate();
    EXPECT_EQ(Scalar(QStringLiteral("Select Remark From HTB Where ID=1")).toString(), before);
    ASSERT_EQ(log.Lines().size(), 1) << log.Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("dlgCustomer.rtfProp_Validate"))) << log.Lines()[0].toStdString();
    ASSERT_EQ(session->Ui().Messages().size(), 1);
    // The beginning alone is compared, since the reason that follows comes from the database and
    // differs between the engines.
    EXPECT_TRUE(session->Ui().Messages().at(0).startsWith(QStringLiteral("备注保存失败：")))
        << session->Ui().Messages().at(0).toStdString();
}

// The width goes to the definition row of the tab that is left. Row 8 carries the marker 777,
// which would be overwritten if the row were found by its place in the order instead of its own
// ID.
TEST_P(PropertyTabs, LeavingAGridTabStoresTheChildWidthOnThatTabsRowOnly) {
    // Two tabs with the same place in their soft ids' order.
    core::gDbSys->ExecSqlParams(QStringLiteral("Update TabPropInfo Set GridChild=4002, GridChildWidth=1500 Where ID=1"), {});
    core::gDbSys->ExecSqlParams(QStringLiteral("Update TabPropInfo Set GridChildWidth=777 Where ID=8"), {});
    std::unique_ptr<dlgCustomer> list = Document(4);
    auto* panes = list->findChild<QSplitter*>(QStringLiteral("elcGrid"));
    panes->setSizes({600, 200});
    // Read back from the splitter, because it may fit the requested 600 and 200 to the space it
    // has.
    const int child = panes->sizes().at(1);
    ASSERT_GT(child, 0);
    SubTabs(*list).setCurrentIndex(2);
    // The stored width is fifteen times the one on the screen: 200 would be stored as 3000. The
    // switch to tab 2 above is what triggers the saving.
    EXPECT_EQ(SysScalar(QStringLiteral("Select GridChildWidth From TabPropInfo Where ID=1")).toInt(), child * 15);
    EXPECT_EQ(SysScalar(QStringLiteral("Select GridChildWidth From TabPropInfo Where ID=8")).toInt(), 777);
}

// Copies three instalments of contract 1 to the other chosen contracts. The steps build on each
// other: first no target, then two, then one without an ID, then one that the database refuses,
// and the number of rows is followed throughout.
TEST_P(PropertyTabs, CopyingRowsShowsItsProgressAndWritesAllOrNothing) {
    platform::grid::GridControl& page = *window->grdPage();
    platform::grid::GridControl& rows = *window->grdProp();
    const int plans = Scalar(QStringLiteral("Select Count(*) From HT_SFJH")).toInt();
    rows.Select(rows.FixedRows(), 1, rows.Rows() - 1, 1); // the three instalments of contract 1
    // Only the record itself chosen: nothing to copy, and the copy is done.
    EXPECT_EQ(window->PropPropCopy(), 0);
    // The chosen record is the source itself and is passed over, so no row is added although the
    // success message appears.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_SFJH")).toInt(), plans);
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("拷贝成功!")});

    session->Ui().Reset();
    // Chooses the first three contracts, the source among them, which leaves two real targets.
    for (int row = page.FixedRows(); row < page.FixedRows() + 3; ++row)
        page.SetIsSelected(row, true);
    // The main window's progress shows the copy, from the first chosen record
    // (the source itself) on, and closes before the message.
    QStringList progress;
    core::SetProgressDisplay({[&](const QString& text) { progress << text; },
                              [&](int value) { progress << QString::number(value); }, [&] { progress << "off"; }});
    window->WinCmdMsg(Id(ListCommand::CopyPropsToSelected));
    core::ResetProgressDisplay();
    // Three records are chosen, so the steps are 0 of 3, 1 of 3 and 2 of 3: 0, 33 and 67 after
    // rounding. The source counts as a step although nothing is copied to it, and the display
    // closes without showing 100.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("开始拷贝属性内容"), "0", "33", "67", "off"}));
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("拷贝成功!")});
    for (int contract : {2, 3})
        EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_SFJH Where ObjID=? And SFKName In ('预付款','进度款','尾款')"),
                         {contract})
                      .toInt(),
                  3);
    // Two targets with three rows give six new ones. Counting distinct IDs also shows that the
    // copies got numbers of their own.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(Distinct ID) From HT_SFJH")).toInt(), plans + 6);
    EXPECT_EQ(Scalar(QStringLiteral("Select YSMoney From HT_SFJH Where ObjID=3 And Code='JH002'")).toDouble(), 260000);

    // A chosen row without an ID receives no copies: they would belong to no record.
    session->Ui().Reset();
    page.SetIsSelected(page.FixedRows() + 1, false);
    page.SetTextMatrix(page.FixedRows() + 2, page.ColIndex(QStringLiteral("ID")), QString());
    window->WinCmdMsg(Id(ListCommand::CopyPropsToSelected));
    // An empty ID read as a number would be 0, so that is where stray copies would be filed.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_SFJH Where ObjID=0")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(Distinct ID) From HT_SFJH")).toInt(), plans + 6);

    // The database refuses the copies for the third contract: those already
    // written for the second go back too; the failure is logged, and no
    // success is shown.
    const bool network = GetParam() == testsupport::Engine::Network;
    // Not Valid lets the server accept the rule although contract 3 already has copies from above,
    // and still applies it to new rows. The trigger of the other engine fails when it fires,
    // because its table does not exist.
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        network ? QStringLiteral("Alter Table HT_SFJH Add Constraint no_third Check (ObjID <> 3) Not Valid")
                : QStringLiteral("Create Trigger no_third Before Insert On HT_SFJH When New.ObjID = 3 "
                                 "Begin Insert Into No_Such_Table (ID) Values (1); End")))
        << core::gDbAdo->ErrorText().toStdString();
    // Gives the third row its ID back and chooses the second again, so contract 2 is written first
    // and the refusal comes after it. An unchanged count then shows that finished copies were
    // withdrawn.
    page.SetTextMatrix(page.FixedRows() + 2, page.ColIndex(QStringLiteral("ID")), QStringLiteral("3"));
    page.SetIsSelected(page.FixedRows() + 1, true);
    session->Ui().Reset();
    window->WinCmdMsg(Id(ListCommand::CopyPropsToSelected));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(Distinct ID) From HT_SFJH")).toInt(), plans + 6) << "nothing kept";
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

// The parameter names the confidential columns of the layout 4001, with a bar after the name. The
// same record is described twice, before and after the right is withdrawn, so the missing line is
// due to the right and not to the data.
TEST_P(PropertyTabs, TheDetailTextLeavesOutConfidentialColumnsForUsersWithoutTheRight) {
    mdlSystem::SaveParmValue(QStringLiteral("fieldcrypt4001"), QStringLiteral("TotalPrice|"));
    EXPECT_TRUE(window->GetDetailInfo().contains(QStringLiteral("合同金额: "))) << "the right to see it";
    GrantAllBut(window->GetMsgID(), "AAAAAXAA");
    const QString text = window->GetDetailInfo();
    EXPECT_TRUE(text.contains(QStringLiteral("合同编号: HT2026001"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("合同金额"))) << text.toStdString();
    // A heading row has no record, and the text is then empty instead of a list of captions.
    window->grdPage()->SetRow(0);
    EXPECT_EQ(window->GetDetailInfo(), QString());
}

// Sends the same goods item to two contracts. A row is told apart by contract and goods code
// together, so the repeated item adds nothing while the second contract gets a row.
TEST_P(PropertyTabs, GoodsHandedBackAreKeptPerRecordAndCode) {
    const bool network = GetParam() == testsupport::Engine::Network;
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        network ? QStringLiteral("Create Table HT_Goods (ID serial primary key, ObjID int, CLCode varchar(50), CLName "
                                 "varchar(100), SalePrice decimal(18,4), OriginPrice decimal(18,4))")
                : QStringLiteral("Create Table HT_Goods (ID integer primary key autoincrement, ObjID int, CLCode "
                                 "varchar(50), CLName varchar(100), SalePrice decimal(18,4), OriginPrice decimal(18,4))")))
        << core::gDbAdo->ErrorText().toStdString();
    core::gDbSys->ExecSqlParams(QStringLiteral("Insert Into TabPropInfo (ObjID, SoftID, OrderNo, GridType, HasToolBar, "
                                               "TabVisible, TabCaption, TableName, ControlType) Values (0,4,9,0,1,1,?,?,5)"),
                                {QStringLiteral("材料"), QStringLiteral("HT_Goods")});
    // Builds the tabs again, because the window was opened before the definition row existed.
    window->InitTabPropEx(0);
    QTabBar& tabs = SubTabs(*window);
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == QStringLiteral("材料"))
            tabs.setCurrentIndex(i);
    ASSERT_EQ(tabs.tabText(tabs.currentIndex()), QStringLiteral("材料"));
    // Carries a sale price but no original price. The stored row takes 12.5 for both, and the map
    // keeps the three entries it has here.
    const QVariantMap steel{{"Code", "M1"}, {"Name", "钢管"}, {"SalePrice", 12.5}};
    window->InsertMtl(steel);
    window->InsertMtl(steel); // the same code again adds nothing
    SelectRecord(*window, 1);
    window->InsertMtl(steel); // another contract keeps its own row
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_Goods Where ObjID=1 And CLCode='M1'")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_Goods Where ObjID=2 And CLCode='M1'")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("Select OriginPrice From HT_Goods Where ObjID=2")).toDouble(), 12.5);
    EXPECT_EQ(window->grdProp()->Rows(), window->grdProp()->FixedRows() + 1) << "one row for the second contract";
    EXPECT_EQ(steel.value("OriginPrice"), QVariant()) << "the caller's item is not changed";
}

// Counts the two callbacks separately: one is told of the bill, the other gets a member's ID. The
// contract list triggers the first alone, the member list the second as well.
TEST_P(PropertyTabs, AfterAStockBillOnlyTheMemberListRecomputesItsRecord) {
    QList<long> members;
    int partners = 0;
    objlist::SetOrderUpdates({[&](const shell::BillRef&) { ++partners; }, [&](long id) { members << id; }});
    const shell::BillRef bill{41, QStringLiteral("XS001"), 1};
    window->UpdateAfterOrder(QStringLiteral("JXC_IOCK"), &bill);
    EXPECT_EQ(partners, 1);
    EXPECT_TRUE(members.isEmpty()) << "contract 1 is no member";

    std::unique_ptr<dlgCustomer> memberList = Document(3);
    SelectRecord(*memberList, 0);
    const long member = memberList->State().curID;
    // The table name in small letters still counts as the stock bill table. The receipt table
    // HT_SFB on the next line does not, so the member is noted once and not twice.
    memberList->UpdateAfterOrder(QStringLiteral("jxc_iock"), &bill);
    memberList->UpdateAfterOrder(QStringLiteral("HT_SFB"), &bill);
    EXPECT_EQ(members, QList<long>{member});
}

// Puts a recorder in place of the bill editor and looks at what the list hands over: the bill, the
// party and itself as the receiver of the result.
TEST_P(PropertyTabs, BillsOpenInTheEditorAndComeBackToTheWindowThatAsked) {
    std::vector<shell::WindowRequest> opened;
    // Keeps the request and reports success. The 1 written to the result is what ShowOrderDlg
    // returns below. The vector is captured by reference, so the opener is valid as long as this
    // test runs.
    shell::RegisterWindowOpener(shell::WindowKind::BillEditor, [&](const shell::WindowRequest& request) {
        opened.push_back(request);
        if (request.result)
            *request.result = 1;
        return true;
    });
    const shell::BillRef bill{3, QStringLiteral("XS009"), 1};
    EXPECT_EQ(window->ShowOrderDlg(1084, *window->grdProp(), bill, 3, QStringLiteral("HT2026001"),
                                   QStringLiteral("Customer"), QStringLiteral("华信"), QString()),
              1);
    ASSERT_EQ(opened.size(), 1u);
    // The cast out of std::any needs exactly the stored type, the receiver interface. The window
    // is converted to the same type before comparing, as a base class may lie at another address
    // than the object.
    EXPECT_EQ(std::any_cast<shell::ListPickReceiver*>(opened[0].receiver), static_cast<shell::ListPickReceiver*>(window));
    // The first set-up call carries the bill as a map in its first argument; for a new bill that
    // argument is an invalid value.
    const QVariantMap sent = opened[0].setUp.at(0).args.at(0).toMap();
    EXPECT_EQ(sent.value("Code").toString(), QStringLiteral("XS009"));
    EXPECT_EQ(sent.value("Customer").toString(), QStringLiteral("华信"));

    // Editing from a bill list without a row chosen opens nothing.
    window->grdPage()->SetRow(0);
    // Mode 3 edits the bill of the current row and mode 2 starts a new one. With the heading row
    // current, editing has no bill to open, while a new bill needs none.
    window->ProcOrder(3, 0, *window->grdPage());
    EXPECT_EQ(opened.size(), 1u);
    window->ProcOrder(2, 0, *window->grdPage());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_FALSE(opened[1].setUp.at(0).args.at(0).isValid()) << "a new bill";

    // A bill saved as new adds a row to the property grid.
    SelectRecord(*window, 0);
    const int before = window->grdProp()->Rows();
    // Mode 2 marks a bill saved as new, which gains a row in the grid; an edited bill handed back
    // with mode 3 keeps the row count.
    window->LoadOrderToGridByRow(bill, 2);
    EXPECT_EQ(window->grdProp()->Rows(), before + 1);
}

// A bill added from a record's bill tab: the editor's note is the member
// summary, which only the member bill types have, and in the member edition
// the bill starts at the party's own discount.
TEST_P(PropertyTabs, ABillFromARecordsTabCarriesTheMemberSummaryAndDiscount) {
    std::vector<shell::WindowRequest> opened;
    shell::RegisterWindowOpener(shell::WindowKind::BillEditor, [&](const shell::WindowRequest& request) {
        opened.push_back(request);
        return true;
    });
    // Adds a tab of bill kind 46 to the member list, whose soft id is 3. The documents are opened
    // further down, after this row is stored, so they include it.
    ASSERT_TRUE(core::gDbSys->ExecSqlParams(
        QStringLiteral("Insert Into TabPropInfo (ObjID, SoftID, OrderNo, TabData, GridType, HasToolBar, TabVisible, "
                       "TabCaption, TableName, ControlType, OrderType) Values (0, 3, 30, 7, 1441, 1, 1, ?, ?, 5, 46)"),
        {QStringLiteral("会员消费单"), QStringLiteral("JXC_IOCK")}));
    // Gives the member a grade and a discount of 85, the two values that should turn up in the
    // note and in the bill.
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Update Member Set MemGrade='金卡', YHAgio=85, TotalJE=120, TotalJF=30 Where Code='M0001'")));
    const long softID = core::gSoftID;
    // One case per rule: the member list in edition 3 gives note and discount, the same list in
    // the running edition gives the note alone, and the customer list with its sales bill gives
    // neither.
    const struct {
        long list, edition;
        const char* tab;
        const char* code;
        QString note; // the start of the note; empty: no note
        QVariant agio;
    } cases[] = {
        {3, 3, "会员消费单", "M0001", QStringLiteral("客户："), 85.0},
        {3, softID, "会员消费单", "M0001", QStringLiteral("客户："), QVariant()},
        {2, softID, "销售出库单", "C001", QString(), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        std::unique_ptr<dlgCustomer> list = Document(c.list);
        platform::grid::GridControl& grid = *list->grdPage();
        grid.SetRow(grid.FindRow(QString::fromLatin1(c.code), -1, grid.ColIndex(QStringLiteral("Code"))));
        QTabBar& tabs = SubTabs(*list);
        for (int i = 0; i < tabs.count(); ++i)
            if (tabs.tabText(i) == QString::fromUtf8(c.tab))
                tabs.setCurrentIndex(i);
        ASSERT_EQ(tabs.tabText(tabs.currentIndex()), QString::fromUtf8(c.tab));
        // The edition is a global, changed around the one command and put back before the next
        // check can leave the test. The list is opened before that, so it is built under the
        // running edition.
        core::gSoftID = c.edition;
        opened.clear();
        list->ProcProp(2);
        core::gSoftID = softID;
        ASSERT_EQ(opened.size(), 1u) << session->Ui().Messages().join('|').toStdString();
        const QVariantList init = opened[0].setUp.at(0).args;
        // The note is the fifth argument of the editor's set-up call and the bill map the first.
        const QString note = init.at(4).toString();
        if (c.note.isEmpty())
            EXPECT_EQ(note, QString());
        else
            EXPECT_TRUE(note.startsWith(c.note) && note.contains(QStringLiteral("等级:金卡"))) << note.toStdString();
        // A map without the entry gives an invalid value, which equals the empty QVariant in the
        // cases without a discount.
        EXPECT_EQ(init.at(0).toMap().value(QStringLiteral("Agio")), c.agio);
    }
}

// Follows the mail commands up to the mailto address given to the system. The calls add up over
// the test, because the session is not reset between them.
TEST_P(PropertyTabs, EmailGoesToTheAddressesOfTheChosenGroup) {
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update Pub_Customer Set Email=? Where ID=1"), {QStringLiteral("a@hx.cn")});
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update Pub_Customer Set Email=? Where ID=2"), {QStringLiteral("b@df.cn")});
    std::unique_ptr<dlgCustomer> customers = Document(2);
    customers->WinCmdMsg(shell::Id(shell::Command::EmailGroup));
    const auto shells = session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen);
    ASSERT_EQ(shells.size(), 1u);
    // The group command joins the addresses of the listed customers with a semicolon into one
    // call, instead of starting one message per customer.
    EXPECT_EQ(shells[0].text, QStringLiteral("mailto:a@hx.cn;b@df.cn"));

    // The member list shows its members' addresses: the chosen member's goes out.
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update Member Set Email=? Where Code='M0001'"), {QStringLiteral("m1@hy.cn")});
    std::unique_ptr<dlgCustomer> members = Document(3);
    const QStringList codes = listtest::GridColumn(*members->grdPage(), "Code");
    ASSERT_TRUE(codes.contains(QStringLiteral("M0001")));
    members->grdPage()->SetRow(members->grdPage()->FixedRows() + int(codes.indexOf(QStringLiteral("M0001"))));
    members->WinCmdMsg(shell::Id(shell::Command::EmailRecords));
    ASSERT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen).size(), 2u);
    EXPECT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen)[1].text, QStringLiteral("mailto:m1@hy.cn"));

    // The contract list's grid has no e-mail column: nothing is started and
    // nothing shown, and the failure is logged.
    window->WinCmdMsg(shell::Id(shell::Command::EmailRecords));
    // Still two, the customers' and the member's: the contract list added no call. With no message
    // shown either, the log is the one trace of the failure.
    EXPECT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen).size(), 2u);
    EXPECT_TRUE(session->Ui().Messages().isEmpty());
    QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("SendEmail() Err"))) << "logged";
}

// Files one asset for disposal in several ways, counting its rows in Equip_BF after each. At most
// one row per asset may exist, so a repeated filing replaces the earlier copy.
TEST_P(PropertyTabs, AnAssetIsFiledForDisposalWhetherItsFormIsSavedOrCancelled) {
    QString table = QStringLiteral("DBTblList");
    dlgCustomer assets;
    assets.InitEx(5101, table);
    assets.Form_Load();
    ASSERT_GE(assets.grdPage()->Rows(), assets.grdPage()->FixedRows() + 1);
    SelectRecord(assets, 0);
    const long asset = assets.State().curID;
    const auto copies = [&] { return Scalar(QStringLiteral("Select Count(*) From Equip_BF Where ObjID=?"), {qlonglong(asset)}).toInt(); };
    // Removes copies the data may already hold, so the counts below start at 0.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Delete From Equip_BF Where ObjID=?"), {qlonglong(asset)}));

    // Without the delete right nothing opens and nothing is filed.
    GrantAllBut(assets.GetMsgID(), "AAAXAAAA");
    session->Ui().Reset();
    assets.WinCmdMsg(shell::Id(shell::Command::ClearAssets));
    EXPECT_EQ(copies(), 0);
    ASSERT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_TRUE(session->Ui().Messages().first().contains(QStringLiteral("没有对该操作的权限")))
        << session->Ui().Messages().first().toStdString();
    // Brings the right back for the filings that follow.
    security::gDicPerm.clear();

    session->OnNextModal([](QDialog& dialog) { dialog.reject(); });
    assets.WinCmdMsg(shell::Id(shell::Command::ClearAssets));
    EXPECT_EQ(copies(), 1) << "cancelled: the unchanged record is filed all the same";

    // The copy already exists from the cancelled form, so both rounds meet an earlier one. A plain
    // insert would leave three rows here.
    for (int time = 0; time < 2; ++time) {
        session->OnNextModal([](QDialog& dialog) {
            if (auto* form = dialog.findChild<dlgInputEx*>())
                form->tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        assets.WinCmdMsg(shell::Id(shell::Command::ClearAssets));
    }
    EXPECT_EQ(copies(), 1) << "saved twice: one copy, keyed by the asset"
                           << session->Ui().Messages().join('|').toStdString() << session->ModalsShown().join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Equip_BF Where ObjID=?"), {qlonglong(asset)}),
              Scalar(QStringLiteral("Select Name From EquipMent Where ID=?"), {qlonglong(asset)}));

    // A copy the database refuses keeps the earlier one.
    const bool network = GetParam() == testsupport::Engine::Network;
    // The rule refuses every real asset ID, and Not Valid lets it be added beside the row already
    // filed. The trigger does the same for the other engine by failing on a missing table. Since
    // filing replaces the old copy, a refused new one must not cost the old one.
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        network ? QStringLiteral("Alter Table Equip_BF Add Constraint no_new_copies Check (ObjID < 0) Not Valid")
                : QStringLiteral("Create Trigger no_new_copies Before Insert On Equip_BF Begin "
                                 "Insert Into No_Such_Table (ID) Values (1); End")))
        << core::gDbAdo->ErrorText().toStdString();
    session->OnNextModal([](QDialog& dialog) {
        if (auto* form = dialog.findChild<dlgInputEx*>())
            form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    session->Ui().Reset();
    assets.WinCmdMsg(shell::Id(shell::Command::ClearAssets));
    EXPECT_EQ(copies(), 1);
    ASSERT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_TRUE(session->Ui().Messages().first().startsWith(QStringLiteral("资产清理失败：")));

    // A record deleted meanwhile is no asset to file: a warning, no form.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Delete From EquipMent Where ID=?"), {qlonglong(asset)}));
    session->Ui().Reset();
    // Counted beforehand, as several forms were opened above; an equal count afterwards shows that
    // none was added.
    const qsizetype modals = session->ModalsShown().size();
    assets.WinCmdMsg(shell::Id(shell::Command::ClearAssets));
    EXPECT_EQ(session->ModalsShown().size(), modals);
    ASSERT_EQ(session->Ui().Shown().size(), 1u);
    EXPECT_EQ(session->Ui().Shown().front().text, QStringLiteral("请选定要报废的资产设备！"));
    // The mask keeps the bits that choose the icon, so the buttons combined into the style do not
    // affect the comparison.
    EXPECT_EQ(session->Ui().Shown().front().style & 0x70, platform::ui::vbExclamation);
    EXPECT_EQ(copies(), 1);
}

// The filed copy takes each value by its column's kind: a number that is
// empty and a date that reads as no date are filed as Null, not as the text.
TEST_P(PropertyTabs, AnAssetsCopyFilesEmptyNumbersAndUnreadableDatesAsNull) {
    QString table = QStringLiteral("DBTblList");
    dlgCustomer assets;
    assets.InitEx(5101, table);
    assets.Form_Load();
    ASSERT_GE(assets.grdPage()->Rows(), assets.grdPage()->FixedRows() + 1);
    SelectRecord(assets, 0);
    const qlonglong asset = assets.State().curID;
    // Only the stand-alone engine keeps a text in a number or date column.
    const bool network = GetParam() == testsupport::Engine::Network;
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        network ? QStringLiteral("Update EquipMent Set AmountDJ=Null, BuildDate=Null, OriginValue=12.5 Where ID=?")
                : QStringLiteral("Update EquipMent Set AmountDJ='', BuildDate='不详', OriginValue=12.5 Where ID=?"),
        {asset}))
        << core::gDbAdo->ErrorText().toStdString();

    session->OnNextModal([](QDialog& dialog) {
        if (auto* form = dialog.findChild<dlgInputEx*>())
            form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    assets.WinCmdMsg(shell::Id(shell::Command::ClearAssets));
    ASSERT_EQ(Scalar(QStringLiteral("Select Count(*) From Equip_BF Where ObjID=?"), {asset}).toInt(), 1)
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_TRUE(Scalar(QStringLiteral("Select AmountDJ From Equip_BF Where ObjID=?"), {asset}).isNull());
    EXPECT_TRUE(Scalar(QStringLiteral("Select BuildDate From Equip_BF Where ObjID=?"), {asset}).isNull());
    // The control value: a good number in the same row is filed as it is, so the two Nulls above
    // come from their own contents and not from a row that was filed empty.
    EXPECT_EQ(Scalar(QStringLiteral("Select OriginValue From Equip_BF Where ObjID=?"), {asset}).toDouble(), 12.5);
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Equip_BF Where ObjID=?"), {asset}),
              Scalar(QStringLiteral("Select Name From EquipMent Where ID=?"), {asset}));
}

// A tab table that cannot be read leaves the tabs shown; a row whose truth
// column is Null or no truth value ends the build there, keeping the tabs
// read before it. Each writes one line under the window.
TEST_P(PropertyTabs, AnUnreadableTabTableOrABrokenRowIsLoggedAndKeepsWhatWasBuilt) {
    QTabBar& sub = SubTabs(*window);
    const int shown = sub.count();
    ASSERT_GT(shown, 0);
    // The name of the definition table is taken from the window's state, so a wrong name here
    // breaks the reading without touching the database. The tabs held are dropped while the strip
    // on the screen stays.
    window->State().tabPropInfo = QStringLiteral("No_Such_Tabs");
    window->InitTabPropEx(0);
    EXPECT_FALSE(window->State().prop.colProp.has_value());
    EXPECT_EQ(sub.count(), shown);
    const QString logLine = core::ErrOwner(window).Text() + QStringLiteral("InitTabPropEx(");
    // Counts the lines of this window's tab building. A log that cannot be opened gives -1, so it
    // cannot pass for a log without lines.
    const auto logged = [&] {
        QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).count(logLine) : -1;
    };
    EXPECT_EQ(logged(), 1);

    window->State().tabPropInfo = QStringLiteral("TabPropInfo");
    // Reads the definitions in the order the tabs are built. There have to be more than three, so
    // that good rows follow the broken third one: a build that merely skipped it would show more
    // than two tabs.
    const platform::db::RecordsetPtr rows = core::gDbSys->OpenRsParams(
        QStringLiteral("Select ID From TabPropInfo Where SoftID=? Order By OrderNo"), {qlonglong(window->State().propID)});
    ASSERT_TRUE(rows && rows->RecordCount() > 3);
    rows->Move(2);
    const qlonglong third = rows->Value(0).toLongLong();
    // The row is mended before each break, so one column is at fault at a time and the second
    // round does not repeat the first.
    for (const char* broken : {"TabVisible=Null", "HasToolBar=Null"}) {
        SCOPED_TRACE(broken);
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(
            QStringLiteral("Update TabPropInfo Set TabVisible=1, HasToolBar=1 Where ID=?"), {third}));
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(
            QStringLiteral("Update TabPropInfo Set %1 Where ID=?").arg(QString::fromLatin1(broken)), {third}));
        const int before = logged();
        window->InitTabPropEx(0);
        ASSERT_TRUE(window->State().prop.colProp.has_value());
        EXPECT_EQ(window->State().prop.colProp->Count(), 2) << "the two tabs before the broken row";
        EXPECT_EQ(sub.count(), 2);
        EXPECT_EQ(logged(), before + 1);
    }

    // A remembered tab past the last one is logged; the strip shows its first tab.
    ASSERT_TRUE(core::gDbSys->ExecSqlParams(QStringLiteral("Update TabPropInfo Set TabVisible=1, HasToolBar=1 Where ID=?"),
                                            {third}));
    // Stores a tab number far past the end, under the same key the window reads when it builds its
    // tabs.
    mdlReg::SaveRegSetting(QStringLiteral("CurTabPropEx%1").arg(window->State().softID), 99);
    const int before = logged();
    window->InitTabPropEx(0);
    EXPECT_EQ(logged(), before + 1);
    EXPECT_EQ(sub.count(), shown);
    EXPECT_EQ(sub.currentIndex(), 0);
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

// A rows query the database refuses keeps the rows the tab showed and is
// logged by the grid loader with the statement.
TEST_P(PropertyTabs, ARefusedRowsQueryKeepsTheRowsAndIsLoggedByTheGridLoader) {
    SubTabs(*window).setCurrentIndex(0);
    const QStringList shown = PropColumn(*window, "Code");
    ASSERT_FALSE(shown.isEmpty());
    // Changes the table name in the held tab object, so the next load fails while the grid still
    // shows the rows of the good one.
    window->State().prop.colProp->ItemAt(0)->TableName = QStringLiteral("No_Such_Rows");
    long page = 0;
    long id = window->State().curID;
    window->LoadProp(page, id, false);
    EXPECT_EQ(PropColumn(*window, "Code"), shown);
    QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("mdlGridExLoadGridBySQL(")) && text.contains(QStringLiteral("No_Such_Rows")))
        << text.toStdString();

    // A row's child rows refused go to the same grid loader's line.
    ASSERT_NE(window->State().prop.curProp, nullptr);
    // Gives the current tab a child grid whose table does not exist. With bill kind 0 the tab
    // counts as no bill tab.
    objlist::clsProp& tab = *window->State().prop.curProp;
    tab.OrderType = 0;
    tab.GridChild = 1;
    tab.ChildTableName = QStringLiteral("No_Such_Child");
    platform::grid::GridControl& rows = *window->grdProp();
    ASSERT_GT(rows.Rows(), rows.FixedRows());
    // Calls the row-change handler as if the user moved from no row to the first data row, which
    // loads that row's children.
    window->grdProp_AfterRowColChange(-1, 0, rows.FixedRows(), 0);
    // The file is still open and was read to its end, so it is rewound to read the lines added
    // since together with the old ones.
    log.seek(0);
    const QString after = QString::fromUtf8(log.readAll());
    const qsizetype child = after.indexOf(QStringLiteral("No_Such_Child"));
    ASSERT_GE(child, 0) << after.toStdString();
    // Looks backwards from the child table's name: the loader's name has to come after the last
    // line break, which means both stand in the same log line.
    EXPECT_GT(after.lastIndexOf(QStringLiteral("mdlGridExLoadGridBySQL("), child), after.lastIndexOf('\n', child))
        << after.toStdString();
}

// A tab switch takes the record from the current row when none is held,
// unless the tab being left is one the tabs no longer hold.
TEST_P(PropertyTabs, ATabSwitchTakesTheRecordOfTheRowOnlyFromATabStillHeld) {
    SelectRecord(*window, 0);
    const long record = window->State().curID;
    ASSERT_GT(record, 0);
    // Clears the held record and claims a tab number that does not exist. The switch away from 99
    // then finds no tab and leaves the record at 0; the switch away from tab 0 finds one and takes
    // the record from the grid's current row.
    window->State().curID = 0;
    window->State().prop.curPropPage = 99;
    window->TabPropEx_Switch(99, 0);
    EXPECT_EQ(window->State().curID, 0) << "left a tab the collection lacks";
    window->TabPropEx_Switch(0, 1);
    EXPECT_EQ(window->State().curID, record);
}

// On a contact-record tab an edited cell goes to the contact record of its
// row as typed; a date column refuses text that is no date; other tabs and a
// row without a record write nothing.
TEST_P(PropertyTabs, AContactEditGoesToTheRowsContactRecordAndDatesMustBeDates) {
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Insert Into CRM_RelInfo (Name, RelContent) Values ('回访', '初次')")));
    const qlonglong contact = Scalar(QStringLiteral("Select Max(ID) From CRM_RelInfo")).toLongLong();
    platform::grid::GridControl& grid = *window->grdProp();
    // Lays out the property grid by hand: the old data rows go, three columns get the keys the
    // handler looks for, and two empty rows follow. The first gets the contact's ID, the second
    // stays without one.
    grid.SetRows(grid.FixedRows());
    grid.SetCols(3);
    grid.SetColKey(0, QStringLiteral("ID"));
    grid.SetColKey(1, QStringLiteral("NextRelDate"));
    grid.SetColKey(2, QStringLiteral("RelContent"));
    grid.SetRows(grid.FixedRows() + 2);
    const int row = grid.FixedRows();
    grid.SetTextMatrix(row, 0, QString::number(contact));
    // The column name goes into the statement as text, since a name cannot be bound; it comes from
    // the table of cases below.
    const auto stored = [&](const char* column) {
        return Scalar(QStringLiteral("Select ") + QLatin1String(column) + QStringLiteral(" From CRM_RelInfo Where ID=?"),
                      {contact});
    };
    // The cases run in order on one stored contact, so each starts from what the earlier ones
    // left. Kinds 9, 10 and 11 are contact tabs and kind 5 is not. The second case stores the
    // content, and the last two have to leave it alone: one for its tab kind, the other because
    // row 1 has no ID.
    struct Case {
        long tabKind;
        int row;
        int col;
        const char* typed;
        bool refused;
        const char* column;
        const char* after; // the stored text that follows
    } const cases[] = {
        {9, 0, 1, "下周一", true, "RelContent", "初次"},
        {10, 0, 2, "客户's 回访", false, "RelContent", "客户's 回访"},
        {11, 0, 1, "2026-05-01", false, "NextRelDate", "2026-05-01"},
        {5, 0, 2, "别的", false, "RelContent", "客户's 回访"},
        {9, 1, 2, "无记录", false, "RelContent", "客户's 回访"},
    };
    for (const Case& c : cases) {
        window->State().prop.curPropType = c.tabKind;
        grid.SetRow(row + c.row);
        grid.SetCol(c.col);
        // The typed text is put into the cell first, because the handler is given the place of the
        // edit but not its text.
        grid.SetTextMatrix(row + c.row, c.col, QString::fromUtf8(c.typed));
        bool cancel = false;
        window->grdProp_ValidateEdit(row + c.row, c.col, cancel);
        EXPECT_EQ(cancel, c.refused) << c.typed;
        // Compares the beginning, so a date that comes back with a time behind it still matches.
        EXPECT_TRUE(stored(c.column).toString().startsWith(QString::fromUtf8(c.after)))
            << c.typed << ": " << stored(c.column).toString().toStdString();
    }
}

// Main tabs group the sub-tabs: a main tab's TabData is matched with the ObjID of the sub-tab
// definitions. The rows are written before the list is opened, which builds both strips.
TEST_P(PropertyTabs, MainTabsChooseWhichSubTabsShow) {
    core::gDbSys->ExecSql(QStringLiteral("Insert Into TabPropM (SoftID, OrderNo, TabData, TabVisible, TabCaption) "
                                         "Values (4, 1, 41, 1, '合同款项'), (4, 2, 0, 1, '空白'), (4, 3, 42, 1, '资料')"));
    // Two sub-tabs go to main tab 41 and two to 42. The main tab in the middle has the number 0
    // and gets none, which is the empty case tested last.
    core::gDbSys->ExecSql(QStringLiteral("Update TabPropInfo Set ObjID=41 Where ID In (1, 2)"));
    core::gDbSys->ExecSql(QStringLiteral("Update TabPropInfo Set ObjID=42 Where ID In (6, 7)"));
    std::unique_ptr<dlgCustomer> list = Document(4);
    auto* main = list->findChild<QTabBar*>(QStringLiteral("TabPropM"));
    QTabBar& sub = SubTabs(*list);
    ASSERT_EQ(main->count(), 3);
    EXPECT_EQ(list->State().prop.hasTabPropM, 1);
    EXPECT_EQ(sub.count(), 2) << "the first main tab's sub-tabs, built at once";
    EXPECT_EQ(sub.tabText(1), QStringLiteral("收付款记录"));
    EXPECT_EQ(PropColumn(*list, "Code"), (QStringList{"JH001", "JH002", "JH003"}));
    main->setCurrentIndex(2);
    EXPECT_EQ(sub.count(), 2);
    EXPECT_EQ(sub.tabText(0), QStringLiteral("详细资料"));
    main->setCurrentIndex(1);
    EXPECT_EQ(sub.count(), 0) << "a main tab without sub-tabs empties the strip";
    // Position 1 was chosen last, and it is remembered under a key that ends in the list's soft
    // id, 4, although that main tab shows nothing.
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("CurTabPropM4"), 0).toInt(), 1);
}

// Follows a bill tab of a customer from the choice of its rows to the editor and back to the
// update of the partner.
TEST_P(PropertyTabs, ABillTabListsThePartysBillsOfItsKindWithValuesBound) {
    // Read against customer 1 with the code C001 and kind 3: B1 is filed under the ID, B2 matches
    // by code and name, B3 has the code but another name, B4 is of kind 5, and B5 belongs to
    // customer 2. So B1 and B2 are expected.
    core::gDbAdo->ExecSql(QStringLiteral(
        "Insert Into JXC_IOCK (Code, OrderType, ObjID, CustomerCode, Customer) Values "
        "('B1', 3, 1, '', ''), ('B2', 3, 0, 'C001', '华信建设有限公司'), ('B3', 3, 0, 'C001', '别家'), "
        "('B4', 5, 1, '', ''), ('B5', 3, 2, '', '')"));
    // Order number 0 puts the tab first, so it is current when the list opens and its rows are
    // loaded without a switch.
    core::gDbSys->ExecSql(QStringLiteral("Insert Into TabPropInfo (ObjID, SoftID, OrderNo, TabData, GridType, HasToolBar, "
                                         "TabVisible, TabCaption, TableName, ControlType, OrderType) "
                                         "Values (0, 2, 0, 7, 9901, 1, 1, '销售单', 'JXC_IOCK', 5, 3)"));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName) "
                                         "Values (9901, 9901, 4, '销售单', 'JXC_IOCK')"));
    // Defines a visible column for the bill number and a hidden one for the ID.
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, "
                                         "Alignment, IsHidden) Values (9901, 1, 'Code', 'Code', '单号', 1000, 8, 1, 0), "
                                         "(9901, 2, 'ID', 'ID', 'ID', 0, 3, 1, 1)"));
    std::unique_ptr<dlgCustomer> customers = Document(2);
    ASSERT_EQ(SubTabs(*customers).tabText(0), QStringLiteral("销售单"));
    QStringList codes;
    const platform::grid::GridControl& grid = *customers->grdProp();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col)
            if (grid.TextMatrix(row, col).startsWith('B'))
                codes << grid.TextMatrix(row, col);
    // Sorted, since the order in which the rows arrive is not what is checked.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"B1", "B2"})) << "filed under the customer, or its code and name together";

    // Its rows open in the bill editor with the customer as the party; a saved bill refreshes the partner.
    std::vector<shell::WindowRequest> opened;
    shell::RegisterWindowOpener(shell::WindowKind::BillEditor, [&](const shell::WindowRequest& request) {
        opened.push_back(request);
        *request.result = 1;
        return true;
    });
    int partners = 0;
    // Counts the calls for kind 3 alone; the callback for members is left empty.
    objlist::SetOrderUpdates({[&](const shell::BillRef& bill) { partners += bill.OrderType == 3; }, {}});
    platform::grid::GridControl& rows = *customers->grdProp();
    // B2 is filed under no customer ID, so the name and code checked below show that the party
    // reaches the editor for a bill matched by its code.
    rows.SetRow(rows.FindRow(QStringLiteral("B2"), rows.FixedRows(), rows.ColIndex(QStringLiteral("Code"))));
    customers->WinCmdMsg(shell::Id(shell::Command::PropEdit));
    customers->WinCmdMsg(shell::Id(shell::Command::PropAdd));
    ASSERT_EQ(opened.size(), 2u);
    const QVariantMap edited = opened[0].setUp.at(0).args.at(0).toMap();
    EXPECT_EQ(edited.value("Code").toString(), QStringLiteral("B2"));
    EXPECT_EQ(edited.value("Customer").toString(), QStringLiteral("华信建设有限公司"));
    EXPECT_EQ(edited.value("CustomerCode").toString(), QStringLiteral("C001"));
    EXPECT_FALSE(opened[1].setUp.at(0).args.at(0).toMap().contains("Code")) << "a new bill";
    // The recorder reports 1 for the edited and for the new bill, and each of them leads to one
    // update of the partner.
    EXPECT_EQ(partners, 2);
}

// Which bills a tab lists by its bill kind: a supplier's kinds match the
// record's code with the bill's supplier, a sales tab of kind 48 also lists
// the kinds 41 and 44, any other kind only the bills filed under the record;
// approval steps only those of the list's own layout.
TEST_P(PropertyTabs, EachBillKindsTabListsItsOwnBillsOfTheRecord) {
    // Kind 5 lists V1 by ID and V2 by code and supplier; V3 has the name in the customer column
    // and drops out. Kind 31 finds V4 the same way. Kind 48 takes S1, and with it S2 of kind 41
    // and S3 of kind 44. Kind 42 keeps S4 alone: S5 matches by code and name but has no ID, and S6
    // belongs to customer 2.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral(
        "Insert Into JXC_IOCK (Code, OrderType, ObjID, CustomerCode, Customer, Vender) Values "
        "('V1', 5, 1, '', '', ''), ('V2', 5, 0, 'C001', '', '华信建设有限公司'), "
        "('V3', 5, 0, 'C001', '华信建设有限公司', ''), ('V4', 31, 0, 'C001', '', '华信建设有限公司'), "
        "('S1', 48, 1, '', '', ''), ('S2', 41, 0, 'C001', '华信建设有限公司', ''), ('S3', 44, 1, '', '', ''), "
        "('S4', 42, 1, '', '', ''), ('S5', 42, 0, 'C001', '华信建设有限公司', ''), ('S6', 42, 2, '', '', '')")));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName) "
                                         "Values (9901, 9901, 4, '单据', 'JXC_IOCK'), (9903, 9903, 4, '审批', 'OA_AuthStep')"));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, "
                                         "Alignment, IsHidden) Values (9901, 1, 'Code', 'Code', '单号', 1000, 8, 1, 0), "
                                         "(9901, 2, 'ID', 'ID', 'ID', 0, 3, 1, 1), "
                                         "(9903, 1, 'BillCode', 'BillCode', '单号', 1000, 8, 1, 0), "
                                         "(9903, 2, 'ID', 'ID', 'ID', 0, 3, 1, 1)"));
    // The layout number of the customer list, read from a list opened for this purpose. Step A1 is
    // filed under it and A2 under the next number, so both have the same record ID and differ in
    // the list they belong to.
    const long listGridType = Document(2)->State().gridType;
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Insert Into OA_AuthStep (DBID, ObjID, BillCode) Values (?, 1, 'A1'), (?, 1, 'A2')"),
        {qlonglong(listGridType), qlonglong(listGridType + 1)}));
    struct Case {
        long kind;
        const char* table;
        long gridType;
        const char* codes;
    } const cases[] = {
        {5, "JXC_IOCK", 9901, "V1,V2"},
        {31, "JXC_IOCK", 9901, "V4"},
        {48, "JXC_IOCK", 9901, "S1,S2,S3"},
        {42, "JXC_IOCK", 9901, "S4"},
        {0, "OA_AuthStep", 9903, "A1"},
    };
    for (const Case& c : cases) {
        // Takes away the tab of the case before, so the new definition is the one found at the
        // first place.
        core::gDbSys->ExecSql(QStringLiteral("Delete From TabPropInfo Where TabCaption='单据'"));
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(
            QStringLiteral("Insert Into TabPropInfo (ObjID, SoftID, OrderNo, TabData, GridType, HasToolBar, TabVisible, "
                           "TabCaption, TableName, ControlType, OrderType) Values (0, 2, 0, 7, ?, 1, 1, '单据', ?, 5, ?)"),
            {qlonglong(c.gridType), QString::fromLatin1(c.table), qlonglong(c.kind)}));
        std::unique_ptr<dlgCustomer> customers = Document(2);
        ASSERT_EQ(SubTabs(*customers).tabText(0), QStringLiteral("单据")) << c.kind;
        QStringList codes;
        const platform::grid::GridControl& grid = *customers->grdProp();
        // The approval steps keep the number in another column than the bills do, so the key
        // follows the layout of the case.
        const int codeCol = grid.ColIndex(QString::fromLatin1(c.gridType == 9903 ? "BillCode" : "Code"));
        ASSERT_GE(codeCol, 0) << c.kind;
        // The fixture's own bills (the shipped set has bills of its own).
        static const QRegularExpression ours(QStringLiteral("^[VSA][0-9]$"));
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (ours.match(grid.TextMatrix(row, codeCol)).hasMatch())
                codes << grid.TextMatrix(row, codeCol);
        // Sorted before joining, as the expected text lists the codes in alphabetical order.
        codes.sort();
        EXPECT_EQ(codes.join(',').toStdString(), c.codes) << "kind " << c.kind << " " << c.table;
    }
}

// A tab of kind 3651 lists the record's bills of kind 51; with no kind 3651
// among the bill definitions its bills open in the editor as the kind they
// are stored as: the chosen bill itself, not an empty new one.
TEST_P(PropertyTabs, ABillOfAKind3651TabOpensAsTheStoredKind51Bill) {
    // The bill has no customer ID and no customer code of its own; OldCode with C001 is the one
    // link to the customer, so the tab has to find it through that column.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral(
        "Insert Into JXC_IOCK (Code, OrderType, ObjID, OldCode) Values ('LL900', 51, 0, 'C001')")));
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral(
        "Insert Into TabPropInfo (ObjID, SoftID, OrderNo, TabData, GridType, HasToolBar, TabVisible, TabCaption, "
        "TableName, ControlType, OrderType) Values (0, 2, 0, 7, 9901, 1, 1, '领料单', 'JXC_IOCK', 5, 3651)")));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName) "
                                         "Values (9901, 9901, 4, '领料单', 'JXC_IOCK')"));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, "
                                         "Alignment, IsHidden) Values (9901, 1, 'Code', 'Code', '单号', 1000, 8, 1, 0), "
                                         "(9901, 2, 'ID', 'ID', 'ID', 0, 3, 1, 1)"));
    std::unique_ptr<dlgCustomer> customers = Document(2);
    platform::grid::GridControl& page = *customers->grdPage();
    page.SetRow(page.FindRow(QStringLiteral("C001"), page.FixedRows(), page.ColIndex(QStringLiteral("Code"))));
    QTabBar& tabs = SubTabs(*customers);
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == QStringLiteral("领料单"))
            tabs.setCurrentIndex(i);
    ASSERT_EQ(tabs.tabText(tabs.currentIndex()), QStringLiteral("领料单"));
    platform::grid::GridControl& rows = *customers->grdProp();
    const int stored = rows.FindRow(QStringLiteral("LL900"), rows.FixedRows(), rows.ColIndex(QStringLiteral("Code")));
    ASSERT_GE(stored, rows.FixedRows()) << "the tab lists the customer's kind 51 bill";

    struct Shown {
        QString code;
        long kind = 0;
    };
    // As shipped, and once an administrator has defined a kind 3651 of its own.
    for (const bool defined : {false, true}) {
        // The second round adds a definition of kind 3651 copied from kind 51. The expected
        // results stay the same: the editor still shows kind 51, because that is how the bill is
        // stored.
        if (defined) {
            ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral(
                "Insert Into OrderList (ID, OrderType, Name, Caption, GridType, PreCode, tblName, TableName) "
                "Select 3651, 3651, Name, Caption, GridType, PreCode, tblName, TableName From OrderList Where ID=51")))
                << core::gDbSys->ErrorText().toStdString();
        }
        std::vector<Shown> shown;
        // Command 1125 edits and 1124 adds, in that order, so the first entry noted is the stored
        // bill and the second the new one.
        for (long command : {1125L, 1124L}) {
            // The row is set before each command, so both start from the stored bill.
            rows.SetRow(stored);
            session->OnNextModal([&](QDialog& dialog) {
                // A cast by reference throws when another dialog opens, so a wrong window cannot
                // pass for the editor.
                auto& editor = dynamic_cast<dlgOrder&>(dialog);
                shown.push_back({editor.txtCode().text(), editor.OrderType()});
                // Leaves by Exit, so nothing is saved and the second round finds the same bill.
                editor.tbrTop_ButtonClick(QStringLiteral("Exit"));
            });
            customers->WinCmdMsg(command);
        }
        ASSERT_EQ(shown.size(), 2u) << session->Ui().Messages().join('|').toStdString();
        EXPECT_EQ(shown[0].code, QStringLiteral("LL900")) << "edit: the stored bill; defined " << defined;
        EXPECT_EQ(shown[0].kind, 51);
        EXPECT_TRUE(shown[1].code.startsWith(QStringLiteral("LL"))) << "add: a new bill of the stored kind";
        EXPECT_NE(shown[1].code, QStringLiteral("LL900"));
        EXPECT_EQ(shown[1].kind, 51);
    }
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

// The bill editor hands a saved bill back to the customer list that opened
// it: an edited bill rewrites its row of the bill tab, and the bill's
// partner gets its totals recomputed from the stored bills.
TEST_P(PropertyTabs, ABillHandedBackRewritesItsRowAndRecomputesThePartnersTotals) {
    const QVariant customer = Scalar(QStringLiteral("Select ID From Pub_Customer Where Code='C001'"));
    // Takes code and name from the customer's own row, so the bill matches the party however the
    // data spells them.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Insert Into JXC_IOCK (Code, OrderType, ObjID, CustomerCode, Customer, InOutType, TotalPrice) "
                       "Select 'B7', 41, ?, Code, Name, -1, 300 From Pub_Customer Where Code='C001'"),
        {customer}))
        << core::gDbAdo->ErrorText().toStdString();
    core::gDbSys->ExecSql(QStringLiteral("Insert Into TabPropInfo (ObjID, SoftID, OrderNo, TabData, GridType, HasToolBar, "
                                         "TabVisible, TabCaption, TableName, ControlType, OrderType) "
                                         "Values (0, 2, 0, 7, 9902, 1, 1, '销售出库', 'JXC_IOCK', 5, 41)"));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName) "
                                         "Values (9902, 9902, 4, '销售出库', 'JXC_IOCK')"));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, "
                                         "Alignment, IsHidden) Values (9902, 1, 'Code', 'Code', '单号', 1000, 8, 1, 0), "
                                         "(9902, 2, 'TotalPrice', 'TotalPrice', '金额', 1000, 5, 1, 0), "
                                         "(9902, 3, 'ID', 'ID', 'ID', 0, 3, 1, 1)"));
    // Plants a wrong total. If handing the bill back did not work out the sum again, it would stay
    // 0.
    core::gDbAdo->ExecSql(QStringLiteral("Update Pub_Customer Set TotalJE=0 Where Code='C001'"));
    std::unique_ptr<dlgCustomer> customers = Document(2);
    const QStringList codes = listtest::GridColumn(*customers->grdPage(), "Code");
    ASSERT_TRUE(codes.contains(QStringLiteral("C001")));
    SelectRecord(*customers, int(codes.indexOf(QStringLiteral("C001"))));
    ASSERT_EQ(SubTabs(*customers).tabText(SubTabs(*customers).currentIndex()), QStringLiteral("销售出库"));
    platform::grid::GridControl& bills = *customers->grdProp();
    const int row = bills.FindRow(QStringLiteral("B7"), bills.FixedRows(), bills.ColIndex(QStringLiteral("Code")));
    ASSERT_GE(row, bills.FixedRows());
    bills.SetRow(row);
    const int rows = bills.Rows();

    const auto totals = [] { return Scalar(QStringLiteral("Select TotalJE From Pub_Customer Where Code='C001'")).toDouble(); };
    const shell::BillRef bill{41, QStringLiteral("B7"), 0};
    // Mode 3 reports an edited bill. The grid row of B7 was made current above, as this is the row
    // to be rewritten.
    customers->LoadOrderToGridByRow(bill, 3);
    const double before = totals();
    // At least 300, not exactly: other stored bills of the customer may count towards the total.
    EXPECT_GE(before, 300) << "the stale total is recomputed from the stored bills";

    core::gDbAdo->ExecSql(QStringLiteral("Update JXC_IOCK Set TotalPrice=480 Where Code='B7'"));
    customers->LoadOrderToGridByRow(bill, 3);
    EXPECT_EQ(bills.Rows(), rows) << "an edited bill adds no row";
    // The cell holds a formatted text, so its leading number is compared and not the text.
    EXPECT_EQ(core::LeadingNumber(bills.TextMatrix(row, bills.ColIndex(QStringLiteral("TotalPrice")))), 480);
    // The bill rose from 300 to 480, so the total has to grow by 180. Adding the whole bill to the
    // old total would give 480 more.
    EXPECT_EQ(totals(), before + 180);

    // The header comes from the bill kind's own table, whatever the tab lists.
    ASSERT_NE(customers->State().prop.curProp, nullptr);
    // Breaks the table name of the held tab. The row still has to take the new 520, which shows
    // that the header is not read through the tab's table.
    customers->State().prop.curProp->TableName = QStringLiteral("No_Such_Bills");
    core::gDbAdo->ExecSql(QStringLiteral("Update JXC_IOCK Set TotalPrice=520 Where Code='B7'"));
    customers->LoadOrderToGridByRow(bill, 3);
    EXPECT_EQ(core::LeadingNumber(bills.TextMatrix(row, bills.ColIndex(QStringLiteral("TotalPrice")))), 520);
}

// Takes one receipt through the input form and then asks twice to delete it, once declined and
// once confirmed.
TEST_P(PropertyTabs, APropertyRowIsAddedThroughTheInputFormUnderTheRecordAndDeletedOnlyWhenConfirmed) {
    SubTabs(*window).setCurrentIndex(1); // 收付款记录 of contract 1
    session->OnNextModal([](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        form->CtrlItems()->GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("SF009"));
        form->CtrlItems()->GetItem(QStringLiteral("SFKName"))->SetText(QStringLiteral("第二笔款"));
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    window->tbrPropEx_ButtonClick(QStringLiteral("Add"));
    // The contract was not typed in the form, so the stored ObjID 1 has to come from the selected
    // record.
    EXPECT_EQ(Scalar(QStringLiteral("Select ObjID From HT_SFB Where Code='SF009'")).toInt(), 1);
    EXPECT_TRUE(PropColumn(*window, "Code").contains(QStringLiteral("SF009")))
        << PropColumn(*window, "Code").join(',').toStdString() << session->Ui().Messages().join('|').toStdString();

    platform::grid::GridControl& rows = *window->grdProp();
    const int row = rows.FindRow(QStringLiteral("SF009"), rows.FixedRows(), rows.ColIndex(QStringLiteral("Code")));
    ASSERT_GE(row, rows.FixedRows());
    rows.Select(row, 1);
    // Declined, the deletion still works out the contract's plan again.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Update HT_SFJH Set YiShouMoney=-999 Where ObjID=1")));
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    window->WinCmdMsg(shell::Id(shell::Command::PropDelete));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_SFB Where Code='SF009'")).toInt(), 1);
    // The marker -999 was put on the contract's instalments before the question. It is gone after
    // the refusal, so the received amounts were worked out again although the receipt stayed.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_SFJH Where ObjID=1 And YiShouMoney=-999")).toInt(), 0);
    // Selected again, so the second attempt does not depend on what the declined one left
    // selected.
    rows.Select(row, 1);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window->WinCmdMsg(shell::Id(shell::Command::PropDelete));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_SFB Where Code='SF009'")).toInt(), 0);
    EXPECT_FALSE(PropColumn(*window, "Code").contains(QStringLiteral("SF009")));
}

// Works on the attachment tab with real files. The list starts with two attachments, gets a third,
// renames it and deletes it, and is checked in the thumbnails and in HT_File.
TEST_P(PropertyTabs, AttachmentsAreAddedRenamedAndDeletedForTheSelectedRecord) {
    SubTabs(*window).setCurrentIndex(3);
    EXPECT_EQ(window->findChild<QListWidget*>(QStringLiteral("lstProp"))->count(), 2);
    // The picked file is copied into the attachment folder; the row names the copy.
    const QString picked = session->HomePath() + QStringLiteral("/现场照片.jpg");
    {
        // The inner block closes the file at its end, so the bytes are on the disk before the
        // program copies it.
        QFile file(picked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg bytes");
    }
    session->Ui().AnswerOpenFiles({picked});
    window->WinCmdMsg(shell::Id(shell::Command::PropAdd));
    // The name is stored without its ending and the ending in a column of its own, here jpg.
    EXPECT_EQ(Scalar(QStringLiteral("Select FileExt From HT_File Where ObjID=1 And FileName=?"), {QStringLiteral("现场照片")})
                  .toString(),
              QStringLiteral("jpg"));
    auto* thumbnails = window->findChild<QListWidget*>(QStringLiteral("lstProp"));
    ASSERT_EQ(thumbnails->count(), 3);
    // Row 2 is the third thumbnail, the one just added.
    thumbnails->setCurrentRow(2);
    session->Ui().AnswerInput(QStringLiteral("现场照片-1.jpg"));
    window->WinCmdMsg(shell::Id(shell::Command::PropEdit));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_File Where FileName=?"), {QStringLiteral("现场照片-1.jpg")}).toInt(), 1);
    // The choice is made anew after the rename, so the deletion does not rely on the list having
    // kept it.
    thumbnails->setCurrentRow(2);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window->WinCmdMsg(shell::Id(shell::Command::PropDelete));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_File Where ObjID=1")).toInt(), 2);
    // The view switch is remembered for every list.
    window->findChild<QTabBar*>(QStringLiteral("TabPropPic"))->setCurrentIndex(2);
    // The view is kept twice, in a global for the open windows and in the settings for the next
    // start.
    EXPECT_EQ(core::gImgBrowMode, 2);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("ImgBrowMode"), 0).toInt(), 2);
    // Kept in the database, the files stay the thumbnails' items in the grid
    // view too: a rename there renames the selected thumbnail's file.
    ASSERT_GT(thumbnails->count(), 0);
    thumbnails->setCurrentRow(0);
    // The input is answered before the command that asks. The new name has to be found under
    // contract 1, which shows that the first thumbnail was renamed although the grid view is on.
    session->Ui().AnswerInput(QStringLiteral("改名.jpg"));
    window->WinCmdMsg(shell::Id(shell::Command::PropEdit));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_File Where ObjID=1 And FileName=?"), {QStringLiteral("改名.jpg")})
                  .toInt(),
              1);
    // Making a picture the main one leaves the browse mode as chosen, also
    // with files kept on disk.
    const long saveMode = startup::gImgSaveMode;
    // Files on disk are the setting under test here; the earlier value goes back once the view has
    // been checked.
    startup::gImgSaveMode = 0;
    window->WinCmdMsg(Id(ListCommand::SetDefaultPicture));
    EXPECT_EQ(core::gImgBrowMode, 2);
    startup::gImgSaveMode = saveMode;
}

// A double-clicked thumbnail opens its own file, in whichever view the user
// last chose, and leaves that choice alone; with nothing selected nothing opens.
TEST_P(PropertyTabs, ADoubleClickedThumbnailOpensItsOwnFileAndKeepsTheView) {
    // Adds a picture, switches to the grid view and double-clicks the thumbnail, so the view
    // chosen and the item clicked point to different places.
    SubTabs(*window).setCurrentIndex(3);
    const QString picked = session->HomePath() + QStringLiteral("/竣工照片.jpg");
    {
        QFile file(picked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg bytes");
    }
    session->Ui().AnswerOpenFiles({picked});
    window->WinCmdMsg(shell::Id(shell::Command::PropAdd));
    auto* thumbnails = window->findChild<QListWidget*>(QStringLiteral("lstProp"));
    ASSERT_EQ(thumbnails->count(), 3);
    window->findChild<QTabBar*>(QStringLiteral("TabPropPic"))->setCurrentIndex(2);
    ASSERT_EQ(core::gImgBrowMode, 2);

    session->Ui().Reset();
    thumbnails->setCurrentRow(2);
    // Sends the signal a real double click would send; the thumbnail was made current just before.
    emit thumbnails->itemDoubleClicked(thumbnails->item(2));
    const auto opened = session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen);
    ASSERT_EQ(opened.size(), 1u) << session->Ui().Messages().join('|').toStdString();
    // The end of the path is compared, since the file opened may be a copy in another folder.
    EXPECT_TRUE(opened.front().text.endsWith(QStringLiteral("竣工照片.jpg"))) << opened.front().text.toStdString();
    EXPECT_EQ(core::gImgBrowMode, 2) << "the view stays as the user chose it";

    session->Ui().Reset();
    thumbnails->setCurrentRow(-1);
    // Calls the handler directly, because without an item there is nothing on the screen to click.
    window->lstProp_DblClick();
    EXPECT_TRUE(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen).empty());
    // The view is a global that TearDown does not reset.
    core::gImgBrowMode = 0;
}

// With attachments on a web server the tab lists the record's files in its
// grid and shows their page of thumbnails, written beside the program.
TEST_P(PropertyTabs, OnAWebServerTheAttachmentTabShowsTheRecordsFilesAsAPageAndRows) {
    startup::gImgSaveMode = 1;
    startup::gServerHTTP = QStringLiteral("files.example.cn/");
    // Gives the record's files a name with markup in it, to see it written out as text on the
    // page.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update HT_File Set FileName=? Where ObjID=1"),
                                            {QStringLiteral("图纸<b>")}));
    SubTabs(*window).setCurrentIndex(3);
    const int files = Scalar(QStringLiteral("Select Count(*) From HT_File Where ObjID=1")).toInt();
    ASSERT_GT(files, 0);
    platform::grid::GridControl& grid = *window->grdPropPic();
    // One grid row per stored file; the page below is measured against the same number.
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), files);

    const QString page = QDir(platform::sys::ProgramDir()).filePath(QStringLiteral("index.html"));
    auto* viewer = window->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->source(), QUrl::fromLocalFile(page));
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    // One picture tag per file, so no file is missing and none stands twice. A raw tag from the
    // file name would show up in the last check.
    EXPECT_EQ(html.count(QStringLiteral("<img width=100 height =100")), files) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"http://files.example.cn/"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>"))) << "a file name adds no markup";
}

// Browsed from the attachment server, the grid's row opens at its web
// address, becomes the record's print picture, and picture fields elsewhere
// find it on the same server.
TEST_P(PropertyTabs, BrowsedFromTheServerAnAttachmentOpensAtItsAddressAndBecomesThePrintPicture) {
    startup::gImgSaveMode = 1;
    startup::gServerHTTP = QStringLiteral("files.example.cn/");
    SubTabs(*window).setCurrentIndex(3);
    window->findChild<QTabBar*>(QStringLiteral("TabPropPic"))->setCurrentIndex(2);
    ASSERT_EQ(core::gImgBrowMode, 2);
    platform::grid::GridControl& grid = *window->grdPropPic();
    ASSERT_GT(grid.Rows(), grid.FixedRows());
    grid.SetRow(grid.FixedRows());
    // Builds the file's path from its three columns as folder, name and ending, in the way the
    // server addresses it. It is read from the grid, so the test does not depend on the shipped
    // file names.
    const QString path = listtest::GridColumn(grid, "FilePath").first() + "/" +
                         listtest::GridColumn(grid, "FileName").first() + "." +
                         listtest::GridColumn(grid, "FileExt").first();
    const QString address = QStringLiteral("http://files.example.cn/") + path;

    session->Ui().Reset();
    window->WinCmdMsg(shell::Id(shell::Command::PropFind));
    auto* preview = window->findChild<QToolBar*>(QStringLiteral("tbrProp"));
    ASSERT_NE(preview, nullptr);
    // The button is found by its object name, which serves as its key.
    for (QAction* action : preview->actions())
        if (action->objectName() == QLatin1String("Preview"))
            action->trigger();
    QStringList opened;
    for (const auto& shown : session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen))
        opened << shown.text;
    // Two calls with the same address: one from the find command and one from the preview button.
    EXPECT_EQ(opened.join('|').toStdString(), (address + '|' + address).toStdString());
    // The preview stays with the server even when files are kept locally.
    session->Ui().Reset();
    // Switches the storage to local while the grid still lists the files of the server. The
    // preview has to keep the web address.
    startup::gImgSaveMode = 0;
    for (QAction* action : preview->actions())
        if (action->objectName() == QLatin1String("Preview"))
            action->trigger();
    ASSERT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen).size(), 1u);
    EXPECT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen).front().text, address);
    startup::gImgSaveMode = 1;

    window->WinCmdMsg(Id(ListCommand::SetDefaultPrintPicture));
    // The path is stored without the server, so the address can be put together again wherever the
    // picture is used.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB Where ImgUrl=?"), {path}).toInt(), 1);
    // A fixed row is no attachment.
    grid.SetRow(0);
    // Clears the column for all contracts, so whatever the command writes from the heading row
    // would be found, under whichever contract.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update HTB Set ImgUrl=NULL"), {}));
    window->WinCmdMsg(Id(ListCommand::SetDefaultPrintPicture));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB Where ImgUrl Is Not Null")).toInt(), 0);

    // The hook is a function that may be unset, so it is checked before it is called. It joins the
    // server and a stored path into an address.
    ASSERT_TRUE(controls::Sources().fileUrl);
    EXPECT_EQ(controls::Sources().fileUrl(QStringLiteral("a/b.jpg")), QStringLiteral("http://files.example.cn/a/b.jpg"));
}

// The property toolbar's buttons follow the kind of the tab shown.
TEST_P(PropertyTabs, ThePropertyToolbarOffersTheCommandsOfTheTabsKind) {
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
    // Lists the visible buttons by key, with separators left out as they have no name. Edit also
    // shows its caption, because the remark tab changes it.
    const auto shown = [&] {
        QStringList keys;
        for (QAction* action : bar->actions())
            if (action->isVisible() && !action->objectName().isEmpty())
                keys << action->objectName() + (action->objectName() == "Edit" ? "=" + action->text() : QString());
        return keys.join(',');
    };
    // Tab 0 is a grid, 3 the attachments and 6 the remark. Tab 1 comes last on purpose: after the
    // remark tab hid most buttons, another grid tab has to bring them back and restore the caption
    // of Edit.
    struct Case {
        int tab;
        const char* keys;
    } const cases[] = {
        {0, "Add,Edit=修改,Delete,Export,Design"},
        {3, "Add,Edit=修改,Delete,Find"},
        {6, "Edit=保存修改"},
        {1, "Add,Edit=修改,Delete,Export,Design"},
    };
    for (const Case& c : cases) {
        SubTabs(*window).setCurrentIndex(c.tab);
        // Compares the joined keys, so a wrong order or an extra button fails as well as a missing
        // one.
        EXPECT_EQ(shown().toStdString(), c.keys) << "tab " << c.tab;
    }
    // Export drops down its one entry.
    QAction* exportButton = nullptr;
    for (QAction* action : bar->actions())
        if (action->objectName() == QLatin1String("Export"))
            exportButton = action;
    ASSERT_NE(exportButton, nullptr);
    ASSERT_NE(exportButton->menu(), nullptr);
    QStringList entries;
    for (QAction* entry : exportButton->menu()->actions())
        entries << entry->objectName() + '=' + entry->text();
    EXPECT_EQ(entries.join(',').toStdString(), "Excel=导出到Excel");
    // 查看 is a plain button: its browse-mode entries are not offered.
    for (QAction* action : bar->actions()) {
        // The loop checks the button if it is there and does not demand it; the case of tab 3
        // above has already shown it.
        if (action->objectName() == QLatin1String("Find")) {
            EXPECT_EQ(action->menu(), nullptr);
        }
    }
    // The tab-settings button has no caption, only its tip.
    auto* tabBar = window->findChild<QToolBar*>(QStringLiteral("tbrTab"));
    ASSERT_NE(tabBar, nullptr);
    ASSERT_EQ(tabBar->actions().size(), 1);
    EXPECT_EQ(tabBar->actions().first()->text(), QString());
    EXPECT_EQ(tabBar->actions().first()->toolTip(), QStringLiteral("显示隐藏 属性页面 设置"));
    // The browse-mode entries compare their keys with case.
    core::gImgBrowMode = 0;
    window->tbrPropEx_ButtonMenuClick(QStringLiteral("findgrid"));
    EXPECT_EQ(core::gImgBrowMode, 0);
    // The spelling with capitals sets view 3 and stores it, while the small letters just before
    // left the 0 in place.
    window->tbrPropEx_ButtonMenuClick(QStringLiteral("FindGrid"));
    EXPECT_EQ(core::gImgBrowMode, 3);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("ImgBrowMode"), 0).toInt(), 3);
}

// The picture page's "打开" files the picked picture as the record's only
// picture row of the list's table; a table that cannot hold one keeps its
// rows and the user is told.
TEST_P(PropertyTabs, OpeningAPictureFilesItAsTheRecordsOnlyPictureRow) {
    // Files the same picture twice, first against a table that cannot hold it and then against
    // HT_File.
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbrProp"));
    auto* photo = window->findChild<QLabel*>(QStringLiteral("picPhoto"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(photo, nullptr);
    // Presses the button by its key; the file picker it opens has to be answered beforehand.
    const auto open = [&] {
        for (QAction* action : bar->actions())
            if (action->objectName() == QLatin1String("Open"))
                action->trigger();
    };
    const QString picked = session->HomePath() + QStringLiteral("/门头照片.jpg");
    {
        QFile file(picked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg bytes");
    }
    SelectRecord(*window, 0);
    const qlonglong record = window->State().curID;
    ASSERT_GT(record, 0);

    session->Ui().Reset();
    session->Ui().AnswerOpenFiles({picked});
    open();
    EXPECT_EQ(session->Ui().Messages().size(), 1) << "the contract table holds no pictures";
    EXPECT_TRUE(photo->property("Tag").toString().isEmpty());

    // Points the list at a table with the columns a picture needs. The record already has rows
    // there, as the next line makes sure, so the single row at the end shows that the old ones
    // were replaced.
    window->State().tableName = QStringLiteral("HT_File");
    ASSERT_GT(Scalar(QStringLiteral("Select Count(*) From HT_File Where ObjID=?"), {record}).toInt(), 0);
    session->Ui().Reset();
    session->Ui().AnswerOpenFiles({picked});
    open();
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
    // The picture is asked for as the system's picture kind, in the picture folder.
    const auto asked = session->Ui().ShownOf(platform::ui::DialogKind::OpenFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().caption, QString::fromUtf8("选用图片文件"));
    EXPECT_EQ(asked.back().filter,
              QString::fromUtf8("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*"));
    EXPECT_EQ(asked.back().initialFolder, core::gDftPathPhoto);
    EXPECT_FALSE(asked.back().multiSelect);
    // The earlier attachments of the record are gone and the new picture is the one row left.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_File Where ObjID=?"), {record}).toInt(), 1);
    const QString filed = Scalar(QStringLiteral("Select FilePath From HT_File Where ObjID=?"), {record}).toString();
    EXPECT_NE(filed, picked) << "a copy in the attachment folder";
    EXPECT_TRUE(QFile::exists(filed)) << filed.toStdString();
    // The stored path is the copy's, but the picture box keeps the path of the source, so the two
    // differ.
    EXPECT_EQ(photo->property("Tag").toString(), picked) << "the box remembers the file the user picked";
}

// The property toolbars take the shared pictures as the list's own do: the
// picture button of the common panel has no caption to show without one.
TEST_P(PropertyTabs, ThePropertyToolbarsTakeTheSharedPictures) {
    // Names buttons from all three property toolbars, so a toolbar left without pictures would be
    // noticed.
    const struct {
        const char* bar;
        const char* key;
    } buttons[] = {{"tbrProp", "AddSame"}, {"tbrProp", "Open"}, {"tbrPropEx", "Add"}, {"tbrPropEx", "Delete"},
                   {"tbrTab", "Set"}};
    for (const auto& b : buttons) {
        auto* bar = window->findChild<QToolBar*>(QString::fromLatin1(b.bar));
        ASSERT_NE(bar, nullptr) << b.bar;
        QAction* button = nullptr;
        for (QAction* action : bar->actions())
            if (action->objectName() == QLatin1String(b.key))
                button = action;
        // Looked up by key first; a missing button ends the test here and is not taken for one
        // without a picture.
        ASSERT_NE(button, nullptr) << b.bar << " " << b.key;
        EXPECT_FALSE(button->icon().isNull()) << b.bar << " " << b.key;
    }
}

// A search that finds nothing leaves no record selected, and the property
// area shows no rows of the record selected before; every load shows its
// progress and closes it again.
TEST_P(PropertyTabs, AListLoadEmptiesThePropertyAreaAndShowsItsProgress) {
    QStringList progress;
    // The display for numbers is left out, so the record holds the opening and the closing of the
    // progress and no steps between them.
    core::SetProgressDisplay({[&](const QString& text) { progress << QStringLiteral("on:") + text; }, nullptr,
                              [&] { progress << QStringLiteral("off"); }});
    // Searches as the user does: field chosen, its handler run, text entered, Find pressed. The
    // handler is called by hand after the choice and before the text is typed.
    const auto searchName = [&](const QString& name) {
        window->cmbField()->setCurrentIndex(window->cmbField()->findText(QStringLiteral("合同名称")));
        window->cmbField_Click();
        window->cmbValue()->setEditText(name);
        window->tbrTop_ButtonClick(QStringLiteral("Find"));
    };
    auto* thumbnails = window->findChild<QListWidget*>(QStringLiteral("lstProp"));
    ASSERT_FALSE(PropColumn(*window, "Code").isEmpty()) << "the first contract's payment plan";

    searchName(QStringLiteral("没有这个合同"));
    EXPECT_EQ(listtest::DataRows(*window), 0);
    // The ID -1 marks that no record is selected. The empty grid on the next line shows that the
    // property area follows, instead of keeping the first contract's plan.
    EXPECT_EQ(window->State().curID, -1);
    EXPECT_EQ(PropColumn(*window, "Code"), QStringList());
    EXPECT_EQ(progress, (QStringList{QStringLiteral("on:正在加载数据"), QStringLiteral("off")}));

    // The attachments of the first contract go the same way.
    searchName(QStringLiteral("所有"));
    // Searching for 所有 brings the contracts back, so there is a record with attachments to lose in
    // the second search.
    ASSERT_GT(listtest::DataRows(*window), 0);
    SubTabs(*window).setCurrentIndex(3);
    ASSERT_EQ(thumbnails->count(), 2);
    searchName(QStringLiteral("没有这个合同"));
    EXPECT_EQ(thumbnails->count(), 0);

    // A refused statement closes the progress as well.
    progress.clear();
    // The condition names a column that does not exist, so the statement fails after the progress
    // was opened. The display has to close on this way out too.
    window->LoadMainRSToGrid(QStringLiteral("NoSuchColumn=1"), 0);
    EXPECT_EQ(progress, (QStringList{QStringLiteral("on:正在加载数据"), QStringLiteral("off")}));
    // The callbacks hold a reference to the local list, so they are removed before it goes out of
    // scope.
    core::ResetProgressDisplay();
}

TEST(ListPageSize, TheBoxReadsItsLeadingNumberRoundedHalfToEven) {
    // 50.5 and 51.5 lie half way and go to the even neighbour, 50 and 52, where rounding up would
    // give 51 and 52. Text behind the number is ignored, a space before it is skipped, and a text
    // without a leading number gives 0.
    const std::pair<const char*, long> cases[] = {
        {"200", 200}, {"50.5", 50}, {"51.5", 52}, {"12行", 12}, {"行", 0}, {"", 0}, {" 30", 30},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(objlist::PageSizeOfText(QString::fromUtf8(text)), expected) << text;
}

// Hands a project name to the asset list as a picker would, and looks at the IDs of the equipment
// left in the grid.
TEST_P(PropertyTabs, APickedProjectShowsTheEquipmentIssuedToItWithTheNameBound) {
    // The issue 501 names the project and its one line names the equipment 1002. The name stands
    // in the head and the equipment in the line, so the filter has to go through both tables.
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into Equip_IOM (ID, ZCIOType, ProjName) Values (501, '出库', '东区工地')"));
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into Equip_IOD (PID, ObjID) Values (501, 1002)"));
    QString table = QStringLiteral("DBTblList");
    dlgCustomer assets;
    assets.InitEx(5101, table);
    assets.Form_Load();
    const auto ids = [&] {
        QStringList texts;
        const platform::grid::GridControl& grid = *assets.grdPage();
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            texts << grid.TextMatrix(row, grid.ColIndex(QStringLiteral("ID")));
        return texts;
    };
    ASSERT_GT(ids().size(), 1);
    // The field the pick was started from decides what the returned text means; this one filters
    // by project.
    assets.State().prop.selField = QStringLiteral("NewProjName");
    assets.SetControlText(QString(), QStringLiteral("东区工地"), 0);
    EXPECT_EQ(ids(), QStringList{"1002"});
    // With the name put into the statement as text, the added Or would be true for every row and
    // list all equipment. Bound as a value, it is just a project nobody has.
    assets.SetControlText(QString(), QStringLiteral("东区' Or '1'='1"), 0);
    EXPECT_TRUE(ids().isEmpty()) << "no equipment issued to that name";
    // A field outside the pick keys changes nothing.
    assets.State().prop.selField = QStringLiteral("ObjName");
    assets.SetControlText(QString(), QStringLiteral("东区工地"), 0);
    // Still empty from the search before: the text was ignored, as filtering by the project would
    // have brought 1002 back.
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

// Opens the bill editor from a list of bills in the ways a user can, and notes what the editor
// shows before leaving it.
TEST_P(PropertyTabs, ABillListsAddCopyAndEditOpenTheBillEditor) {
    // A list of the sales issues (bill kind 41) over its own list grid.
    core::gDbSys->ExecSql(QStringLiteral("Update OrderList Set tblName = 'JXC_IOCK', GridType = 9901 Where ID = 41"));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName) "
                                         "Values (9901, 9901, 4, '销售出库单', 'JXC_IOCK')"));
    core::gDbSys->ExecSql(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, "
                                         "Alignment, IsHidden) Values (9901, 1, 'Code', 'Code', '单号', 1000, 8, 1, 0), "
                                         "(9901, 2, 'ID', 'ID', 'ID', 0, 3, 1, 1)"));
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into JXC_IOCK (Code, OrderType, OrderCaption) Values ('XS100', 41, '销售出库单')"));
    QString table = QStringLiteral("OrderList");
    dlgCustomer bills;
    bills.InitEx(41, table);
    bills.Form_Load();
    // Set on the list alone. The editor has to report the same value in the three rounds below, so
    // the list passes it on.
    bills.SetNeedAuth(1);
    GrantAllBut(1133, "AAAAAAAA"); // copy-add is tested as its own operation
    // What the bill editor shows each time, before the user leaves it.
    struct Shown {
        QString code;
        long kind = 0;
        long needAuth = 0;
        bool modal = false;
    };
    std::vector<Shown> shown;
    // In order: add, copy-add and edit. The row of XS100 is chosen before the edit alone.
    for (long command : {1134L, 1135L, 1136L}) {
        if (command == 1136L)
            bills.grdPage()->SetRow(bills.grdPage()->FindRow(QStringLiteral("XS100"), bills.grdPage()->FixedRows(),
                                                             bills.grdPage()->ColIndex(QStringLiteral("Code"))));
        session->OnNextModal([&](QDialog& dialog) {
            auto& editor = dynamic_cast<dlgOrder&>(dialog);
            // The last value notes whether the OK button is visible, so it has to be read while
            // the editor is still open.
            shown.push_back({editor.txtCode().text(), editor.OrderType(), editor.NeedAuth(),
                             editor.ToolButton(QStringLiteral("OK"))->isVisible()});
            editor.tbrTop_ButtonClick(QStringLiteral("Exit"));
        });
        bills.WinCmdMsg(command);
    }
    ASSERT_EQ(shown.size(), 3u) << session->Ui().Messages().join('|').toStdString();
    // The prefix CK tells a freshly numbered bill from the stored XS100.
    EXPECT_TRUE(shown[0].code.startsWith(QStringLiteral("CK"))) << "add: a new bill";
    EXPECT_TRUE(shown[1].code.startsWith(QStringLiteral("CK"))) << "copy-add: a new bill too";
    EXPECT_EQ(shown[2].code, QStringLiteral("XS100"));
    for (const Shown& s : shown) {
        EXPECT_EQ(s.kind, 41);
        EXPECT_EQ(s.needAuth, 1);
        EXPECT_TRUE(s.modal);
    }
    EXPECT_EQ(bills.State().nav.curGroupIndex, 0) << "no group chosen becomes the whole tree";

    // Listed as approval entries, a bill list's row still opens its own bill.
    bills.SetAuthStateZH(1);
    QString opened;
    session->OnNextModal([&](QDialog& dialog) {
        opened = dialog.objectName();
        // Another dialog than the editor is rejected, so the command can return, and its name
        // without a bill number fails the check below.
        if (auto* editor = dynamic_cast<dlgOrder*>(&dialog)) {
            opened += QLatin1Char(':') + editor->txtCode().text();
            editor->tbrTop_ButtonClick(QStringLiteral("Exit"));
        } else {
            dialog.reject();
        }
    });
    bills.grdPage_DblClick();
    EXPECT_TRUE(opened.endsWith(QStringLiteral(":XS100"))) << opened.toStdString();
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");

    // An editor left open closes before the right is asked, also when the
    // right is refused and no new editor opens.
    bills.SetAuthStateZH(0);
    // Opens an editor from outside the list, with an invalid first argument, which stands for a
    // new bill of kind 41.
    ASSERT_TRUE(shell::OpenWindow(shell::MakeWindowRequest(
        shell::WindowKind::BillEditor, QStringLiteral("单据录入"),
        {{QStringLiteral("Init"), {QVariant(), qlonglong(41), 0, 0, QString()}}})));
    // Counts visible editors among the top-level windows, so one that is closed but not yet
    // destroyed does not count.
    const auto openEditors = [] {
        int open = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            open += top->objectName() == QLatin1String("dlgOrder") && top->isVisible();
        return open;
    };
    ASSERT_EQ(openEditors(), 1);
    // Withdraws the right at the first place for the bill kind 41. The open editor has to be gone
    // although the command itself is refused.
    GrantAllBut(41, "XAAAAAAA");
    session->Ui().Reset();
    bills.WinCmdMsg(shell::Id(shell::Command::EditRecord));
    EXPECT_EQ(openEditors(), 0);
    ASSERT_EQ(session->Ui().Messages().size(), 1) << session->Ui().Messages().join('|').toStdString();
    EXPECT_TRUE(session->Ui().Messages().first().contains(QStringLiteral("没有对该操作的权限")))
        << session->Ui().Messages().first().toStdString();
}

// Compares the grid and the stored order before and after a quick add, first without and then with
// the right to add.
TEST_P(PropertyTabs, QuickAddStoresAnEmptyRecordBelowTheCurrentRowOnlyWithTheAddRight) {
    platform::grid::GridControl& grid = *window->grdPage();
    const int rowsBefore = grid.Rows();
    const int contracts = Scalar(QStringLiteral("Select Count(*) From HTB")).toInt();
    // The new record is expected to take the next number after the highest one, so it is worked
    // out before the adding.
    const int newID = Scalar(QStringLiteral("Select Max(ID) From HTB")).toInt() + 1;
    GrantAllBut(1212, "AXAAAAAA");
    SelectRecord(*window, 1);
    // Refused, the call returns false and leaves the grid and the table as they were, with one
    // message for the user.
    EXPECT_FALSE(objlist::ObjectAddDel(*window, 2));
    EXPECT_EQ(grid.Rows(), rowsBefore);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB")).toInt(), contracts);
    EXPECT_EQ(session->Ui().Messages().size(), 1);

    GrantAllBut(1212, "AAAAAAAA");
    ASSERT_TRUE(objlist::ObjectAddDel(*window, 2));
    // The second data row was current, at FixedRows() + 1, so the new row stands one below it and
    // becomes the current one.
    const int added = grid.FixedRows() + 2;
    EXPECT_EQ(grid.Rows(), rowsBefore + 1);
    EXPECT_EQ(grid.Row(), added);
    EXPECT_EQ(grid.TextMatrix(added, grid.ColIndex(QStringLiteral("ID"))), QString::number(newID));
    EXPECT_EQ(window->State().curID, newID);
    // The stored order follows the grid: the new record third, the one that was third now fourth.
    EXPECT_EQ(Scalar(QStringLiteral("Select OrderNo From HTB Where ID=?"), {newID}).toInt(), 3);
    // The contract with ID 3 stood third and moves to place 4, because the new record took its
    // place.
    EXPECT_EQ(Scalar(QStringLiteral("Select OrderNo From HTB Where ID=3")).toInt(), 4);
    EXPECT_EQ(Scalar(QStringLiteral("Select GroupID From HTB Where ID=?"), {newID}).toInt(), 0);

    Receiver picker;
    // Opened with a receiver, the list serves as a picker. The receiver is declared first and so
    // outlives the list that points to it.
    std::unique_ptr<dlgCustomer> pickList = std::make_unique<dlgCustomer>();
    pickList->Init(2, &picker);
    pickList->Form_Load();
    EXPECT_FALSE(objlist::ObjectAddDel(*pickList, 2)) << "a picker adds nothing";
}

// Builds the tabs from a list of record type IDs instead of the list's own definitions, which is
// what the property ID -1 selects here.
TEST_P(PropertyTabs, ARecordTypesPropertyListGivesItsTabsFromTheRecordTypes) {
    std::unique_ptr<dlgCustomer> list = Document(4);
    list->SetPropID(-1);
    // The blank before 4002 is accepted and the x yields no tab. The tabs come out by ID, 4002
    // before 4048, and not in the order written.
    list->State().propIDList = QStringLiteral("4048, 4002,x");
    list->InitTabPropEx(0);
    QTabBar& sub = SubTabs(*list);
    ASSERT_EQ(sub.count(), 2);
    EXPECT_EQ(sub.tabText(0), QStringLiteral("收付款记录")) << "in ID order";
    EXPECT_EQ(sub.tabText(1), QStringLiteral("项目资料"));
    EXPECT_TRUE(list->findChild<QToolBar*>(QStringLiteral("tbrTab"))->isHidden());
    // The table list follows the same order as the tabs.
    EXPECT_EQ(list->GetTablePropList(), QStringLiteral("HT_SFB|HT_XMB"));
    // An empty list builds nothing, keeps the strip and is logged.
    list->State().propIDList.clear();
    // An empty list fails the build: the held tabs are dropped, while the strip on the screen
    // still shows the two from before.
    list->InitTabPropEx(0);
    EXPECT_FALSE(list->State().prop.colProp.has_value());
    EXPECT_EQ(sub.count(), 2);
    QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("InitTabPropEx() Err")));
}

} // namespace proptabs_test

namespace proptabs_test {

// Deleting a record from the list takes the rows of the window's property
// tabs with it, and the lines of the bills a bill tab holds; another
// record's rows stay.
TEST_P(PropertyTabs, DeletingARecordTakesItsTabRowsOnceNoBillOfItsOwnIsLeft) {
    // Contract 1 owns B801 of kind 3 and contract 2 owns B802. B803 has the same ObjID 1 but kind
    // 31, which the tab does not list, so its number means another party.
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, ObjID) Values "
                                         "(801, 'B801', 3, 1), (802, 'B802', 3, 2), (803, 'B803', 31, 1)"));
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into JXC_OrderCJB (BillCode) Values ('B801'), ('B802')"));
    // Written before the list is opened, so the new tab with bills of kind 3 belongs to the window
    // and takes part in the deletion.
    core::gDbSys->ExecSql(QStringLiteral("Insert Into TabPropInfo (ObjID, SoftID, OrderNo, TabData, GridType, HasToolBar, "
                                         "TabVisible, TabCaption, TableName, ControlType, OrderType) "
                                         "Values (0, 4, 99, 7, 9901, 1, 1, '销售单', 'JXC_IOCK', 5, 3)"));
    std::unique_ptr<dlgCustomer> contracts = Document(4);
    const auto count = [](const char* sql) { return Scalar(QString::fromLatin1(sql)).toInt(); };
    ASSERT_GT(count("Select Count(*) From HT_SFJH Where ObjID=1"), 0);
    ASSERT_GT(count("Select Count(*) From HT_SFB Where ObjID=1"), 0);
    const int otherPlans = count("Select Count(*) From HT_SFJH Where ObjID=2");

    platform::grid::GridControl& grid = *contracts->grdPage();
    // Finds the contract by its ID and confines the selection to its one row, so no neighbour is
    // deleted with it. The old messages are cleared first, as the next check reads the first one.
    const auto deleteContract = [&] {
        const int row = grid.FindRow(QStringLiteral("1"), grid.FixedRows(), grid.ColIndex(QStringLiteral("ID")));
        ASSERT_GE(row, grid.FixedRows());
        grid.SetRow(row);
        grid.SetRowSel(row);
        session->Ui().Reset();
        session->Ui().AnswerMsgBox(platform::ui::vbYes);
        contracts->WinCmdMsg(shell::Id(shell::Command::DeleteRecord));
    };
    // Its bill on the tab carries stock and money of its own: refused, nothing goes.
    deleteContract();
    EXPECT_EQ(count("Select Count(*) From HTB Where ID=1"), 1);
    // One bill is named, B801. Counting by ObjID alone would have included B803 and given two.
    EXPECT_TRUE(session->Ui().Messages().value(0).contains(QStringLiteral("单据1张")))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(count("Select Count(*) From JXC_OrderCJB Where BillCode='B801'"), 1);

    // The bill deleted first, the contract goes with its own tab rows; a bill
    // that only shares its ID number (another bill type's party) stays.
    core::gDbAdo->ExecSql(QStringLiteral("Delete From JXC_IOCK Where ID=801"));
    deleteContract();
    EXPECT_EQ(count("Select Count(*) From HTB Where ID=1"), 0) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(count("Select Count(*) From HT_SFJH Where ObjID=1"), 0);
    EXPECT_EQ(count("Select Count(*) From HT_SFB Where ObjID=1"), 0);
    // B803 is still there after the contract's own rows went, although its ObjID is the deleted
    // contract's number.
    EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where ID=803"), 1);
    EXPECT_EQ(count("Select Count(*) From JXC_OrderCJB Where BillCode='B802'"), 1);
    // Compared with the number taken before the deletion, so the other contract's plan is shown to
    // be untouched.
    EXPECT_EQ(count("Select Count(*) From HT_SFJH Where ObjID=2"), otherPlans);
}

} // namespace proptabs_test
