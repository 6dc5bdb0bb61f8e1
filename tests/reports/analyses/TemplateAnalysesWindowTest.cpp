// The stock and finance analyses over the template account set's own
// demonstration bills, as a user of a new account set opens them from the
// report window: the stock closes on the stored stock, the receivables and
// payables close on the parties' unpaid totals, and the ageing spreads the
// open bills over several buckets.
#include "ReportWindowTest.h"

#include "core/Clock.h"

#include <map>

namespace analysestests {

// The day the ages of the demonstration bills are counted to.
const QDateTime kDemoDay(QDate(2026, 12, 14), QTime(10, 0));

class TemplateAnalysesWindowTest : public analysestest::ReportWindowTest {
protected:
    frmReport* RunOnTheYear(long analysis) {
        frmReport* report = OpenReports();
        if (report)
            Run(*report, analysis, QDate(2026, 1, 1), QDate(2026, 12, 31));
        return report;
    }
    static QStringList Sorted(QStringList lines) {
        lines.sort();
        return lines;
    }
    // A party's ageing row: its name and the nine buckets, empty where no bill fell.
    static QString AgeingRow(const QString& party, const std::map<int, double>& buckets) {
        QString row = party;
        for (int bucket = 1; bucket <= 9; ++bucket) {
            const auto it = buckets.find(bucket);
            row += QLatin1Char(' ') + (it == buckets.end() ? QString() : QString::number(it->second));
        }
        return row;
    }
    // Each party's unpaid total as its row stores it, keyed by name.
    static QStringList Unpaid(const QString& table) {
        QStringList lines;
        const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select Name, TotalWSFMoney From ") + table);
        for (; rs && !rs->Eof(); rs->MoveNext())
            if (rs->Value(1).toDouble() != 0)
                lines << rs->Value(0).toString() + QLatin1Char(' ') + QString::number(rs->Value(1).toDouble());
        lines.sort();
        return lines;
    }
};

TEST_P(TemplateAnalysesWindowTest, StockByWarehouseClosesOnTheStoredStock) {
    const core::FixedClock clock(kDemoDay);
    frmReport* report = RunOnTheYear(74);
    ASSERT_NE(report, nullptr);
    const QStringList keys{"CKName", "CLCode", "QCAmount", "BQAmountIn", "BQAmountOut", "QMAmount"};
    // Purchase returns lower the receipts, the sales return lowers the
    // issues, the transfer leaves the main warehouse and enters the shop.
    EXPECT_EQ(Lines(*report, keys),
              (QStringList{"总仓 010001 0 280 120 160", "总仓 010002 0 1100 720 380", "总仓 020002 0 38 8 30",
                           "总仓 090001 0 20 5 15", "门市仓 010001 0 50 40 10", "门市仓 010002 0 100 50 50",
                           "门市仓 020001 0 12 3 9", "门市仓 020002 0 20 0 20", "门市仓 090001 0 5 3 2"}));
    QStringList stored;
    const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        stored << rs->Value(0).toString() + QLatin1Char(' ') + rs->Value(1).toString() + QLatin1Char(' ') +
                      QString::number(rs->Value(2).toDouble());
    EXPECT_EQ(Sorted(Lines(*report, {"CKName", "CLCode", "QMAmount"})), Sorted(stored));

    Run(*report, 73, QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_EQ(
        Lines(*report, {"CLCode", "BQAmountIn", "BQAmountOut", "QMAmount"}).filter(QRegularExpression("^010001 ")),
        QStringList{"010001 280 110 170"})
        << "over all warehouses the transfer moves nothing";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(TemplateAnalysesWindowTest, ReceivablesAndPayablesCloseOnThePartiesUnpaidTotals) {
    const core::FixedClock clock(kDemoDay);
    frmReport* report = RunOnTheYear(83);
    ASSERT_NE(report, nullptr);
    // The void issue of 东方电子科技公司 is no receivable.
    EXPECT_EQ(Sorted(Lines(*report, {"Customer", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"})),
              Sorted({"华信建设有限公司 0 2854 1274 1580", "东方电子科技公司 0 841 349 492",
                      "城南物业管理公司 0 1100 0 1100"}));
    EXPECT_EQ(Sorted(Lines(*report, {"Customer", "QMMoney"})), Unpaid(QStringLiteral("Pub_Customer")));

    Run(*report, 84, QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_EQ(Sorted(Lines(*report, {"Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"})),
              Sorted({"宏达钢铁贸易公司 0 7880 1610 6270", "美家家具有限公司 0 2800 70 2730",
                      "安捷物流有限公司 0 720 0 720"}));
    EXPECT_EQ(Sorted(Lines(*report, {"Vender", "QMMoney"})), Unpaid(QStringLiteral("Pub_Vender")));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(TemplateAnalysesWindowTest, TheAgeingSpreadsTheOpenBillsOverTheirBuckets) {
    const core::FixedClock clock(kDemoDay);
    frmReport* report = RunOnTheYear(81);
    ASSERT_NE(report, nullptr);
    const QStringList days{"Days1", "Days2", "Days3", "Days4", "Days5", "Days6", "Days7", "Days8", "Days9"};
    // Not yet due, 34, 48, 99, 243 and over 300 days past due; the ageing
    // takes every issue, the void one too.
    EXPECT_EQ(Sorted(Lines(*report, QStringList{"Customer"} + days)),
              Sorted({AgeingRow("华信建设有限公司", {{4, 680}, {7, 900}}),
                      AgeingRow("东方电子科技公司", {{2, 245}, {6, 296}, {7, 1100}}),
                      AgeingRow("城南物业管理公司", {{1, 320}, {5, 780}})}));

    Run(*report, 82, QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_EQ(Sorted(Lines(*report, QStringList{"Vender"} + days)),
              Sorted({AgeingRow("宏达钢铁贸易公司", {{5, 3470}, {7, 3410}}),
                      AgeingRow("美家家具有限公司", {{4, 700}, {6, 1420}, {7, 680}}),
                      AgeingRow("安捷物流有限公司", {{1, 720}})}));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

QV_ON_BOTH_ENGINES(Engines, TemplateAnalysesWindowTest);

} // namespace analysestests
