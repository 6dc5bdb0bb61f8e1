/*
 * Checks the stock ledger: AnlyCJBMX fills a work table with an opening line, the movements and a
 * closing line per goods group, and returns the SELECT that reads them. The tests therefore
 * compare the statement's text and then open it to compare the lines. SetUp books three goods
 * around February 2026: one that moves before, in and after the period, one that moves only in it
 * and one that moves only before it. The last test needs no run and asks GetMxOptFields about the
 * columns of two empty recordsets.
 */
#include "AnalysisFixture.h"

#include "reports/analyses/StockAnalyses.h"

namespace analysestests {

using analysestest::AnalysisTest;
using analysestest::Rows;

class StockLedgerTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        // Returning early in the base SetUp does not end this one, and booking after a skip or a
        // fatal failure would work on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        Bill("P0", 31, "2026-01-10", QString(), QStringLiteral("供应商甲"));
        Line("P0", "总仓", pen, 1, 10, 2);
        Line("P0", "总仓", still, 1, 4, 1); // never moves in the period
        Bill("P1", 31, "2026-02-01", QString(), QStringLiteral("供应商甲"));
        Line("P1", "总仓", pen, 1, 5, 2);
        Line("P1", "总仓", ruler, 1, 2, 3); // moves only in the period
        Bill("S1", 41, "2026-02-28", QStringLiteral("客户乙"));
        // Takes out what P1 brought in, so the pen closes as it opened: 10 + 5 - 5 = 10. S2 on 1
        // March must not lower it to 9.
        Line("S1", "总仓", pen, -1, 5, 2);
        Bill("S2", 41, "2026-03-01", QStringLiteral("客户乙"));
        Line("S2", "总仓", pen, -1, 1, 2);
    }
    // Returns the statement, not the lines, so a caller has to open it. The condition is taken by
    // value: what the run makes of the text stays in this copy. The end carries 23:59:59 to take
    // in the whole last day.
    QString Ledger(bool hide, QString condition = QString()) {
        return mdlRpt::AnlyCJBMX(false, rs, grid, QStringLiteral("2026-02-01 00:00:00"),
                                 QStringLiteral("2026-02-28 23:59:59"), QStringLiteral("CLCode,Unit,CLName,XHType "),
                                 condition, hide, false, false);
    }
    const Goods pen{QStringLiteral("G1"), QStringLiteral("笔"), QStringLiteral("个"), platform::Null(), platform::Null()};
    const Goods ruler{QStringLiteral("G2"), QStringLiteral("尺"), QStringLiteral("把"), QStringLiteral("30cm"),
                      platform::Null()};
    const Goods still{QStringLiteral("G3"), QStringLiteral("本"), QStringLiteral("本"), QStringLiteral("A5"),
                      platform::Null()};
};

TEST_P(StockLedgerTest, OpeningMovementAndClosingLinesAtThePeriodBounds) {
    const QString statement = Ledger(false);
    // The text is compared blank by blank; without a condition, four blanks stand where the Where
    // clause would be.
    EXPECT_EQ(statement, "Select * From Anly_CJMX0071    Order By CLCode,Unit,BillDate,OrderType");
    const platform::db::RecordsetPtr ledger = core::gDbAdo->OpenRs(statement);
    EXPECT_EQ(Rows(ledger, {"CLCode", "OrderCaption", "BillCode", "Amount", "SumP", "CorpName"}),
              (QStringList{"G1 期初 - 10 20 -",        // before the start day only
                           "G1 单据31 P1 5 10 供应商甲", // on the start day: a movement
                           "G1 单据41 S1 -5 10 客户乙", // signed quantity, unsigned value
                           "G1 期末 - 10 20 -",         // up to the end day included
                           "G2 期初 - 0 0 -",           // a zero opening for a group that only moved
                           "G2 单据31 P1 2 6 供应商甲", "G2 期末 - 2 6 -", "G3 期初 - 4 4 -", "G3 期末 - 4 4 -"}))
        << ErrorLog().toStdString();
    EXPECT_EQ(ErrorLog(), "");
}

TEST_P(StockLedgerTest, HidingGoodsWithoutMovement) {
    const QString statement = Ledger(true);
    // Hiding goes by movement and not by quantity: G2 opens at zero and stays, while G3 has 4 in
    // stock and goes.
    EXPECT_EQ(Rows(core::gDbAdo->OpenRs(statement), {"CLCode", "OrderCaption"}),
              (QStringList{"G1 期初", "G1 单据31", "G1 单据41", "G1 期末", "G2 期初", "G2 单据31", "G2 期末"}))
        << "G3 has its opening and closing lines only";
}

TEST_P(StockLedgerTest, TheConditionNarrowsEveryStatementInLowerCase) {
    const QString statement = Ledger(false, QStringLiteral(" AND CLCode='g1'"));
    // The fragment starts with its own AND, and "1=1" gives that something to follow.
    EXPECT_EQ(statement, "Select * From Anly_CJMX0071  Where 1=1 and clcode='g1'  Order By "
                         "CLCode,Unit,BillDate,OrderType");
    EXPECT_EQ(Rows(core::gDbAdo->OpenRs(statement), {"CLCode", "OrderCaption", "Amount"}),
              (QStringList{"G1 期初 10", "G1 单据31 5", "G1 单据41 -5", "G1 期末 10"}))
        << "texts compare without regard to case";
}

TEST_P(StockLedgerTest, AnUnreadablePeriodHandsBackTheEmptiedLedger) {
    // Makes sure that the ledger holds lines first, otherwise finding it empty below would not
    // show that the run cleared it.
    ASSERT_FALSE(Rows(core::gDbAdo->OpenRs(Ledger(false)), {"CLCode"}).isEmpty());
    QString condition = QStringLiteral(" AND CLCode='G1'");
    // 30 February does not exist, so the start cannot be read as a date. The run logs this and
    // still returns a statement that can be opened.
    const QString statement =
        mdlRpt::AnlyCJBMX(false, rs, grid, QStringLiteral("2026-02-30"), QStringLiteral("2026-02-28"),
                          QStringLiteral("CLCode,Unit,CLName,XHType "), condition, false, false, false);
    // The value is put in lower case along with the column name, so finding G1 relies on the
    // database ignoring case.
    EXPECT_EQ(statement, "Select * From Anly_CJMX0071  Where 1=1 and clcode='g1'  Order By "
                         "CLCode,Unit,BillDate,OrderType");
    EXPECT_EQ(Rows(core::gDbAdo->OpenRs(statement), {"CLCode"}), QStringList())
        << "the last run's lines are gone";
    EXPECT_TRUE(ErrorLog().contains("AnlyCJBMX")) << ErrorLog().toStdString();
}

TEST_P(StockLedgerTest, OptionalColumnsOfTheViewThatTheLedgerHolds) {
    // The condition matches no row; the recordsets are opened for their column names.
    const platform::db::RecordsetPtr view = core::gDbAdo->OpenRs("Select * From v_cjkc Where 1=-1");
    const platform::db::RecordsetPtr result = core::gDbAdo->OpenRs("Select * From Anly_CJMX Where 1=-1");
    ASSERT_TRUE(view && result);
    // The result starts with a comma so that it can be appended to a field list. PiHao is given
    // back while the list lacks it and dropped once the list names it.
    EXPECT_EQ(mdlRpt::GetMxOptFields("CLCode,Unit,CLName,XHType,Color,SizeEx", result.get(), view.get()), ",PiHao");
    EXPECT_EQ(mdlRpt::GetMxOptFields("CLCode,Unit,CLName,XHType,PiHao", result.get(), view.get()), "");
}

REPORT_ENGINES(StockLedgerTest);

} // namespace analysestests
