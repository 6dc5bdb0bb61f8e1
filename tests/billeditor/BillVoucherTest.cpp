// An accounting voucher entered as the user enters it in the real main
// window, on both engines: opened from the 单据 menu, lines added from the
// line toolbar, each line holding either a debit or a credit, the totals row
// following, an unbalanced voucher refused, a balanced one stored and shown
// again.
#include "billeditor/BillCommands.h"
#include "BillEditorDriving.h"

#include "billeditor/OrderState.h"
#include "dictionaries/dlgTypeSet.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <gtest/gtest.h>

namespace voucher {

// The 单据 menu's 记账凭证.
constexpr long kNewVoucher = 33101;

class BillVoucherTest : public testsupport::MainWindowOnEngines {
protected:
    dlgOrder* OpenNewVoucher() {
        EXPECT_TRUE(session->Pick(kNewVoucher)) << "the menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    static void Edit(dlgOrder& bill, int row, const char* key, const QString& text) {
        billtest::TypeInEditor(bill, row, key, text);
    }
    static QString Cell(dlgOrder& bill, int row, const char* key) {
        return bill.grdPage().TextMatrix(row, bill.grdPage().ColIndex(QString::fromLatin1(key)));
    }
    static QString Total(dlgOrder& bill, const char* key) {
        const auto* sums = bill.findChild<platform::grid::GridControl*>(QStringLiteral("grdSum"));
        return sums->TextMatrix(sums->Rows() - 1, bill.grdPage().ColIndex(QString::fromLatin1(key)));
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
};

QV_ON_BOTH_ENGINES(Engines, BillVoucherTest);

TEST_P(BillVoucherTest, DebitAndCreditLinesAreBalancedStoredAndShownAgain) {
    if (!Started())
        return;
    dlgOrder* bill = OpenNewVoucher();
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->windowTitle(), "记账凭证");
    EXPECT_EQ(bill->OrderType(), 5101);
    EXPECT_EQ(bill->PropType(), 4);
    ASSERT_FALSE(bill->grdPage().isHidden());
    ASSERT_NE(bill->CtrlItems()->GetItem("EmpMan"), nullptr) << "the voucher's header layout";

    // One line from the line toolbar, one from the line menu.
    billtest::Press(*bill, "PropAdd");
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::AddLine));
    const int first = bill->grdPage().FixedRows();
    ASSERT_EQ(bill->grdPage().Rows(), first + 2);
    for (int row = first; row < first + 2; ++row)
        EXPECT_FALSE(bill->grdPage().RowData(row).isValid()) << "a voucher line lives in its cells";

    Edit(*bill, first, "CertMemo", "购入办公用品");
    // The subject picked from the subject tree by the cell's button.
    bill->SetChanged(false);
    session->OnNextModal([](QDialog& dialog) {
        auto* subjects = qobject_cast<dlgTypeSet*>(&dialog);
        ASSERT_NE(subjects, nullptr) << dialog.objectName().toStdString();
        platform::tree::TreeView& tree = *subjects->treeRight;
        ASSERT_TRUE(tree.Nodes().Exists(QStringLiteral("2902K")));
        tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("2902K")));
        subjects->treeRight_DblClick();
    });
    emit bill->grdPage().CellButtonClick(first, bill->grdPage().ColIndex("SubName"));
    EXPECT_EQ(Cell(*bill, first, "SubCode"), "1002");
    EXPECT_EQ(Cell(*bill, first, "SubName"), "银行存款");
    EXPECT_TRUE(bill->IsChanged()) << "a picked subject is a change";
    Edit(*bill, first, "SubCode", "6602");
    Edit(*bill, first, "SubName", "管理费用");
    // A line holds a debit or a credit: the later one empties the other; an
    // empty amount empties nothing.
    struct Step {
        const char* key;
        const char* typed;
        const char* debit;
        const char* credit;
    };
    const Step steps[] = {
        {"CreditMoney", "300", "", "300"},
        {"DebitMoney", "300", "300", ""},
        {"CreditMoney", "", "300", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + "=" + s.typed);
        Edit(*bill, first, s.key, QString::fromLatin1(s.typed));
        EXPECT_EQ(Cell(*bill, first, "DebitMoney"), s.debit);
        EXPECT_EQ(Cell(*bill, first, "CreditMoney"), s.credit);
    }
    Edit(*bill, first + 1, "SubCode", "1001");
    Edit(*bill, first + 1, "SubName", "库存现金");
    Edit(*bill, first + 1, "CreditMoney", "200");
    EXPECT_TRUE(bill->IsChanged());
    EXPECT_EQ(Total(*bill, "DebitMoney").toDouble(), 300);
    EXPECT_EQ(Total(*bill, "CreditMoney").toDouble(), 200);

    // Debit and credit differ: nothing is stored.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    billtest::Press(*bill, "Save");
    EXPECT_EQ(LastMessage(), "借贷不平衡，请重新输入借方或者贷方金额！");
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(billtest::Number("Select Count(*) From CW_Cert Where Code = ?", {code}), 0);

    Edit(*bill, first + 1, "CreditMoney", "300");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    billtest::Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    EXPECT_EQ(billtest::Number("Select OrderType From CW_Cert Where Code = ?", {code}), 5101);
    EXPECT_EQ(billtest::Number("Select Count(*) From CW_CertDetail Where BillCode = ?", {code}), 2);
    EXPECT_EQ(billtest::Number("Select DebitMoney From CW_CertDetail Where BillCode = ? And SubCode = '6602'", {code}),
              300);
    EXPECT_EQ(billtest::Number("Select CreditMoney From CW_CertDetail Where BillCode = ? And SubCode = '1001'", {code}),
              300);
    EXPECT_EQ(billtest::Text("Select CertMemo From CW_CertDetail Where BillCode = ? And SubCode = '6602'", {code}),
              "购入办公用品");
    EXPECT_EQ(billtest::Number("Select OrderNo From CW_CertDetail Where BillCode = ? And SubCode = '1001'", {code}), 2)
        << "the lines keep their order";

    // Shown again, the lines and their totals come back from the store.
    bill->ProcOrder(shell::RecordOperation::Add, true);
    ASSERT_NE(bill->CurrentOrder()->Code, code);
    EXPECT_EQ(bill->grdPage().Rows(), first);
    bill->FindOrder(3);
    ASSERT_EQ(bill->CurrentOrder()->Code, code);
    ASSERT_EQ(bill->grdPage().Rows(), first + 2);
    EXPECT_EQ(Cell(*bill, first, "SubName"), "管理费用");
    EXPECT_EQ(Cell(*bill, first + 1, "SubName"), "库存现金");
    EXPECT_EQ(Total(*bill, "DebitMoney").toDouble(), 300);
    EXPECT_EQ(Total(*bill, "CreditMoney").toDouble(), 300);

    // A deleted line leaves the totals row at once.
    bill->grdPage().Select(first + 1, 1);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    billtest::Press(*bill, "PropDelete");
    EXPECT_EQ(bill->grdPage().Rows(), first + 1);
    EXPECT_EQ(Total(*bill, "CreditMoney").toDouble(), 0);
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    EXPECT_TRUE(bill->close());
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace voucher
