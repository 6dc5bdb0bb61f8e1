// A failure trapped in the bill window is written to the error log under the
// window's name and a point, so the line reads as window.procedure.
#include "billeditor/dlgOrder.h"
#include "bills/clsOrder.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/sys/CodePage.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>

#include <algorithm>
#include <gtest/gtest.h>

namespace billerrorlog {

constexpr long kNewPurchaseReceipt = 1381;

class BillErrorLogTest : public testsupport::MainWindowOnEngines {
protected:
    QStringList LogLines() {
        QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return platform::sys::DecodeText(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_P(BillErrorLogTest, AFailedStepToTheLastBillIsLoggedUnderTheWindowsName) {
    if (!Started())
        return;
    ASSERT_TRUE(session->Pick(kNewPurchaseReceipt));
    dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(bill, nullptr);
    // The bills' table is gone from under the window, so the look-up fails.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Alter Table JXC_IOCK Rename To JXC_IOCK_Away")));
    const QStringList before = LogLines();
    QAction* last = bill->ToolButton(QStringLiteral("Last"));
    ASSERT_NE(last, nullptr);
    last->trigger();
    const QString error = core::gDbAdo->ErrorText();
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Alter Table JXC_IOCK_Away Rename To JXC_IOCK")));

    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), before.size() + 1);
    EXPECT_TRUE(lines.back().endsWith(QStringLiteral(" dlgOrder.FindOrder(cOrder) Err(0):") + error + QLatin1Char('"')))
        << lines.back().toStdString();
}

// A bill shown whose stored copy cannot be read back has nothing to compare a
// later save with: the log says why, and the bill is shown all the same.
TEST_P(BillErrorLogTest, ABillWhoseStoredCopyCannotBeReadIsLoggedAndStillShown)
{
    if (!Started())
        return;
    dlgOrder bill;
    bill.Init(nullptr, 31, 0, 0, QString());
    bill.Form_Load();
    bill.ToolButton(QStringLiteral("Last"))->trigger();
    const clsOrderPtr order = bill.CurrentOrder();
    ASSERT_TRUE(order && order->ID > 0) << "a stored receipt to show again";
    const QStringList before = LogLines();
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Alter Table JXC_IOCK Rename To JXC_IOCK_Away")));
    bill.LoadUIFromOrder(order);
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Alter Table JXC_IOCK_Away Rename To JXC_IOCK")));

    const QStringList lines = LogLines().mid(before.size());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& line) { return line.contains(QStringLiteral(" dlgOrder.NoteStoredBill(")); }))
        << lines.join('|').toStdString();
    EXPECT_EQ(bill.txtCode().text(), order->Code);
}

QV_ON_BOTH_ENGINES(Engines, BillErrorLogTest);

} // namespace billerrorlog
