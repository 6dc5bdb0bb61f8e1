#include "support/mainwindow/MainWindowSession.h"
#include "support/PgTestServer.h"

#include "objlist/AfterOrderUpdates.h"
#include "objlist/ListState.h"
#include "objlist/ObjList.h"
#include "objlist/dlgCustomer.h"

#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "startup/AccountSetParameters.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"
#include "shell/frmMain.h"
#include "shell/windows/WindowRegistry.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTextEdit>

#include <gtest/gtest.h>

// The list window's property area in the running program: the tabs of the
// selected record from the tab definitions, their pages by kind, the
// commands on their rows, copies to other records, asset disposal, e-mail,
// and what the bill editor, the goods catalogue and pickers hand back.
namespace proptabs_test {

using objlist::dlgCustomer;
using testsupport::MainWindowSession;

QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

QVariant SysScalar(const QString& sql, const QVariantList& params = {}) {
    const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

QStringList PropColumn(const dlgCustomer& window, const char* key) {
    QStringList texts;
    const platform::grid::GridControl& grid = *window.grdProp();
    const int col = grid.ColIndex(QString::fromLatin1(key));
    for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

dlgCustomer* StartWindow(MainWindowSession& session) {
    return qobject_cast<dlgCustomer*>(session.Window().GetActiveDocEx(4, 0, 0));
}

std::unique_ptr<dlgCustomer> Document(long softID) {
    std::unique_ptr<QWidget> made = objlist::MakeDocument(softID);
    return std::unique_ptr<dlgCustomer>(qobject_cast<dlgCustomer*>(made.release()));
}

QTabBar& SubTabs(dlgCustomer& window) { return *window.findChild<QTabBar*>(QStringLiteral("TabPropEx")); }

// The record of a data row, as the user picks it.
void SelectRecord(dlgCustomer& window, int dataRow) { window.grdPage()->SetRow(window.grdPage()->FixedRows() + dataRow); }

void GrantAllBut(long command, const char* letters) {
    security::gDicPerm.clear();
    security::clsPerm perm;
    perm.UserID = security::gPermUserID;
    perm.MsgID = command;
    perm.PermString = QString::fromLatin1(letters);
    security::gDicPerm.insert(perm.Key(), perm);
}

class PropertyTabs : public ::testing::TestWithParam<testsupport::Engine> {
protected:
    void SetUp() override {
        if (GetParam() == testsupport::Engine::Network)
            QV_SKIP_WITHOUT_PG_SERVER();
        session.emplace(GetParam());
        ASSERT_TRUE(session->IsReady()) << session->ErrorText().toStdString();
        window = StartWindow(*session);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        objlist::SetOrderUpdates({});
        shell::UnregisterWindowOpener(shell::WindowKind::BillEditor);
    }
    std::optional<MainWindowSession> session;
    dlgCustomer* window = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothEngines, PropertyTabs,
                         ::testing::Values(testsupport::Engine::StandAlone, testsupport::Engine::Network),
                         [](const ::testing::TestParamInfo<testsupport::Engine>& info) {
                             return info.param == testsupport::Engine::StandAlone ? "StandAlone" : "Network";
                         });

TEST_P(PropertyTabs, SelectingARecordShowsItsTabsAndTheCurrentTabsRows) {
    QTabBar& tabs = SubTabs(*window);
    ASSERT_EQ(tabs.count(), 7);
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("收付款计划"));
    EXPECT_EQ(tabs.tabText(6), QStringLiteral("备注"));
    EXPECT_EQ(window->GetTablePropList(),
              QStringLiteral("HT_SFJH|HT_SFB|HT_XMB|HT_File|OA_AuthStep||"));
    // The first contract's payment plan, then the second's when it is selected.
    EXPECT_EQ(PropColumn(*window, "Code"), (QStringList{"JH001", "JH002", "JH003"}));
    SelectRecord(*window, 1);
    EXPECT_EQ(PropColumn(*window, "Code"), QStringList{"JH004"});

    // Another tab: the second contract's receipts; its choice is remembered per soft id.
    tabs.setCurrentIndex(1);
    EXPECT_EQ(PropColumn(*window, "Code"), QStringList{"SF002"});
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("CurTabPropEx4"), 0).toInt(), 1);
    std::unique_ptr<dlgCustomer> again = Document(4);
    EXPECT_EQ(SubTabs(*again).currentIndex(), 1);
    EXPECT_EQ(PropColumn(*again, "Code"), QStringList{"SF001"}) << "the new window's first contract";

    // The detail text and the remark of the selected record.
    tabs.setCurrentIndex(5);
    const QString detail = window->findChild<QPlainTextEdit*>(QStringLiteral("txtDetail"))->toPlainText() +
                           window->findChild<QPlainTextEdit*>(QStringLiteral("txtDetailEx"))->toPlainText();
    EXPECT_TRUE(detail.contains(QStringLiteral("合同编号: HT2026002"))) << detail.toStdString();
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

TEST_P(PropertyTabs, TheRemarkIsStoredBoundAndEveryCommandOnAnEmptySelectionWarns) {
    SubTabs(*window).setCurrentIndex(6);
    auto* remark = window->findChild<QTextEdit*>(QStringLiteral("rtfProp"));
    remark->setPlainText(QStringLiteral("O'Brien 的备注'; Delete From HTB; --"));
    window->WinCmdMsg(1125);
    EXPECT_EQ(Scalar(QStringLiteral("Select Remark From HTB Where ID=1")).toString(),
              QStringLiteral("O'Brien 的备注'; Delete From HTB; --"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HTB")).toInt(), 6);
    // Leaving the box stores it as well.
    remark->setPlainText(QStringLiteral("第二次"));
    window->rtfProp_Validate();
    EXPECT_EQ(Scalar(QStringLiteral("Select Remark From HTB Where ID=1")).toString(), QStringLiteral("第二次"));

    window->grdPage()->SetRow(0);
    window->WinCmdMsg(1124);
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("没有选择主表内容！")});
}

TEST_P(PropertyTabs, LeavingAGridTabStoresTheChildWidthOnThatTabsRowOnly) {
    // Two tabs with the same place in their soft ids' order.
    core::gDbSys->ExecSqlParams(QStringLiteral("Update TabPropInfo Set GridChild=4002, GridChildWidth=1500 Where ID=1"), {});
    core::gDbSys->ExecSqlParams(QStringLiteral("Update TabPropInfo Set GridChildWidth=777 Where ID=8"), {});
    std::unique_ptr<dlgCustomer> list = Document(4);
    auto* panes = list->findChild<QSplitter*>(QStringLiteral("elcGrid"));
    panes->setSizes({600, 200});
    const int child = panes->sizes().at(1);
    ASSERT_GT(child, 0);
    SubTabs(*list).setCurrentIndex(2);
    EXPECT_EQ(SysScalar(QStringLiteral("Select GridChildWidth From TabPropInfo Where ID=1")).toInt(), child * 15);
    EXPECT_EQ(SysScalar(QStringLiteral("Select GridChildWidth From TabPropInfo Where ID=8")).toInt(), 777);
}

TEST_P(PropertyTabs, CopyingRowsReportsTheCountAndWritesAllOrNothing) {
    platform::grid::GridControl& page = *window->grdPage();
    platform::grid::GridControl& rows = *window->grdProp();
    rows.Select(rows.FixedRows(), 1, rows.Rows() - 1, 1); // the three instalments of contract 1
    // Only the record itself chosen: nothing to copy, and the user is told so.
    EXPECT_EQ(window->PropPropCopy(), 0);
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("没有拷贝任何记录：请在主表中选定要拷贝到的其他记录！")});

    session->Ui().Reset();
    for (int row = page.FixedRows(); row < page.FixedRows() + 3; ++row)
        page.SetIsSelected(row, true);
    window->WinCmdMsg(14);
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("拷贝成功，共拷贝6条记录！")});
    for (int contract : {2, 3})
        EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_SFJH Where ObjID=? And SFKName In ('预付款','进度款','尾款')"),
                         {contract})
                      .toInt(),
                  3);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(Distinct ID) From HT_SFJH")).toInt(), 10);
    EXPECT_EQ(Scalar(QStringLiteral("Select YSMoney From HT_SFJH Where ObjID=3 And Code='JH002'")).toDouble(), 500000);
}

TEST_P(PropertyTabs, TheDetailTextLeavesOutConfidentialColumnsForUsersWithoutTheRight) {
    mdlSystem::SaveParmValue(QStringLiteral("fieldcrypt4001"), QStringLiteral("TotalPrice|"));
    EXPECT_TRUE(window->GetDetailInfo().contains(QStringLiteral("合同金额: "))) << "the right to see it";
    GrantAllBut(window->GetMsgID(), "AAAAAXAA");
    const QString text = window->GetDetailInfo();
    EXPECT_TRUE(text.contains(QStringLiteral("合同编号: HT2026001"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("合同金额"))) << text.toStdString();
    window->grdPage()->SetRow(0);
    EXPECT_EQ(window->GetDetailInfo(), QString());
}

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
    window->InitTabPropEx(0);
    SubTabs(*window).setCurrentIndex(7);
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
    memberList->UpdateAfterOrder(QStringLiteral("jxc_iock"), &bill);
    memberList->UpdateAfterOrder(QStringLiteral("HT_SFB"), &bill);
    EXPECT_EQ(members, QList<long>{member});
}

TEST_P(PropertyTabs, BillsOpenInTheEditorAndComeBackToTheWindowThatAsked) {
    std::vector<shell::WindowRequest> opened;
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
    EXPECT_EQ(std::any_cast<shell::ListPickReceiver*>(opened[0].receiver), static_cast<shell::ListPickReceiver*>(window));
    const QVariantMap sent = opened[0].setUp.at(0).args.at(0).toMap();
    EXPECT_EQ(sent.value("Code").toString(), QStringLiteral("XS009"));
    EXPECT_EQ(sent.value("Customer").toString(), QStringLiteral("华信"));

    // Editing from a bill list without a row chosen opens nothing.
    window->grdPage()->SetRow(0);
    window->ProcOrder(3, 0, *window->grdPage());
    EXPECT_EQ(opened.size(), 1u);
    window->ProcOrder(2, 0, *window->grdPage());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_FALSE(opened[1].setUp.at(0).args.at(0).isValid()) << "a new bill";

    // A bill saved as new adds a row to the property grid.
    SelectRecord(*window, 0);
    const int before = window->grdProp()->Rows();
    window->LoadOrderToGridByRow(bill, 2);
    EXPECT_EQ(window->grdProp()->Rows(), before + 1);
}

TEST_P(PropertyTabs, EmailGoesToTheAddressesOfTheChosenGroup) {
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update Pub_Customer Set Email=? Where ID=1"), {QStringLiteral("a@hx.cn")});
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update Pub_Customer Set Email=? Where ID=2"), {QStringLiteral("b@df.cn")});
    std::unique_ptr<dlgCustomer> customers = Document(2);
    customers->WinCmdMsg(1080);
    const auto shells = session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen);
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0].text, QStringLiteral("mailto:a@hx.cn;b@df.cn"));
    // The list's grid has no e-mail column: nothing is started and nothing shown.
    customers->WinCmdMsg(1149);
    EXPECT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen).size(), 1u);
    EXPECT_TRUE(session->Ui().Messages().isEmpty());
}

TEST_P(PropertyTabs, AnAssetIsFiledForDisposalOnlyWhenItsFormIsSaved) {
    QString table = QStringLiteral("DBTblList");
    dlgCustomer assets;
    assets.InitEx(5101, table);
    assets.Form_Load();
    ASSERT_GE(assets.grdPage()->Rows(), assets.grdPage()->FixedRows() + 1);
    SelectRecord(assets, 0);
    const long asset = assets.State().curID;
    const auto copies = [&] { return Scalar(QStringLiteral("Select Count(*) From Equip_BF Where ObjID=?"), {qlonglong(asset)}).toInt(); };
    const int before = copies();

    session->OnNextModal([](QDialog& dialog) { dialog.reject(); });
    assets.WinCmdMsg(1151);
    EXPECT_EQ(copies(), before) << "cancelled: nothing filed";

    for (int time = 0; time < 2; ++time) {
        session->OnNextModal([](QDialog& dialog) {
            if (auto* form = dialog.findChild<dlgInputEx*>())
                form->tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        assets.WinCmdMsg(1151);
    }
    EXPECT_EQ(copies(), 1) << "saved twice: one copy, keyed by the asset"
                           << session->Ui().Messages().join('|').toStdString() << session->ModalsShown().join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Equip_BF Where ObjID=?"), {qlonglong(asset)}),
              Scalar(QStringLiteral("Select Name From EquipMent Where ID=?"), {qlonglong(asset)}));
}

} // namespace proptabs_test
