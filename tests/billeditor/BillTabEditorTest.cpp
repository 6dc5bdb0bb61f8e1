// A customer's bill tab in the list window the main window opens: its add and
// edit open the real bill editor modal, the editor's result decides what the
// tab does, and the saved bill comes back to that tab; on both engines.
#include "BillEditorDriving.h"

#include "objlist/dlgCustomer.h"
#include "platform/ui/MsgBoxStyle.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "windows/CommandIds.h"

#include <QDialog>
#include <QTabBar>
#include <gtest/gtest.h>

using billtest::Header;
using billtest::Number;
using billtest::Type;

namespace {

// Drives the customer list window inside a running main window session and follows one sales issue
// through an add, an abandoned edit and a saved edit. The fixture makes sure the goods the bill
// needs exist, CustomerIssues brings the list to the right customer and tab, and Codes reads the
// bill codes the tab shows. Each modal handler is queued before the command that opens the editor,
// because the handler does the user's work while that command is still running. What the handler
// captured, the stored rows and the tab's codes are then compared.
class BillTabEditorTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        // Returning here does not skip the test body, so the test repeats this check before it
        // uses the session or the database.
        if (!Started())
            return;
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            EXPECT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', '支', 2, 1.2)"));
        }
    }
    // The customer list of the 甲方单位 command with the customer's row chosen
    // and its sales issues' tab shown.
    objlist::dlgCustomer* CustomerIssues(const QString& customer)
    {
        EXPECT_TRUE(session->Pick(shell::Command::Customers));
        QWidget* window = testsupport::MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
        auto* list = window ? window->findChild<objlist::dlgCustomer*>() : nullptr;
        if (!list)
            return nullptr;
        platform::grid::GridControl& rows = *list->grdPage();
        const int row = rows.FindRow(customer, rows.FixedRows(), rows.ColIndex(QStringLiteral("Name")));
        // The search starts below the fixed rows so a heading cannot match; a result above them
        // means the customer was not found.
        EXPECT_GE(row, rows.FixedRows()) << customer.toStdString();
        rows.SetRow(row);
        auto* tabs = list->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
        // A missing tab bar or title makes this loop do nothing, so the check after it is what
        // proves the right tab is current.
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("销售出库单"))
                tabs->setCurrentIndex(i);
        EXPECT_TRUE(tabs && tabs->tabText(tabs->currentIndex()) == QStringLiteral("销售出库单"));
        return list;
    }
    static QStringList Codes(const objlist::dlgCustomer& list)
    {
        const platform::grid::GridControl& grid = *list.grdProp();
        QStringList codes;
        const int col = grid.ColIndex(QStringLiteral("Code"));
        // A missing Code column gives an empty list, because the column is tested before a cell is
        // read.
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
            codes << grid.TextMatrix(row, col);
        return codes;
    }
};

QV_ON_BOTH_ENGINES(Engines, BillTabEditorTest);

TEST_P(BillTabEditorTest, AddAndEditOnABillTabOpenTheEditorModalAndTakeBackWhatItSaved)
{
    if (!Started())
        return;
    const QString customer = QStringLiteral("华信建设有限公司");
    objlist::dlgCustomer* list = CustomerIssues(customer);
    ASSERT_NE(list, nullptr);
    const QStringList before = Codes(*list);

    // Add: a new sales issue for the customer, saved with OK.
    QString code;
    bool modal = false;
    QString party;
    // The handler captures locals by reference, which holds because it runs before WinCmdMsg
    // returns and these locals are still alive.
    session->OnNextModal([&](QDialog& dialog) {
        auto& bill = dynamic_cast<dlgOrder&>(dialog);
        modal = bill.ToolButton("OK")->isVisible();
        party = bill.CtrlItems()->GetItem("Customer")->Text();
        Header(bill, "OutCK", "总仓");
        Type(bill, bill.grdPage().FixedRows(), "CLCode", "010002");
        Type(bill, bill.grdPage().FixedRows(), "Amount", "7");
        // The code is read while the editor is open; it is the key for the later database and tab
        // checks.
        code = bill.txtCode().text();
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        billtest::Press(bill, "OK");
    });
    list->WinCmdMsg(shell::Id(shell::Command::PropAdd));
    EXPECT_TRUE(modal) << "opened modal, with OK";
    EXPECT_EQ(party, customer) << "the tab's party";
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ? And Customer = ? And OrderType = 41", {code, customer}), 1);
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ?", {code}), 7);
    // Sizes are compared with the count taken before the add, so bills already listed for the
    // customer do not matter.
    EXPECT_EQ(Codes(*list).size(), before.size() + 1);
    EXPECT_TRUE(Codes(*list).contains(code)) << "the saved bill comes back to the tab that asked";

    // Edit: the tab's row opens that bill; closing without saving changes nothing.
    platform::grid::GridControl& rows = *list->grdProp();
    // The row is looked up by its code, so the test does not depend on where the tab places a new
    // bill.
    rows.SetRow(rows.FindRow(code, rows.FixedRows(), rows.ColIndex(QStringLiteral("Code"))));
    QString shown;
    session->OnNextModal([&](QDialog& dialog) {
        auto& bill = dynamic_cast<dlgOrder&>(dialog);
        shown = bill.txtCode().text();
        Type(bill, bill.grdPage().FixedRows(), "Amount", "9");
        // The typed 9 makes leaving the editor raise a question; No discards it, so the stored
        // amount must still be 7.
        session->Ui().AnswerMsgBox(platform::ui::vbNo);
        billtest::Press(bill, "Exit");
    });
    list->WinCmdMsg(shell::Id(shell::Command::PropEdit));
    EXPECT_EQ(shown, code);
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ?", {code}), 7);
    EXPECT_EQ(Codes(*list).size(), before.size() + 1) << "nothing saved, nothing handed back";

    // Edit again, saved with OK.
    session->OnNextModal([&](QDialog& dialog) {
        auto& bill = dynamic_cast<dlgOrder&>(dialog);
        Type(bill, bill.grdPage().FixedRows(), "Amount", "11");
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        billtest::Press(bill, "OK");
    });
    list->WinCmdMsg(shell::Id(shell::Command::PropEdit));
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ?", {code}), 11);
    EXPECT_EQ(Codes(*list).count(code), 1) << "the edited row is not added twice";
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

} // namespace
