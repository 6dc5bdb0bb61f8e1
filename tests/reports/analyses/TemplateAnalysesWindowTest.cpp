// The stock and finance analyses over the template account set's own
// demonstration bills and contracts, as a user of a new account set opens them from the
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
    // Each data row's cells of the given keys, amounts whole to the unit.
    static QStringList Amounts(const frmReport& report, const QStringList& keys) {
        QStringList lines;
        const platform::grid::GridControl& grid = report.grdPage();
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            QStringList cells;
            for (const QString& key : keys) {
                const int col = grid.ColIndex(key);
                const QString text = grid.TextMatrix(row, col);
                const bool numeric = grid.ColDataType(col) == 3 || grid.ColDataType(col) == 5;
                cells << (numeric && !text.isEmpty() ? QString::number(text.toDouble(), 'f', 0) : text);
            }
            if (!cells.first().isEmpty() && !cells.join(QString()).contains(QStringLiteral("计：")))
                lines << cells.join(QLatin1Char(' '));
        }
        lines.sort();
        return lines;
    }
    // Each party's unpaid total: what its row stores of its bills, and the
    // open amount of each of its contracts on that side (purchase contracts
    // and rented-in leases are payables).
    static QStringList Unpaid(const QString& table, bool payables) {
        std::map<QString, double> unpaid;
        auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select Name, TotalWSFMoney From ") + table);
        for (; rs && !rs->Eof(); rs->MoveNext())
            unpaid[rs->Value(0).toString()] += rs->Value(1).toDouble();
        rs = core::gDbAdo->OpenRs(QStringLiteral("Select Vender, SumWSFMoney, SBIOType, HTSFType From HTB"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            if ((rs->Value(2).toInt() == 1 || rs->Value(3).toInt() == 2) == payables)
                unpaid[rs->Value(0).toString()] += rs->Value(1).toDouble();
        QStringList lines;
        for (const auto& [name, money] : unpaid)
            if (money != 0)
                lines << name + QLatin1Char(' ') + QString::number(money, 'f', 0);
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

// The stock value of each goods item at the year's end, as the stock
// statistics, the month statistics and the stock structure give it: all at
// cost, though the demonstration sales are priced above it.
TEST_P(TemplateAnalysesWindowTest, StockAnalysesAgreeOnTheStockValue) {
    const core::FixedClock clock(kDemoDay);
    frmReport* report = RunOnTheYear(73);
    ASSERT_NE(report, nullptr);
    const auto byCode = [&](const char* valueKey) {
        QStringList lines;
        for (const QString& line : Amounts(*report, {"CLCode", QString::fromLatin1(valueKey)}))
            if (!line.startsWith(QLatin1Char(' ')))
                lines << line;
        return lines;
    };
    const QStringList closing = byCode("QMSumPrice");
    ASSERT_FALSE(closing.isEmpty());

    const auto runOnTheYear = [&](long analysis) {
        ReportWindowTest::Select(*report, {5}, analysis);
        report->txtYear(int(report->State().mlngSqlConType))->setText(QStringLiteral("2026"));
        Find(*report);
    };
    runOnTheYear(72);
    EXPECT_EQ(byCode("Sum12"), closing) << "December's figure is the stock since January";
    runOnTheYear(71);
    EXPECT_EQ(byCode("SumPrice"), closing);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(TemplateAnalysesWindowTest, ReceivablesAndPayablesCloseOnThePartiesUnpaidTotals) {
    const core::FixedClock clock(kDemoDay);
    frmReport* report = RunOnTheYear(83);
    ASSERT_NE(report, nullptr);
    // The void issue of 东方电子科技公司 is no receivable; the contracts are,
    // at their audited amount where they have one, less their receipts.
    // 城南物业管理公司's contract was signed the year before.
    EXPECT_EQ(Amounts(*report, {"Customer", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"}),
              Sorted({"华信建设有限公司 0 4662854 1221274 3441580", "东方电子科技公司 0 2700841 780349 1920492",
                      "城南物业管理公司 96000 1100 48000 49100"}));
    EXPECT_EQ(Amounts(*report, {"Customer", "QMMoney"}), Unpaid(QStringLiteral("Pub_Customer"), false));

    Run(*report, 84, QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_EQ(Amounts(*report, {"Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"}),
              Sorted({"宏达钢铁贸易公司 0 347880 341610 6270", "美家家具有限公司 0 74800 70 74730",
                      "安捷物流有限公司 0 720 0 720", "华信建设有限公司 0 48000 0 48000"}))
        << "the purchase contracts and the warehouse rented from 华信建设有限公司";
    EXPECT_EQ(Amounts(*report, {"Vender", "QMMoney"}), Unpaid(QStringLiteral("Pub_Vender"), true));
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
