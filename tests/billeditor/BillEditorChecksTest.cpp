// What the editor refuses before it stores anything: lines that would take
// a warehouse below zero, by the warehouses and directions of each bill kind,
// and changes to a stored bill that is referenced, audited or executed; on
// the stand-alone and the network account set, through the 单据 menu.
#include "BillEditorDriving.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/MsgBoxStyle.h"
#include "startup/AccountSetParameters.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using billtest::Header;
using billtest::Number;
using billtest::Press;
using billtest::Type;

namespace {

// Tries to save or change bills in the real editor and compares the message shown with what the
// database holds afterwards. Tests open an editor by menu command, fill in header and lines, press
// a button through the fixture's Press and then look at rows, flags or cell colours. The limit on
// negative stock is a global that the fixture turns on. A refused bill stays open and changed, so
// a test must either queue an answer for the question on closing or drop the change itself.
constexpr const char* kSaved = "已经成功保存到数据库中!";

// Its own Press hides the one brought in from billtest, so the tests get a version that also
// returns the message.
class BillEditorChecksTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        savedAllowZero = startup::gAllowZeroKC;
        // With 0 a save that would take a warehouse below zero is refused; the refusals tested
        // below depend on it.
        startup::gAllowZeroKC = 0;
        // Adds the pen only if its code is missing, so that existing goods data is not doubled.
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            EXPECT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', '支', 2, 1.2)"));
        }
    }
    void TearDown() override { startup::gAllowZeroKC = savedAllowZero; }

    dlgOrder* OpenNew(long command)
    {
        EXPECT_TRUE(session->Pick(command)) << "the menu carries " << command;
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    // Queues an OK before the press, since the box comes up during it, and returns the session's
    // latest message. If the press shows nothing, that is a message from an earlier step.
    QString Press(dlgOrder& bill, const char* button)
    {
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        billtest::Press(bill, button);
        return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back();
    }
    // A stored purchase receipt of 5 pens.
    dlgOrder* StoredReceipt()
    {
        dlgOrder* bill = OpenNew(1381);
        if (!bill)
            return nullptr;
        Header(*bill, "Vender", "宏达钢铁贸易公司");
        Header(*bill, "InCK", "总仓");
        Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
        Type(*bill, bill->grdPage().FixedRows(), "Amount", "5");
        // A failed save is reported here, but the bill is still returned; a null result means just
        // that no window opened.
        EXPECT_EQ(Press(*bill, "Save"), kSaved);
        return bill;
    }

    long savedAllowZero = 0;
};

QV_ON_BOTH_ENGINES(Engines, BillEditorChecksTest);

TEST_P(BillEditorChecksTest, LinesAreCheckedAgainstTheWarehousesEachKindMoves)
{
    if (!Started())
        return;
    // Far more pens than any warehouse holds.
    const QString many = QStringLiteral("100000");
    struct Case {
        long command;
        std::vector<std::pair<const char*, const char*>> header;
        const char* refusedIn; // the warehouse named in the refusal; empty: stored
    };
    // The refused kinds stand before the stored ones, so no quantity stored by this table can
    // change the stock that the refusals are checked against. The transfer 28057 comes twice with
    // its warehouses swapped, which shows that the check follows the leaving side and not a fixed
    // warehouse.
    const Case cases[] = {
        {28033, {{"Vender", "宏达钢铁贸易公司"}, {"OutCK", "总仓"}}, "总仓"},     // leaving
        {1090, {{"OutCK", "门市仓"}}, "门市仓"},                                  // leaving
        {28057, {{"OutCK", "门市仓"}, {"InCK", "总仓"}}, "门市仓"},               // leaving one, entering the other
        {28057, {{"OutCK", "总仓"}, {"InCK", "门市仓"}}, "总仓"},
        {1382, {{"InCK", "门市仓"}}, ""},                                          // a stock-taking sheet: no check
        {28058, {{"InCK", "门市仓"}}, ""},                                         // an assembly: no check
        {1381, {{"Vender", "宏达钢铁贸易公司"}, {"InCK", "总仓"}}, ""},           // entering
    };
    for (const Case& c : cases) {
        // Names the command and warehouse in a failure, as the checks are the same lines for every
        // case.
        SCOPED_TRACE(testing::Message() << c.command << " " << c.refusedIn);
        dlgOrder* bill = OpenNew(c.command);
        ASSERT_NE(bill, nullptr);
        for (const auto& [field, text] : c.header)
            Header(*bill, field, QString::fromUtf8(text));
        Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
        Type(*bill, bill->grdPage().FixedRows(), "Amount", many);
        const QString shown = Press(*bill, "Save");
        // Read after the press, so that the table can be searched for this very bill, whether it
        // was stored or refused.
        const QString code = bill->CurrentOrder()->Code;
        // Looks at the first character: an empty text ends at once and counts as false, which
        // selects the branch for stored bills.
        if (*c.refusedIn) {
            EXPECT_TRUE(shown.contains(QStringLiteral("在仓库 [") + QString::fromUtf8(c.refusedIn) + "]"))
                << shown.toStdString();
            EXPECT_TRUE(shown.contains("将出现负库存")) << shown.toStdString();
            EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ?", {code}), 0);
            // After a refusal the entry must still count as unsaved, so the user can correct it
            // instead of losing it.
            EXPECT_TRUE(bill->IsChanged());
            session->Ui().AnswerMsgBox(platform::ui::vbNo); // the next command closes the editor
        } else {
            EXPECT_EQ(shown, kSaved);
            EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ?", {code}), 1);
        }
    }
}

// A 盘点单 designed to move stock has one warehouse field, "InCK": an issuing
// one takes it as the warehouse its lines leave, a receiving one as the one
// they enter.
TEST_P(BillEditorChecksTest, AStockSheetsOneWarehouseFieldIsTheWarehouseOfItsDirection)
{
    if (!Started())
        return;
    // One sheet with the same field and quantity is saved both ways; the direction is the only
    // thing that differs.
    for (const long direction : {-1L, 1L}) {
        SCOPED_TRACE(direction);
        // The direction belongs to the design of the bill kind, kept in the system database, and
        // is set before the editor for that kind is opened.
        ASSERT_TRUE(core::gDbSys->ExecSqlParams("Update OrderList Set InOutType = ? Where ID = 55", {qlonglong(direction)}));
        dlgOrder* bill = OpenNew(28055);
        ASSERT_NE(bill, nullptr);
        Header(*bill, "InCK", "门市仓");
        Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
        Type(*bill, bill->grdPage().FixedRows(), "Amount", "100000");
        const QString shown = Press(*bill, "Save");
        const QString code = bill->CurrentOrder()->Code;
        if (direction < 0) {
            EXPECT_TRUE(shown.contains(QStringLiteral("在仓库 [门市仓]"))) << shown.toStdString();
            // The user filled in InCK, yet the bill carries the name in OutCK: with direction -1
            // the field is taken as the leaving warehouse.
            EXPECT_EQ(bill->CurrentOrder()->OutCK, "门市仓");
            EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ?", {code}), 0);
            session->Ui().AnswerMsgBox(platform::ui::vbNo);
        } else {
            EXPECT_EQ(shown, kSaved);
            // With direction 1 the 100000 pens enter, so nothing is refused and the stored line
            // names the warehouse from the same field.
            EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ? And CKName = '门市仓'", {code}), 1);
        }
    }
}

TEST_P(BillEditorChecksTest, AStoredBillThatIsReferencedAuditedOrExecutedKeepsItsStoredState)
{
    if (!Started())
        return;
    struct Case {
        const char* state;
        const char* refusal;
    };
    const Case cases[] = {
        {"referenced", "该单据已被引用，无法修改或删除！"},
        {"audited", "该单据已被审核，无法修改或删除，请先反审！"},
        {"executed", "该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！"},
    };
    // Every state gets a receipt of its own with 5 pens, so one case cannot influence the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        dlgOrder* bill = StoredReceipt();
        ASSERT_NE(bill, nullptr);
        const QString code = bill->CurrentOrder()->Code;
        const QString state = QString::fromLatin1(c.state);
        if (state == "referenced") {
            // A line of another stored bill names it as its source.
            ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
                "Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Amount, IOType, CKName, RelBillCode) "
                "Values (90001, 'RK20260105001', 9, '010002', '中性笔', 1, 1, '总仓', ?)",
                {code}));
        } else if (state == "audited") {
            // Set on the bill in memory, not in the table, so the refusal rests on the state the
            // open editor holds.
            bill->CurrentOrder()->CheckFlag = 1;
        } else {
            bill->CurrentOrder()->FlagE = 1;
        }
        // Something has to change for the refusal to matter: 9 is typed over the stored 5.
        Type(*bill, bill->grdPage().FixedRows(), "Amount", "9");
        // A known value set beforehand; if it is still 2 after the press, the editor did not
        // report a save.
        bill->mRet = 2;
        const QString shown = Press(*bill, "Edit");
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.refusal))) << shown.toStdString();
        EXPECT_EQ(bill->mRet, 2) << "a refusal is no save";
        // The stored amount must still be 5. The row added for the reference has another BillCode,
        // so it is not met by this query.
        EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ? And CLCode = '010002'", {code}), 5);
        if (state == "referenced") {
            // Takes the extra row out again, so the purchase receipt of this case is no longer
            // referenced when the test goes on.
            ASSERT_TRUE(core::gDbAdo->ExecSql("Delete From JXC_IOCKCJB Where ID = 90001"));
        }
        // The change is dropped.
        bill->SetChanged(false);
        // Closed after the change is dropped, so the next case starts with no open editor from
        // this one.
        bill->close();
    }
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

TEST_P(BillEditorChecksTest, ALineLeavingTheStockLimitsIsMarkedPinkWhileTheSaveGoesOn)
{
    if (!Started())
        return;
    // 总仓 may hold at most 10 pens; no supplier is given, so the save stops
    // at the header after the lines were checked and painted.
    EXPECT_TRUE(core::gDbAdo->ExecSql("Delete From JXC_CKCJB Where CKName = '总仓' And CLCode = '010002'"));
    EXPECT_TRUE(core::gDbAdo->ExecSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                                      "Values ('总仓', '010002', 0, 10, 0)"));
    dlgOrder* bill = OpenNew(1381);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "InCK", "总仓");
    const int row = bill->grdPage().FixedRows();
    Type(*bill, row, "CLCode", "010002");
    // 50 pens entering a stock of 0 go beyond the upper limit of 10. Nothing falls below zero, so
    // the negative-stock rule is not involved.
    Type(*bill, row, "Amount", "50");
    Press(*bill, "Save");
    // The limit message need not be the last one, because the save runs on to the header check;
    // all messages are joined and searched.
    const QString shown = session->Ui().Messages().join('|');
    EXPECT_TRUE(shown.contains(QStringLiteral("商品[010002]在仓库 [总仓]中上限是10"))) << shown.toStdString();
    const platform::grid::GridControl& grid = bill->grdPage();
    // The first column after the fixed ones and the last column are both tested, so the colour has
    // to reach across the line and not mark a single cell.
    EXPECT_EQ(grid.Cell(platform::grid::CellBackColor, row, grid.FixedCols()).toLongLong(), 11897850);
    EXPECT_EQ(grid.Cell(platform::grid::CellBackColor, row, grid.Cols() - 1).toLongLong(), 11897850);
    // The bill was not saved, so a No is left ready for the question whether to keep it.
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
}

} // namespace
