#include "JourneyOnEngines.h"

#include <QDate>

namespace testsupport::journeys {
namespace {

class ReceiptJourney : public JourneyOnEngines {};

const QString kPaidContract = QStringLiteral("HT2026001");
const QString kPaidContractName = QStringLiteral("办公楼装修工程合同");

// From the contract list: a new receipt on the paid contract's 收付款记录 tab.
void OpenNewReceipt(User& user) {
    user.WaitForWindow(QStringLiteral("合同管理"));
    user.ClickCell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("合同名称"));
    user.Click(QStringLiteral("收付款记录"));
    user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导出"));
    user.WaitForWindow(QStringLiteral("收付款记录_增加"));
}

// A receipt against an instalment of a contract: the instalment, the
// contract and the contract analyses then agree to the cent on what is
// received and what is open.
TEST_P(ReceiptJourney, ReceiptAgainstAnInstalment) {
    session->Run([&](User& user) {
        OpenNewReceipt(user);
        const QString receiptCode = user.FieldText(QStringLiteral("单据编号"));
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("进度款"));
        EXPECT_EQ(user.FieldText(QStringLiteral("计划金额")), QStringLiteral("260000"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("260000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        const Grid receipts = user.WaitForGrid(QStringLiteral("款项名称"), [&](const Grid& g) {
            return g.ColumnTexts(QStringLiteral("款项名称")).contains(QStringLiteral("进度款"));
        });
        EXPECT_EQ(receipts.Cell(QStringLiteral("单据编号"), receiptCode, QStringLiteral("实收付金额")), QStringLiteral("260000.00"));
        EXPECT_EQ(receipts.ColumnTexts(QString()), (QStringList{QStringLiteral("1"), QStringLiteral("2")}))
            << receipts.Text().toStdString();

        user.Click(QStringLiteral("收付款计划"));
        const Grid plan = user.WaitForGrid(QStringLiteral("计划编号"), [](const Grid& g) {
            return g.Cell(QStringLiteral("款项名称"), QStringLiteral("进度款"), QStringLiteral("未收付金额")) == QStringLiteral("0.00");
        });
        EXPECT_EQ(plan.Cell(QStringLiteral("款项名称"), QStringLiteral("进度款"), QStringLiteral("已收付金额")),
                  QStringLiteral("260000.00")) << plan.Text().toStdString();
        EXPECT_EQ(plan.Cell(QStringLiteral("款项名称"), QStringLiteral("进度款"), QStringLiteral("未收付金额")),
                  QStringLiteral("0.00"));

        const Grid contracts = user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) {
            return g.Cell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("已收付金额")) == QStringLiteral("460000.00");
        });
        EXPECT_EQ(contracts.Cell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("已收付金额")), QStringLiteral("460000.00"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select SumYSFMoney, SumWSFMoney From HTB Where Code='HT2026001'")),
                  (QList<QStringList>{{QStringLiteral("460000"), QStringLiteral("120000")}}));
        EXPECT_EQ(session->Value(QStringLiteral("Select Sum(P.YiShouMoney) From HT_SFJH P Inner Join HTB H On P.ObjID = H.ID "
                                                "Where H.Code='HT2026001'")),
                  QStringLiteral("460000"));

        // The analyses a contract user runs.
        user.Click(QStringLiteral("统计报表"));
        user.WaitForWindow(QStringLiteral("报表统计"));

        // The receipt, with its contract's number and name.
        user.Click(QStringLiteral("收款明细"));
        user.Click(QStringLiteral("查询"));
        // Its row number depends on the shipped receipts dated the same day,
        // which sort before it, so the row is read as it is numbered.
        Grid report = user.ReadGrid(QStringLiteral("款项名称"));
        const QList<QStringList> receiptRows = report.RowsWhere(QStringLiteral("单据编号"), receiptCode);
        ASSERT_EQ(receiptRows.size(), 1) << report.Text().toStdString();
        EXPECT_EQ(receiptRows,
                  (QList<QStringList>{{receiptRows[0].value(0), receiptCode, kPaidContract, kPaidContractName,
                                       QStringLiteral("进度款"), QStringLiteral("260000.00"), QStringLiteral("0.00"),
                                       report.Cell(QStringLiteral("单据编号"), receiptCode, QStringLiteral("收款日期"))}}))
            << report.Text().toStdString();

        // The contract among those signed this year, at its amount.
        user.Click(QStringLiteral("合同登记明细"));
        user.Fill(QStringLiteral("起始日期"), QStringLiteral("2026-01-01 00:00:00"));
        user.Click(QStringLiteral("查询"));
        report = user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), kPaidContract).isEmpty();
        });
        EXPECT_EQ(report.Cell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("合同金额")), QStringLiteral("580000.00"))
            << report.Text().toStdString();
        EXPECT_EQ(report.Cell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("对方单位")),
                  QStringLiteral("华信建设有限公司"));

        // The plan analysis from the first of this month: what is received
        // and open on the contract, the receipt among this month's.
        user.Click(QStringLiteral("合同收付款计划"));
        const QDate today = QDate::currentDate();
        user.Fill(QStringLiteral("起始日期"), QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        user.Click(QStringLiteral("查询"));
        report = user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), kPaidContract).isEmpty();
        });
        EXPECT_EQ(report.Cell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("合同金额")), QStringLiteral("580000.00"))
            << report.Text().toStdString();
        EXPECT_EQ(report.Cell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("已收付金额")), QStringLiteral("460000.00"));
        EXPECT_EQ(report.Cell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("未收付金额")), QStringLiteral("120000.00"));
        EXPECT_EQ(report.Cell(QStringLiteral("合同编号"), kPaidContract, QStringLiteral("本月收付款")), QStringLiteral("260000.00"));
    });
}

// An instalment of a round million: the plan's amount reaches the receipt as
// the number it is, and the receipt of it is saved. Its remark takes no more
// than the 255 characters its column holds.
TEST_P(ReceiptJourney, ARoundAmountIsReceivedAsItStands) {
    session->Run([&](User& user) {
        session->Execute(QStringLiteral("Update HT_SFJH Set YSMoney=1000000, WSFMoney=1000000 Where Code='JH003'"));
        OpenNewReceipt(user);
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("尾款"));
        EXPECT_EQ(user.FieldText(QStringLiteral("计划金额")), QStringLiteral("1000000"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("1000000"));
        user.Fill(QStringLiteral("备注"), QString(300, QLatin1Char('x')));
        EXPECT_EQ(user.FieldText(QStringLiteral("备注")), QString(255, QLatin1Char('x')));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Max(Length(Remark)) From HT_SFB Where SSMoney=1000000")),
                  QStringLiteral("255"));
        user.Click(QStringLiteral("收付款计划"));
        const Grid plan = user.WaitForGrid(QStringLiteral("计划编号"), [](const Grid& g) {
            return g.Cell(QStringLiteral("款项名称"), QStringLiteral("尾款"), QStringLiteral("已收付金额")) ==
                   QStringLiteral("1000000.00");
        });
        EXPECT_EQ(plan.Cell(QStringLiteral("款项名称"), QStringLiteral("尾款"), QStringLiteral("未收付金额")),
                  QStringLiteral("0.00")) << plan.Text().toStdString();
    });
}

// More received than the instalment plans is asked about; declining keeps
// the form open and stores nothing.
TEST_P(ReceiptJourney, AReceiptAboveItsInstalmentIsAskedAbout) {
    const QString receipts = QStringLiteral("Select Count(*) From HT_SFB");
    session->Run([&](User& user) {
        const QString before = session->Value(receipts);
        OpenNewReceipt(user);
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("尾款"));
        EXPECT_EQ(user.FieldText(QStringLiteral("计划金额")), QStringLiteral("120000"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("130000"));
        user.Click(QStringLiteral("确定"));
        EXPECT_EQ(user.Answer(QStringLiteral("否")),
                  QStringLiteral("实际收款[130000]大于收付款计划金额[120000]，是否强制执行本次操作？"));
        user.WaitForWindow(QStringLiteral("收付款记录_增加"));
        EXPECT_EQ(session->Value(receipts), before);
    });
}

// A receipt on the paid contract's instalment: chosen, amount typed, 确定.
void ReceiveOnInstalment(User& user, const QString& instalment, const QString& amount) {
    OpenNewReceipt(user);
    user.Choose(QStringLiteral("款项名称"), instalment);
    user.Fill(QStringLiteral("实收付金额"), amount);
    user.Click(QStringLiteral("确定"));
}

// The instalment's row of the plan tab, once it shows `received`:
// 应收付, 已收付 and 未收付 as the tab shows them.
QStringList InstalmentOnPlanTab(User& user, const QString& instalment, const QString& received) {
    user.Click(QStringLiteral("收付款计划"));
    const Grid plan = user.WaitForGrid(QStringLiteral("计划编号"), [&](const Grid& g) {
        return !g.RowsWhere(QStringLiteral("款项名称"), instalment).isEmpty() &&
               g.Cell(QStringLiteral("款项名称"), instalment, QStringLiteral("已收付金额")) == received;
    });
    QStringList row;
    for (const char* caption : {"应收付金额", "已收付金额", "未收付金额"})
        row << plan.Cell(QStringLiteral("款项名称"), instalment, QString::fromUtf8(caption));
    return row;
}

// The receipt form shows what the instalment has received and has open, and
// a receipt is weighed against what is open, not against the instalment's
// whole amount: a second receipt above the rest is asked about, declined it
// stores nothing, and the rest itself is taken without a word.
TEST_P(ReceiptJourney, AReceiptIsWeighedAgainstWhatItsInstalmentStillHasOpen) {
    const QString receipts = QStringLiteral("Select Count(*) From HT_SFB");
    session->Run([&](User& user) {
        OpenNewReceipt(user);
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("尾款"));
        EXPECT_EQ(user.FieldText(QStringLiteral("计划金额")), QStringLiteral("120000"));
        EXPECT_EQ(user.FieldText(QStringLiteral("已收付金额")).toDouble(), 0);
        EXPECT_EQ(user.FieldText(QStringLiteral("未收付金额")), QStringLiteral("120000"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("50000"));
        EXPECT_EQ(user.FieldText(QStringLiteral("未收付金额")), QStringLiteral("70000")) << "what stays open after it";
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(InstalmentOnPlanTab(user, QStringLiteral("尾款"), QStringLiteral("50000.00")),
                  (QStringList{QStringLiteral("120000.00"), QStringLiteral("50000.00"), QStringLiteral("70000.00")}));

        const QString before = session->Value(receipts);
        OpenNewReceipt(user);
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("尾款"));
        EXPECT_EQ(user.FieldText(QStringLiteral("已收付金额")).toDouble(), 50000);
        EXPECT_EQ(user.FieldText(QStringLiteral("未收付金额")), QStringLiteral("70000"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("80000"));
        user.Click(QStringLiteral("确定"));
        EXPECT_EQ(user.Answer(QStringLiteral("否")),
                  QStringLiteral("实际收款[80000]大于收付款计划未收付金额[70000]，是否强制执行本次操作？"));
        user.WaitForWindow(QStringLiteral("收付款记录_增加"));
        EXPECT_EQ(session->Value(receipts), before);
        EXPECT_EQ(session->Rows(QStringLiteral("Select YiShouMoney, WSFMoney From HT_SFJH Where Code='JH003'")),
                  (QList<QStringList>{{QStringLiteral("50000"), QStringLiteral("70000")}}));

        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("70000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(InstalmentOnPlanTab(user, QStringLiteral("尾款"), QStringLiteral("120000.00")),
                  (QStringList{QStringLiteral("120000.00"), QStringLiteral("120000.00"), QStringLiteral("0.00")}));
        EXPECT_EQ(session->Rows(QStringLiteral("Select YiShouMoney, WSFMoney From HT_SFJH Where Code='JH003'")),
                  (QList<QStringList>{{QStringLiteral("120000"), QStringLiteral("0")}}));
    });
}

// An instalment overpaid on purpose (the question answered 是): the plan
// tab, the plan analysis by instalment and the contract's row of the
// contract plan analysis read the same figures, and what progress leaves
// open is nothing, not the money received turned negative.
TEST_P(ReceiptJourney, AnOverpaidInstalmentReadsTheSameInThePlanAndTheAnalyses) {
    session->Run([&](User& user) {
        ReceiveOnInstalment(user, QStringLiteral("尾款"), QStringLiteral("50000"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("款项名称"), [](const Grid& g) {
            return g.ColumnTexts(QStringLiteral("款项名称")).contains(QStringLiteral("尾款"));
        });
        ReceiveOnInstalment(user, QStringLiteral("尾款"), QStringLiteral("80000"));
        EXPECT_EQ(user.Answer(QStringLiteral("是")),
                  QStringLiteral("实际收款[80000]大于收付款计划未收付金额[70000]，是否强制执行本次操作？"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        const QList<QStringList> plan{
            {QStringLiteral("预付款"), QStringLiteral("200000.00"), QStringLiteral("200000.00"), QStringLiteral("0.00")},
            {QStringLiteral("进度款"), QStringLiteral("260000.00"), QStringLiteral("0.00"), QStringLiteral("260000.00")},
            {QStringLiteral("尾款"), QStringLiteral("120000.00"), QStringLiteral("130000.00"), QStringLiteral("-10000.00")},
        };
        EXPECT_EQ(InstalmentOnPlanTab(user, QStringLiteral("尾款"), QStringLiteral("130000.00")), plan[2].mid(1));
        EXPECT_EQ(session->Rows(QStringLiteral("Select SumYSFMoney, SumWSFMoney From HTB Where Code='HT2026001'")),
                  (QList<QStringList>{{QStringLiteral("330000"), QStringLiteral("250000")}}));

        user.Click(QStringLiteral("统计报表"));
        user.WaitForWindow(QStringLiteral("报表统计"));
        user.Click(QStringLiteral("收付款报表"));
        user.Click(QStringLiteral("收付款计划明细"));
        user.Fill(QStringLiteral("起始日期"), QStringLiteral("2000-01-01 00:00:00"));
        user.Fill(QStringLiteral("终止日期"), QStringLiteral("2099-12-31 23:59:59"));
        user.Click(QStringLiteral("查询"));
        Grid report = user.WaitForGrid(QStringLiteral("款项名称"), [](const Grid& g) {
            return g.RowsWhere(QStringLiteral("合同编号"), kPaidContract).size() == 3;
        });
        for (const QStringList& instalment : plan) {
            QStringList shown;
            for (const QStringList& row : report.RowsWhere(QStringLiteral("合同编号"), kPaidContract))
                if (row.value(report.Column(QStringLiteral("款项名称"))) == instalment[0])
                    for (const char* caption : {"款项名称", "应收付金额", "已收付金额", "未收付金额"})
                        shown << row.value(report.Column(QString::fromUtf8(caption)));
            EXPECT_EQ(shown, instalment) << report.Text().toStdString();
        }

        user.Click(QStringLiteral("合同报表"));
        user.Click(QStringLiteral("合同收付款计划"));
        const QDate today = QDate::currentDate();
        user.Fill(QStringLiteral("起始日期"), QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        user.Click(QStringLiteral("查询"));
        report = user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), kPaidContract).isEmpty();
        });
        QStringList contract;
        for (const char* caption : {"合同金额", "已收付金额", "未收付金额", "进度未收付"})
            contract << report.Cell(QStringLiteral("合同编号"), kPaidContract, QString::fromUtf8(caption));
        EXPECT_EQ(contract, (QStringList{QStringLiteral("580000.00"), QStringLiteral("330000.00"),
                                         QStringLiteral("250000.00"), QStringLiteral("0.00")}))
            << report.Text().toStdString();
    });
}

// The 款项名称 list offers the instalments of the receipt's contract, in
// their order and each once however often it is opened, and nothing else:
// no user's name. The instalment chosen is the one the receipt is stored
// against.
TEST_P(ReceiptJourney, TheInstalmentListHoldsTheContractsInstalmentsAlone) {
    session->Run([&](User& user) {
        const QStringList instalments{QStringLiteral("预付款"), QStringLiteral("进度款"), QStringLiteral("尾款")};
        EXPECT_EQ(session->Rows(QStringLiteral("Select P.SFKName From HT_SFJH P Inner Join HTB H On P.ObjID = H.ID "
                                               "Where H.Code='HT2026001' Order By P.ID")),
                  (QList<QStringList>{{instalments[0]}, {instalments[1]}, {instalments[2]}}));
        OpenNewReceipt(user);
        const QString receiptCode = user.FieldText(QStringLiteral("单据编号"));
        EXPECT_EQ(user.DropDownEntries(QStringLiteral("款项名称")), instalments);
        EXPECT_EQ(user.DropDownEntries(QStringLiteral("款项名称")), instalments) << "opened again";
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("尾款"));
        EXPECT_EQ(user.FieldText(QStringLiteral("计划金额")), QStringLiteral("120000"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("20000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        const Grid receipts = user.WaitForGrid(QStringLiteral("款项名称"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("单据编号"), receiptCode).isEmpty();
        });
        EXPECT_EQ(receipts.Cell(QStringLiteral("单据编号"), receiptCode, QStringLiteral("款项名称")), QStringLiteral("尾款"))
            << receipts.Text().toStdString();
        EXPECT_EQ(session->Rows(QStringLiteral("Select SFKName, SSMoney From HT_SFB Where Code='%1'").arg(receiptCode)),
                  (QList<QStringList>{{QStringLiteral("尾款"), QStringLiteral("20000")}}));
    });
}

// A receipt moved to another contract with 选择合同项目 offers that
// contract's instalments in place of the former one's, and is stored
// against that contract and its instalment.
TEST_P(ReceiptJourney, AnotherContractPickedOffersItsOwnInstalments) {
    session->Run([&](User& user) {
        OpenNewReceipt(user);
        const QString receiptCode = user.FieldText(QStringLiteral("单据编号"));
        EXPECT_EQ(user.DropDownEntries(QStringLiteral("款项名称")),
                  (QStringList{QStringLiteral("预付款"), QStringLiteral("进度款"), QStringLiteral("尾款")}));
        user.Click(QStringLiteral("选择合同项目"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        user.DoubleClickCell(QStringLiteral("合同编号"), QStringLiteral("HT2026002"), QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("收付款记录_增加"));
        EXPECT_EQ(user.DropDownEntries(QStringLiteral("款项名称")), QStringList{QStringLiteral("货款")});
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("货款"));
        EXPECT_EQ(user.FieldText(QStringLiteral("计划金额")), QStringLiteral("1260000"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("30000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select H.Code, R.SFKName, R.SSMoney From HT_SFB R Inner Join HTB H On "
                                               "R.ObjID = H.ID Where R.Code='%1'")
                                    .arg(receiptCode)),
                  (QList<QStringList>{{QStringLiteral("HT2026002"), QStringLiteral("货款"), QStringLiteral("30000")}}));
    });
}

QV_ON_BOTH_ENGINES(Journey, ReceiptJourney);

} // namespace
} // namespace testsupport::journeys
