// The top toolbar's printing, export, settings and follow-up commands as the
// user presses them in the real main window, on both engines: a changed bill
// is stored before it is printed (export asks first), the settings need
// their rights, and a follow-up entry of the 操作 menu opens the new bill.
#include "billeditor/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "designers/dlgDBStyle.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"
#include "security/clsPerm.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace topcommands {

// Works the bill editor's toolbar as a user would and checks what each command leaves behind. A
// test opens an editor through the main window's menu, fills in one goods line, queues the answers
// to the message boxes and file dialogs it expects, and then triggers a button. The results are
// read from the last message, the editor's state and the database. The report path, the permission
// dictionary and the automatic issue option are process-wide, so the tests change them only for a
// while; the fixture puts back the path and removes the refused rights.
constexpr long kNewPurchaseReceipt = 1381;
constexpr long kNewSalesIssue = 28041;

class BillTopCommandsTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // Saved before the assertion below, since TearDown runs even when SetUp fails and would
        // otherwise put back an empty path.
        savedReports = core::gDftPathRpt;
        ASSERT_TRUE(reports.isValid());
        // The temporary directory holds no report templates, so a print command ends in the
        // message naming the file it looked for instead of printing.
        core::gDftPathRpt = reports.path();
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', '支', 2, 1.2)"));
        }
    }
    void TearDown() override
    {
        if (!Started())
            return;
        core::gDftPathRpt = savedReports;
        // These are the two commands the settings test refuses; the dictionary outlives the test,
        // so entries left in it would reach later ones.
        for (long command : {1246L, 1249L})
            security::gDicPerm.remove(security::PermKey(security::gPermUserID, command));
    }
    // Gives -1 when the query fails or finds no row, which keeps both apart from a real count or
    // amount of 0.
    static double Number(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    dlgOrder* Open(long command)
    {
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // only recorded here and callers check the pointer for null.
        EXPECT_TRUE(session->Pick(command)) << "the menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    // A bill with one line of pens, changed and not stored.
    static void Fill(dlgOrder& bill, const char* warehouseField)
    {
        bill.CtrlItems()->GetItem(QString::fromLatin1(warehouseField))->SetText("总仓");
        platform::grid::GridControl& grid = bill.grdPage();
        const int first = grid.FixedRows();
        grid.SetTextMatrix(first, grid.ColIndex("CLCode"), "010002");
        // Writing the cell and then calling the handler stands for the user finishing the edit.
        // The goods code goes first so that the line already has its goods when the amount
        // arrives.
        bill.grdPage_AfterEdit(first, grid.ColIndex("CLCode"));
        grid.SetTextMatrix(first, grid.ColIndex("Amount"), "4");
        bill.grdPage_AfterEdit(first, grid.ColIndex("Amount"));
    }
    // Puts an entry for the current user and this command straight into the permission dictionary.
    // Only memory changes, and TearDown has to know the command to remove it again.
    static void Refuse(long command)
    {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = command;
        perm.PermString = "ZAAAAA";
        security::gDicPerm.insert(security::PermKey(security::gPermUserID, command), perm);
    }
    // With no message yet this gives an empty text, so a comparison fails instead of reading the
    // end of an empty list.
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
    // Exactly one row counts as stored, so a duplicate code or a failed query is not taken for
    // success.
    bool Stored(const QString& code) { return Number("Select Count(*) From JXC_IOCK Where Code = ?", {code}) == 1; }

    // The directory is deleted with the fixture object, after TearDown has already pointed the
    // global path elsewhere.
    QTemporaryDir reports;
    QString savedReports;
};

QV_ON_BOTH_ENGINES(Engines, BillTopCommandsTest);

// Export asks before storing a changed bill; No exports and stores nothing.
// Printing stores it without a question; both then look for the template.
TEST_P(BillTopCommandsTest, PrintingAndExportStoreAChangedBillFirst)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    // The buttons are checked before use, because the steps below trigger them without testing for
    // null.
    for (const char* key : {"Excel", "PrintPreview", "Set", "Design"})
        ASSERT_NE(bill->ToolButton(key), nullptr) << key;
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    Fill(*bill, "InCK");
    const QString code = bill->CurrentOrder()->Code;

    // Opening and filling the bill may have shown messages already, so only the increase is
    // compared.
    const qsizetype before = session->Ui().Messages().size();
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    bill->ToolButton("Excel")->trigger();
    EXPECT_EQ(session->Ui().Messages().size(), before + 1);
    EXPECT_EQ(LastMessage(), "单据已经改变，需先保存修改才能打印，是否保存当前单据?");
    EXPECT_FALSE(Stored(code));
    // The bill is still changed after the refusal, which gives the print preview below something
    // to store.
    EXPECT_TRUE(bill->IsChanged());

    // Two boxes are answered; the last one is the message about the report file that is checked
    // below.
    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("PrintPreview")->trigger();
    // The code is read again, so the check holds even if storing gives the bill another number.
    const QString stored = bill->CurrentOrder()->Code;
    EXPECT_TRUE(Stored(stored)) << "stored without a question";
    EXPECT_FALSE(bill->IsChanged());
    EXPECT_TRUE(LastMessage().startsWith("报表文件[" + reports.path())) << LastMessage().toStdString();
    EXPECT_TRUE(bill->ToolButton("PrintPreview")->isEnabled());
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The settings button: refused without the dictionary right and an
// administrator's; the refusal names where rights are granted.
TEST_P(BillTopCommandsTest, TheSettingsButtonNeedsItsRights)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    // Both rights are refused before the button is pressed, since the settings open with either of
    // them.
    Refuse(1246);
    Refuse(1249);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Set")->trigger();
    EXPECT_TRUE(LastMessage().contains("没有对该操作的权限")) << LastMessage().toStdString();
    EXPECT_TRUE(LastMessage().endsWith("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"))
        << LastMessage().toStdString();
    // A refused command must leave its button usable, just like a finished one.
    EXPECT_TRUE(bill->ToolButton("Set")->isEnabled());
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// A stored sales issue's 操作 menu offers its return; the entry opens the
// return with the issue's goods.
TEST_P(BillTopCommandsTest, TheFollowUpEntryOpensTheReturnOfAnIssue)
{
    if (!Started())
        return;
    dlgOrder* issue = Open(kNewSalesIssue);
    ASSERT_NE(issue, nullptr);
    issue->CtrlItems()->GetItem("Customer")->SetText("华信建设有限公司");
    Fill(*issue, "OutCK");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    issue->ToolButton("Save")->trigger();
    // The steps below need a stored issue, so the test stops here if saving failed.
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    QAction* follow = issue->ToolButton("buildxsthd");
    ASSERT_NE(follow, nullptr) << "the 操作 menu offers the return";
    EXPECT_EQ(follow->text(), "生成销售退货单");
    // A null button means the menu does not carry that entry for this kind of bill.
    EXPECT_EQ(issue->ToolButton("FinishWork"), nullptr) << "production entries are not offered here";
    follow->trigger();
    auto* returned = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(returned, nullptr);
    // The issue's editor is of the same class and may still be open; order type 42 proves that the
    // return was found.
    EXPECT_EQ(returned->OrderType(), 42);
    const platform::grid::GridControl& grid = returned->grdPage();
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), grid.ColIndex("CLCode")), "010002");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The line toolbar's price table: the prices of one bill's lines exported
// and taken into another bill's lines of the same goods and unit, its
// totals following.
TEST_P(BillTopCommandsTest, TheLinePricesGoToAPriceListAndIntoAnotherBill)
{
    if (!Started())
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath("价格.mtl");
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    Fill(*bill, "InCK");
    // The same editor goes on to show the second bill, so this reference serves both halves of the
    // test.
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    grid.SetTextMatrix(first, grid.ColIndex("CJPrice"), "2.5");
    bill->grdPage_AfterEdit(first, grid.ColIndex("CJPrice"));
    for (const char* key : {"PropImport", "PropExcel", "ImpPrice", "ExpPrice", "ImpBarCode"})
        ASSERT_NE(bill->ToolButton(key), nullptr) << key;
    // The answers are queued in the order they are needed: the file name first, then the box that
    // reports success.
    session->Ui().AnswerSaveFile(path).AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("ExpPrice")->trigger();
    EXPECT_EQ(LastMessage(), "已经成功导出！");

    // Clearing the flag lets Add start a new bill without a question about the first one, for
    // which no answer is queued.
    bill->SetChanged(false);
    bill->ToolButton("Add")->trigger();
    Fill(*bill, "InCK");
    // A price other than the exported 2.5 is needed to see the import work: 4 at 9 gives 36 first,
    // and only the imported price can bring the total down to 10.
    grid.SetTextMatrix(first, grid.ColIndex("CJPrice"), "9");
    bill->grdPage_AfterEdit(first, grid.ColIndex("CJPrice"));
    ASSERT_DOUBLE_EQ(bill->CurrentOrder()->TotalPrice, 36);
    session->Ui().AnswerOpenFile(path).AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("ImpPrice")->trigger();
    EXPECT_EQ(LastMessage(), "已经成功导入！");
    EXPECT_EQ(grid.TextMatrix(first, grid.ColIndex("CJPrice")), "2.5");
    EXPECT_DOUBLE_EQ(bill->CurrentOrder()->TotalPrice, 10) << "4 at 2.5";
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// With automatic material issues on, a receipt naming the department taking
// the goods issues them to it when stored; one naming none does not.
TEST_P(BillTopCommandsTest, AReceiptIssuesItsGoodsOnlyToANamedDepartment)
{
    if (!Started())
        return;
    const long saved = startup::gAutoBuildLLD;
    // The option is read from this global, so it has to be on before the receipts are stored.
    startup::gAutoBuildLLD = 1;
    for (const char* department : {"", "生产部"}) {
        SCOPED_TRACE(department);
        dlgOrder* bill = Open(kNewPurchaseReceipt);
        ASSERT_NE(bill, nullptr);
        bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
        ControlItem* taking = bill->CtrlItems()->GetItem("InDepartMent");
        ASSERT_NE(taking, nullptr) << "the receipt's layout names the department";
        taking->SetText(QString::fromUtf8(department));
        Fill(*bill, "InCK");
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        bill->ToolButton("Save")->trigger();
        ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
        const QString code = bill->CurrentOrder()->Code;
        // The issue made from a receipt carries the receipt's code in OldCode, which is how it is
        // found here.
        EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where OrderType = 51 And OldCode = ?", {code}),
                  *department ? 1 : 0);
        // The receipt is closed without a question, so that the next round cannot pick up this
        // editor instead of its own.
        bill->SetChanged(false);
        bill->close();
    }
    startup::gAutoBuildLLD = saved;
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The design changes a field's title: the header is laid out again from the
// changed definition and keeps what the user had typed.
TEST_P(BillTopCommandsTest, TheDesignLaysTheHeaderOutAgain)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    // Reads the labels afresh at each call, because the design replaces the header. A label counts
    // unless it was explicitly hidden, even if its window is not on screen.
    const auto titles = [bill] {
        QStringList shown;
        for (const QLabel* label : bill->findChildren<QLabel*>())
            if (!label->isHidden())
                shown << label->text();
        return shown;
    };
    ASSERT_TRUE(titles().contains("备注"));
    // Both flags start at the value that fails the checks below, so a handler that never runs
    // cannot pass.
    bool designed = false;
    bool pressable = true;
    session->OnNextModal([&](QDialog& dialog) {
        pressable = bill->ToolButton("Design")->isEnabled();
        auto* designer = qobject_cast<dlgDBStyle*>(&dialog);
        // A fatal assertion in the handler leaves only the handler; designed then stays false and
        // ends the test after the trigger.
        ASSERT_NE(designer, nullptr) << dialog.objectName().toStdString();
        platform::grid::GridControl& field = *designer->grdField;
        int remark = -1;
        // The field name is searched for in all columns, so the test does not rely on which one
        // holds it.
        for (int row = field.FixedRows(); row < field.Rows() && remark < 0; ++row)
            for (int col = 0; col < field.Cols(); ++col)
                if (field.TextMatrix(row, col) == "Remark")
                    remark = row;
        ASSERT_GT(remark, 0) << "the kind's layout shows its remark field";
        field.Select(remark, 1);
        // The title goes through the cell's own editor, so the grid's edit events run as they do
        // for a user; the editor must be open before its text is set.
        field.EditCell();
        ASSERT_NE(field.EditWindow(), nullptr);
        field.SetEditText("入库说明");
        field.FinishEditing();
        designer->tbrToolBar_ButtonClick(QStringLiteral("OK"));
        // The result is read while the designer still exists.
        designed = designer->mRet == 1;
    });
    bill->ToolButton("Design")->trigger();
    ASSERT_TRUE(designed) << session->ModalsShown().join(' ').toStdString();
    EXPECT_FALSE(pressable) << "the pressed button waits for its command";
    EXPECT_TRUE(bill->ToolButton("Design")->isEnabled());
    EXPECT_TRUE(titles().contains("入库说明"));
    EXPECT_FALSE(titles().contains("备注"));
    // The item is fetched again, since a pointer from before the design could belong to the old
    // header.
    ASSERT_NE(bill->CtrlItems()->GetItem("Vender"), nullptr);
    EXPECT_EQ(bill->CtrlItems()->GetItem("Vender")->Text(), "宏达钢铁贸易公司");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace topcommands
