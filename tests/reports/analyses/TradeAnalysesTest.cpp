// The purchase and sales analyses on small fixtures of bills, on both
// engines: months with a return, a price range, a period with several rows
// of one goods code, a month against the last with a previous 0, a year's
// sales month by month and money types with two currencies.
#include "AnalysisFixture.h"

#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "core/SqlWorkTables.h"
#include "reports/analyses/trade/TradeAnalyses.h"

#include <QComboBox>

#include <algorithm>

namespace tradeanalysestest {

using analysestest::AnalysisTest;
using analysestest::Rows;

// The field list passed to an analysis decides which lines fall into one row: with the colour list
// red and uncoloured B stay apart, with the batch list each PiHao has its own row, and with this
// one neither splits a goods code.
const QString kFields = QStringLiteral("CLCode,Unit,CLName,XHType ");
const QString kColourFields = QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx ");
const QString kBatchFields = QStringLiteral("CLCode,Unit,CLName,XHType ,PiHao");

QStringList Sorted(QStringList lines) {
    lines.sort();
    return lines;
}

class TradeAnalysesTest : public AnalysisTest {
protected:
    // A bill line at a unit price: its amount, tax (a tenth) and cost follow
    // from it unless a cost is given.
    struct Sold {
        QString code;
        int ioType;
        double amount;
        double price;
        QVariant batch = platform::Null();
        QVariant color = platform::Null();
        // A negative cost means none was given and the price is used instead; 0 would be stored as
        // a real cost.
        double cost = -1;
        QString name = QString();
    };
    // Writes the line alone; the type, date and party the analyses go by come from the header that
    // Bill writes under the same code. Amounts are given positive, with ioType as the direction.
    void Put(const QString& bill, const Sold& s) {
        const double sum = s.amount * s.price;
        Exec(QStringLiteral(
                 "Insert Into JXC_IOCKCJB (BillCode,CLCode,CLName,Unit,Color,PiHao,IOType,Amount,Price,CJPrice,"
                 "CostPrice,SumP,SumCess,SumHK) Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {bill, s.code, s.name.isEmpty() ? QStringLiteral("品") + s.code : s.name, QStringLiteral("个"), s.color,
              s.batch, s.ioType, s.amount, s.price, s.price, s.cost < 0 ? s.price : s.cost, sum, sum / 10, sum});
    }
    // The grid's data rows as the cells of the given keys, the totals row left out.
    QStringList GridLines(const QStringList& keys) const {
        QStringList lines;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            QStringList cells;
            for (const QString& key : keys)
                cells << grid.TextMatrix(row, grid.ColIndex(key));
            // The caption is looked for in the requested cells alone, so the keys must include the
            // column that carries it or the totals row is returned as data.
            if (!cells.join(QString()).contains(QStringLiteral("合计")))
                lines << cells.join(QLatin1Char(' '));
        }
        return Sorted(lines);
    }
    bool EndsWithTotals() const {
        for (int col = 0; col < grid.Cols(); ++col) {
            if (grid.TextMatrix(grid.Rows() - 1, col).contains(QStringLiteral("合计")))
                return true;
        }
        return false;
    }
    // Builds the name with the same arguments as the Drop and Create statements in the price range
    // test; they have to change together.
    bool ViewExists(const char* base) const {
        return core::gDbAdo->IsViewExist(mdlSystem::UserTmpTableName(QString::fromLatin1(base), 7, QString()));
    }
};

TEST_P(TradeAnalysesTest, MonthsOfAYearSpreadOverTheMonthColumnsWithReturnsNetted) {
    Bill("P1", 31, "2025-03-05", QString(), "甲");
    Put("P1", {"A", 1, 10, 5});
    Put("P1", {"B", 1, 2, 3, platform::Null(), QStringLiteral("红")});
    Put("P1", {"B", 1, 1, 3});
    Bill("R1", 33, "2025-03-25", QString(), "甲");
    Put("R1", {"A", -1, 4, 5});
    Bill("P2", 31, "2025-11-20", QString(), "甲");
    Put("P2", {"A", 1, 3, 6});
    Bill("P0", 31, "2024-03-01", QString(), "甲");
    Put("P0", {"A", 1, 100, 5});
    Bill("S1", 41, "2025-05-02", "乙");
    Put("S1", {"A", -1, 2, 10});
    Bill("S2", 42, "2025-05-10", "乙");
    Put("S2", {"A", 1, 5, 10});

    const QStringList keys{"CLCode", "Color",    "Amount3", "Sum3",   "Amount5",
                           "Sum5",   "Amount11", "Sum11",   "Amount", "TotalPrice"};
    LayOut(keys);
    mdlRpt::AnlyIOAmountByMonth(1, rs, grid, "2025", kColourFields);
    // A in March: 10 - 4 = 6 pieces, 50 - 20 = 30. November adds 3 pieces for 18, which makes 9
    // and 48 for the year. A month without lines stays empty rather than 0, hence the runs of
    // spaces. The 100 pieces of March 2024 would show in Amount3 if the month alone were compared.
    EXPECT_EQ(GridLines(keys), Sorted({"A  6 30   3 18 9 48", "B  1 3     1 3", "B 红 2 6     2 6"}))
        << "one row per colour; the return lowers March; 2024 does not count";
    EXPECT_TRUE(EndsWithTotals());
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->IsDetached()) << "print and export read the rows shown";
    EXPECT_EQ(rs->RecordCount(), 3);

    mdlRpt::AnlyIOAmountByMonth(-1, rs, grid, "2025", kColourFields);
    // The sale of 2 less the return of 5 is -3 pieces, at 10 each -30.
    EXPECT_EQ(GridLines(keys), (QStringList{QStringList{"A", "", "", "", "-3", "-30", "", "", "-3", "-30"}.join(' ')}))
        << "sales returns beyond the sales give a negative month";

    // Comparing the pointers shows that rs was not even replaced by an equal or empty result. The
    // two data rows are A and the totals of the sales run above.
    const platform::db::RecordsetPtr before = rs;
    mdlRpt::AnlyIOAmountByMonth(1, rs, grid, "2023", kColourFields);
    EXPECT_EQ(rs, before) << "a year without lines changes nothing";
    EXPECT_EQ(DataRows(), 2);
    mdlRpt::AnlyIOAmountByMonth(1, rs, grid, "2025 Or 1=1", kColourFields);
    EXPECT_EQ(ui.Messages(), QStringList{"年份必须是整数！"});
    EXPECT_EQ(rs, before);
    EXPECT_EQ(DataRows(), 2) << "a refused year leaves the grid as it was";
    EXPECT_EQ(ErrorLog(), "");

    // Round amounts read as plain decimals on both engines: the server hands
    // sums back as floating numbers, whose own text is "1e+05".
    Bill("P4", 31, "2025-11-21", QString(), "甲");
    Put("P4", {"D", 1, 1000, 100});
    mdlRpt::AnlyIOAmountByMonth(1, rs, grid, "2025", kColourFields);
    EXPECT_TRUE(GridLines(keys).contains(
        QStringList{"D", "", "", "", "", "", "1000", "100000", "1000", "100000"}.join(' ')))
        << GridLines(keys).join('|').toStdString();
    const platform::db::RecordsetPtr shown = rs;

    // A month whose lines carry no amount cannot be added into the year: the
    // run ends without a totals row and the window keeps its result.
    Bill("P3", 31, "2025-07-01", QString(), "甲");
    // Written directly because Put would work out a SumP; here the month's sum has to come out as
    // NULL.
    Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode,CLCode,CLName,Unit,IOType,Amount,SumP) "
                        "Values ('P3','C','品C','个',1,4,NULL)"));
    mdlRpt::AnlyIOAmountByMonth(1, rs, grid, "2025", kFields);
    EXPECT_EQ(rs, shown) << "an ended run hands back nothing";
    EXPECT_FALSE(EndsWithTotals());
    EXPECT_TRUE(ErrorLog().contains("AnlyIOAmountByMonth")) << ErrorLog().toStdString();
}

TEST_P(TradeAnalysesTest, PriceRangeNamesThePartiesOfTheExtremesAndKeepsOnlyItsPartyView) {
    Bill("P1", 31, "2025-06-01", QString(), "O'Brien");
    Put("P1", {"A", 1, 1, 8});
    Put("P1", {"C", 1, 1, 5});
    Bill("P2", 31, "2025-06-15", QString(), "乙");
    Put("P2", {"A", 1, 2, 12});
    Put("P2", {"B", 1, 3, 4});
    Put("P2", {"C", 1, 1, 5});
    Bill("P3", 31, "2025-06-30 10:00:00", QString(), "丙");
    // On the last day but after midnight: it counts although the end of the period is given as a
    // bare date.
    Put("P3", {"A", 1, 7, 10});
    Bill("R1", 33, "2025-06-20", QString(), "丁");
    // The return's price of 2 would become A's minimum, and the 100 of 1 July its maximum, if
    // either were let in.
    Put("R1", {"A", -1, 1, 2});
    Bill("P4", 31, "2025-07-01", QString(), "戊");
    Put("P4", {"A", 1, 1, 100});

    const QStringList keys{"CLCode", "maxprice", "MaxVender", "minprice", "MinVender", "avgprice"};
    LayOut(keys);
    mdlRpt::AnlyIOPrice(1, rs, grid, "2025-06-01 00:00:00", "2025-06-30", kFields);
    QStringList lines = Rows(rs, keys);
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    // The mean of A's prices is (8 + 12 + 10) / 3 = 10; weighted by the amounts 1, 2 and 7 it
    // would be 10.2. The vendor with an apostrophe has to come through the statements unharmed.
    EXPECT_EQ(lines.filter(QRegularExpression("^[AB] ")), (QStringList{"A 12 乙 8 O'Brien 10", "B 4 乙 4 乙 4"}))
        << "the return at 2 is no purchase price; the average is the plain mean of 8, 12 and 10";
    EXPECT_TRUE(lines.contains("C 5 O'Brien 5 O'Brien 5") || lines.contains("C 5 乙 5 乙 5"))
        << "two vendors at one price: one row with one of them";
    EXPECT_EQ(DataRows(), 3);
    // The party view stays for the user until the next run; the other two go.
    for (int run = 1; run <= 2; ++run) {
        // The first pass looks at what the run above left behind, then runs again over the
        // remaining party view; the second pass checks that the same single view is left.
        EXPECT_TRUE(ViewExists("t_cjIO")) << run;
        EXPECT_FALSE(ViewExists("t_cjP")) << run;
        EXPECT_FALSE(ViewExists("t_cjSum")) << run;
        if (run == 1)
            mdlRpt::AnlyIOPrice(1, rs, grid, "2025-06-01 00:00:00", "2025-06-30", kFields);
    }
    EXPECT_EQ(Rows(rs, keys).size(), 3) << "a second run finds its old party view and succeeds";

    // The user's name for the party view is taken by a table: the run fails
    // after its first view, and leaves neither the price nor the result view.
    Exec(QStringLiteral("Drop View %1").arg(mdlSystem::UserTmpTableName("t_cjIO", 7, QString())));
    // With a table under that name the party view can be neither replaced nor created, which makes
    // the run fail in the middle. The recordset and the three grid rows must then still be those
    // of the last good run.
    Exec(QStringLiteral("Create Table %1 (X int)").arg(mdlSystem::UserTmpTableName("t_cjIO", 7, QString())));
    const platform::db::RecordsetPtr before = rs;
    mdlRpt::AnlyIOPrice(1, rs, grid, "2025-06-01", "2025-06-30", kFields);
    EXPECT_EQ(rs, before);
    EXPECT_EQ(DataRows(), 3);
    EXPECT_TRUE(ErrorLog().contains("AnlyIOPrice")) << ErrorLog().toStdString();
    EXPECT_FALSE(ViewExists("t_cjP"));
    EXPECT_FALSE(ViewExists("t_cjSum"));
    Exec(QStringLiteral("Drop Table %1").arg(mdlSystem::UserTmpTableName("t_cjIO", 7, QString())));
}

TEST_P(TradeAnalysesTest, BoughtAgainstSoldKeepsEveryBatchAndBindsNames) {
    Bill("P1", 31, "2025-04-01");
    Put("P1", {"A", 1, 10, 2});
    Put("P1", {"G", 1, 5, 1, QStringLiteral("B1")});
    Put("P1", {"G", 1, 3, 1, QStringLiteral("B2")});
    Bill("P0", 31, "2025-03-31 23:00:00");
    Put("P0", {"A", 1, 50, 2});
    Bill("S1", 41, "2025-04-30 18:00:00", "乙");
    Put("S1", {"A", -1, 4, 5});
    Put("S1", {"G", -1, 2, 2, QStringLiteral("B1")});
    Put("S1", {"T", -1, 2, 3, platform::Null(), platform::Null(), -1, QStringLiteral("Tom's pen")});
    Put("S1", {"Z", -1, 1, 4});
    Bill("S2", 42, "2025-04-20", "乙");
    Put("S2", {"Z", 1, 3, 4});

    const QStringList fields{"CLCode",     "PiHao",    "QCAmount",   "QCSumPrice", "QMAmount",
                             "QMSumPrice", "BQAmount", "BQSumPrice", "BQCusVal1",  "BQCusVal2"};
    LayOut(fields);
    // The condition is rewritten by the run: it comes back in lower case with another leading
    // space. The second call below passes on that rewritten text.
    QString condition = QStringLiteral(" AND CKName='总仓'");
    mdlRpt::AnlyJXCByPeriod(rs, grid, "2025-04-01 00:00:00", "2025-04-30", condition, false, true, kBatchFields);
    // QC is bought, QM sold and BQ sold less bought. For batch B1, 5 pieces for 5 were bought and
    // 2 for 4 sold, so BQ is -3 and -1, the first ratio 2 / 5 = 0.4 and the second -1 / 4 = -0.25,
    // the difference over the sales value. A row with just one side, such as B2 or T, shows 0 for
    // both ratios. Z sold 1 and took back 3, and the 2 left over appear as positive.
    EXPECT_EQ(Sorted(Rows(rs, fields)),
              Sorted({"A - 10 20 4 20 -6 0 0.4 0", "G B1 5 5 2 4 -3 -1 0.4 -0.25", "G B2 3 3 0 0 -3 -3 0 0",
                      "T - 0 0 2 6 2 6 0 0", "Z - 0 0 2 8 2 8 0 0"}))
        << "both end days count; a second batch is a row of its own; the name with an apostrophe gets its sales; "
           "returns beyond the sales count as sold";
    EXPECT_EQ(condition, "  and ckname='总仓'");
    EXPECT_TRUE(EndsWithTotals());
    EXPECT_EQ(DataRows(), 6);

    mdlRpt::AnlyJXCByPeriod(rs, grid, "2025-04-01", "2025-04-30", condition, false, false, kBatchFields);
    EXPECT_EQ(DataRows(), 5) << "no totals row unless asked";
    EXPECT_EQ(ErrorLog(), "");
}

TEST_P(TradeAnalysesTest, AMonthAgainstTheMonthBefore) {
    const auto sale = [&](const char* bill, const char* date, std::initializer_list<Sold> lines) {
        Bill(QString::fromLatin1(bill), 41, QString::fromLatin1(date), "乙");
        for (const Sold& s : lines)
            Put(QString::fromLatin1(bill), s);
    };
    // F is priced at 0, so it has quantities in both months but no money to divide by. The
    // apostrophe in O'K tests a goods code, as the price range test does a vendor.
    sale("F1", "2025-02-01",
         {{"A", -1, 10, 10}, {"B", -1, 10, 10}, {"D", -1, 2, 10}, {"O'K", -1, 1, 1}, {"F", -1, 4, 0}});
    sale("F2", "2025-02-28 23:00:00", {{"E", -1, 1, 1, QStringLiteral("B1")}, {"E", -1, 2, 1, QStringLiteral("B2")}});
    sale("M1", "2025-03-01",
         {{"A", -1, 15, 10}, {"B", -1, 5, 10}, {"C", -1, 4, 10}, {"O'K", -1, 2, 1}, {"F", -1, 6, 0}});
    sale("M2", "2025-03-31 23:00:00", {{"E", -1, 3, 1, QStringLiteral("B1")}});
    Bill("MR", 42, "2025-03-15", "乙");
    Put("MR", {"B", 1, 5, 10});
    Put("MR", {"G", 1, 2, 10}); // a return of goods not sold the month before
    sale("A1", "2025-04-01", {{"A", -1, 1000, 10}});

    const QStringList keys{"CLCode", "PiHao", "PreAmount", "SumAmount", "IncAmount", "PerAmount", "PerSumPrice"};
    LayOut(keys);
    QComboBox months;
    for (int month = 1; month <= 12; ++month)
        months.addItem(QString::number(month) + QStringLiteral("月"), month);
    // Position 2 holds the item with data 3, so March is compared with February.
    months.setCurrentIndex(2);
    mdlRpt::AnlyIOAmountByPeriod(-1, &months, rs, grid, "2025", kBatchFields);
    // A goes from 10 to 15, a rise of 5 or 50 percent. B sells 5 and takes 5 back, so it ends at 0
    // and -100 percent. F rises from 4 to 6, yet PerAmount stays 0 because its previous money is
    // 0, while PerSumPrice shows 100. G has just a return, -2 against 0, and still shows 100.
    EXPECT_EQ(Sorted(Rows(rs, keys)),
              Sorted({"A - 10 15 5 50 50", "B - 10 0 -10 -100 -100", "C - 0 4 4 100 100", "D - 2 0 -2 -100 -100",
                      "E B1 1 3 2 200 200", "E B2 2 0 -2 -100 -100", "O'K - 1 2 1 100 100", "F - 4 6 2 0 100",
                      "G - 0 -2 -2 100 100"}))
        << "1 April is in neither month; a previous 0 shows 100, a fall as well; a previous amount of 0 leaves "
           "the quantity's ratio at its default; each batch is its own row";
    EXPECT_TRUE(EndsWithTotals());
    EXPECT_EQ(ErrorLog(), "");

    // Nothing chosen, or the first month: nothing is run.
    const platform::db::RecordsetPtr before = rs;
    const int rows = grid.Rows();
    months.setCurrentIndex(-1);
    mdlRpt::AnlyIOAmountByPeriod(-1, &months, rs, grid, "2025", kBatchFields);
    EXPECT_EQ(ui.Messages(), QStringList{"请选择时期"});
    // January has no earlier month within the year. It is passed over without a message, so the
    // count stays at the one from the empty choice.
    months.setCurrentIndex(0);
    mdlRpt::AnlyIOAmountByPeriod(-1, &months, rs, grid, "2025", kBatchFields);
    EXPECT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(rs, before);
    EXPECT_EQ(grid.Rows(), rows);

    // The second quarter against the first; the purchase side sees none of these sales.
    QComboBox quarters;
    for (int quarter = 1; quarter <= 4; ++quarter)
        quarters.addItem(QString::number(quarter) + QStringLiteral("季度"), quarter);
    quarters.setCurrentIndex(1);
    mdlRpt::AnlyIOAmountByPeriod(-1, &quarters, rs, grid, "2025", kFields);
    // The first quarter joins February and March, 10 + 15 = 25; the second has the 1000 of 1
    // April.
    EXPECT_TRUE(Rows(rs, {"CLCode", "PreAmount", "SumAmount"}).contains("A 25 1000"));
    mdlRpt::AnlyIOAmountByPeriod(1, &quarters, rs, grid, "2025", kFields);
    // A side without lines replaces rs with an empty result here, whereas the analysis by month
    // keeps the earlier one.
    EXPECT_EQ(Rows(rs, keys), QStringList{});
}

TEST_P(TradeAnalysesTest, TwelveMonthsOfSalesWithTheGainAgainstTheMonthBefore) {
    const auto sale = [&](const char* bill, int type, const char* date, const Sold& s) {
        Bill(QString::fromLatin1(bill), type, QString::fromLatin1(date), "乙");
        Put(QString::fromLatin1(bill), s);
    };
    sale("S3", 41, "2025-03-10", {"A", -1, 2, 10, platform::Null(), platform::Null(), 6});
    sale("S5", 41, "2025-05-10", {"A", -1, 1, 5, platform::Null(), platform::Null(), 15});
    sale("S6", 41, "2025-06-10", {"A", -1, 1, 10, platform::Null(), platform::Null(), 15});
    sale("R7", 42, "2025-07-10", {"A", 1, 2, 10, platform::Null(), platform::Null(), 6});
    sale("S0", 41, "2024-03-10", {"A", -1, 100, 10});

    LayOut({"Month", "SumCJPrice", "SumGain", "IncSumGain", "PerSumGain"});
    mdlRpt::AnlySalesByMonthInYear(-1, rs, grid, "2025");
    const QStringList lines = Rows(
        rs, {"Month", "SumCJPrice", "SumCostPrice", "SumCessP", "SumPrice", "SumGain", "IncSumGain", "PerSumGain"});
    ASSERT_EQ(lines.size(), 12);
    // March: 2 * 10 = 20 less the cost 2 * 6 = 12 is a gain of 8; the tax of 2 is not taken off.
    // June's -5 is 5 better than May's -10, and 5 / -10 gives -50 percent although the result
    // improved. The July return turns every sum negative: -20 + 12 = -8, which is -3 against June,
    // and -3 / -5 gives 60.
    EXPECT_EQ(lines.mid(0, 8), (QStringList{"1 0 0 0 0 0 0 0", "2 0 0 0 0 0 0 0", "3 20 12 2 20 8 8 0",
                                            "4 0 0 0 0 0 -8 -100", "5 5 15 0.5 5 -10 -10 0", "6 10 15 1 10 -5 5 -50",
                                            "7 -20 -12 -2 -20 -8 -3 60", "8 0 0 0 0 0 8 -100"}))
        << "a previous gain of 0 gives no percentage; a negative previous gain divides as it is";
    EXPECT_EQ(DataRows(), 12);

    mdlRpt::AnlySalesByMonthInYear(-1, rs, grid, "2023");
    EXPECT_EQ(Rows(rs, {"Month", "SumPrice"}).size(), 12);
    EXPECT_EQ(DataRows(), 12) << "a year without sales shows its twelve months at 0";
    // Row 2 is March, which held 8 after the 2025 run, so a 0 here shows that the grid was filled
    // anew.
    EXPECT_EQ(Cell(2, "SumGain").toDouble(), 0);
    EXPECT_EQ(ErrorLog(), "");
}

TEST_P(TradeAnalysesTest, MoneyTypesAreTotalledInTheirBaseCurrency) {
    // The factors come from this global list, so it has to be filled before the run. One dollar
    // counts as 7 of the base currency, which itself has the factor 1.
    core::gDicMoney.insert(core::UnitKey(QStringLiteral("美元")),
                           core::clsUnit{0, QStringLiteral("人民币"), 7, QStringLiteral("美元"), false});
    core::gDicMoney.insert(core::UnitKey(QStringLiteral("人民币")),
                           core::clsUnit{0, QStringLiteral("人民币"), 1, QStringLiteral("人民币"), false});
    const auto bill = [&](const char* code, const char* currency, const char* party, const char* vender, double amount,
                          double price) {
        Exec(QStringLiteral("Insert Into JXC_IOCK (Code,OrderType,BillDate,MoneyType,CustomerCode,Vender) Values "
                            "(?,31,'2025-06-01',?,?,?)"),
             {QString::fromLatin1(code), QString::fromUtf8(currency), QString::fromLatin1(party),
              QString::fromUtf8(vender)});
        Put(QString::fromLatin1(code), {"A", 1, amount, price});
    };
    bill("P1", "美元", "V1", "甲", 1, 100);
    bill("P2", "人民币", "V1", "甲", 2, 25);
    bill("P3", "英镑", "V2", "O'Hara", 3, 10);
    bill("P4", "", "V3", "丙", 1, 5);
    bill("P5", "人民币", "V1", "甲厂", 1, 1);
    // The analysis takes its query as an argument; using the stored text of 210 tests the same
    // statement that the report list holds.
    const auto stored = core::gDbSys->OpenRs(QStringLiteral("Select SqlQuery From AnlyList Where ID=210"));
    ASSERT_TRUE(stored && !stored->Eof());

    const QStringList keys{"CorpCode", "MoneyType", "Vender", "SumAmountEx", "SumHKEx", "SumCessPEx", "SumPriceEx"};
    LayOut(keys);
    for (const char* text : {"CorpCode", "MoneyType"})
        grid.SetColDataType(grid.ColIndex(QString::fromLatin1(text)), 8);
    mdlRpt::AnlyIOMoneyType(1, rs, grid, stored->Value(0).toString());
    // V1 with vendor 甲: amount 1 * 7 + 2 * 1 = 9, price 100 * 7 + 50 = 750, tax 10 * 7 + 5 = 75.
    // The same code with vendor 甲厂 is a row of its own. P4 has no currency, which leaves the gap
    // between V3 and its vendor.
    EXPECT_EQ(Sorted(Rows(rs, keys)), Sorted({"V1 人民币 甲 9 750 75 750", "V1 人民币 甲厂 1 1 0.1 1",
                                              "V2 英镑 O'Hara 3 30 3 30", "V3  丙 1 5 0.5 5"}))
        << "each row enters at its own currency's factor; a currency outside the list keeps its name and amounts";
    EXPECT_TRUE(EndsWithTotals());
    EXPECT_EQ(DataRows(), 5);
    EXPECT_EQ(ErrorLog(), "");
}

// A run that fails half-way takes its progress caption down: bought
// against sold reports the failure to the window, the others log it.
TEST_P(TradeAnalysesTest, AFailedRunTakesItsProgressCaptionDown) {
    QStringList progress;
    // The callbacks hold a reference to the local list, so the reset at the end must be reached
    // before the list goes out of scope. The checks in between are EXPECTs, which do not leave the
    // test early.
    core::SetProgressDisplay(
        {[&](const QString& text) { progress << "on:" + text; }, [](int) {}, [&] { progress << "off"; }});
    Bill("P1", 31, "2025-04-01");
    Put("P1", {"A", 1, 10, 2});
    // The unknown column makes the statement fail once the caption is already up.
    const QString missing = QStringLiteral("CLCode,Unit,CLName,NoSuchColumn");
    QString condition;
    EXPECT_ANY_THROW(mdlRpt::AnlyJXCByPeriod(rs, grid, "2025-04-01", "2025-04-30", condition, false, true, missing));
    EXPECT_EQ(progress, (QStringList{"on:正在进行商品购销分析", "off"}));

    progress.clear();
    QComboBox months;
    // The one item sits at position 0 but carries 2. The run starts, although position 0 with data
    // 1 was passed over in the test above, so the item's data and not its position names the
    // month.
    months.addItem(QStringLiteral("2月"), 2);
    months.setCurrentIndex(0);
    mdlRpt::AnlyIOAmountByPeriod(1, &months, rs, grid, "2025", missing);
    EXPECT_EQ(progress, (QStringList{"on:正在进行商品计算分析", "off"}));
    EXPECT_TRUE(ErrorLog().contains("AnlyIOAmountByPeriod")) << ErrorLog().toStdString();
    core::ResetProgressDisplay();
}

REPORT_ENGINES(TradeAnalysesTest);

} // namespace tradeanalysestest
