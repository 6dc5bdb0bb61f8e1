// The stock and finance analyses as the user runs them from the real main
// window on the template account set's demonstration bills and a few of the test's own: 库存统计 by
// warehouse, the stock ledger page by page, receivables by customer and the
// ageing analysis in the report window, and a stock-take bill filled from
// the bill editor; stock by month under a refused year.
#include "ReportWindowTest.h"

#include "billeditor/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Clock.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QLabel>
#include <QLineEdit>

namespace analysestests {

// The ageing figures below are counted from this day, so moving it changes the expected columns.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0));

class AnalysesMainWindowTest : public analysestest::ReportWindowTest {
protected:
    // Beside the template's bills: a sales return, a transfer between the
    // warehouses, blue pens and pens without a colour, and customer bills
    // with payment terms of different ages.
    void SetUp() override {
        ReportWindowTest::SetUp();
        // Without a started session there is nothing to insert into, so the extra bills are left
        // out.
        if (!Started())
            return;
        // The last three fields drive the ageing: the open amount is total less paid, and the term
        // in days is added to the bill date. CK2026110002 leaves 1200 - 200 = 1000 and falls due
        // on 2026-12-20; CK2026090001 falls due on 2026-10-01; CK2024060001 has no term and is due
        // on its own date.
        const struct {
            const char* code;
            int type;
            const char* customer;
            const char* date;
            double total;
            double paid;
            int term;
        } bills[] = {{"XT2026020001", 42, "华信建设有限公司", "2026-02-08 10:00:00", 44, 0, 0},
                     {"DB2026020001", 57, "", "2026-02-09 10:00:00", 185, 0, 0},
                     {"QR2026100001", 35, "", "2026-10-15 09:00:00", 2700, 0, 0},
                     {"CK2026110002", 41, "东方电子科技公司", "2026-11-20 09:00:00", 1200, 200, 30},
                     {"CK2026090001", 41, "东方电子科技公司", "2026-09-01 09:00:00", 800, 0, 30},
                     {"CK2024060001", 41, "东方电子科技公司", "2024-06-01 09:00:00", 900, 0, 0}};
        for (const auto& b : bills)
            Exec(QStringLiteral("Insert Into JXC_IOCK (Code,OrderType,Customer,BillDate,TotalPrice,YSFMoney,SFKTimeLimit,"
                                "FlagE) Values (?,?,?,?,?,?,?,1)"),
                 {QString::fromUtf8(b.code), b.type, QString::fromUtf8(b.customer), QString::fromUtf8(b.date), b.total,
                  b.paid, b.term});
        // The amount stays positive and ioType gives the direction, 1 into the warehouse and -1
        // out of it. A transfer therefore needs two lines under one bill code, one for each
        // warehouse. The return is also a 1, yet the stock report is expected to take it off the
        // issues instead of adding it to the receipts.
        const struct {
            const char* bill;
            const char* code;
            const char* name;
            const char* warehouse;
            int ioType;
            double amount;
            const char* color;
        } lines[] = {{"XT2026020001", "010001", "A4复印纸", "总仓", 1, 2, nullptr},
                     {"DB2026020001", "010001", "A4复印纸", "总仓", -1, 10, nullptr},
                     {"DB2026020001", "010001", "A4复印纸", "门市仓", 1, 10, nullptr},
                     {"QR2026100001", "010002", "中性笔", "总仓", 1, 1000, "蓝"},
                     {"QR2026100001", "010002", "中性笔", "总仓", 1, 1500, nullptr}};
        for (const auto& l : lines) {
            // Each line carries its goods' unit and model, and no size or batch, as the template's lines do.
            const bool paper = QString::fromUtf8(l.code) == QStringLiteral("010001");
            // The cost price is fixed at 1 in the statement, so quantity is the only figure that
            // differs in weight between these lines. A missing colour is written as an empty text,
            // not as NULL.
            Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode,CLCode,CLName,Unit,XHType,CKName,IOType,Amount,"
                                "CostPrice,Color,SizeEx,PiHao) Values (?,?,?,?,?,?,?,?,1,?,'','')"),
                 {QString::fromUtf8(l.bill), QString::fromUtf8(l.code), QString::fromUtf8(l.name),
                  paper ? QStringLiteral("包") : QStringLiteral("支"),
                  paper ? QStringLiteral("70克 500张") : QStringLiteral("0.5毫米 黑色"), QString::fromUtf8(l.warehouse),
                  l.ioType, l.amount, QString::fromUtf8(l.color ? l.color : "")});
        }
    }
    // ASSERT_TRUE needs a function returning void and leaves only this one. After a failed insert
    // SetUp carries on with the next, and the test is already marked as failed.
    static void Exec(const QString& sql, const QVariantList& params) {
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
};

TEST_P(AnalysesMainWindowTest, StockByWarehouseAndTheLedgerPageByPage) {
    // Set before the window opens and kept until the test ends, so the opening and the runs see
    // the same day.
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Run(*report, 74, QDate(2026, 2, 1), QDate(2026, 2, 28));
    // The spaces around the code match it only as a middle cell, which is why CKName comes first
    // and QCAmount follows.
    const QStringList paper = Lines(*report, {"CKName", "CLCode", "QCAmount", "BQAmountIn", "BQAmountOut", "QMAmount"})
                                  .filter(QStringLiteral(" 010001 "));
    // In 总仓 the issues are the 10 transferred less the 2 returned, which is 8, and 70 + 0 - 8 =
    // 62. 门市仓 starts from nothing and holds the 10 that came in.
    EXPECT_EQ(paper, (QStringList{QStringLiteral("总仓 010001 70 0 8 62"), QStringLiteral("门市仓 010001 0 10 0 10")}))
        << "the transfer leaves one warehouse and enters the other; the sales return lowers the issues";

    // A small page makes the few demonstration lines spread over several pages.
    report->txtPageSize()->setText(QStringLiteral("4"));
    Run(*report, 413, QDate(2026, 1, 1), QDate(2026, 2, 28));
    EXPECT_TRUE(report->PageBar()->isVisibleTo(report));
    const long lines = report->State().mAdoRs ? report->State().mAdoRs->RecordCount() : 0;
    // More than 8 lines at 4 a page means at least three pages, so the last page is neither the
    // first nor the one after it.
    EXPECT_GT(lines, 8);
    // Adding 3 before dividing by 4 rounds up: 9 lines give 12 / 4 = 3 pages, and 8 lines would
    // give 11 / 4 = 2.
    EXPECT_EQ(report->lblPageInfo()->text(),
              QStringLiteral("当前页[1]共[%1]页：共[%2]条记录").arg((lines + 3) / 4).arg(lines));
    const QStringList first = Lines(*report, {"CLCode", "OrderCaption"});
    ASSERT_EQ(first.size(), 4);
    // The ledger opens with the first goods' opening balance, so the first page must start on that
    // row.
    EXPECT_EQ(first.first(), QStringLiteral("010001 期初"));
    report->tbrPage_ButtonClick(QStringLiteral("Last"));
    const QStringList last = Lines(*report, {"CLCode", "OrderCaption", "Amount"});
    ASSERT_FALSE(last.isEmpty());
    // Only the final row is fixed, as the number of rows left on the last page depends on the
    // total.
    EXPECT_TRUE(last.last().contains(QStringLiteral("期末"))) << last.join(u'|').toStdString();
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// A year typed wrong after a run is refused, and the month figures of the
// year before do not stay on show under it.
TEST_P(AnalysesMainWindowTest, StockByMonthShowsNoFiguresUnderARefusedYear) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, {5L}, 72);
    // The panel number is also the index of the year box, so txtYear(5) is the box this analysis
    // reads only while the type is 5.
    ASSERT_EQ(report->State().mlngSqlConType, 5);
    report->txtYear(5)->setText(QStringLiteral("2026"));
    Find(*report);
    // The first run must have filled the grid; otherwise the empty grid expected after the refusal
    // would prove nothing.
    ASSERT_GT(report->grdPage().Rows(), report->grdPage().FixedRows() + 1) << "the goods and the totals row";

    report->txtYear(5)->setText(QStringLiteral("2026年"));
    session->Ui().Reset();
    // The answer has to be queued before Find, because the message box comes up inside that call.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Find(*report);
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("年份必须是整数！")});
    // Rows equal to the fixed rows means that only the headings are left.
    EXPECT_EQ(report->grdPage().Rows(), report->grdPage().FixedRows()) << "no figures of 2026 under the refused year";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The customer balances are compared with sums taken straight from v_ysfb, so they follow the
// template's bills; the ageing is compared with fixed figures from the bills of SetUp.
TEST_P(AnalysesMainWindowTest, ReceivablesByCustomerAndTheirAgeing) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Run(*report, 83, QDate(2026, 1, 1), QDate(2026, 12, 31));
    const QString customer = QStringLiteral("华信建设有限公司");
    // The closing balance includes the last day up to 23:59:59, while the opening one below takes
    // only what lies strictly before 1 January, so a bill dated at that midnight belongs to the
    // period.
    const double closing =
        Value(QStringLiteral("Select Sum(TotalPriceIn-TotalPriceOut) From v_ysfb Where Customer=? And BillDate<=?"),
              {customer, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))});
    const double opening =
        Value(QStringLiteral("Select Sum(TotalPriceIn-TotalPriceOut) From v_ysfb Where Customer=? And BillDate<?"),
              {customer, QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
    EXPECT_TRUE(Lines(*report, {"Customer", "QCMoney", "QMMoney"})
                    .contains(customer + QStringLiteral(" %1 %2").arg(opening).arg(closing)))
        << Lines(*report, {"Customer", "QCMoney", "QMMoney"}).join(u'|').toStdString();

    Run(*report, 81, QDate(2026, 1, 1), QDate(2026, 12, 31));
    const QStringList ageing = Lines(*report, {"Customer", "Days1", "Days4", "Days9"})
                                   .filter(QStringLiteral("东方电子科技公司"));
    // On 2026-12-14 the 1000 is still six days from falling due. The 800 was due on 2026-10-01, 74
    // days earlier, and the 900 on 2024-06-01, 926 days earlier.
    EXPECT_EQ(ageing, QStringList{QStringLiteral("东方电子科技公司 1000 800 900")})
        << "not yet due, 74 days and 926 days past due";
    ASSERT_TRUE(report->State().mAdoRs);
    // Equality also means that this grid has no totals row beyond the recordset.
    EXPECT_EQ(report->State().mAdoRs->RecordCount(),
              report->grdPage().Rows() - report->grdPage().FixedRows())
        << "print and export take the rows shown";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(AnalysesMainWindowTest, AStockTakeBillIsFilledWithTheBookStockOfItsWarehouse) {
    const core::FixedClock clock(kNow);
    ASSERT_TRUE(session->Pick(shell::Command::StockCount));
    auto* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(bill, nullptr);
    ASSERT_EQ(bill->OrderType(), 56);
    // Command 33 is first tried with no warehouse chosen and must answer with a message; the reply
    // is queued beforehand.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->CmdBars_Execute(33);
    // value(0) gives an empty text when no message was shown, so the comparison fails instead of
    // reading past the end of the list.
    EXPECT_EQ(session->Ui().Messages().value(0), QStringLiteral("请选择要盘点的仓库！"));

    ControlItem* warehouse = bill->CtrlItems()->GetItem(QStringLiteral("InCK"));
    ASSERT_NE(warehouse, nullptr);
    warehouse->SetText(QStringLiteral("总仓"));
    // The same command again, now with a warehouse, fills the bill.
    bill->CmdBars_Execute(33);
    const platform::grid::GridControl& grid = bill->grdPage();
    QStringList lines;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString code = grid.TextMatrix(row, grid.ColIndex(QStringLiteral("CLCode")));
        // Grid rows without a goods code are not part of the count.
        if (!code.isEmpty())
            lines << code + QLatin1Char(' ') +
                         QString::number(grid.TextMatrix(row, grid.ColIndex(QStringLiteral("PDAmount"))).toDouble());
    }
    // The lines are compared as sorted text, so the order in which the bill lists its goods does
    // not matter.
    lines.sort();
    // The two lines of 010002 come from the colour split: the 1000 blue pens of SetUp stand alone,
    // while the 1500 without a colour are counted in the 1880.
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("010001 152"), QStringLiteral("010002 1000"), QStringLiteral("010002 1880"),
                           QStringLiteral("020002 15"), QStringLiteral("020002 15"), QStringLiteral("090001 15")}))
        << "one line per goods group (the blue pens and each colour of the discs apart), counted as the books hold it: "
        << lines.join(u'|').toStdString();
}

QV_ON_BOTH_ENGINES(Engines, AnalysesMainWindowTest);

} // namespace analysestests
