// The bill's life in the editor as the user runs it through the real main
// window, on the stand-alone and the network account set: stepping through
// the stored bills a user may see, adding and deleting lines, audit, execute
// and the referenced mark against what is stored, review opinions and the
// approval flow of a purchase requisition, and the number of a new bill
// following its date.
#include "admin/dlgInput.h"
#include "billeditor/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "security/clsPerm.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::Engine;

// Failures show texts as the user reads them.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace lifecycle {

constexpr long kNewPurchaseReceipt = 1381;
constexpr long kNewRequisition = 1611;

class BillLifeCycleTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        saved = {startup::gOnlySeeMe, startup::gAuditSame, mdlSystem::gUserCKList, core::gUserName};
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql(
                "Insert Into Pub_CJB (ID, Code, Name, Unit, FZUnit, SalePrice, CostPrice) "
                "Values (2, '010002', '中性笔', '支', '盒=12=144', 2, 1.2)"));
        }
    }
    void TearDown() override
    {
        if (!Started())
            return;
        startup::gOnlySeeMe = saved.onlySeeMe;
        startup::gAuditSame = saved.auditSame;
        mdlSystem::gUserCKList = saved.ckList;
        core::gUserName = saved.user;
        security::gDicPerm.remove(security::PermKey(security::gPermUserID, kNewPurchaseReceipt));
        security::gDicPerm.remove(security::PermKey(security::gPermUserID, kNewRequisition));
    }

    static double Number(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    static QString Text(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
    }
    static void Exec(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(sql, params)) << core::gDbAdo->ErrorText().toStdString();
    }
    static void Refuse(long operation)
    {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = kNewPurchaseReceipt;
        perm.PermString = "AAAAAA";
        perm.PermString[operation - 1] = QLatin1Char('Z');
        security::gDicPerm.insert(security::PermKey(security::gPermUserID, kNewPurchaseReceipt), perm);
    }

    dlgOrder* Open(long command)
    {
        EXPECT_TRUE(session->Pick(command)) << "the menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    static void Type(dlgOrder& bill, int row, const char* key, const QString& text)
    {
        platform::grid::GridControl& grid = bill.grdPage();
        const int col = grid.ColIndex(QString::fromLatin1(key));
        ASSERT_GT(col, 0) << key;
        grid.SetTextMatrix(row, col, text);
        bill.grdPage_AfterEdit(row, col);
    }
    static void Press(dlgOrder& bill, const char* key)
    {
        QAction* button = bill.ToolButton(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isEnabled()) << key;
        button->trigger();
    }
    // The codes shown by First and then Next, as many times as expected
    // bills; one Next more must say there is none.
    QStringList StepThrough(dlgOrder& bill, qsizetype expected)
    {
        QStringList codes;
        bill.FindOrder(0);
        for (qsizetype i = 0; i < expected && bill.CurrentOrder(); ++i) {
            codes << bill.CurrentOrder()->Code;
            if (i + 1 == expected)
                session->Ui().AnswerMsgBox(platform::ui::vbOK);
            bill.FindOrder(2);
        }
        return codes;
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
    // The next input box (an opinion or a flow) chooses the entry and confirms.
    void ChooseInNextInput(const QString& entry)
    {
        session->OnNextModal([entry](QDialog& dialog) {
            auto& input = dynamic_cast<dlgInput&>(dialog);
            const int index = input.cmbEdit->findText(entry);
            if (index >= 0)
                input.cmbEdit->setCurrentIndex(index);
            else
                input.cmbEdit->setEditText(entry);
            input.cmdOK_Click();
        });
    }

    struct Saved {
        long onlySeeMe = 0;
        long auditSame = 0;
        QString ckList;
        QString user;
    } saved;
};

QV_ON_BOTH_ENGINES(Engines, BillLifeCycleTest);

TEST_P(BillLifeCycleTest, SteppingShowsTheBillsTheUserMaySee)
{
    if (!Started())
        return;
    // Another maker's receipt into the main warehouse, and a bill of another
    // type in the same table between them.
    Exec("Insert Into JXC_IOCK (OrderType, Code, InCK, BillMan, InOutType) Values (33, 'CT-OTHER', '总仓', 'Admin', -1)");
    Exec("Insert Into JXC_IOCK (OrderType, Code, InCK, BillMan, InOutType) Values (31, 'RK-ZS', '总仓', '张三', 1)");
    Exec("Insert Into JXC_IOCK (OrderType, Code, InCK, BillMan, InOutType) Values (31, 'RK-QUOTE', 'O''Neil仓', '张三', 1)");
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);

    struct Case {
        const char* what;
        long onlySeeMe;
        bool refuseSeeingOthers;
        const char* warehouses;
        QStringList codes;
    };
    // The template's receipts, all Admin's, in the order they were stored.
    const QStringList own{"RK20260105001", "RK20260106001", "RK2026020001", "RK2026030001",
                          "RK2026050001",  "RK2026090001",  "RK2026110001"};
    const QStringList ownMain{"RK20260105001", "RK2026030001", "RK2026050001", "RK2026090001"};
    const QStringList ownShop{"RK20260106001", "RK2026020001", "RK2026110001"};
    const QStringList all = own + QStringList{"RK-ZS", "RK-QUOTE"};
    const Case cases[] = {
        {"unrestricted", 0, false, "", all},
        {"own bills only", 1, true, "", own},
        {"own bills, but may see others", 1, false, "", all},
        {"warehouses", 0, false, "'总仓'", ownMain + QStringList{"RK-ZS"}},
        {"the warehouses in place of own bills", 1, true, "'总仓'", ownMain + QStringList{"RK-ZS"}},
        {"a quote in a warehouse name", 0, false, "'O''Neil仓','门市仓'", ownShop + QStringList{"RK-QUOTE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startup::gOnlySeeMe = c.onlySeeMe;
        security::gDicPerm.remove(security::PermKey(security::gPermUserID, kNewPurchaseReceipt));
        if (c.refuseSeeingOthers)
            Refuse(5);
        mdlSystem::gUserCKList = QString::fromUtf8(c.warehouses);
        EXPECT_EQ(StepThrough(*bill, c.codes.size()), c.codes);
        EXPECT_EQ(LastMessage(), "已经是最后项了");
        EXPECT_EQ(session->Ui().ScriptProblems(), "");
    }
    startup::gOnlySeeMe = 0;
    security::gDicPerm.remove(security::PermKey(security::gPermUserID, kNewPurchaseReceipt));
    mdlSystem::gUserCKList.clear();

    // Previous on the first bill, last and first.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "First");
    Press(*bill, "Pre");
    EXPECT_EQ(LastMessage(), "已经是最前项了");
    EXPECT_EQ(bill->txtCode().text(), "RK20260105001");
    Press(*bill, "Last");
    EXPECT_EQ(bill->txtCode().text(), "RK-QUOTE");
    EXPECT_EQ(bill->OperType(), 3);

    // A new bill: Next stays on it, Previous shows the last bill.
    Press(*bill, "Add");
    const QString drawn = bill->txtCode().text();
    Press(*bill, "Next");
    EXPECT_EQ(bill->txtCode().text(), drawn);
    Press(*bill, "Pre");
    EXPECT_EQ(bill->txtCode().text(), "RK-QUOTE");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillLifeCycleTest, SteppingAsksAboutChangesAndStaysWhenTheirSaveFails)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    const QString drawn = bill->txtCode().text();
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "3");
    ASSERT_TRUE(bill->IsChanged());
    // Yes, but the bill names no warehouse: the save fails, the bill stays.
    session->Ui().AnswerMsgBox(platform::ui::vbYes).AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "First");
    EXPECT_EQ(session->Ui().Messages().at(session->Ui().Messages().size() - 2), "单据已经改变，是否保存新单据?");
    EXPECT_EQ(bill->txtCode().text(), drawn);
    EXPECT_TRUE(bill->IsChanged());
    // No drops the changes and steps.
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    Press(*bill, "First");
    EXPECT_EQ(bill->txtCode().text(), "RK20260105001");
    EXPECT_FALSE(bill->IsChanged());
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillLifeCycleTest, ADeletedLineLeavesTheGridOnlyUntilTheBillIsSaved)
{
    if (!Started())
        return;
    const auto stock = [] { return Number("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = '010002'"); };
    // A receipt of 20 and 5 pens.
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
    const int first = bill->grdPage().FixedRows();
    Type(*bill, first, "CLCode", "010002");
    Type(*bill, first, "Amount", "20");
    Type(*bill, first + 1, "CLCode", "010002");
    Type(*bill, first + 1, "Amount", "5");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    const double stored = stock();
    ASSERT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {code}), 2);

    platform::grid::GridControl& grid = bill->grdPage();
    const int rows = grid.Rows();
    // Declining the confirmation changes nothing.
    grid.SetRow(first + 1);
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    bill->ProcAddDelMtl(shell::RecordOperation::Delete);
    EXPECT_EQ(grid.Rows(), rows);
    EXPECT_FALSE(bill->IsChanged());

    // Yes removes the row from the grid only.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    bill->ProcAddDelMtl(shell::RecordOperation::Delete);
    EXPECT_EQ(grid.Rows(), rows - 1);
    EXPECT_TRUE(bill->IsChanged());
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {code}), 2);
    EXPECT_EQ(stock(), stored);

    // Closing without saving leaves the stored bill and the stock as they were.
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    EXPECT_TRUE(bill->close());
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {code}), 2);
    EXPECT_EQ(stock(), stored);

    // Deleted and saved: the line is gone and the stock recounted.
    bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    Press(*bill, "Last");
    ASSERT_EQ(bill->txtCode().text(), code);
    bill->grdPage().SetRow(bill->grdPage().FixedRows());
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    bill->ProcAddDelMtl(shell::RecordOperation::Delete);
    EXPECT_EQ(bill->grdPage().TextMatrix(bill->grdPage().FixedRows(), 0), "1") << "the rows are numbered again";
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "保存或修改单据成功！");
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {code}), 1);
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ?", {code}), 5);
    EXPECT_EQ(stock(), stored - 20);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// A bill removed while a line deleted on screen is not saved yet gives back
// what its stored lines took: the stock of every goods it stored, in the
// warehouse it stored them in. Deleting asks first about the changes.
TEST_P(BillLifeCycleTest, DeletingOrVoidingGivesBackWhatTheStoredBillTook)
{
    if (!Started())
        return;
    const auto stock = [](const char* goods) {
        return Number("Select Sum(Amount) From JXC_CKCJB Where CKName = '总仓' And CLCode = ?", {QString::fromLatin1(goods)});
    };
    // A second goods of its own, with no stock row before the test.
    if (Number("Select Count(*) From Pub_CJB Where Code = '010093'") == 0)
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) Values (93, '010093', '档案盒', '个', 5, 3)");
    const long delState = startup::gDelState;
    struct Case {
        const char* button; // the remove button's caption
        long delState;
    };
    for (const Case& c : {Case{"删除", 0}, Case{"作废", 1}}) {
        SCOPED_TRACE(c.button);
        startup::gDelState = c.delState;
        const double pens = stock("010002");
        const double boxes = stock("010093");
        dlgOrder* bill = Open(kNewPurchaseReceipt);
        ASSERT_NE(bill, nullptr);
        bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
        bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
        const int first = bill->grdPage().FixedRows();
        Type(*bill, first, "CLCode", "010002");
        Type(*bill, first, "Amount", "20");
        Type(*bill, first + 1, "CLCode", "010093");
        Type(*bill, first + 1, "Amount", "5");
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Press(*bill, "Save");
        ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
        const QString code = bill->CurrentOrder()->Code;
        ASSERT_EQ(stock("010093"), boxes + 5);
        ASSERT_EQ(stock("010002"), pens + 20);

        // The boxes leave the grid and the warehouse is changed, neither saved.
        bill->grdPage().SetRow(first + 1);
        session->Ui().AnswerMsgBox(platform::ui::vbYes);
        bill->ProcAddDelMtl(shell::RecordOperation::Delete);
        bill->CtrlItems()->GetItem("InCK")->SetText("分仓");
        ASSERT_TRUE(bill->IsChanged());
        ASSERT_EQ(bill->ToolButton("Delete")->text(), c.button);
        if (c.delState == 0) {
            // The one question is whether to delete the bill; No keeps it.
            session->Ui().AnswerMsgBox(platform::ui::vbNo);
            Press(*bill, "Delete");
            EXPECT_EQ(LastMessage(), "确实要删除单据【编号=" + code + "】的单据吗？");
            EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ?", {code}), 1);
            session->Ui().AnswerMsgBox(platform::ui::vbYes);
            Press(*bill, "Delete");
            EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ?", {code}), 0);
        } else {
            session->Ui().AnswerMsgBox(platform::ui::vbYes);
            Press(*bill, "Delete");
            EXPECT_EQ(Number("Select FlagE From JXC_IOCK Where Code = ?", {code}), -1);
        }
        EXPECT_EQ(stock("010093"), boxes) << "the line deleted on screen only is given back too";
        EXPECT_EQ(stock("010002"), pens);
        EXPECT_FALSE(session->Ui().Messages().join("|").contains("失败")) << session->Ui().Messages().join("|").toStdString();
        bill->SetChanged(false);
        bill->close();
        testsupport::MainWindowSession::Settle();
        session->Ui().Reset();
    }
    startup::gDelState = delState;
}

// The approval button stores the bill first: a bill a save would refuse never enters a flow.
TEST_P(BillLifeCycleTest, SubmittingRunsTheChecksOfASave)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewRequisition);
    ASSERT_NE(bill, nullptr);
    const int first = bill->grdPage().FixedRows();
    const QString newCode = bill->CurrentOrder()->Code;
    // A new bill without lines.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Auth");
    EXPECT_EQ(LastMessage(), "单据没有数据，将无法保存！");
    EXPECT_EQ(Number("Select Count(*) From JXC_Order Where Code = ?", {newCode}), 0);

    // A stored bill whose only line was deleted on screen.
    Type(*bill, first, "CLCode", "010002");
    Type(*bill, first, "Amount", "5");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const long id = bill->CurrentOrder()->ID;
    const QString code = bill->CurrentOrder()->Code;
    bill->grdPage().SetRow(first);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    bill->ProcAddDelMtl(shell::RecordOperation::Delete);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Auth");
    EXPECT_EQ(LastMessage(), "单据没有数据，将无法保存！");
    EXPECT_EQ(Number("Select Count(*) From JXC_OrderCJB Where BillCode = ?", {code}), 1) << "the stored line stays";
    EXPECT_EQ(Number("Select FlowID From JXC_Order Where ID = ?", {qlonglong(id)}), 0);
    EXPECT_EQ(Number("Select Count(*) From OA_AuthStep Where ObjID = ? And DBID = 1009", {qlonglong(id)}), 0);
    EXPECT_NE(testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder"), nullptr) << "the editor stays open";
    EXPECT_EQ(session->Ui().ScriptProblems(), "") << "no flow is asked for";
    bill->SetChanged(false);
}

TEST_P(BillLifeCycleTest, AddingLinesTakesTheBillsDiscountAndIsRefusedWhereItMustBe)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl& grid = bill->grdPage();
    const std::pair<double, double> discounts[] = {{0.9, 0.9}, {0, 1}};
    for (const auto& [billAgio, lineAgio] : discounts) {
        bill->CurrentOrder()->Agio = billAgio;
        const int rows = grid.Rows();
        grid.SetRow(grid.FixedRows());
        bill->ProcAddDelMtl(shell::RecordOperation::Add);
        EXPECT_EQ(grid.Rows(), rows + 1);
        ASSERT_EQ(grid.Row(), grid.FixedRows() + 1) << "after the current line";
        const auto line = grid.RowData(grid.Row()).value<clsMtlPtr>();
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->Agio(), lineAgio);
    }

    // Audited or executed bills take no line changes; without the right no
    // goods line is deleted (settlement lines need no right of their own:
    // BillSettlementTest).
    for (const auto& [checkFlag, flagE] : {std::pair{1L, 0L}, std::pair{0L, 1L}}) {
        bill->CurrentOrder()->CheckFlag = checkFlag;
        bill->CurrentOrder()->FlagE = flagE;
        const int rows = grid.Rows();
        session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
        bill->ProcAddDelMtl(shell::RecordOperation::Add);
        bill->ProcAddDelFee(shell::RecordOperation::Delete);
        EXPECT_EQ(grid.Rows(), rows);
        EXPECT_EQ(LastMessage(), "已经审核或者执行的单据,不能再做增加删除操作!");
    }
    bill->CurrentOrder()->CheckFlag = 0;
    bill->CurrentOrder()->FlagE = 0;
    Refuse(4);
    const int rows = grid.Rows();
    grid.SetRow(grid.FixedRows());
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ProcAddDelMtl(shell::RecordOperation::Delete);
    EXPECT_EQ(grid.Rows(), rows);
    EXPECT_TRUE(LastMessage().startsWith("用户")) << LastMessage().toStdString();
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// Insert in the lines adds an empty goods line under the current one; the
// rows are numbered again and the totals row stays under its columns with the
// bill's sums.
TEST_P(BillLifeCycleTest, InsertAddsAnEmptyGoodsLineUnderTheCurrentOne)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl& grid = bill->grdPage();
    platform::grid::GridControl& sums = bill->grdSum();
    const int first = grid.FixedRows();
    Type(*bill, first, "CLCode", "010002");
    Type(*bill, first, "Amount", "20");
    Type(*bill, first + 1, "CLCode", "010002");
    Type(*bill, first + 1, "Amount", "5");
    const auto totalsRow = [&sums] {
        QStringList cells;
        for (int col = 0; col < sums.Cols(); ++col)
            cells << sums.TextMatrix(sums.Rows() - 1, col);
        return cells;
    };
    const QStringList totals = totalsRow();
    ASSERT_TRUE(totals.contains("25")) << totals.join('|').toStdString();
    const int rows = grid.Rows();
    auto* linesBar = grid.View()->horizontalScrollBar();
    auto* sumsBar = sums.View()->horizontalScrollBar();
    linesBar->setValue(linesBar->maximum());
    grid.Select(first, grid.ColIndex("CLCode"));
    QTest::keyClick(grid.View(), Qt::Key_Insert);
    ASSERT_EQ(grid.Rows(), rows + 1);
    const auto line = grid.RowData(first + 1).value<clsMtlPtr>();
    ASSERT_NE(line, nullptr) << "a goods line";
    EXPECT_EQ(grid.TextMatrix(first + 1, grid.ColIndex("CLCode")), "");
    EXPECT_EQ(grid.TextMatrix(first + 2, grid.ColIndex("CLCode")), "010002") << "the next line moves down";
    for (int row = first; row < grid.Rows(); ++row)
        EXPECT_EQ(grid.TextMatrix(row, 0), QString::number(row - first + 1)) << row;
    EXPECT_EQ(totalsRow(), totals);
    EXPECT_EQ(sumsBar->value(), linesBar->value()) << "the totals stay under their columns";
    bill->SetChanged(false);
}

TEST_P(BillLifeCycleTest, AuditExecuteAndReferenceWriteTheirFlagsFromTheStateShown)
{
    if (!Started())
        return;
    const QString code = "RK20260105001";
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);

    // A bill never stored is refused by each command.
    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    bill->ProcAudit(1);
    EXPECT_EQ(LastMessage(), "还未选择单据！请选择单据！或先保存当前单据！");
    bill->ProcExec(1);
    EXPECT_EQ(LastMessage(), "当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！");

    // The sample receipt as a new one stands: neither audited nor executed.
    Exec("Update JXC_IOCK Set CheckFlag = 0, FlagE = 0, AuthMan = '' Where Code = ?", {code});
    Press(*bill, "First");
    ASSERT_EQ(bill->txtCode().text(), code);
    // Another workstation changes the remark meanwhile: the audit keeps it.
    Exec("Update JXC_IOCK Set Remark = '别处改的' Where Code = ?", {code});
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Audit");
    EXPECT_EQ(LastMessage(), "单据审核成功！");
    EXPECT_EQ(Number("Select CheckFlag From JXC_IOCK Where Code = ?", {code}), 1);
    EXPECT_EQ(Text("Select AuthMan From JXC_IOCK Where Code = ?", {code}), core::gUserName);
    EXPECT_EQ(Text("Select Remark From JXC_IOCK Where Code = ?", {code}), "别处改的");
    EXPECT_EQ(bill->lblFlag().text(), "已审核");
    EXPECT_EQ(bill->ToolButton("Audit")->text(), core::gStrUnAudit);
    EXPECT_EQ(bill->txtAuthMan().text(), core::gUserName);
    EXPECT_EQ(bill->grdPage().Editable(), 0) << "an audited bill is locked";
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ProcAudit(1);
    EXPECT_EQ(LastMessage(), "已经审核不能再审核！");

    // Only the auditor may take the audit back while AuditSame is on.
    startup::gAuditSame = 1;
    core::gUserName = "李四";
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Audit");
    EXPECT_EQ(LastMessage(), "系统设置了单据审核和反审核必须是同一个人！该单据被[" + saved.user + "]审核，请联系["
                                 + saved.user + "反审]");
    EXPECT_EQ(Number("Select CheckFlag From JXC_IOCK Where Code = ?", {code}), 1);
    core::gUserName = saved.user;
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Audit");
    EXPECT_EQ(LastMessage(), "单据反审核成功！");
    EXPECT_EQ(Number("Select CheckFlag From JXC_IOCK Where Code = ?", {code}), 0);
    EXPECT_EQ(Text("Select AuthMan From JXC_IOCK Where Code = ?", {code}), "");
    EXPECT_EQ(bill->lblFlag().text(), "未审核");
    EXPECT_EQ(bill->ToolButton("Audit")->text(), core::gStrAudit);
    EXPECT_NE(bill->grdPage().Editable(), 0);

    // Another auditor got there first: this one is refused and sees the bill as stored.
    Exec("Update JXC_IOCK Set CheckFlag = 1, AuthMan = '王五' Where Code = ?", {code});
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Audit");
    EXPECT_EQ(LastMessage(), "单据已被其他用户修改，请查看重新读取的单据后再操作！");
    EXPECT_EQ(Text("Select AuthMan From JXC_IOCK Where Code = ?", {code}), "王五");
    EXPECT_EQ(bill->lblFlag().text(), "已审核");
    EXPECT_EQ(bill->CurrentOrder()->AuthMan, "王五");
    Exec("Update JXC_IOCK Set CheckFlag = 0, AuthMan = '' Where Code = ?", {code});
    Press(*bill, "First");

    // Execute and un-execute.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Exec");
    EXPECT_EQ(LastMessage(), "单据执行成功！");
    EXPECT_EQ(Number("Select FlagE From JXC_IOCK Where Code = ?", {code}), 1);
    EXPECT_EQ(bill->lblFlag().text(), "未审核[已执行]");
    EXPECT_EQ(bill->grdPage().Editable(), 0);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Exec");
    EXPECT_EQ(LastMessage(), "已经执行不能再执行！");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "UnExec");
    EXPECT_EQ(LastMessage(), "单据反执行成功！");
    EXPECT_EQ(Number("Select FlagE From JXC_IOCK Where Code = ?", {code}), 0);
    EXPECT_EQ(bill->lblFlag().text(), "未审核");

    // The referenced mark.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "ExecF");
    EXPECT_EQ(LastMessage(), "单据引用成功！");
    EXPECT_EQ(Number("Select FlagF From JXC_IOCK Where Code = ?", {code}), 1);
    EXPECT_EQ(bill->lblFlagF().text(), "已被引用");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "UnExecF");
    EXPECT_EQ(Number("Select FlagF From JXC_IOCK Where Code = ?", {code}), 0);
    EXPECT_EQ(bill->lblFlagF().text(), "未引用");

    // Voided on another workstation: nothing revives it.
    Exec("Update JXC_IOCK Set FlagE = -1 Where Code = ?", {code});
    for (const char* key : {"Exec", "UnExec", "ExecF", "Audit"}) {
        SCOPED_TRACE(key);
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Press(*bill, key);
        EXPECT_EQ(LastMessage(), "单据已经作废，无法完成此操作！");
        EXPECT_EQ(Number("Select FlagE From JXC_IOCK Where Code = ?", {code}), -1);
        EXPECT_EQ(Number("Select CheckFlag From JXC_IOCK Where Code = ?", {code}), 0);
        EXPECT_EQ(bill->CurrentOrder()->FlagE, 0) << "the editor's bill keeps its state";
    }
    // Without the right nothing is asked of the database.
    Refuse(6);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "ExecF");
    EXPECT_TRUE(LastMessage().startsWith("用户")) << LastMessage().toStdString();
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillLifeCycleTest, AuditingASalesOrderWithAdvanceMoneyStoresItsAdvanceBill)
{
    if (!Started())
        return;
    Exec("Insert Into JXC_Order (OrderType, Code, Customer, CustomerCode, BillMan, TotalPrice, YUSFK, BillDate) "
         "Values (2, 'XD-ADV', '华联商厦', 'C001', 'Admin', 1000, 500, '2026-03-01')");
    dlgOrder bill;
    bill.Init(nullptr, 2, 0, 0, QString());
    bill.Form_Load();
    bill.FindOrder(3);
    ASSERT_EQ(bill.txtCode().text(), "XD-ADV");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill.ProcAudit(1);
    EXPECT_EQ(LastMessage(), "单据审核成功,自动产生了一张预收付款单，请注意查看！");
    EXPECT_EQ(Number("Select CheckFlag From JXC_Order Where Code = 'XD-ADV'"), 1);
    EXPECT_EQ(Number("Select TotalPrice From JXC_SFB Where RelBillCode = 'XD-ADV' And OrderType = 81"), 500);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillLifeCycleTest, ARequisitionGetsOpinionsIsSubmittedIntoItsFlowAndApproved)
{
    if (!Started())
        return;
    // A clerk makes the requisition; Admin, the flow's approver, approves it.
    core::gUserName = "周录入";
    dlgOrder* bill = Open(kNewRequisition);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->windowTitle(), "费用申请单");
    EXPECT_TRUE(bill->ToolButton("Auth")->isVisible());
    EXPECT_FALSE(bill->ToolButton("Audit")->isVisible());
    // No opinion on a bill never stored.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "RelAuth");
    EXPECT_EQ(LastMessage(), "还未选择单据，不能评审！");

    const int first = bill->grdPage().FixedRows();
    Type(*bill, first, "CLCode", "010002");
    Type(*bill, first, "Amount", "5");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    const long id = bill->CurrentOrder()->ID;

    // Two opinions: the database numbers them; the writer changes his own.
    ChooseInNextInput("同意");
    Press(*bill, "RelAuth");
    ChooseInNextInput("请修改后重新提交");
    Press(*bill, "RelAuth");
    EXPECT_EQ(Number("Select Count(*) From JXC_OrderAuth Where BillCode = ?", {code}), 2);
    platform::grid::GridControl& opinions = bill->grdDetail();
    const int row = opinions.Rows() - 1;
    const long opinionID = opinions.TextMatrix(row, opinions.ColIndex("ID")).toLong();
    EXPECT_EQ(Text("Select AuthCont From JXC_OrderAuth Where ID = ?", {qlonglong(opinionID)}), "请修改后重新提交");
    opinions.SetRow(row);
    ChooseInNextInput("不同意");
    emit opinions.DblClick();
    EXPECT_EQ(Text("Select AuthCont From JXC_OrderAuth Where ID = ?", {qlonglong(opinionID)}), "不同意");
    EXPECT_EQ(opinions.TextMatrix(row, opinions.ColIndex("AuthCont")), "不同意");
    // Another user's opinion is not his to change.
    opinions.SetTextMatrix(row, opinions.ColIndex("AuthMan"), "李四");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ProcAuth(shell::RecordOperation::Edit);
    EXPECT_EQ(LastMessage(), "系统评审只能修改自己的评审意见，不能修改其他人评审意见！");

    // Submitting without a flow stores nothing.
    session->OnNextModal([](QDialog& dialog) { dynamic_cast<dlgInput&>(dialog).cmdOK_Click(); });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Auth");
    EXPECT_EQ(LastMessage(), "还未选定审核流程!");
    EXPECT_EQ(Number("Select FlowID From JXC_Order Where ID = ?", {qlonglong(id)}), 0);

    // Into the requisition flow: the editor closes.
    ChooseInNextInput("采购申请审批流程");
    Press(*bill, "Auth");
    testsupport::MainWindowSession::Settle();
    EXPECT_EQ(testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder"), nullptr);
    EXPECT_EQ(Number("Select FlowID From JXC_Order Where ID = ?", {qlonglong(id)}), 2901);
    EXPECT_EQ(Text("Select NextAuthMan From OA_AuthStep Where ObjID = ? And DBID = 1009", {qlonglong(id)}), "Admin,");
    EXPECT_EQ(Number("Select Count(*) From OA_AuthStep Where ObjID = ? And DBID = 1009", {qlonglong(id)}), 1);

    // Opened for the approval step by a user the step does not wait for and
    // without the audit right: refused before anything is asked or stored.
    const auto approvalRequest = [&](long* result) {
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::BillEditor, "单据录入",
            {{"Init", {QVariantMap{{"Code", code}, {"OrderType", 9}, {"OperType", 5}}, 9, 1, 0, QString()}},
             {"SetMsgID", {qlonglong(kNewRequisition)}}},
            shell::WindowShow::Modal, shell::WindowInstance::Replaced);
        request.result = result;
        return request;
    };
    core::gUserName = "李四";
    security::clsPerm refused;
    refused.UserID = security::gPermUserID;
    refused.MsgID = kNewRequisition;
    refused.PermString = "AAAAZA";
    security::gDicPerm.insert(security::PermKey(security::gPermUserID, kNewRequisition), refused);
    long notApproved = 0;
    session->OnNextModal([&](QDialog& dialog) {
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Press(dynamic_cast<dlgOrder&>(dialog), "Auth");
        dialog.reject();
    });
    ASSERT_TRUE(shell::OpenWindow(approvalRequest(&notApproved)));
    EXPECT_EQ(LastMessage(), "用户李四没有审核权限，不能审批此记录，请联系管理员开通审核权限！");
    EXPECT_EQ(Number("Select Count(*) From OA_AuthStep Where ObjID = ? And DBID = 1009", {qlonglong(id)}), 1);

    // Opened for the approval step by the approver the step waits for, who
    // holds the approval right: the opinion list is offered to choose from or
    // type over; a result the engine does not know is refused and the editor
    // stays open for another try.
    core::gUserName = "Admin";
    security::clsPerm approver = refused;
    approver.PermString = "AAAAAA";
    security::gDicPerm.insert(security::PermKey(security::gPermUserID, kNewRequisition), approver);
    QStringList offered;
    bool editable = false;
    int startsOn = -1;
    QString engineRefusal;
    bool openAfterRefusal = false;
    long approved = 0;
    session->OnNextModal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<dlgOrder&>(dialog);
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Press(editor, "Auth");
        engineRefusal = LastMessage();
        openAfterRefusal = editor.mRet == 2;
        Press(editor, "Auth");
    });
    session->OnNextModal([&](QDialog& dialog) {
        auto& input = dynamic_cast<dlgInput&>(dialog);
        for (int i = 0; i < input.cmbEdit->count(); ++i)
            offered << input.cmbEdit->itemText(i);
        editable = input.cmbEdit->isEditable();
        startsOn = input.cmbEdit->currentIndex();
        input.cmbEdit->setEditText("再议");
        input.cmdOK_Click();
    });
    session->OnNextModal([&](QDialog& dialog) {
        auto& input = dynamic_cast<dlgInput&>(dialog);
        input.cmbEdit->setCurrentIndex(input.cmbEdit->findText("通过"));
        input.cmdOK_Click();
    });
    ASSERT_TRUE(shell::OpenWindow(approvalRequest(&approved)));
    EXPECT_TRUE(offered.contains("通过") && offered.contains("未通过")) << offered.join('|').toStdString();
    EXPECT_TRUE(editable);
    EXPECT_EQ(startsOn, 0);
    EXPECT_EQ(engineRefusal, "审核结果只能是“通过”或“未通过”！");
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(approved, 1);
    EXPECT_EQ(Text("Select AuthStatus From JXC_Order Where ID = ?", {qlonglong(id)}), "办理审结");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
    security::gDicPerm.remove(security::PermKey(security::gPermUserID, kNewRequisition));
    core::gUserName = saved.user;
}

TEST_P(BillLifeCycleTest, ANewBillsNumberFollowsItsDate)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    // Receipts of April 2026 are numbered from 0001 on; the earlier ones stay out.
    bill->dtpDate().setDate(QDate(2026, 4, 15));
    EXPECT_EQ(bill->txtCode().text(), "RK2026040001");
    bill->dtpDate().setDate(QDate(2026, 2, 10));
    EXPECT_EQ(bill->txtCode().text(), "RK2026020002") << "February holds RK2026020001";
    EXPECT_EQ(bill->CurrentOrder()->Code, "RK2026020002");
    // Saved, it keeps its number whatever the date shows.
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "2");
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    EXPECT_EQ(Text("Select Code From JXC_IOCK Where ID = ?", {qlonglong(bill->CurrentOrder()->ID)}), "RK2026020002");
    bill->dtpDate().setDate(QDate(2026, 4, 1));
    EXPECT_EQ(bill->txtCode().text(), "RK2026020002");
    EXPECT_EQ(bill->CurrentOrder()->Code, "RK2026020002");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// A bill date typed into the editor: one that does not exist is refused by
// the save and by the approval button naming the date, the typing stays and nothing is
// stored; a real one is taken, numbers the bill and is stored.
TEST_P(BillLifeCycleTest, ATypedBillDateIsTakenOrRefusedNamingTheDate)
{
    if (!Started())
        return;
    const QString refusal = QStringLiteral("日期必须是有效的日期（年-月-日）！");
    const auto typeDate = [](dlgOrder& bill, const QString& typed) {
        QDateTimeEdit& box = bill.dtpDate();
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClicks(&box, typed);
    };
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "2");
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
    const double storedBefore = Number("Select Count(*) From JXC_IOCK");
    for (const char* typed : {"2026-02-30", "2025-02-29", "2026-13-01", "2026-3-1x"}) {
        SCOPED_TRACE(typed);
        typeDate(*bill, QString::fromLatin1(typed));
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Press(*bill, "Save");
        EXPECT_EQ(LastMessage(), refusal);
        EXPECT_EQ(bill->dtpDate().text(), QString::fromLatin1(typed)) << "the typing stays";
        EXPECT_EQ(bill->CurrentOrder()->ID, 0);
        EXPECT_EQ(Number("Select Count(*) From JXC_IOCK"), storedBefore);
        EXPECT_EQ(testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder"), bill) << "the editor stays open";
    }
    // Typed over with a real date, the bill takes it, its number and all.
    typeDate(*bill, QStringLiteral("2026-04-15"));
    EXPECT_TRUE(bill->txtCode().text().startsWith("RK202604")) << bill->txtCode().text().toStdString();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QVariantList id{qlonglong(bill->CurrentOrder()->ID)};
    EXPECT_EQ(Text("Select BillDate From JXC_IOCK Where ID = ?", id).left(10), "2026-04-15");
    EXPECT_EQ(Text("Select Code From JXC_IOCK Where ID = ?", id), bill->txtCode().text());

    // The approval button runs the same check before anything enters a flow.
    dlgOrder* requisition = Open(kNewRequisition);
    ASSERT_NE(requisition, nullptr);
    const QString code = requisition->CurrentOrder()->Code;
    Type(*requisition, requisition->grdPage().FixedRows(), "CLCode", "010002");
    Type(*requisition, requisition->grdPage().FixedRows(), "Amount", "5");
    typeDate(*requisition, QStringLiteral("2026-02-30"));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*requisition, "Auth");
    EXPECT_EQ(LastMessage(), refusal);
    EXPECT_EQ(requisition->dtpDate().text(), "2026-02-30");
    EXPECT_EQ(Number("Select Count(*) From JXC_Order Where Code = ?", {code}), 0);
    EXPECT_EQ(session->Ui().ScriptProblems(), "") << "no flow is asked for";
    requisition->SetChanged(false);
}

// Another workstation stores a bill under the number this editor drew while
// the user was typing: the bill is stored under the next free number, and the
// user is told which, before the usual word that it was saved.
TEST_P(BillLifeCycleTest, ANumberTakenMeanwhileIsReplacedAndTheUserIsTold)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    const QString drawn = bill->txtCode().text();
    ASSERT_FALSE(drawn.isEmpty());
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "3");
    Exec("Insert Into JXC_IOCK (OrderType, Code, InCK, BillMan, InOutType, Remark) "
         "Values (31, ?, '总仓', '张三', 1, '别的工作站')",
         {drawn});

    session->Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    const QString stored = bill->CurrentOrder()->Code;
    EXPECT_NE(stored, drawn);
    EXPECT_EQ(bill->txtCode().text(), stored);
    EXPECT_EQ(session->Ui().Messages(),
              (QStringList{QStringLiteral("单据号[%1]已被其他用户使用，本单据已保存为单据号[%2]。").arg(drawn, stored),
                           QStringLiteral("保存或修改单据成功！")}));
    EXPECT_EQ(Text("Select Remark From JXC_IOCK Where Code = ?", {drawn}), "别的工作站");
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {stored}), 1);
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {drawn}), 0);
}

} // namespace lifecycle
