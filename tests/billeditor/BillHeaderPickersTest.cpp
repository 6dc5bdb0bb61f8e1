// The "..." buttons of a bill's header as the user presses them in the real
// main window: the vendor, customer and employee lists open as modal
// pickers over the editor, the row double-clicked there fills the field and
// what follows from it (the party's code, stored with the bill), and the
// list editor of a field's drop-down list asks for its right first.
#include "billeditor/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "security/clsPerm.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace headerpickers {

// Menu command numbers, as session->Pick takes them. They are not the stored bill type: the
// receipt opened by 1381 is found again below under OrderType = 31.
constexpr long kNewPurchaseReceipt = 1381;
constexpr long kNewSalesIssue = 28041;
// The command half of the permission key that the list editor test files its refusal under;
// TearDown must remove the same key.
constexpr long kListRightsCommand = 1246;

class BillHeaderPickersTest : public testsupport::MainWindowOnEngines {
protected:
    // A return from SetUp does not keep the test body from running, which is why every test asks
    // Started() again before it touches session.
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // Text gives an empty string when there is no row, so the goods are added only where the
        // account set lacks them. The receipt test needs this code for its line.
        if (Text("Select Name From Pub_CJB Where Code = '010002'").isEmpty()) {
            ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', '支', 2, 1.2)"));
        }
    }
    // gDicPerm is global and outlives the fixture; a refusal left in it would carry over into the
    // next test. The key is rebuilt from gPermUserID, so the user must still be the one it was
    // filed for.
    void TearDown() override
    {
        if (Started())
            security::gDicPerm.remove(security::PermKey(security::gPermUserID, kListRightsCommand));
    }

    // First column of the first row. A query that fails, finds no row or finds Null gives an empty
    // string in each case, so a comparison with "" cannot tell these apart.
    static QString Text(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() && !rs->Value(0).isNull() ? rs->Value(0).toString() : QString();
    }
    // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. The
    // caller has to check the returned pointer itself.
    dlgOrder* Open(long command)
    {
        EXPECT_TRUE(session->Pick(command)) << "the menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    // Matches the field name without regard to case and passes over inputs that have no button;
    // null when none fits.
    static QPushButton* FieldButton(dlgOrder& bill, const char* field)
    {
        for (ControlItem* item : bill.CtrlItems()->Inputs())
            if (item->cmdButton && item->FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return item->cmdButton;
        return nullptr;
    }
    // The next modal window is a list picker: the row named `name` is
    // double-clicked, as the user picks it.
    void PickInNextList(const QString& name, QString* title = nullptr)
    {
        // Only registers the handler, so it has to be called before the click that opens the list.
        // The name is captured by value, but title is a bare pointer: the caller's string must
        // live until the dialog has been handled.
        session->OnNextModal([name, title](QDialog& dialog) {
            if (title)
                *title = dialog.windowTitle();
            auto* list = dialog.findChild<objlist::dlgCustomer*>();
            ASSERT_NE(list, nullptr) << dialog.metaObject()->className();
            platform::grid::GridControl& grid = *list->grdPage();
            const int col = grid.ColIndex(QStringLiteral("Name"));
            ASSERT_GE(col, 0);
            // Starts below the fixed heading rows and wants the whole name equal; a partial match
            // is not picked.
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
                if (grid.TextMatrix(row, col) == name) {
                    // grdPage_DblClick takes no row, so the current row must be set before it is
                    // called.
                    grid.SetRow(row);
                    list->grdPage_DblClick();
                    return;
                }
            FAIL() << "no row " << name.toStdString();
        });
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
};

QV_ON_BOTH_ENGINES(Engines, BillHeaderPickersTest);

TEST_P(BillHeaderPickersTest, ThePickedVendorAndEmployeeFillTheReceiptAndAreStoredWithIt)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
    // Filling in the warehouse may count as a change. With the flag cleared here, the IsChanged
    // check below can only be met by the pick.
    bill->SetChanged(false);

    QPushButton* vendor = FieldButton(*bill, "Vender");
    ASSERT_NE(vendor, nullptr) << "the vendor field has its button";
    QString title;
    PickInNextList("美家家具有限公司", &title);
    vendor->click();
    EXPECT_TRUE(title.contains("供应商")) << title.toStdString();
    EXPECT_EQ(bill->SelField(), "Vender");
    EXPECT_EQ(bill->CtrlItems()->GetItem("Vender")->Text(), "美家家具有限公司");
    // The code appears nowhere in the picked name, so this shows that the party was looked up and
    // not just its text copied.
    EXPECT_EQ(bill->CurrentOrder()->CustomerCode, "V002");
    EXPECT_TRUE(bill->IsChanged());

    // A later pick replaces the earlier one.
    PickInNextList("宏达钢铁贸易公司");
    vendor->click();
    EXPECT_EQ(bill->CtrlItems()->GetItem("Vender")->Text(), "宏达钢铁贸易公司");
    // The code has to follow the name: V002 left over from the first pick would be stored with the
    // wrong vendor.
    EXPECT_EQ(bill->CurrentOrder()->CustomerCode, "V001");

    QPushButton* employee = FieldButton(*bill, "EmpMan");
    ASSERT_NE(employee, nullptr);
    PickInNextList("李娜");
    employee->click();
    EXPECT_EQ(bill->CtrlItems()->GetItem("EmpMan")->Text(), "李娜");

    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    // Writing the cell does not stand for an edit by itself here, so AfterEdit is called by hand
    // for each cell, the goods code first and the quantity after it.
    grid.SetTextMatrix(first, grid.ColIndex("CLCode"), "010002");
    bill->grdPage_AfterEdit(first, grid.ColIndex("CLCode"));
    grid.SetTextMatrix(first, grid.ColIndex("Amount"), "3");
    bill->grdPage_AfterEdit(first, grid.ColIndex("Amount"));
    // Queued before the trigger, since the message box comes up while Save is still running.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Save")->trigger();
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    // Read after saving, so that the three queries look for the bill under the number it was
    // stored with.
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(Text("Select Vender From JXC_IOCK Where Code = ? And OrderType = 31", {code}), "宏达钢铁贸易公司");
    EXPECT_EQ(Text("Select CustomerCode From JXC_IOCK Where Code = ? And OrderType = 31", {code}), "V001");
    EXPECT_EQ(Text("Select EmpMan From JXC_IOCK Where Code = ? And OrderType = 31", {code}), "李娜");
}

TEST_P(BillHeaderPickersTest, ThePickedCustomerOfASalesIssueBringsItsCodeAndContacts)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewSalesIssue);
    ASSERT_NE(bill, nullptr);
    QPushButton* customer = FieldButton(*bill, "Customer");
    ASSERT_NE(customer, nullptr);
    QString title;
    PickInNextList("东方电子科技公司", &title);
    customer->click();
    EXPECT_TRUE(title.contains("客户")) << title.toStdString();
    EXPECT_EQ(bill->CtrlItems()->GetItem("Customer")->Text(), "东方电子科技公司");
    EXPECT_EQ(bill->CurrentOrder()->Customer, "东方电子科技公司");
    EXPECT_EQ(bill->CurrentOrder()->CustomerCode, "C002");
    // Picking a customer should go through silently; a message box shown on the way would be
    // recorded here.
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

// Lists 41 and 42 are edited only with operation 1 of their command; other
// lists open their editor at once.
TEST_P(BillHeaderPickersTest, TheListEditorOfAFieldAsksForItsRightFirst)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    ControlItem* remark = bill->CtrlItems()->GetItem("Remark");
    ASSERT_NE(remark, nullptr);
    security::clsPerm refused;
    refused.UserID = security::gPermUserID;
    refused.MsgID = kListRightsCommand;
    refused.PermString = "ZAAAAA";
    security::gDicPerm.insert(security::PermKey(security::gPermUserID, kListRightsCommand), refused);

    // The session's list of modals keeps growing, so the test compares with this count and not
    // with zero.
    const qsizetype shownBefore = session->ModalsShown().size();
    // The tag tells HeaderButton_Click which list the field belongs to. Changing it lets one field
    // stand for a guarded list, 41, and later for a free one, 68.
    remark->SetTag(qlonglong(41));
    bill->SetChanged(false);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    EXPECT_FALSE(bill->HeaderButton_Click(*remark));
    EXPECT_EQ(session->ModalsShown().size(), shownBefore) << "no editor opened";
    EXPECT_TRUE(LastMessage().startsWith("用户")) << LastMessage().toStdString();

    // Another list opens its editor whatever that right says.
    remark->SetTag(qlonglong(68));
    // Closes the editor again at once; a modal dialog left open would keep HeaderButton_Click from
    // returning.
    session->OnNextModal([](QDialog& dialog) { dialog.reject(); });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    const qsizetype messagesBefore = session->Ui().Messages().size();
    EXPECT_TRUE(bill->HeaderButton_Click(*remark));
    // Either a new modal or a new message counts as having got past the right. The loop below then
    // makes sure that such a message is not the refusal.
    EXPECT_TRUE(session->ModalsShown().size() > shownBefore || session->Ui().Messages().size() > messagesBefore);
    // mid() leaves out the messages recorded before this click, among them the refusal for list
    // 41, which does begin with this word.
    for (const QString& message : session->Ui().Messages().mid(messagesBefore))
        EXPECT_FALSE(message.startsWith("用户")) << message.toStdString();
}

} // namespace headerpickers
