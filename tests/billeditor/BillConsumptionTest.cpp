// The consumption commands of the line menu as the user runs them from the
// real main window, on both engines: a timed line's charge stopped and
// started again (only once the bill is stored), its quantity edited in its
// cell, and a line given away under an administrator's password.
#include "billeditor/BillCommands.h"
#include "BillEditorDriving.h"

#include "admin/dlgInput.h"
#include "billeditor/OrderState.h"
#include "platform/ui/MsgBoxStyle.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace consumption {

// The 单据 menu's 销售出库单.
constexpr long kNewSalesIssue = 28041;

// Fixture for the line menu's consumption commands. It adds a service to the goods, opens a sales
// issue with one line of it, and lets the tests select that line, run commands by id and compare
// captions, line fields and stored values. Commands work on the selected grid row, so a test
// selects the row before it runs one. Dialog answers are set up before the command that opens the
// dialog.
class BillConsumptionTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // A service charged by the hour.
        ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (Code, Name, Unit, SalePrice, MtlType) "
                                          "Values ('T-001', '包间计时', '小时', 50, 2)"));
    }
    // Gives an unsaved issue with warehouse, customer and one line of quantity 2, or null if the
    // window did not open. Saving is left to the test, because the unsaved state matters there.
    dlgOrder* OpenIssueWithATimedLine() {
        EXPECT_TRUE(session->Pick(kNewSalesIssue)) << "the menu carries the command";
        dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
        if (!bill)
            return nullptr;
        billtest::Header(*bill, "OutCK", "总仓");
        billtest::Header(*bill, "Customer", "华信建设有限公司");
        Edit(*bill, bill->grdPage().FixedRows(), "CLCode", "T-001");
        Edit(*bill, bill->grdPage().FixedRows(), "Amount", "2");
        return bill;
    }
    static void Edit(dlgOrder& bill, int row, const char* key, const QString& text) {
        billtest::TypeInEditor(bill, row, key, text);
    }
    // Lists the captions in menu order, and with withState marks a disabled entry, as in
    // "消费退单(off)". The tests pick entries by position: 1 is the return, 3 the deletion, 4 the
    // timing.
    static std::vector<QString> Menu(const dlgOrder& bill, bool withState = false) {
        std::vector<QString> captions;
        for (const dlgOrder::PopupEntry& entry : bill.PopupMenuItems(6))
            captions.push_back(entry.caption + (withState && !entry.enabled ? QString("(off)") : QString()));
        return captions;
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
};

QV_ON_BOTH_ENGINES(Engines, BillConsumptionTest);

TEST_P(BillConsumptionTest, ATimedLinesChargeStopsAndStartsAgainOnceTheBillIsStored) {
    if (!Started())
        return;
    dlgOrder* bill = OpenIssueWithATimedLine();
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    // CurrentLine and the menu follow the grid's selection, so the line is selected before either
    // is asked.
    grid.Select(first, 1);
    const clsMtlPtr line = bill->CurrentLine();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->MtlType, 2);
    // The whole list is compared once, which also pins down the positions used further on.
    EXPECT_EQ(Menu(*bill), (std::vector<QString>{"增加消费", "消费退单", "消费赠单", "删除消费", "停止计时", "上移",
                                                 "下移", "修改数量", "显示隐藏列"}));

    // 修改数量 opens the timed line's quantity for typing.
    grid.Select(first, 1);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::ChangeQuantity));
    // An open edit window in the Amount column shows that the command moved to the right cell and
    // started typing there.
    ASSERT_NE(grid.EditWindow(), nullptr);
    EXPECT_EQ(grid.Col(), grid.ColIndex("Amount"));
    // The cell edit is ended before the next steps select rows and run commands.
    grid.FinishEditing(true);

    // A line not stored yet cannot be returned; outside the front desk it
    // may still be deleted.
    grid.Select(first, 1);
    EXPECT_EQ(Menu(*bill, true)[1], "消费退单(off)");
    EXPECT_EQ(Menu(*bill, true)[3], "删除消费");

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::ToggleTiming));
    // The refusal must leave the line as it was, hence the look at StopJS after the message.
    EXPECT_EQ(LastMessage(), "还未保存，不能停止计费！");
    EXPECT_EQ(line->StopJS, 0);

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    billtest::Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    // The row is selected and the line fetched anew after the save, rather than relying on the
    // pointer taken before it.
    grid.Select(first, 1);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::ToggleTiming));
    ASSERT_NE(bill->CurrentLine(), nullptr);
    EXPECT_EQ(Menu(*bill, true)[1], "消费退单") << "a stored line may be returned";
    EXPECT_EQ(bill->CurrentLine()->StopJS, 1);
    // The same entry changes its caption with the state: 停止计时 while StopJS is 0, 重新计时 while it is
    // 1.
    EXPECT_EQ(Menu(*bill)[4], "重新计时");
    // Stopping changes the line in the editor; the second save is what brings StopJS = 1 into the
    // table read below.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    billtest::Press(*bill, "Save");
    EXPECT_EQ(billtest::Number("Select StopJS From JXC_IOCKCJB Where BillCode = ? And CLCode = 'T-001'", {code}), 1);
    // Toggling again brings back 0 and the first caption. This change is not saved, and the test
    // drops it at the end.
    grid.Select(first, 1);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::ToggleTiming));
    EXPECT_EQ(bill->CurrentLine()->StopJS, 0);
    EXPECT_EQ(Menu(*bill)[4], "停止计时");

    // A goods line that is not charged by time cannot be stopped; a fixed
    // row has no menu.
    grid.Select(first, 1);
    // Changed on the line in memory, which is enough because the menu is built from the line each
    // time it is asked for.
    bill->CurrentLine()->MtlType = 0;
    EXPECT_EQ(Menu(*bill, true)[4], "停止计时(off)");
    // Row 0 lies in the fixed rows, so there is no line to offer commands for and the list is
    // empty, not merely disabled.
    grid.Select(0, 1);
    EXPECT_TRUE(Menu(*bill).empty());
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillConsumptionTest, ALineIsGivenAwayOnlyUnderAnAdministratorsPassword) {
    if (!Started())
        return;
    dlgOrder* bill = OpenIssueWithATimedLine();
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    // Prepares the reply to the next password box. The inner lambda copies its values, because it
    // runs after this helper has returned. mRet stands for the button: 1 confirms, 2 cancels.
    const auto answer = [this](const char* user, const char* password, bool ok) {
        session->OnNextModal([=](QDialog& dialog) {
            auto* box = qobject_cast<dlgInput*>(&dialog);
            ASSERT_NE(box, nullptr) << dialog.objectName().toStdString();
            // Qt's setEditText works on an editable box alone, while setCurrentText also selects a
            // matching entry in a fixed list, so together they serve either kind.
            box->cmbField->setEditText(QString::fromUtf8(user));
            box->cmbField->setCurrentText(QString::fromUtf8(user));
            box->txtEdit->setText(QString::fromUtf8(password));
            box->mRet = ok ? 1 : 2;
        });
    };
    // Who gives is asked first, in a box of the main window's; only then is
    // a line looked for.
    grid.Select(0, 1);
    // Filled in while the dialog is open and compared after the command, when the dialog itself
    // may be gone.
    QWidget* owner = nullptr;
    session->OnNextModal([&owner](QDialog& dialog) {
        owner = dialog.parentWidget();
        // A cast to a reference throws if another dialog appears, so a wrong box cannot pass
        // unnoticed.
        auto& box = dynamic_cast<dlgInput&>(dialog);
        box.cmbField->setCurrentText(QStringLiteral("Admin"));
        box.txtEdit->clear();
        box.mRet = 1;
    });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::GiftLine));
    // The cast gives both sides the same pointer type, so that the parent and the main window can
    // be compared.
    EXPECT_EQ(owner, static_cast<QWidget*>(&session->Window()));
    EXPECT_EQ(LastMessage(), "请选择消费赠单商品！");

    grid.Select(first, 1);
    const clsMtlPtr line = bill->CurrentLine();
    ASSERT_NE(line, nullptr);
    // The starting price must be above zero, or a price of 0 after the gift would prove nothing.
    const double price = line->CJPrice();
    ASSERT_GT(price, 0);

    // Cancelled: nothing given.
    answer("Admin", "", false);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::GiftLine));
    EXPECT_EQ(line->CJPrice(), price);

    // A wrong password is refused.
    const qsizetype shown = session->Ui().Messages().size();
    answer("Admin", "wrong", true);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::GiftLine));
    EXPECT_EQ(session->Ui().Messages().size(), shown + 1);
    EXPECT_EQ(line->CJPrice(), price);

    answer("Admin", "", true);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::GiftLine));
    // The gift keeps the line and sets its price to 0 with a remark. It is the only line, so the
    // bill's total falls to 0 as well.
    EXPECT_EQ(line->CJPrice(), 0);
    EXPECT_EQ(line->Remark, "赠");
    EXPECT_EQ(bill->CurrentOrder()->TotalPrice, 0) << "the totals follow the given line";
    // The gift is a change in the editor that still has to be saved; the test drops it instead.
    EXPECT_TRUE(bill->IsChanged());
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace consumption
