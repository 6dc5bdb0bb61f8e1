/*
 * Runs the program's main window and checks that a change on a tab of a list reaches the record
 * the tab belongs to. A test selects the first row of a list, brings a tab to the front with
 * ShowTab, adds a row with AddRow and then reads the tables by SQL, as the result has to be stored
 * and not just shown. The fixture starts on the contract list; tests about assets or members open
 * their own list and point window at it. Two tests call the follow-up step directly instead of
 * going through a form.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "objlist/ListState.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "records/ApprovalPostings.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"

#include <QDialog>
#include <QTabBar>

#include <any>

#include <gtest/gtest.h>

// Rows added on a contract's tabs in the running program bring the contract's
// sums and its project's along.
namespace aftersavetabs_test {

using listtest::Scalar;
using objlist::dlgCustomer;

class AfterSaveTabs : public testsupport::MainWindowOnEngines {
protected:
    // When the program was not started, the fixture leaves window null and contract 0 and does
    // nothing more.
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        window = listtest::StartWindow(*session);
        ASSERT_NE(window, nullptr);
        // Rows count from 0 and the header rows come first, so FixedRows is the index of the first
        // data row. Selecting it is what fills curID.
        window->grdPage()->SetRow(window->grdPage()->FixedRows());
        contract = window->State().curID;
        ASSERT_GT(contract, 0);
    }

    void ShowTab(const QString& caption) {
        auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
        ASSERT_NE(tabs, nullptr);
        // Goes by the visible caption, since the position of a tab can change with its
        // definitions. FAIL leaves only this helper, so after a missing tab the test itself runs
        // on with the old tab in front.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                return tabs->setCurrentIndex(i);
        FAIL() << caption.toStdString();
    }

    // Adds a row on the current tab through its input form, typed and saved as the user does.
    void AddRow(const QList<QPair<const char*, QString>>& typed) {
        // The form is modal: ProcProp does not come back until it is closed. The typing therefore
        // has to be handed over beforehand, as a callback that runs while the form is open.
        session->OnNextModal([typed](QDialog& dialog) {
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr);
            for (const auto& [field, text] : typed) {
                // The fields are filled in the order given. A field the form lacks ends the
                // callback before OK is pressed, so nothing is saved.
                ControlItem* item = form->CtrlItems()->GetItem(QString::fromLatin1(field));
                ASSERT_NE(item, nullptr) << field;
                item->SetText(text);
            }
            form->tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        // 2 adds a row on the current tab; the deletion further down uses 4.
        window->ProcProp(2);
    }

    // The statement must hold exactly one question mark, which takes the contract's ID. A Null
    // reads as 0 here, so an expected 0 does not tell an empty sum from a zero one.
    double Number(const QString& sql) { return Scalar(sql, {qlonglong(contract)}).toDouble(); }

    // The list that ShowTab and AddRow work on. A test that opens another list keeps it in a
    // unique_ptr of its own and only lends the pointer here; contract still names the contract
    // selected in SetUp.
    dlgCustomer* window = nullptr;
    long contract = 0;
};

QV_ON_BOTH_ENGINES(BothEngines, AfterSaveTabs);

TEST_P(AfterSaveTabs, ASettlementAndAReceiptChangeTheContractsAndItsProjectsSums) {
    // The contract belongs to the demonstration project.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update HTB Set XMID=1 Where ID=?"), {qlonglong(contract)}));
    // Read before the settlement, because the open amount is checked against it: 150 settled
    // leaves total - 150.
    const double total = Number(QStringLiteral("Select TotalPrice From HTB Where ID=?"));

    ShowTab(QStringLiteral("结算记录"));
    AddRow({{"JSMoney", QStringLiteral("150")},
            {"JSDate", QStringLiteral("2026-03-05")},
            {"GCJSQK", QStringLiteral("一期已结")}});
    EXPECT_EQ(Number(QStringLiteral("Select SumJSMoney From HTB Where ID=?")), 150)
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Number(QStringLiteral("Select SumWJSMoney From HTB Where ID=?")), total - 150);
    EXPECT_EQ(listtest::GridColumn(*window->grdPage(), "GCJSQK").value(0), QStringLiteral("一期已结"))
        << "the list shows the contract as it now stands";

    // Deleting the settlement row takes it out of the contract's sums again.
    ShowTab(QStringLiteral("结算记录"));
    // Deleting works on the selected row of the tab's grid and asks first, so both the row and the
    // answer must be set before ProcProp(4).
    window->grdProp()->SetRow(window->grdProp()->FixedRows());
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window->ProcProp(4);
    EXPECT_EQ(Number(QStringLiteral("Select SumJSMoney From HTB Where ID=?")), 0);
    EXPECT_EQ(Number(QStringLiteral("Select SumWJSMoney From HTB Where ID=?")), total);
    AddRow({{"JSMoney", QStringLiteral("150")}, {"JSDate", QStringLiteral("2026-03-05")}});

    ShowTab(QStringLiteral("收付款记录"));
    // The contract may have earlier receipts, so the new sum is checked against them. It rises by
    // the 1000 of SSMoney; the 5000 typed into YSMoney has no part in it.
    const double before = Number(QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID=?"));
    AddRow({{"YSMoney", QStringLiteral("5000")},
            {"SSMoney", QStringLiteral("1000")},
            {"SSDate", QStringLiteral("2026-03-06")}});
    EXPECT_EQ(Number(QStringLiteral("Select SumYSFMoney From HTB Where ID=?")), before + 1000)
        << session->Ui().Messages().join('|').toStdString();
    // The project's sum is that of all its contracts divided by 10000: 25000 received on the
    // contracts would stand as 2.5 on the project.
    const double projectReceived =
        Scalar(QStringLiteral("Select Sum(SumYSFMoney) From HTB Where XMID=1")).toDouble() / 10000;
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("Select SumYSF From HT_XMB Where ID=1")).toDouble(), projectReceived);
    // Without this, the comparison above would also hold if both sides were 0.
    EXPECT_GT(projectReceived, 0);
}

// The contract's progress, weekly report, settlement booking and completion
// tabs carry their newest facts into the contract.
TEST_P(AfterSaveTabs, ProgressBookingAndCompletionRowsUpdateTheContract) {
    // The column name is put into the statement text because a parameter can stand only for a
    // value; the ID is bound as usual.
    const auto text = [&](const char* column) {
        return Scalar(QStringLiteral("Select %1 From HTB Where ID=?").arg(QLatin1String(column)), {qlonglong(contract)})
            .toString();
    };
    ShowTab(QStringLiteral("进度记录"));
    AddRow({{"JDDate", QStringLiteral("2026-03-05")},
            {"SDate", QStringLiteral("2026-01-10")},
            {"CurExec", QStringLiteral("800")},
            {"PerExec", QStringLiteral("40")},
            {"GCState", QStringLiteral("施工中")}});
    EXPECT_EQ(text("GCState"), QStringLiteral("施工中")) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Number(QStringLiteral("Select PerExec From HTB Where ID=?")), 40);
    EXPECT_EQ(Number(QStringLiteral("Select SumExec From HTB Where ID=?")), 800);

    ShowTab(QStringLiteral("工作周报"));
    // Dated a week after the progress row, so its state 收尾 replaces the 施工中 which that row had
    // just set.
    AddRow({{"JDDate", QStringLiteral("2026-03-12")}, {"GCState", QStringLiteral("收尾")}, {"PerExec", QStringLiteral("90")}});
    EXPECT_EQ(text("GCState"), QStringLiteral("收尾"));

    ShowTab(QStringLiteral("结算登记"));
    AddRow({{"BookinDate", QStringLiteral("2026-03-20")}, {"CusVal1", QStringLiteral("1200")}, {"CusVal2", QStringLiteral("1100")}});
    // The two amounts differ so that the test can tell them apart: the contract takes CusVal2,
    // 1100, and not the 1200 of CusVal1.
    EXPECT_EQ(Number(QStringLiteral("Select CusVal2 From HTB Where ID=?")), 1100);

    // One approval is not the seven that complete a contract: the mark is cleared.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update HTB Set WGState='完工' Where ID=?"), {qlonglong(contract)}));
    ShowTab(QStringLiteral("竣工验收"));
    AddRow({{"AuthResult", QStringLiteral("通过")}, {"BillDate", QStringLiteral("2026-03-25")}});
    // A Null and an empty text both compare equal to QString(), so either counts as cleared.
    EXPECT_EQ(text("WGState"), QString()) << session->Ui().Messages().join('|').toStdString();
}

// An asset's transfer tab moves the asset to its new department and keeper.
TEST_P(AfterSaveTabs, ATransferOnAnAssetsTabMovesTheAsset) {
    std::unique_ptr<dlgCustomer> assets = listtest::Document(5);
    ASSERT_NE(assets, nullptr);
    // From here on ShowTab and AddRow work on the asset list. The selection made in SetUp belonged
    // to the contract list, so a row has to be selected here as well.
    window = assets.get();
    window->grdPage()->SetRow(window->grdPage()->FixedRows());
    const long asset = window->State().curID;
    ASSERT_GT(asset, 0);
    ShowTab(QStringLiteral("调拨记录"));
    AddRow({{"DBDate", QStringLiteral("2026-03-05")},
            {"NewDepartment", QStringLiteral("二工区")},
            {"NewBGMan", QStringLiteral("李强")}});
    EXPECT_EQ(Scalar(QStringLiteral("Select UseDepartment From EquipMent Where ID=?"), {qlonglong(asset)}).toString(),
              QStringLiteral("二工区"))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select BGMan From EquipMent Where ID=?"), {qlonglong(asset)}).toString(),
              QStringLiteral("李强"));
}

// A seal lent through the contract's seal-use tab shows as lent; its return
// puts it back in store.
TEST_P(AfterSaveTabs, ASealUseOnAContractsTabLendsAndReturnsTheSeal) {
    ShowTab(QStringLiteral("用印记录"));
    // An 出库 row that is 已完成 lends the seal: its state turns to 借出, and the borrower and project
    // typed here are copied to the seal.
    AddRow({{"YZCode", QStringLiteral("YZ002")},
            {"ZCIOType", QStringLiteral("出库")},
            {"JCState", QStringLiteral("已完成")},
            {"JCDate", QStringLiteral("2026-03-05")},
            {"LYMan", QStringLiteral("张伟")},
            {"DepartMent", QStringLiteral("工程部")},
            {"projname", QStringLiteral("办公楼装修一期")}});
    EXPECT_EQ(Scalar(QStringLiteral("Select YZState From HT_YZB Where Code='YZ002'")).toString(),
              QStringLiteral("借出"))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select LYMan From HT_YZB Where Code='YZ002'")).toString(), QStringLiteral("张伟"));
    EXPECT_EQ(Scalar(QStringLiteral("Select ProjName From HT_YZB Where Code='YZ002'")).toString(),
              QStringLiteral("办公楼装修一期"));
    // The 入库 row for the same seal code undoes the lending and needs neither borrower nor project.
    AddRow({{"YZCode", QStringLiteral("YZ002")},
            {"ZCIOType", QStringLiteral("入库")},
            {"JCDate", QStringLiteral("2026-03-09")}});
    EXPECT_EQ(Scalar(QStringLiteral("Select YZState From HT_YZB Where Code='YZ002'")).toString(),
              QStringLiteral("正常"));
}

// A seal already lent cannot be chosen for a new seal use: the seal name's
// button offers the seals and refuses a lent one.
TEST_P(AfterSaveTabs, ALentSealIsRefused) {
    ShowTab(QStringLiteral("用印记录"));
    // Lends the seal through the form first, so that the refusal below meets a state the program
    // itself has set.
    AddRow({{"YZCode", QStringLiteral("YZ002")},
            {"ZCIOType", QStringLiteral("出库")},
            {"JCState", QStringLiteral("已完成")},
            {"JCDate", QStringLiteral("2026-03-05")},
            {"projname", QStringLiteral("办公楼装修一期")}});
    ASSERT_EQ(Scalar(QStringLiteral("Select YZState From HT_YZB Where Code='YZ002'")).toString(),
              QStringLiteral("借出"));

    // The seal list is the dictionary window's: it hands back the seal the user picks.
    const long lentSeal = Scalar(QStringLiteral("Select ID From HT_YZB Where Code='YZ002'")).toLongLong();
    QStringList asked;
    // Takes the place of the dictionary window: it notes which list was asked for and at once
    // hands the lent seal to the receiver, as a user's pick would. The any_cast needs the exact
    // pointer type that was put in and throws on another one.
    shell::RegisterWindowOpener(shell::WindowKind::Dictionary, [&](const shell::WindowRequest& request) {
        asked << request.setUp.at(0).args.at(0).toString();
        std::any_cast<shell::ListPickReceiver*>(request.receiver)
            ->SetControlText(QStringLiteral("YZ002"), QStringLiteral("合同专用章"), lentSeal);
        return true;
    });
    // Queued ahead because the boxes come up while ProcProp(2) is still running and the test has
    // no chance to answer them then.
    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbNo);
    QString shownCode;
    QString shownName;
    session->OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        ControlItem* button = nullptr;
        // The input and its button carry the same field name, so the control type has to be
        // compared too. The field name is matched without regard to letter case.
        for (ControlItem* item : form->CtrlItems()->Inputs())
            if (item->ControlType == controls::ctlkind::CommandButton &&
                item->FieldName.compare(QLatin1String("YZName"), Qt::CaseInsensitive) == 0)
                button = item;
        ASSERT_NE(button, nullptr) << "the seal name has a button";
        form->mCtrlItems_Click(button);
        // Read while the form is still open, since its items cannot be relied on once the dialog
        // has closed. Both must have stayed empty although the pick handed over a code and a name.
        shownCode = form->CtrlItems()->GetItem(QStringLiteral("YZCode"))->Text();
        shownName = form->CtrlItems()->GetItem(QStringLiteral("YZName"))->Text();
        // Closes the form without saving, so no second seal use is added.
        dialog.reject();
    });
    window->ProcProp(2);
    // The opener refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    shell::UnregisterWindowOpener(shell::WindowKind::Dictionary);
    EXPECT_EQ(asked, QStringList{QStringLiteral("90K")}) << "the seals' own list";
    EXPECT_EQ(session->Ui().Messages().value(0), QStringLiteral("印章【YZ002】不是正常状态,请选择正常状态印章！"));
    EXPECT_EQ(shownCode, QString());
    EXPECT_EQ(shownName, QString());
}

// A payment put on a member's card from the member list's tab raises the
// member's balance and points and moves the member into the grade reached.
TEST_P(AfterSaveTabs, APaymentOnAMembersTabChangesItsTotalsAndGrade) {
    std::unique_ptr<dlgCustomer> members = listtest::Document(3);
    ASSERT_NE(members, nullptr);
    window = members.get();
    window->grdPage()->SetRow(window->grdPage()->FixedRows());
    const long member = window->State().curID;
    ASSERT_GT(member, 0);
    ShowTab(QStringLiteral("充值记录"));
    // The amount 1500 goes to the member's money and the 2000 points to its points. The totals are
    // compared with the typed values themselves, which holds only while this member has no other
    // payments.
    AddRow({{"JFValue", QStringLiteral("1500")},
            {"JF", QStringLiteral("2000")},
            {"JFDate", QStringLiteral("2026-03-05")}});
    EXPECT_EQ(listtest::Scalar(QStringLiteral("Select TotalJE From Member Where ID=?"), {qlonglong(member)}).toDouble(),
              1500)
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(listtest::Scalar(QStringLiteral("Select TotalJF From Member Where ID=?"), {qlonglong(member)}).toDouble(),
              2000);
    EXPECT_EQ(
        listtest::Scalar(QStringLiteral("Select MemGrade From Member Where ID=?"), {qlonglong(member)}).toString(),
        QStringLiteral("银卡会员"));
    EXPECT_EQ(listtest::GridColumn(*window->grdPage(), "MemGrade").value(0), QStringLiteral("银卡会员"));
}

// A bill opened on a member's bill tab shows the member's grade, money and points.
TEST_P(AfterSaveTabs, AMembersBillShowsTheMembersSummary) {
    // Adds a tab for bills of order type 46 to the definitions. This comes before the member list
    // is opened, so that the list can find the tab when it is built.
    core::gDbSys->ExecSqlParams(QStringLiteral("Insert Into TabPropInfo (ObjID, SoftID, OrderNo, GridType, HasToolBar, "
                                               "TabVisible, TabCaption, TableName, ControlType, OrderType) "
                                               "Values (0, 3, 9, 0, 1, 1, ?, 'JXC_IOCK', 5, 46)"),
                                {QStringLiteral("消费单据")});
    std::unique_ptr<dlgCustomer> members = listtest::Document(3);
    ASSERT_NE(members, nullptr);
    window = members.get();
    window->grdPage()->SetRow(window->grdPage()->FixedRows());
    const long member = window->State().curID;
    core::gDbAdo->ExecSqlParams(QStringLiteral("Update Member Set MemGrade=?, TotalJE=120.5, TotalJF=300 Where ID=?"),
                                {QStringLiteral("银卡会员"), qlonglong(member)});
    // The member was changed directly in the table. Moving to the next row and back selects it
    // afresh, so that the list works with the new values; the list needs a second row for this.
    window->grdPage()->SetRow(window->grdPage()->FixedRows() + 1);
    window->grdPage()->SetRow(window->grdPage()->FixedRows());
    ShowTab(QStringLiteral("消费单据"));
    QString shown;
    QVariantMap header;
    // Stands in for the bill window and keeps two of the arguments it would get: the first is the
    // header as a map, the fifth the summary text. A missing argument gives an empty value, which
    // then fails the comparisons below.
    shell::RegisterWindowOpener(shell::WindowKind::BillEditor, [&](const shell::WindowRequest& request) {
        header = request.setUp.at(0).args.value(0).toMap();
        shown = request.setUp.at(0).args.value(4).toString();
        return true;
    });
    window->ProcProp(2);
    shell::UnregisterWindowOpener(shell::WindowKind::BillEditor);
    const QString name = Scalar(QStringLiteral("Select Name From Member Where ID=?"), {qlonglong(member)}).toString();
    EXPECT_EQ(shown, QStringLiteral("客户：%1 等级:银卡会员 可用金额:120.5 可用积分:300").arg(name))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(header.value(QStringLiteral("MemGrade")).toString(), QStringLiteral("银卡会员"))
        << "the bill's header takes the member's grade";
}

// A bill saved on a bill tab recomputes the selected member's totals in the
// member list only: elsewhere the selected ID names no member.
TEST_P(AfterSaveTabs, ABillOnABillTabRecomputesOnlyAMembersTotals) {
    const shell::BillRef bill{46, QStringLiteral("XS046"), 1};
    // Whatever the member table gives for the contract's ID, possibly nothing; the value only has
    // to be the same after the call.
    const QVariant before = Scalar(QStringLiteral("Select TotalXF From Member Where ID=?"), {qlonglong(contract)});
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral(
            "Insert Into JXC_IOCK (ObjID, OrderType, InOutType, TotalPrice, TotalJF) Values (?, 46, -1, 88, 8)"),
        {qlonglong(contract)}));
    // Called directly in place of saving a bill in its window. The bill row just inserted carries
    // the contract's ID, so a recomputation that ignored the kind of list would pick up its 88 for
    // a member with the same number.
    window->UpdateAfterOrder(QStringLiteral("jxc_iock"), &bill);
    EXPECT_EQ(Scalar(QStringLiteral("Select TotalXF From Member Where ID=?"), {qlonglong(contract)}), before)
        << "the contract's ID is no member's";

    std::unique_ptr<dlgCustomer> members = listtest::Document(3);
    ASSERT_NE(members, nullptr);
    members->grdPage()->SetRow(members->grdPage()->FixedRows());
    const long member = members->State().curID;
    // Moves the same bill to the member. The row is found by its missing code and its price of 88,
    // as its ID was never read.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral("Update JXC_IOCK Set ObjID=? Where Code Is Null And TotalPrice=88"), {qlonglong(member)}));
    members->UpdateAfterOrder(QStringLiteral("jxc_iock"), &bill);
    // The bill was inserted with InOutType -1 and a price of 88, and the member's total still
    // comes out as plus 88, with 8 points.
    EXPECT_EQ(Scalar(QStringLiteral("Select TotalXF From Member Where ID=?"), {qlonglong(member)}).toDouble(), 88);
    EXPECT_EQ(Scalar(QStringLiteral("Select TotalJF From Member Where ID=?"), {qlonglong(member)}).toDouble(), 8);
}

// The approval's final pass on a payment document brings its contract's paid
// sums and profit up to date.
TEST_P(AfterSaveTabs, AnApprovedPaymentUpdatesItsContract) {
    // The payment is inserted as already passed, with status 办理审结 and FlagE 1, because the step
    // that follows an approval is called directly below.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
        QStringLiteral(
            "Insert Into HT_FKB (ObjID, FKFBF, FKCLF, FKMoneySQ, FlagE, AuthStatus) Values (?, 50, 10, 70, 1, ?)"),
        {qlonglong(contract), QStringLiteral("办理审结")}));
    // The newest payment, since the IDs grow with each insertion.
    const long payment = Scalar(QStringLiteral("Select Max(ID) From HT_FKB")).toInt();
    ASSERT_TRUE(mdlDoc::SaveAuthInfoOneAfter(*core::gDbAdo, 4249, QStringLiteral("HT_FKB"), payment));
    // The paid amount is made of the two parts, 50 + 10 = 60, and not of the 70 in FKMoneySQ.
    EXPECT_EQ(Scalar(QStringLiteral("Select FKMoneySJ From HT_FKB Where ID=?"), {qlonglong(payment)}).toDouble(), 60);
    // Compared with the sum over the contract's passed payments, so that others already in the
    // data do no harm. The check for at least 60 afterwards makes sure the new payment is among
    // them and that the two sides are not merely both 0.
    EXPECT_EQ(Number(QStringLiteral("Select SumFKMoneySJ From HTB Where ID=?")),
              Scalar(QStringLiteral("Select Sum(FKMoneySJ) From HT_FKB Where FlagE=1 And AuthStatus=? And ObjID=?"),
                     {QStringLiteral("办理审结"), qlonglong(contract)})
                  .toDouble());
    EXPECT_GE(Number(QStringLiteral("Select SumFKMoneySJ From HTB Where ID=?")), 60);
}

} // namespace aftersavetabs_test
