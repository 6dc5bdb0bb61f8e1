// The purchase and sales analyses as the user runs them from the real main
// window's report window, on bills of the test's own: sales by month of a
// year, the price range of purchases, this quarter against the last and the
// totals by money type.
#include "ReportWindowTest.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "reports/ReportState.h"
#include "reports/frmReport.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace tradeanalysesmainwindowtest {

// The clock stands in 2026 while the test's bills are all of 2025, so a run that ignored the
// chosen year or dates would find none of them.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0));

// Each test opens the report window under the fixed clock, picks an analysis, checks which panel
// of controls it brought up, fills that panel and reads the grid after Find. The panel number is
// the index of the year, date and period controls, so it has to be known before they are touched.
class TradeAnalysesMainWindowTest : public analysestest::ReportWindowTest {
protected:
    // Only the test's bills: two purchases in two currencies in April and
    // May, sales in February and May with a return in May.
    void SetUp() override {
        ReportWindowTest::SetUp();
        if (!Started())
            return;
        Exec(QStringLiteral("Delete From JXC_IOCKCJB"), {});
        Exec(QStringLiteral("Delete From JXC_IOCK"), {});
        const struct {
            const char* code;
            int type;
            const char* date;
            const char* party;
            const char* partyCode;
            const char* currency;
        } bills[] = {{"CG2025040001", 31, "2025-04-10 09:00:00", "华信建设有限公司", "V01", "美元"},
                     {"CG2025050001", 31, "2025-05-10 09:00:00", "东方电子科技公司", "V02", "人民币"},
                     {"XS2025020001", 41, "2025-02-10 09:00:00", "甲方商贸", "C01", "人民币"},
                     {"XS2025050001", 41, "2025-05-10 09:00:00", "甲方商贸", "C01", "人民币"},
                     {"XT2025050001", 42, "2025-05-20 09:00:00", "甲方商贸", "C01", "人民币"}};
        for (const auto& b : bills) {
            // Types below 40 are purchases here. The party's name goes to Vender for a purchase
            // and to Customer for a sale, but its code goes to CustomerCode either way, which is
            // where V01 and V02 in the money type totals come from.
            const bool purchase = b.type < 40;
            Exec(QStringLiteral("Insert Into JXC_IOCK (Code,OrderType,BillDate,Customer,Vender,CustomerCode,MoneyType,"
                                "FlagE) Values (?,?,?,?,?,?,?,1)"),
                 {QString::fromUtf8(b.code), b.type, QString::fromUtf8(b.date),
                  purchase ? QString() : QString::fromUtf8(b.party), purchase ? QString::fromUtf8(b.party) : QString(),
                  QString::fromUtf8(b.partyCode), QString::fromUtf8(b.currency)});
        }
        const struct {
            const char* bill;
            const char* code;
            int ioType;
            double amount;
            double price;
            double cost;
        } lines[] = {{"CG2025040001", "010001", 1, 2, 10, 10},  {"CG2025050001", "010001", 1, 1, 30, 30},
                     {"CG2025050001", "010002", 1, 5, 2, 2},    {"XS2025020001", "010001", -1, 3, 50, 10},
                     {"XS2025050001", "010001", -1, 5, 50, 10}, {"XT2025050001", "010001", 1, 1, 50, 10}};
        for (const auto& l : lines) {
            const double sum = l.amount * l.price;
            Exec(QStringLiteral(
                     "Insert Into JXC_IOCKCJB (BillCode,CLCode,CLName,Unit,CKName,IOType,Amount,Price,CJPrice,"
                     "CostPrice,SumP,SumHK,SumCess) Values (?,?,?,?,'总仓',?,?,?,?,?,?,?,0)"),
                 {QString::fromUtf8(l.bill), QString::fromUtf8(l.code),
                  QString::fromUtf8(l.code) == QStringLiteral("010001") ? QStringLiteral("A4复印纸")
                                                                        : QStringLiteral("中性笔"),
                  QStringLiteral("包"), l.ioType, l.amount, l.price, l.price, l.cost, sum, sum});
        }
    }
    // Returns void because ASSERT_TRUE needs it. A failed statement ends this helper alone; the
    // caller carries on with its next one.
    static void Exec(const QString& sql, const QVariantList& params) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
    static void Select(frmReport& report, long folder, long analysis) {
        ReportWindowTest::Select(report, {5L, folder}, analysis);
    }
    static int Panel(const frmReport& report) { return int(report.State().mlngSqlConType); }
};

TEST_P(TradeAnalysesMainWindowTest, SalesByMonthOfAYear) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 3702, 64);
    ASSERT_EQ(Panel(*report), 5);
    report->txtYear(5)->setText(QStringLiteral("2025"));
    Find(*report);
    const QStringList months = Lines(*report, {"Month", "SumPrice", "SumGain", "IncSumGain", "PerSumGain"});
    ASSERT_EQ(months.size(), 12) << months.join(u'|').toStdString();
    // February: 3 * 50 = 150 less a cost of 3 * 10 leaves 120. May: 5 - 1 = 4 pieces give 200 - 40
    // = 160. The change is taken against the month before, -120 of 120 being -100 percent; after a
    // month with gain 0 the percentage stays 0.
    EXPECT_EQ(months.mid(1, 5),
              (QStringList{"2 150 120 120 0", "3 0 0 -120 -100", "4 0 0 0 0", "5 200 160 160 0", "6 0 0 -160 -100"}))
        << "the May return lowers May's sales and cost";

    report->txtYear(5)->setText(QStringLiteral("2025'"));
    // The answer is queued before Find because the message box comes up while Find is running.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Find(*report);
    EXPECT_EQ(session->Ui().Messages().value(0), QStringLiteral("年份必须是整数！"));
    EXPECT_EQ(Lines(*report, {"Month"}).size(), 12);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(TradeAnalysesMainWindowTest, PriceRangeOfPurchases) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 3701, 51);
    const int panel = Panel(*report);
    ASSERT_EQ(panel, 0);
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2025, 4, 1), QTime(0, 0)));
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2025, 5, 31), QTime(23, 59, 59)));
    Find(*report);
    // The paper cost 10 and 30, so the average is (10 + 30) / 2 = 20; weighted by amounts 2 and 1
    // it would be 16.67. The sales return of 20 May has IOType 1 like a purchase and a price of
    // 50, so a maximum of 30 also shows that it is kept out.
    EXPECT_EQ(Lines(*report, {"CLCode", "maxprice", "MaxVender", "minprice", "MinVender", "avgprice"}),
              (QStringList{QStringLiteral("010001 30 东方电子科技公司 10 华信建设有限公司 20"),
                           QStringLiteral("010002 2 东方电子科技公司 2 东方电子科技公司 2")}));
    EXPECT_FALSE(core::gDbAdo->IsViewExist(QStringLiteral("t_cjIO001")));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(TradeAnalysesMainWindowTest, ThisQuarterAgainstTheLast) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 3702, 173);
    ASSERT_EQ(Panel(*report), 6);
    report->txtYear(6)->setText(QStringLiteral("2025"));
    QComboBox* quarter = report->cmbPeriod(6);
    // Chosen by the item's data, the quarter number, and not by its position in the list.
    quarter->setCurrentIndex(quarter->findData(2));
    Find(*report);
    // First quarter: 3 pieces for 150. Second: 5 - 1 = 4 for 200. The rise of 1 on 3 is 33.3333
    // percent.
    EXPECT_EQ(Lines(*report, {"CLCode", "PreAmount", "SumAmount", "IncAmount", "PerAmount", "PreSumPrice", "SumPrice"}),
              QStringList{QStringLiteral("010001 3 4 1 33.3333 150 200")})
        << "the return is netted into the second quarter";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(TradeAnalysesMainWindowTest, TotalsByMoneyType) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 3701, 210);
    const int panel = Panel(*report);
    ASSERT_EQ(panel, 0);
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
    Find(*report);
    // The rate is read from the account set rather than written down here. Without a row the
    // lambda gives 0, which the assertion below stops, since expected figures of 0 would prove
    // nothing.
    const double dollar = [] {
        const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select XS From Sys_MoneyTran Where Name='美元'"));
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : 0;
    }();
    ASSERT_GT(dollar, 0);
    // The rate multiplies the amount as well as the price: 2 pieces and 20 dollars each become
    // that many times the rate. V02 adds its two lines, 1 + 5 = 6 pieces and 30 + 10 = 40.
    EXPECT_EQ(Lines(*report, {"CorpCode", "MoneyType", "Vender", "SumAmountEx", "SumPriceEx"}),
              (QStringList{QStringLiteral("V01 人民币 华信建设有限公司 %1 %2").arg(2 * dollar).arg(20 * dollar),
                           QStringLiteral("V02 人民币 东方电子科技公司 6 40")}))
        << "the dollar purchase is converted at its rate; the sales stay out";

    // The end date stays at 31 December; moving the start past 10 April drops V01's one bill.
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
    Find(*report);
    EXPECT_EQ(Lines(*report, {"CorpCode"}), QStringList{QStringLiteral("V02")}) << "the period narrows the bills";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

QV_ON_BOTH_ENGINES(Engines, TradeAnalysesMainWindowTest);

} // namespace tradeanalysesmainwindowtest
