// A sales receipt entered as the user enters it in the real main window, on
// both engines: a sales issue still open handed in as a settlement line, the
// amount typed into its cell (never above what is open), the bill's totals
// following, the lines stored and shown again, and the issue settled.
#include "BillEditorDriving.h"

#include "billeditor/OrderState.h"
#include "bills/clsFee.h"
#include "bills/clsMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "exchange/import/dlgImpData.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "core/RunGlobals.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <gtest/gtest.h>

namespace settlement {

// The 单据 menu's 销售收款单.
constexpr long kNewSalesReceipt = 28081;

// Drives a sales receipt through the real editor and compares what the cells, the header fields
// and the totals row show with what the tables hold. SetUp leaves one open issue, CK-OPEN, in the
// account set. A test opens a receipt, gets lines into it by HandIn, a button, the menu or an
// import, types with Edit, saves, and then reads the database through Number and Text. Answers to
// message boxes are laid ready before the action that raises the box, because the action runs to
// its end inside the call.
class BillSettlementTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        // A plain return from SetUp does not keep the test body from running, so each test asks
        // Started() again before it touches the session.
        if (!Started())
            return;
        // An issue of 100 to the customer with nothing received yet.
        ASSERT_TRUE(core::gDbAdo->ExecSql(
            "Insert Into JXC_IOCK (OrderType, Code, Customer, CustomerCode, OutCK, TotalSumHK, TotalPrice, YUSFK, "
            "YSFMoney, YTMoney, InOutType, BillMan, BillDate) Values (41, 'CK-OPEN', '华信建设有限公司', 'C001', "
            "'总仓', 100, 100, 0, 0, 0, -1, 'Admin', '2026-03-02')"));
    }

    // A failed query, no row and a null field all give an empty string, so a check for a certain
    // text fails in each of these cases.
    static QString Text(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() && !rs->Value(0).isNull() ? rs->Value(0).toString() : QString();
    }
    // Gives -1 when the query fails or finds no row, which keeps a missing row apart from a stored
    // 0. A null field reads as 0.
    static double Number(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    // A failed pick is only noted with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The result can be null, so callers assert on it first.
    dlgOrder* OpenNewReceipt()
    {
        EXPECT_TRUE(session->Pick(kNewSalesReceipt)) << "the menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    static void Edit(dlgOrder& bill, int row, const char* key, const QString& text) {
        billtest::TypeInEditor(bill, row, key, text);
    }
    static QString Cell(dlgOrder& bill, int row, const char* key)
    {
        return bill.grdPage().TextMatrix(row, bill.grdPage().ColIndex(QString::fromLatin1(key)));
    }
    // The column is looked up in the line grid and used in the totals grid, so this relies on both
    // having the same column order. The totals are read from the last row.
    static QString SumRow(dlgOrder& bill, const char* key) {
        const auto* sums = bill.findChild<platform::grid::GridControl*>(QStringLiteral("grdSum"));
        return sums->TextMatrix(sums->Rows() - 1, bill.grdPage().ColIndex(QString::fromLatin1(key)));
    }
    static QString HeaderText(dlgOrder& bill, const char* field)
    {
        ControlItem* item = bill.CtrlItems()->GetItem(QString::fromLatin1(field));
        // The marker text tells a field that does not exist from one that is empty.
        return item ? item->Text() : QStringLiteral("<no field>");
    }
    // The source picker's selection of one bill, handed to the editor.
    static bool HandIn(dlgOrder& bill, const char* code, long orderType)
    {
        // A grid of one heading row and one data row stands in for the picker's. Its columns are
        // found by the keys Code and OrderType; column 0 has no key. The grid is gone when HandIn
        // returns, so the editor must have taken what it needs by then.
        platform::grid::GridControl picked;
        picked.SetCols(3);
        picked.SetFixedRows(1);
        picked.SetRows(2);
        picked.SetColKey(1, "Code");
        picked.SetColKey(2, "OrderType");
        picked.SetTextMatrix(1, 1, QString::fromLatin1(code));
        picked.SetTextMatrix(1, 2, QString::number(orderType));
        picked.SetIsSelected(1, true);
        return static_cast<shell::SourceLineReceiver&>(bill).InsertRelOrderInfo(picked);
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
};

QV_ON_BOTH_ENGINES(Engines, BillSettlementTest);

TEST_P(BillSettlementTest, TheAmountSettledAgainstAnIssueIsCheckedTotalledStoredAndShownAgain)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->PropType(), 2);
    // The customer is set before the hand-in and is the one the seeded issue was made out to.
    bill->CtrlItems()->GetItem("Customer")->SetText("华信建设有限公司");
    ASSERT_TRUE(HandIn(*bill, "CK-OPEN", 41));
    const int first = bill->grdPage().FixedRows();
    ASSERT_EQ(Cell(*bill, first, "RelBillCode"), "CK-OPEN");
    // The issue was seeded with a total of 100 and YSFMoney 0, so the whole 100 is still open.
    EXPECT_EQ(Cell(*bill, first, "WSFMoney"), "100");

    struct Case {
        const char* typed;
        const char* shown;
        const char* total;
        bool refused;
    };
    // The cases run in this order on the same cell and build on each other: 100.01 is more than
    // the 100 open, so the cell falls back to the 60 left by the first case. The last case must
    // leave 100, because the checks on the line object and the stored rows below expect that
    // amount.
    const Case cases[] = {
        {"60", "60", "60", false},
        {"100.01", "60", "60", true}, // above what is open: the cell keeps its amount
        {"abc", "0", "0", false},     // no number: 0, and the totals follow
        {"100", "100", "100", false}, // all that is open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Counted before the edit, so that an accepted amount can be shown to raise no message at
        // all.
        const qsizetype messages = session->Ui().Messages().size();
        if (c.refused)
            session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Edit(*bill, first, "BCSFMoney", QString::fromUtf8(c.typed));
        // The refused text stays in the editor until the user undoes it.
        EXPECT_EQ(bill->grdPage().EditWindow() != nullptr, c.refused);
        // Drops the refused text. Only then can the cell be checked for its former amount and the
        // next case start a new edit.
        if (bill->grdPage().EditWindow())
            bill->grdPage().FinishEditing(true);
        EXPECT_EQ(Cell(*bill, first, "BCSFMoney"), c.shown);
        EXPECT_EQ(HeaderText(*bill, "TotalPrice"), c.total);
        EXPECT_EQ(HeaderText(*bill, "TotalSumHK"), c.total);
        // Compared as numbers, so the totals row may format its amount differently from the cell.
        EXPECT_EQ(SumRow(*bill, "BCSFMoney").toDouble(), QString::fromLatin1(c.total).toDouble()) << "the totals row";
        if (c.refused)
            EXPECT_EQ(LastMessage(), "本次收付金额不能大于未收付的金额");
        else
            EXPECT_EQ(session->Ui().Messages().size(), messages);
    }
    // The line object behind the row is fetched once and kept. The remark typed further down is
    // checked through this same pointer, so an edit has to write into the existing object rather
    // than put a new one in its place.
    const auto fee = bill->grdPage().RowData(first).value<clsFeePtr>();
    ASSERT_NE(fee, nullptr);
    EXPECT_DOUBLE_EQ(fee->BCSFMoney, 100);
    EXPECT_EQ(fee->RelOrderType, 41);

    // Leaving the cell with its text still counts as an edit.
    bill->SetChanged(false);
    Edit(*bill, first, "BCSFMoney", "100");
    EXPECT_TRUE(bill->IsChanged());
    Edit(*bill, first, "Remark", "三月货款");
    EXPECT_EQ(fee->Remark, "三月货款");

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Save")->trigger();
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    // The receipt is stored under OrderType 81, while its line keeps 41, the type of the issue it
    // settles.
    EXPECT_EQ(Number("Select TotalPrice From JXC_SFB Where Code = ? And OrderType = 81", {code}), 100);
    EXPECT_EQ(Number("Select BCSFMoney From JXC_SFDetail Where BillCode = ? And RelBillCode = 'CK-OPEN'", {code}), 100);
    EXPECT_EQ(Number("Select RelOrderType From JXC_SFDetail Where BillCode = ?", {code}), 41);
    EXPECT_EQ(Text("Select Remark From JXC_SFDetail Where BillCode = ?", {code}), "三月货款");
    EXPECT_EQ(Number("Select YSFMoney From JXC_IOCK Where Code = 'CK-OPEN'"), 100) << "the issue is settled";

    // Shown again, the stored line carries its amount and its object.
    bill->FindOrder(3);
    // Stops here if another bill came up, since the cells checked below would then belong to that
    // one.
    ASSERT_EQ(bill->CurrentOrder()->Code, code);
    EXPECT_EQ(Cell(*bill, first, "RelBillCode"), "CK-OPEN");
    EXPECT_EQ(Cell(*bill, first, "BCSFMoney"), "100");
    // Fetched anew from the row: the earlier pointer would only show the amount that was typed,
    // not the one that was loaded.
    const auto loaded = bill->grdPage().RowData(first).value<clsFeePtr>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_DOUBLE_EQ(loaded->BCSFMoney, 100);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// A line added by hand names no source: any amount goes, and the line's
// kind and name are stored with it.
TEST_P(BillSettlementTest, ALineWithoutASourceTakesAnyAmount)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("Customer")->SetText("东方电子科技公司");
    QAction* add = bill->ToolButton("PropAdd");
    ASSERT_NE(add, nullptr);
    add->trigger();
    const int first = bill->grdPage().FixedRows();
    // One added line makes exactly one row below the headings, so the new receipt started without
    // lines.
    ASSERT_EQ(bill->grdPage().Rows(), first + 1);
    // With no source bill there is no open amount to hold this against; on a line for CK-OPEN
    // anything above 100 is refused.
    Edit(*bill, first, "BCSFMoney", "5000");
    Edit(*bill, first, "FeeName", "预收定金");
    EXPECT_EQ(Cell(*bill, first, "BCSFMoney"), "5000");
    EXPECT_EQ(HeaderText(*bill, "TotalPrice"), "5000");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Save")->trigger();
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(Number("Select BCSFMoney From JXC_SFDetail Where BillCode = ?", {code}), 5000);
    EXPECT_EQ(Text("Select FeeName From JXC_SFDetail Where BillCode = ?", {code}), "预收定金");
}

// Settlement lines read from a file count towards the receipt's amount when
// it is saved, as typed ones do.
TEST_P(BillSettlementTest, ImportedSettlementLinesAreTotalledWhenSaved)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("Customer")->SetText("东方电子科技公司");
    QTemporaryDir dir;
    const QString csv = dir.filePath("lines.csv");
    {
        // The inner block closes the file, which writes out its buffer, before the importer opens
        // it.
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first line carries the column captions, the next two one settlement line each.
        // Together they come to 3000 + 2000 = 5000.
        file.write("本次收付金额,费用名称\r\n3000,预收定金\r\n2000,服务费\r\n");
    }
    // Registered before the button is triggered: the import dialog is modal, so trigger() returns
    // only once this handler has imported the lines and left the dialog. An ASSERT in here leaves
    // only the handler, not the test, and the cell check after the import catches that case.
    session->OnNextModal([&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
        ASSERT_TRUE(importer->OpenImportSource(csv));
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("PropImport")->trigger();
    const int first = bill->grdPage().FixedRows();
    // The second line is checked because it can only be in place if both lines of the file
    // arrived.
    ASSERT_EQ(Cell(*bill, first + 1, "BCSFMoney"), "2000") << session->Ui().Messages().join('|').toStdString();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Save")->trigger();
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    // No amount was typed in this test, so 5000 can only come from adding up the imported lines.
    EXPECT_EQ(Number("Select TotalPrice From JXC_SFB Where Code = ? And OrderType = 81", {code}), 5000);
    EXPECT_EQ(HeaderText(*bill, "TotalPrice"), "5000");
}

// The line grid's menu of a receipt works on settlement lines: 增加 adds a
// settlement line, 删除 takes its amount out of the bill's total, an empty
// line is never stored, and the bill can be deleted afterwards.
TEST_P(BillSettlementTest, TheLineMenuOfAReceiptAddsAndDeletesSettlementLines)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("Customer")->SetText("华信建设有限公司");
    ASSERT_TRUE(HandIn(*bill, "CK-OPEN", 41));
    const int first = bill->grdPage().FixedRows();
    Edit(*bill, first, "BCSFMoney", "60");

    // The map finds a command's id by its caption; the list beside it keeps the order of the
    // entries, which the map would lose by sorting.
    std::map<QString, long> menu;
    QStringList captions;
    for (const dlgOrder::PopupEntry& entry : bill->PopupMenuItems(bill->LinePopupKind())) {
        menu[entry.caption] = entry.id;
        captions << entry.caption;
    }
    EXPECT_EQ(captions, (QStringList{"增加", "删除", "查找", "显示隐藏列"}));
    platform::grid::GridControl& grid = bill->grdPage();
    // at() throws on a caption the menu lacks, where operator[] would add it and run command 0.
    const auto run = [&](const char* caption) { bill->CmdBars_Execute(menu.at(QString::fromUtf8(caption))); };

    grid.SetRow(first);
    run("增加");
    ASSERT_EQ(grid.Rows(), first + 2);
    EXPECT_NE(grid.RowData(first + 1).value<clsFeePtr>(), nullptr) << "a settlement line, not a goods line";
    // A QVariant holding another type yields a null pointer here, so this shows that the row holds
    // no goods line.
    EXPECT_EQ(grid.RowData(first + 1).value<clsMtlPtr>(), nullptr);
    Edit(*bill, first + 1, "BCSFMoney", "40");
    // 60 on the line handed in and 40 on the added one.
    EXPECT_EQ(HeaderText(*bill, "TotalPrice"), "100");

    grid.SetRow(first);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    run("删除");
    ASSERT_EQ(grid.Rows(), first + 1);
    // The row below has moved up into the deleted one's place, so the 40 now stands at first.
    EXPECT_EQ(Cell(*bill, first, "BCSFMoney"), "40");
    EXPECT_EQ(HeaderText(*bill, "TotalPrice"), "40") << "the deleted line's amount leaves the total";

    // This line is left empty on purpose: the grid has two rows when the bill is saved, yet only
    // the one with 40 may reach the table.
    run("增加");
    ASSERT_EQ(grid.Rows(), first + 2);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Save")->trigger();
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(Number("Select Count(*) From JXC_SFDetail Where BillCode = ?", {code}), 1) << "the empty line is not stored";
    EXPECT_EQ(Number("Select TotalPrice From JXC_SFB Where Code = ?", {code}), 40);

    // Deleting asks for confirmation, and this time the answer has to be Yes.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    bill->ToolButton("Delete")->trigger();
    EXPECT_EQ(Number("Select Count(*) From JXC_SFB Where Code = ?", {code}), 0) << session->Ui().Messages().join("|").toStdString();
    EXPECT_EQ(Number("Select Count(*) From JXC_SFDetail Where BillCode = ?", {code}), 0);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// Deleting settlement lines needs no delete right of its own (storing the
// change needs the right to store the bill), and the totals the bill stores,
// the amount actually paid included, follow at once.
TEST_P(BillSettlementTest, SettlementLinesAreDeletedWithoutTheDeleteRightAndTheTotalsFollow)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("Customer")->SetText("华信建设有限公司");
    ASSERT_TRUE(HandIn(*bill, "CK-OPEN", 41));
    const int first = bill->grdPage().FixedRows();
    Edit(*bill, first, "BCSFMoney", "60");
    platform::grid::GridControl& grid = bill->grdPage();
    grid.SetRow(first);
    bill->ProcAddDelFee(shell::RecordOperation::Add);
    Edit(*bill, first + 1, "BCSFMoney", "40");
    // Both lines count before the deletion, 60 + 40, so the 40 expected later shows a real change.
    ASSERT_DOUBLE_EQ(bill->CurrentOrder()->RealSFMoney, 100);

    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Sys_Users (ID, Name, ParentID) Values (3, '李四', 1)"));
    // The right hangs on the role whose Code is this window's message id. Number gives -1 when
    // there is none, which the next check catches before a permission is stored for a role that
    // does not exist.
    const double role = Number("Select ID From Sys_Roles Where Code = ?", {QString::number(bill->GetMsgID())});
    ASSERT_GT(role, 0);
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                            "Values (3, ?, 'AAAXAAAAAAAAAAA')",
                                            {qlonglong(role)}));
    // The user is switched only after both lines were added, and the globals must be set before
    // InitUserPerm loads the rights. The IsNoPerm check then proves that deleting is really
    // denied; without it the test could pass for a user who holds the right.
    core::gUserID = 3;
    core::gUserName = "李四";
    ASSERT_TRUE(mdlSystem::InitUserPerm(0));
    ASSERT_TRUE(mdlSystem::IsNoPerm(bill->GetMsgID(), shell::RecordOperation::Delete));

    const qsizetype messages = session->Ui().Messages().size();
    grid.SetRow(first);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    bill->ProcAddDelFee(shell::RecordOperation::Delete);
    ASSERT_EQ(grid.Rows(), first + 1);
    EXPECT_EQ(Cell(*bill, first, "BCSFMoney"), "40");
    // Exactly one more message than before: a refusal for the missing right would raise the count
    // or take the place of the deletion.
    EXPECT_EQ(session->Ui().Messages().size(), messages + 1) << "the confirmation only";
    EXPECT_EQ(HeaderText(*bill, "TotalPrice"), "40");
    // The header field and the order object are checked apart, as the control could show 40 while
    // the object still held 100.
    EXPECT_DOUBLE_EQ(bill->CurrentOrder()->TotalPrice, 40);
    EXPECT_DOUBLE_EQ(bill->CurrentOrder()->RealSFMoney, 40) << "the amount paid follows the lines";
    // The receipt is never saved here; clearing the flag keeps it from counting as changed when
    // the test ends.
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// Only the key "ID " (with its blank) names the stored line; a column keyed
// "ID" is left alone, and columns are read by their keys in any order.
TEST(SettlementRowRead, TheLineIsReadByTheColumnsKeys)
{
    platform::grid::GridControl grid;
    grid.SetCols(6);
    grid.SetFixedRows(1);
    grid.SetRows(2);
    // Keys and texts pair up by index. The amounts are made to test the reading of numbers:
    // "12.5元" gives its leading 12.5, and "x", with no number in it, gives 0.
    const char* keys[] = {"", "ID", "WSFMoney", "RelBillCode", "BCSFMoney", "FeeName"};
    const char* texts[] = {"1", "77", "12.5元", "CK-1", "x", "定金"};
    for (int col = 0; col < 6; ++col) {
        grid.SetColKey(col, QString::fromLatin1(keys[col]));
        grid.SetTextMatrix(1, col, QString::fromUtf8(texts[col]));
    }
    clsFee fee;
    // A value the grid does not hold, so that an ID wrongly read from the "ID" column would show
    // up as 77.
    fee.ID = 5;
    billeditor::ReadFeeRow(grid, 1, fee);
    EXPECT_EQ(fee.ID, 5);
    EXPECT_DOUBLE_EQ(fee.WSFMoney, 12.5);
    EXPECT_EQ(fee.RelBillCode, "CK-1");
    EXPECT_DOUBLE_EQ(fee.BCSFMoney, 0);
    EXPECT_EQ(fee.FeeName, "定金");
    // Only the key changes, the cell text stays 77. The second read into the same object must now
    // replace the 5.
    grid.SetColKey(1, "ID ");
    billeditor::ReadFeeRow(grid, 1, fee);
    EXPECT_EQ(fee.ID, 77);
}

} // namespace settlement
