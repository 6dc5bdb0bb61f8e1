/*
 * Enters contracts through the form and checks them in the list, in the tabs below it and in the
 * HTB and HT_SFJH tables. A contract's number is read from the form before saving and then serves
 * as the key for grid lookups and SQL. Saving returns to the main window, where the tests wait for
 * a grid to reach the expected state before reading it, since the window can be back before its
 * rows are. Plan rows belong to a contract through ObjID, which holds the contract's ID and not
 * its number.
 */
#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace {

class ContractJourney : public JourneyOnEngines {};

const QString kNewContract = QStringLiteral("会议中心音响工程合同");

// A contract as an office enters it: typed in the contract form with its
// client picked from the client list, saved, opened again and changed, the
// list showing what was saved at once; then its payment plan, an instalment
// typed in and changed by hand, and a plan generated from the contract.
TEST_P(ContractJourney, ContractWithTypedAndGeneratedPlan) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        // The form proposes the number itself. It has to be read while the form is open, because
        // the lookups after saving go by it.
        const QString code = user.FieldText(QStringLiteral("合同编号"));
        user.Fill(QStringLiteral("合同名称"), kNewContract);
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
        user.Choose(QStringLiteral("合同类型"), QStringLiteral("销售合同"));
        user.Choose(QStringLiteral("合同状态"), QStringLiteral("执行中"));
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("880000"));
        user.ClickFieldButton(QStringLiteral("甲方单位"));
        // The double-click both picks the client and closes the client list, which is why the
        // contract form is waited for next.
        user.DoubleClick(QStringLiteral("东方电子科技公司"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        EXPECT_EQ(user.FieldText(QStringLiteral("甲方单位")), QStringLiteral("东方电子科技公司"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        Grid list = user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), code).isEmpty();
        });
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称")), kNewContract);
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("对方单位")), QStringLiteral("东方电子科技公司"));
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同类型")), QStringLiteral("销售合同"));
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同状态")), QStringLiteral("执行中"));
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同金额")), QStringLiteral("880000.00"));
        // The table gives the amount as 880000 where the grid shows 880000.00, so the two checks
        // expect different texts for the same value.
        EXPECT_EQ(session->Rows(QStringLiteral("Select Vender, GCType, GCState, TotalPrice From HTB Where Code='%1'").arg(code)),
                  (QList<QStringList>{{QStringLiteral("东方电子科技公司"), QStringLiteral("销售合同"),
                                       QStringLiteral("执行中"), QStringLiteral("880000")}}));

        // Opened again and changed: the list shows the new amount.
        user.DoubleClickCell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        EXPECT_EQ(user.FieldText(QStringLiteral("合同名称")), kNewContract);
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("900000"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        // The row is already listed with the old amount, so its presence proves nothing and the
        // wait is for the new amount. If the row is absent for a moment, value(0) yields an empty
        // row and the wait goes on instead of indexing out of range.
        list = user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return g.RowsWhere(QStringLiteral("合同编号"), code).value(0).contains(QStringLiteral("900000.00"));
        });
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同金额")), QStringLiteral("900000.00"));
        EXPECT_EQ(session->Value(QStringLiteral("Select TotalPrice From HTB Where Code='%1'").arg(code)),
                  QStringLiteral("900000"));

        // The payment plan, typed in by hand.
        user.ClickCell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称"));
        user.Click(QStringLiteral("收付款计划"));
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导出"));
        user.WaitForWindow(QStringLiteral("收付款计划_增加"));
        const QString planCode = user.FieldText(QStringLiteral("计划编号"));
        user.Fill(QStringLiteral("款项名称"), QStringLiteral("预付款"));
        user.Fill(QStringLiteral("应收付金额"), QStringLiteral("300000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        Grid plan = user.WaitForGrid(QStringLiteral("计划编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("计划编号"), planCode).isEmpty();
        });
        EXPECT_EQ(plan.Cell(QStringLiteral("计划编号"), planCode, QStringLiteral("款项名称")), QStringLiteral("预付款"));
        EXPECT_EQ(plan.Cell(QStringLiteral("计划编号"), planCode, QStringLiteral("应收付金额")), QStringLiteral("300000.00"));
        // Nothing has been paid yet, so the open amount equals the amount due.
        EXPECT_EQ(plan.Cell(QStringLiteral("计划编号"), planCode, QStringLiteral("未收付金额")), QStringLiteral("300000.00"));

        // Edited: a double-click opens the instalment's own form.
        user.DoubleClickCell(QStringLiteral("计划编号"), planCode, QStringLiteral("款项名称"));
        user.WaitForWindow(QStringLiteral("收付款计划"));
        EXPECT_EQ(user.FieldText(QStringLiteral("款项名称")), QStringLiteral("预付款"));
        user.Fill(QStringLiteral("应收付金额"), QStringLiteral("360000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        plan = user.WaitForGrid(QStringLiteral("计划编号"), [&](const Grid& g) {
            return g.RowsWhere(QStringLiteral("计划编号"), planCode).value(0).contains(QStringLiteral("360000.00"));
        });
        // The open amount was not typed; it has to follow the amount due from 300000 to 360000.
        EXPECT_EQ(plan.Cell(QStringLiteral("计划编号"), planCode, QStringLiteral("未收付金额")), QStringLiteral("360000.00"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select P.SFKName, P.YSMoney, P.WSFMoney From HT_SFJH P Inner Join HTB H On "
                                               "P.ObjID = H.ID Where H.Code='%1'")
                                    .arg(code)),
                  (QList<QStringList>{{QStringLiteral("预付款"), QStringLiteral("360000"), QStringLiteral("360000")}}));

        // A plan generated from the contract.
        user.RightClickCell(QStringLiteral("计划编号"), planCode, QStringLiteral("款项名称"));
        user.Click(QStringLiteral("自动生成收付款计划"));
        user.WaitForWindow(QStringLiteral("自动生成收付款计划"));
        user.Click(QStringLiteral("1.自动分期生成收付款计划"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        // Three equal instalments of the contract's amount, wholly open and
        // without a plan number, in place of the typed one.
        plan = user.WaitForGrid(QStringLiteral("计划编号"), [](const Grid& g) { return g.DataRowCount() == 3; });
        // The amount was changed to 900000 above, and 900000 / 3 gives 300000 for each instalment.
        EXPECT_EQ(plan.ColumnTexts(QStringLiteral("应收付金额")),
                  QStringList(3, QStringLiteral("300000.00"))) << plan.Text().toStdString();
        EXPECT_EQ(plan.ColumnTexts(QStringLiteral("未收付金额")), QStringList(3, QStringLiteral("300000.00")));
        EXPECT_EQ(plan.ColumnTexts(QStringLiteral("计划编号")), QStringList(3, QString())) << plan.Text().toStdString();
        // Three times 300000 makes 900000, both due and open. If the typed instalment of 360000
        // were still stored, the count would be 4 and the sums 1260000.
        EXPECT_EQ(session->Rows(QStringLiteral("Select Count(*), Sum(P.YSMoney), Sum(P.WSFMoney) From HT_SFJH P "
                                               "Inner Join HTB H On P.ObjID = H.ID Where H.Code='%1'")
                                    .arg(code))
                      .value(0),
                  (QStringList{QStringLiteral("3"), QStringLiteral("900000"), QStringLiteral("900000")}));
    });
}

// A group chosen and then erased is no group: the form names the required
// field instead of saving the contract under the group erased.
TEST_P(ContractJourney, AnErasedGroupIsReportedAsEmpty) {
    // Serves as the key in the table, both to show that nothing was stored by the refused save and
    // to find the contract after the second one.
    const QString name = QStringLiteral("分组擦除后的合同");
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        user.Fill(QStringLiteral("合同名称"), name);
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
        user.Fill(QStringLiteral("合同分组"), QString());
        user.Key(Qt::Key_Backspace);
        // Confirms that the field really is blank before saving; otherwise the message below would
        // say nothing about an erased group.
        EXPECT_EQ(user.FieldText(QStringLiteral("合同分组")), QString());
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("合同分组*不能为空"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From HTB Where Name='%1'").arg(name)),
                  QStringLiteral("0"));

        // The refusal leaves the form open with the name still in it, so choosing a group is all
        // that is needed for the same contract to be saved.
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("采购类"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        // Joins to the group's name to show that the contract went to the group chosen last and
        // not to 销售类, which was erased.
        EXPECT_EQ(session->Value(QStringLiteral("Select G.Name From HTB H Inner Join HT_Group G On H.GroupID = G.ID "
                                                "Where H.Name='%1'")
                                     .arg(name)),
                  QStringLiteral("采购类"));
    });
}

// A contract saved while another one's plan shows below: the tabs follow
// the saved contract, which the list selects, so its plan and its receipts
// are typed against it and not against the contract shown before.
TEST_P(ContractJourney, TheTabsShowTheContractJustSaved) {
    const QString name = QStringLiteral("新签维修合同");
    // Ordered by ID so that the instalments come back in the order they were stored; %1 takes the
    // contract's number.
    const QString plans = QStringLiteral("Select P.SFKName, P.YSMoney From HT_SFJH P Inner Join HTB H On P.ObjID = H.ID "
                                         "Where H.Code='%1' Order By P.ID");
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.ClickCell(QStringLiteral("合同编号"), QStringLiteral("HT2026001"), QStringLiteral("合同名称"));
        user.Click(QStringLiteral("收付款计划"));
        // The older contract's three instalments must be on show first. Without them, the empty
        // tab expected later would not prove that the tab had changed contracts.
        user.WaitForGrid(QStringLiteral("计划编号"), [](const Grid& g) {
            return g.ColumnTexts(QStringLiteral("计划编号")) ==
                   QStringList{QStringLiteral("JH001"), QStringLiteral("JH002"), QStringLiteral("JH003")};
        });

        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        const QString code = user.FieldText(QStringLiteral("合同编号"));
        user.Fill(QStringLiteral("合同名称"), name);
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("50000"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return g.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称")) == name;
        });
        // The new contract has no plan yet: the tab is empty.
        const Grid none = user.WaitForGrid(QStringLiteral("计划编号"), [](const Grid& g) { return g.DataRowCount() == 0; });
        EXPECT_EQ(none.DataRowCount(), 0) << none.Text().toStdString();

        // Its first instalments, typed on the tab, are its own.
        for (const auto& [instalment, amount] : {std::pair{QStringLiteral("首付款"), QStringLiteral("30000")},
                                                 std::pair{QStringLiteral("尾款"), QStringLiteral("20000")}}) {
            user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导出"));
            user.WaitForWindow(QStringLiteral("收付款计划_增加"));
            user.Fill(QStringLiteral("款项名称"), instalment);
            user.Fill(QStringLiteral("应收付金额"), amount);
            user.Click(QStringLiteral("确定"));
            user.WaitForWindow(QStringLiteral("合同管理"));
            user.WaitForGrid(QStringLiteral("计划编号"), [&](const Grid& g) {
                return g.ColumnTexts(QStringLiteral("款项名称")).contains(instalment);
            });
        }
        EXPECT_EQ(user.ReadGrid(QStringLiteral("计划编号")).ColumnTexts(QStringLiteral("款项名称")),
                  (QStringList{QStringLiteral("首付款"), QStringLiteral("尾款")}));
        EXPECT_EQ(session->Rows(plans.arg(code)),
                  (QList<QStringList>{{QStringLiteral("首付款"), QStringLiteral("30000")},
                                      {QStringLiteral("尾款"), QStringLiteral("20000")}}));
        // HT2026001 still has its three instalments; a fourth or fifth would mean that the new
        // ones were stored against the contract shown before.
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From HT_SFJH P Inner Join HTB H On P.ObjID = H.ID "
                                                "Where H.Code='HT2026001'")),
                  QStringLiteral("3"));

        // A receipt on its 收付款记录 tab offers its own instalments.
        user.Click(QStringLiteral("收付款记录"));
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导出"));
        user.WaitForWindow(QStringLiteral("收付款记录_增加"));
        // The comparison is exact, so an instalment of HT2026001 among the entries would fail it
        // too.
        EXPECT_EQ(user.DropDownEntries(QStringLiteral("款项名称")),
                  (QStringList{QStringLiteral("首付款"), QStringLiteral("尾款")}));
        // The form was opened just to read its list, so it is left without storing a receipt.
        user.Click(QStringLiteral("取消"));
        user.WaitForWindow(QStringLiteral("合同管理"));
    });
}

// TEST_P bodies run only once their suite is instantiated, so a test added to this suite needs no
// line of its own here.
QV_ON_BOTH_ENGINES(Journey, ContractJourney);

} // namespace
} // namespace testsupport::journeys
