#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace {

class TwoUsersJourney : public JourneyOnEngines {};

const QString kContract = QStringLiteral("HT2026002");
const QString kStoredName = QStringLiteral("数据机房设备供货合同");
const QString kMyName = QStringLiteral("数据机房设备供货合同（补充）");

// Two PCs on one account set: this user opens a contract, the other PC
// stores 合同金额 111111 in it (and logs the change, as its program does)
// before this user saves an edit of another field. The save overwrites
// nothing and names who changed the contract; refusing to read it again
// leaves the form as typed, reading it again shows the other PC's amount,
// and the edit saved then keeps that amount.
TEST_P(TwoUsersJourney, AnEditOverAnotherUsersChangeIsRefusedAndCanBeReadAgain) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->Execute(QStringLiteral("Update HTB Set TotalPrice=96000 Where Code='%1'").arg(kContract));
        user.DoubleClickCell(QStringLiteral("合同编号"), kContract, QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        EXPECT_EQ(user.FieldText(QStringLiteral("合同名称")), kStoredName);

        // The other PC.
        session->Execute(QStringLiteral("Update HTB Set TotalPrice=111111 Where Code='%1'").arg(kContract));
        session->Execute(QStringLiteral("Insert Into Sys_Log (BillCode, Action, Operation, LoginUserName, ComputerName) "
                                        "Values ('%1', '修改', '', '李娜', '财务室-2')")
                             .arg(kContract));

        user.Fill(QStringLiteral("合同名称"), kMyName);
        user.Click(QStringLiteral("保存"));
        const QString told = user.Answer(QStringLiteral("否")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_TRUE(told.startsWith(QStringLiteral("该记录已被其他用户修改，请重新读取后再修改！\n修改人：李娜（财务室-2），修改时间：")))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("是否现在重新读取该记录？（本次所做的修改将不保存）"))) << told.toStdString();
        const QString stored = QStringLiteral("Select Name, TotalPrice From HTB Where Code='%1'").arg(kContract);
        EXPECT_EQ(session->Rows(stored), (QList<QStringList>{{kStoredName, QStringLiteral("111111")}}));
        EXPECT_EQ(user.FieldText(QStringLiteral("合同名称")), kMyName) << "what was typed stays";

        user.Click(QStringLiteral("保存"));
        EXPECT_TRUE(user.Answer(QStringLiteral("是")).startsWith(QStringLiteral("该记录已被其他用户修改")));
        EXPECT_EQ(user.FieldText(QStringLiteral("合同名称")), kStoredName);
        EXPECT_TRUE(user.FieldText(QStringLiteral("合同金额")).startsWith(QStringLiteral("111111")))
            << user.FieldText(QStringLiteral("合同金额")).toStdString();

        user.Fill(QStringLiteral("合同名称"), kMyName);
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Rows(stored), (QList<QStringList>{{kMyName, QStringLiteral("111111")}}));
        EXPECT_EQ(session->Rows(QStringLiteral("Select LoginUserName From Sys_Log Where BillCode='%1' And Action='修改' "
                                               "Order By ID")
                                    .arg(kContract)),
                  (QList<QStringList>{{QStringLiteral("李娜")}, {QStringLiteral("Admin")}}))
            << "only the save that stored logs its change";
    });
}

// An instalment of a payment plan the same way: the other PC raises its
// amount without a log row, so the user is told only that it changed;
// read again, the form saves the other PC's amount.
TEST_P(TwoUsersJourney, AnInstalmentChangedMeanwhileIsNotWrittenOver) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        // An instalment of this user's own, which he may change.
        session->Execute(QStringLiteral("Update HT_SFJH Set BillMan='Admin' Where Code='JH002'"));
        user.ClickCell(QStringLiteral("合同编号"), QStringLiteral("HT2026001"), QStringLiteral("合同名称"));
        user.Click(QStringLiteral("收付款计划"));
        user.WaitForGrid(QStringLiteral("计划编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("计划编号"), QStringLiteral("JH002")).isEmpty();
        });
        user.DoubleClickCell(QStringLiteral("计划编号"), QStringLiteral("JH002"), QStringLiteral("款项名称"));
        user.WaitForWindow(QStringLiteral("收付款计划"));
        session->Execute(QStringLiteral("Update HT_SFJH Set YSMoney=300000, WSFMoney=300000 Where Code='JH002'"));

        user.Fill(QStringLiteral("款项名称"), QStringLiteral("第二期进度款"));
        user.Click(QStringLiteral("确定"));
        EXPECT_EQ(user.Answer(QStringLiteral("是")).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                  QStringLiteral("该记录已被其他用户修改，请重新读取后再修改！\n是否现在重新读取该记录？（本次所做的修改将不保存）"));
        const QString stored = QStringLiteral("Select SFKName, YSMoney From HT_SFJH Where Code='JH002'");
        EXPECT_EQ(session->Rows(stored), (QList<QStringList>{{QStringLiteral("进度款"), QStringLiteral("300000")}}));
        EXPECT_EQ(user.FieldText(QStringLiteral("款项名称")), QStringLiteral("进度款"));

        user.Fill(QStringLiteral("款项名称"), QStringLiteral("第二期进度款"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Rows(stored), (QList<QStringList>{{QStringLiteral("第二期进度款"), QStringLiteral("300000")}}));
    });
}

// A purchase receipt saved in the bill editor, whose line the other PC then
// raises to 8 (and logs, as its program does): the user's own change of the
// line is refused with who changed the bill, what was typed stays on screen
// and the other PC's quantity stays stored. Once the other PC has deleted
// the bill, a save is refused as such and stores nothing.
TEST_P(TwoUsersJourney, ABillChangedOnAnotherPCIsNotWrittenOver) {
    const auto typeLine = [](User& user, const QString& row, const QString& code, const QString& amount) {
        user.ClickCell(QString(), row, QStringLiteral("商品编码"));
        user.Type(code);
        user.Key(Qt::Key_Return);
        user.ClickCell(QStringLiteral("商品编码"), code, QStringLiteral("数量"));
        user.Type(amount);
        user.Key(Qt::Key_Return);
    };
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        typeLine(user, QStringLiteral("1"), QStringLiteral("010002"), QStringLiteral("5"));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        const QString lines = QStringLiteral("Select CLCode, Amount From JXC_IOCKCJB Where BillCode='%1'").arg(code);
        ASSERT_EQ(session->Rows(lines), (QList<QStringList>{{QStringLiteral("010002"), QStringLiteral("5")}}));

        // The other PC.
        session->Execute(QStringLiteral("Update JXC_IOCKCJB Set Amount=8 Where BillCode='%1'").arg(code));
        session->Execute(QStringLiteral("Insert Into Sys_Log (BillCode, Action, Operation, LoginUserName, ComputerName) "
                                        "Values ('%1', '修改操作', '采购入库单', '李娜', '仓库-1')")
                             .arg(code));

        user.ClickCell(QStringLiteral("商品编码"), QStringLiteral("010002"), QStringLiteral("数量"));
        user.Type(QStringLiteral("6"));
        user.Key(Qt::Key_Return);
        user.Click(QStringLiteral("保存"));
        const QString told = user.Answer(QStringLiteral("确定")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_TRUE(told.startsWith(QStringLiteral("该单据已被其他用户修改，请重新打开后再修改！\n修改人：李娜（仓库-1）")))
            << told.toStdString();
        EXPECT_EQ(session->Rows(lines), (QList<QStringList>{{QStringLiteral("010002"), QStringLiteral("8")}}));
        EXPECT_EQ(user.ReadGrid(QStringLiteral("商品编码")).Cell(QStringLiteral("商品编码"), QStringLiteral("010002"),
                                                              QStringLiteral("数量")),
                  QStringLiteral("6"))
            << "what was typed stays";

        session->Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode='%1'").arg(code));
        session->Execute(QStringLiteral("Delete From JXC_IOCK Where Code='%1'").arg(code));
        user.Click(QStringLiteral("保存"));
        EXPECT_TRUE(user.Answer(QStringLiteral("确定")).startsWith(QStringLiteral("该单据已被其他用户删除，不能再保存！")));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From JXC_IOCK Where Code='%1'").arg(code)),
                  QStringLiteral("0"));
        EXPECT_EQ(session->Rows(lines), QList<QStringList>{});
    });
}

QV_ON_BOTH_ENGINES(Journey, TwoUsersJourney);

} // namespace
} // namespace testsupport::journeys
