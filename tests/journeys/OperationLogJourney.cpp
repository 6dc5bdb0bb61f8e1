/*
 * Drives the program as a user would through one long session: a contract is added and changed, a
 * receipt is added to an older contract, a client is added and changed. The number of each new
 * record is picked up on the way, from its form or from the database, and held until the end.
 * Those numbers then make up the expected log, which is compared once with the log window and once
 * with Sys_Log. The steps must keep their order, since the table check expects the entries in the
 * order they were made.
 */
#include "JourneyOnEngines.h"

#include <algorithm>

namespace testsupport::journeys {
namespace {

class OperationLogJourney : public JourneyOnEngines {};

const QString kLoggedContract = QStringLiteral("展厅灯光改造合同");
// The client's number is later looked up by this name alone, so no other client in the account set
// may carry it.
const QString kLoggedClient = QStringLiteral("上海启明贸易有限公司");
const QString kOlderContract = QStringLiteral("HT2026001");

// Who did what, as an office manager checks it afterwards: a contract added
// and changed, a receipt and a client added, then 系统日志 names each record
// by its own number, the change included.
TEST_P(OperationLogJourney, AddsAndChangesAreLoggedWithTheirOwnNumbers) {
    // A failed ASSERT inside this lambda returns from the lambda only, so the remaining steps of
    // the session are skipped.
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));

        // A contract, added while another contract is the current row.
        user.ClickCell(QStringLiteral("合同编号"), kOlderContract, QStringLiteral("合同名称"));
        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        // The form shows the number before the record is saved; it is read now because the form is
        // gone after 保存.
        const QString contractCode = user.FieldText(QStringLiteral("合同编号"));
        ASSERT_FALSE(contractCode.isEmpty());
        user.Fill(QStringLiteral("合同名称"), kLoggedContract);
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
        user.Choose(QStringLiteral("合同类型"), QStringLiteral("销售合同"));
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("120000"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        // The next step double-clicks this row, so it must be in the list first.
        user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), contractCode).isEmpty();
        });

        // Changed.
        user.DoubleClickCell(QStringLiteral("合同编号"), contractCode, QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("150000"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            // value(0) gives an empty row while the contract is not listed, so the wait goes on
            // instead of reading past the end. The amount differs from the 120000 entered first,
            // which tells the changed row from the old one.
            return g.RowsWhere(QStringLiteral("合同编号"), contractCode).value(0).contains(QStringLiteral("150000.00"));
        });

        // A receipt against an instalment of an older contract, whose tab
        // already lists a receipt.
        user.ClickCell(QStringLiteral("合同编号"), kOlderContract, QStringLiteral("合同名称"));
        user.Click(QStringLiteral("收付款记录"));
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导出"));
        user.WaitForWindow(QStringLiteral("收付款记录_增加"));
        const QString receiptCode = user.FieldText(QStringLiteral("单据编号"));
        ASSERT_FALSE(receiptCode.isEmpty());
        user.Choose(QStringLiteral("款项名称"), QStringLiteral("进度款"));
        user.Fill(QStringLiteral("实收付金额"), QStringLiteral("260000"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        // Waiting for just any row would end at once on the receipt already there, so the new
        // number is looked for.
        user.WaitForGrid(QStringLiteral("款项名称"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("单据编号"), receiptCode).isEmpty();
        });

        // A client.
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        // The count relies on an account set that starts with exactly three clients; the new one
        // makes four below.
        user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 3; });
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("类似"));
        user.WaitForWindow(QStringLiteral("客户资料_增加"));
        user.Fill(QStringLiteral("客户名称"), kLoggedClient);
        user.Fill(QStringLiteral("联系人"), QStringLiteral("陈静"));
        user.Choose(QStringLiteral("客户分组"), QStringLiteral("一般客户"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 4; });
        const QString clientCode =
            session->Value(QStringLiteral("Select Code From Pub_Customer Where Name='%1'").arg(kLoggedClient));
        ASSERT_FALSE(clientCode.isEmpty());

        // Changed through the tool bar, which names the record by its ID.
        user.ClickCell(QStringLiteral("客户名称"), kLoggedClient, QStringLiteral("联系人"));
        user.ClickOnBar(QStringLiteral("修改"), QStringLiteral("类似"));
        user.WaitForWindow(QStringLiteral("客户资料"));
        user.Fill(QStringLiteral("联系人"), QStringLiteral("孙磊"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) {
            return g.ColumnTexts(QStringLiteral("联系人")).contains(QStringLiteral("孙磊"));
        });
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        // The log: each record by its own number. The viewer orders by the
        // time, to the second, so rows of one second may come in any order.
        const QList<QStringList> written{{QStringLiteral("增加"), contractCode},
                                         {QStringLiteral("修改"), contractCode},
                                         {QStringLiteral("增加"), receiptCode},
                                         {QStringLiteral("增加"), clientCode},
                                         {QStringLiteral("修改"), clientCode}};
        user.Menu(QStringLiteral("操作/系统日志"));
        user.WaitForWindow(QStringLiteral("系统日志"));
        // At least five, one for each entry in the list above; entries of other actions may stand
        // beside them.
        const Grid log = user.WaitForGrid(QStringLiteral("单据编号"), [](const Grid& g) { return g.DataRowCount() >= 5; });
        QList<QStringList> shown;
        for (const QStringList& row : log.Rows().mid(1)) {
            const QString action = row.value(log.Column(QStringLiteral("动作")));
            if (action == QStringLiteral("增加") || action == QStringLiteral("修改"))
                shown << QStringList{action, row.value(log.Column(QStringLiteral("单据编号")))};
        }
        // Only the copy is sorted; the original order is still needed for the table check.
        QList<QStringList> expected = written;
        // Rows compare by action, then by number. Sorting keeps duplicates, so a change logged
        // twice still fails.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << log.Text().toStdString();
        QList<QStringList> stored;
        for (const QStringList& row : written)
            stored << (row + QStringList{QString(), QStringLiteral("Admin")});
        // Ordered by ID, the entries must match the order of the steps, which the window check
        // cannot show. Each has an empty Operation and the user Admin.
        EXPECT_EQ(session->Rows(QStringLiteral("Select Action, BillCode, Operation, LoginUserName From Sys_Log "
                                               "Where Action In ('增加', '修改') Order By ID")),
                  stored);
        user.CloseWindow();
    });
}

QV_ON_BOTH_ENGINES(Journey, OperationLogJourney);

} // namespace
} // namespace testsupport::journeys
