/*
 * Enters a contract and a part payment through the windows, as a user would, and checks how far
 * they move one client's receivables. ClientReceivables reads the client's report row before and
 * after the entries, and the test compares the differences, so amounts already in the database
 * don't matter. Both readings start from and return to the main window 合同管理, where the steps
 * between them also begin.
 */
#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace {

class ContractReceivablesJourney : public JourneyOnEngines {};

const QString kClient = QStringLiteral("东方电子科技公司");

// The client's row of the receivables by client since the start of the
// year: added, received and closing, as numbers.
QList<double> ClientReceivables(User& user) {
    user.Click(QStringLiteral("统计报表"));
    user.WaitForWindow(QStringLiteral("报表统计"));
    user.Click(QStringLiteral("收付款报表"));
    user.Click(QStringLiteral("应收款统计（按客户）"));
    user.Fill(QStringLiteral("起始日期"), QStringLiteral("2026-01-01 00:00:00"));
    user.Click(QStringLiteral("查询"));
    // The wait is for a row of this client, so the client must already have one at the first
    // reading, before the test adds its contract.
    const Grid report = user.WaitForGrid(QStringLiteral("客户"), [](const Grid& g) {
        return !g.RowsWhere(QStringLiteral("客户"), kClient).isEmpty();
    });
    QList<double> row;
    for (const char* caption : {"本期应收", "本期已收", "期末余额"})
        row << report.Cell(QStringLiteral("客户"), kClient, QString::fromUtf8(caption)).toDouble();
    user.Click(QStringLiteral("退出"));
    user.WaitForWindow(QStringLiteral("合同管理"));
    return row;
}

// A contract signed with a client and a receipt on it: the client's
// receivables take the contract's amount as added and the receipt as
// received.
TEST_P(ContractReceivablesJourney, AContractAndItsReceiptReachTheClientsReceivables) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        const QList<double> before = ClientReceivables(user);
        // A failed ASSERT_EQ leaves the lambda here, so the indexes below are not read from a
        // short list.
        ASSERT_EQ(before.size(), 3);

        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        // The form supplies the number itself. It is read while the form is open because it is
        // what finds the contract in the list later.
        const QString code = user.FieldText(QStringLiteral("合同编号"));
        user.Fill(QStringLiteral("合同名称"), QStringLiteral("展厅灯光工程合同"));
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
        user.Choose(QStringLiteral("合同类型"), QStringLiteral("销售合同"));
        user.Choose(QStringLiteral("合同状态"), QStringLiteral("执行中"));
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("120000"));
        user.ClickFieldButton(QStringLiteral("甲方单位"));
        user.DoubleClick(kClient);
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), code).isEmpty();
        });

        // Its instalment, then the receipt of part of it.
        user.ClickCell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称"));
        user.Click(QStringLiteral("收付款计划"));
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导出"));
        user.WaitForWindow(QStringLiteral("收付款计划_增加"));
        user.Fill(QStringLiteral("款项名称"), QStringLiteral("工程款"));
        user.Fill(QStringLiteral("应收付金额"), QStringLiteral("120000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("计划编号"), [](const Grid& g) { return g.DataRowCount() == 1; });
        user.Click(QStringLiteral("收付款记录"));
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导出"));
        user.WaitForWindow(QStringLiteral("收付款记录_增加"));
        // The receipt picks its instalment by the name typed above, so the instalment has to be
        // entered first.
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("工程款"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("50000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("款项名称"), [](const Grid& g) {
            return g.ColumnTexts(QStringLiteral("款项名称")).contains(QStringLiteral("工程款"));
        });

        const QList<double> after = ClientReceivables(user);
        ASSERT_EQ(after.size(), 3);
        // Doubles are compared exactly here, which suits whole amounts: 120000 added less 50000
        // received leaves 70000 more owed.
        EXPECT_EQ(after[0] - before[0], 120000) << "the contract's amount is added";
        EXPECT_EQ(after[1] - before[1], 50000) << "its receipt is received";
        EXPECT_EQ(after[2] - before[2], 70000) << "the client owes the rest";
    });
}

QV_ON_BOTH_ENGINES(Journey, ContractReceivablesJourney);

} // namespace
} // namespace testsupport::journeys
