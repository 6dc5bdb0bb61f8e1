/*
 * Runs the hotel analyses directly against a database filled by the tests and compares the result
 * tables they write, the recordset and grid they hand back, and the error log. The base fixture
 * empties the stay, consumption and payment tables and supplies helpers that insert rows and turn
 * results into sorted text lines. A derived fixture adds a fixed set of stays for the occupancy
 * and revenue tests, whose expected figures depend on exactly those rows. The billing parameters
 * are global state, so they are saved before a test and put back after it.
 */
#include "reports/ReportEnginesFixture.h"

#include "admin/HotelBillingParms.h"
#include "core/Clock.h"
#include "core/RunGlobals.h"
#include "platform/base/Variant.h"
#include "platform/grid/GridControl.h"
#include "reports/AnalysisDispatch.h"
#include "reports/analyses/hotel/HotelAnalyses.h"

#include <QFile>
#include <QRegularExpression>

// The hotel analyses on a fixture of the test's own stays, consumption lines
// and payments over the template's ten rooms (eight 标准间, two 豪华套房; one
// room under repair, four available).
namespace hotelanalysestests {

using reportstest::ReportEngines;

QDateTime At(int m, int d, int h = 10, int min = 0, int y = 2026) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

class HotelAnalyses : public ReportEngines {
protected:
    void SetUp() override {
        ReportEngines::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function. Without
        // this check the statements below would run although the fixture was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gUserID = 7;
        savedParms = admin::gHotelJFParm;
        // Rows that came with the template would be added to the expected figures. The room table
        // is left alone, because the rates are worked out against its ten rooms.
        for (const char* table : {"Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "Hotel_Order", "Hotel_YDGL"})
            Exec(QStringLiteral("Delete From ") + QLatin1String(table));
    }
    void TearDown() override {
        admin::gHotelJFParm = savedParms;
        ReportEngines::TearDown();
    }

    // Filled by position, so a case can stop after the last value it needs and take the defaults
    // for the rest. A new field belongs at the end, or the existing lists shift.
    struct Stay {
        const char* bill;
        const char* source;
        const char* roomType;
        const char* state;
        QDateTime opened;
        QVariant ended; // Null while the guest is in
        double total = 0;
        const char* sex = "男";
        int guests = 1;
        const char* area = "国内";
    };
    // The room type goes into GroupName and the planned departure is set two days after the
    // opening. IsHotel is a literal 1 in the statement, so there are fifteen columns but only
    // fourteen bound values. An invalid end date is turned into a database Null, which marks a
    // stay that is still open.
    void AddStay(const Stay& s) {
        Exec(QStringLiteral("Insert Into Hotel_BKKD (BillCode, Code, Customer, CusSource, GroupName, RZState, BillDate, "
                            "EndDate, TotalPrice, IsHotel, CusType, YDLKDate, Sex, CusCount, CusArea) Values "
                            "(?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
             {QString::fromUtf8(s.bill), QString::fromUtf8(s.bill).right(3), QStringLiteral("客人") + s.bill,
              QString::fromUtf8(s.source), QString::fromUtf8(s.roomType), QString::fromUtf8(s.state), s.opened,
              s.ended.isValid() ? s.ended : platform::Null(), s.total, QStringLiteral("散客"),
              s.opened.addDays(2), QString::fromUtf8(s.sex), s.guests, QString::fromUtf8(s.area)});
    }
    // The list price is per unit, while the charged amount is for the whole line: two breakfasts
    // at 30 are passed as 2, 30, 60.
    void AddLine(const char* bill, const char* item, bool room, double amount, double listPrice, double charged,
                 const QDateTime& when) {
        Exec(QStringLiteral("Insert Into Hotel_XFMX (BillCode, CLName, IsRoom, Amount, OriginPrice, SumP, XFDate) Values "
                            "(?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromUtf8(bill), QString::fromUtf8(item), room ? 1 : 0, amount, listPrice, charged, when});
    }
    void AddPayment(const char* mode, double gross, double net, const QVariant& state, const QDateTime& when) {
        Exec(QStringLiteral("Insert Into Hotel_SFB (SKMode, TotalSumHK, TotalPrice, JSState, BillDate) Values "
                            "(?, ?, ?, ?, ?)"),
             {QString::fromUtf8(mode), gross, net, state.isValid() ? state : platform::Null(), when});
    }
    // The rows of a result table, by its fixed name (stored queries and templates
    // read it so), "Name figure figure ..." with numbers rounded to two places.
    QStringList Rows(const QString& table, const QStringList& fields) {
        // A query that fails gives one line with the error text instead of an empty list. The
        // comparison then shows the reason, and a missing table cannot pass for an empty one.
        const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select * From ") + table);
        if (!rs)
            return {QStringLiteral("<failed> ") + core::gDbAdo->ErrorText()};
        return Lines(*rs, fields);
    }
    static QStringList Lines(platform::db::Recordset& rs, const QStringList& fields) {
        QStringList lines;
        // Starts from the first record because the analysis may already have read through the
        // recordset to fill the grid. It ends at Eof, so a later reader has to move back as well.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = rs.Value(f);
                // Null becomes a dash and so stays distinct from a stored 0. Figures are rounded
                // to two places and printed with Qt's default of six significant digits: 3260 / 3
                // gives 1086.67, but 12345.67 would come out as 12345.7. Expected values beyond
                // six digits need another format.
                cells << (platform::IsNull(v) ? QStringLiteral("-")
                          : v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDateTime
                              ? v.toString()
                              : QString::number(qRound64(v.toDouble() * 100) / 100.0));
            }
            lines << cells.join(QLatin1Char(' '));
        }
        // Sorted as text so that the expectations do not depend on the order in which an engine
        // returns the rows.
        lines.sort();
        return lines;
    }
    // A log that cannot be opened reads as empty, so comparing with an empty string also holds
    // when no error has been written and the file does not exist.
    QString ErrorLog() const {
        QFile file(folder.Path() + QStringLiteral("/Log/ErrorOper.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    platform::grid::GridControl grid;
    platform::db::RecordsetPtr rs;
    std::array<QString, admin::kHotelJFParmCount> savedParms;
};

// Settled stays of February 2026 around a day window of the 10th to the 12th.
class HotelOccupancy : public HotelAnalyses {
protected:
    void SetUp() override {
        HotelAnalyses::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The check-out decides where a stay counts, not its opening. S04 opened on the 9th but
        // left on the 11th, so it belongs to the day window, and S01 left on the 5th and counts
        // for the month only. S05 has no end and S06 ended in January, so neither adds to the stay
        // counts or the revenue.
        const Stay stays[] = {
            {"S01", "上门散客", "标准间", "已经离店", At(2, 3), At(2, 5), 400},                 // month only
            {"S02", "上门散客", "标准间", "已经离店", At(2, 10, 14), At(2, 11), 300, "男", 2}, // day and month
            {"S03", "协议单位", "豪华套房", "已经离店", At(2, 11), At(2, 12, 20), 960, "女", 1, "火星"},
            {"S04", "协议单位", "总统套房", "已经离店", At(2, 9), At(2, 11), 2000, "男", 3, "欧美"}, // no such rooms
            {"S05", "上门散客", "标准间", "正在消费", At(2, 11), QVariant(), 200},               // still open
            {"S06", "上门散客", "标准间", "已经离店", At(1, 30), At(1, 31), 250},                // before the month
        };
        for (const Stay& s : stays)
            AddStay(s);
        AddLine("S02", "钟点房", false, 1, 80, 80, At(2, 10, 15));
        AddLine("S03", "加床费", false, 1, 50, 50, At(2, 11, 22));
        AddLine("S03", "早餐", false, 2, 30, 60, At(2, 12, 8));
    }
};

TEST_P(HotelOccupancy, SourcesAndRoomTypesRateTheirStaysAgainstTheirRooms) {
    QVariantMap values{{QStringLiteral("stale"), 1}};
    QString condition;
    mdlRpt::AnlyHotelBKLY(rs, grid, values, QStringLiteral("2026-02-10 00:00:00"), QStringLiteral("2026-02-12 23:59:59"),
                          condition);
    const QStringList fields{"Name", "DayFJS", "DaySJSR", "DayPerPrice", "DayKFL",
                             "MonFJS", "MonSJSR", "MonPerPrice", "MonKFL"};
    // Ten rooms, the 10th as day count: month rates over 100 room days, day rates over 10 rooms.
    EXPECT_EQ(Rows("Anly_Hotel_BKLY", fields),
              (QStringList{"上门散客 1 300 300 10 2 700 350 2", "协议单位 2 2960 1480 20 2 2960 1480 2",
                           "合计 3 3260 1086.67 30 4 3660 915 4"}));
    // Each room type is rated against its own rooms: one stay in eight standard rooms is 12.5
    // percent, and two stays over 8 x 10 room days are 2.5. The type without rooms is rated as if
    // it had one. Extra bed and hourly room are rated against all ten rooms and stay out of the
    // total, which remains 3260 without their 50 and 80. Breakfast gets no row.
    EXPECT_EQ(Rows("Anly_Hotel_FJLX", fields),
              (QStringList{"加床费 1 50 50 10 1 50 50 1", "合计 3 3260 1086.67 30 4 3660 915 4",
                           "总统套房(1) 1 2000 2000 100 1 2000 2000 10", "标准间(8) 1 300 300 12.5 2 700 350 2.5",
                           "豪华套房(2) 1 960 960 50 1 960 960 5", "钟点房 1 80 80 10 1 80 80 1"}));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 3) << "the guest sources are shown";
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), 3);

    EXPECT_FALSE(values.contains(QStringLiteral("stale"))) << "the named values are replaced";
    // The guest figures follow the stays opened in the window, S02, S03 and S05, and count
    // persons. S02 with two men and S05 with one give 3 for nanbk, S03 gives 1 for nvbk, and the
    // single stay for two gives 2 for twobk.
    const struct {
        const char* key;
        double value;
    } figures[] = {{"dxf", 1},   {"ksf", 4},  {"kzf", 4},   {"zfjs", 10},   {"ldzs", 3},    {"zzd", 1},
                   {"nanbk", 3}, {"nvbk", 1}, {"onebk", 2}, {"twobk", 2},   {"threebk", 0}, {"dqgn", 3},
                   {"skrz", 6},  {"ttyd", 0}, {"yuqld", 0}, {"yanqld", 0}, {"tqld", 1}};
    // The fallback of -1 makes a missing key fail even where the expected figure is 0.
    for (const auto& f : figures)
        EXPECT_DOUBLE_EQ(values.value(QString::fromLatin1(f.key), -1).toDouble(), f.value) << f.key;
    EXPECT_FALSE(values.contains(QStringLiteral("dqom"))) << "the area's stay was opened before the window";
    EXPECT_EQ(values.size(), 22) << "21 figures and one area";
    EXPECT_EQ(ErrorLog(), QString());

    // A condition reaches every statement normalised, and comes back through
    // the window's dispatch in the form the later statements take.
    mdlRpt::RegisterHotelAnalyses();
    QVariantMap options;
    platform::db::RecordsetPtr head;
    reports::AnalysisArgs args{2146, rs, grid, QStringLiteral("2026-02-10 00:00:00"),
                               QStringLiteral("2026-02-12 23:59:59"), QString(), nullptr, QString(),
                               QStringLiteral("CusSource='协议单位'"), QString(), QString(), options, false, false, 30,
                               QStringLiteral("2026-02-12"), values, head, QString()};
    ASSERT_TRUE(reports::RunAnalysis(args));
    // The registration outlives the call, so it is taken back here before other tests run in the
    // same process.
    reports::ResetAnalyses();
    EXPECT_EQ(args.queryCondition, QStringLiteral("  and cussource='协议单位'"));
    EXPECT_EQ(Rows("Anly_Hotel_BKLY", {"Name", "DayFJS", "MonFJS"}),
              (QStringList{"协议单位 2 2", "合计 2 2"}));
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("AnlyHotelBKLY"))) << "the item rows lack the column, logged";
}

TEST_P(HotelOccupancy, WithoutRoomsTheRatesAreZeroInsteadOfFailing) {
    Exec(QStringLiteral("Delete From Hotel"));
    QVariantMap values;
    QString condition;
    // The stays still count for the month, 2 + 2 = 4, while a rate over zero rooms has to come out
    // as 0.
    mdlRpt::AnlyHotelBKLY(rs, grid, values, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-12"), condition);
    EXPECT_EQ(Rows("Anly_Hotel_BKLY", {"Name", "DayKFL", "MonFJS", "MonKFL"}),
              (QStringList{"上门散客 0 2 0", "协议单位 0 2 0", "合计 0 4 0"}));
    EXPECT_DOUBLE_EQ(values.value(QStringLiteral("zfjs")).toDouble(), 0);
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_P(HotelOccupancy, AWindowWithoutSettledStaysHoldsOnlyAZeroTotal) {
    QVariantMap values;
    QString condition;
    mdlRpt::AnlyHotelBKLY(rs, grid, values, QStringLiteral("2025-07-01"), QStringLiteral("2025-07-31"), condition);
    const QStringList fields{"Name", "DayFJS", "DaySJSR", "DayPerPrice", "DayKFL",
                             "MonFJS", "MonSJSR", "MonPerPrice", "MonKFL"};
    // The total row must exist and hold zeros. Sums over no rows that were left Null would show as
    // dashes here.
    EXPECT_EQ(Rows("Anly_Hotel_BKLY", fields), QStringList{"合计 0 0 0 0 0 0 0 0"}) << "no stay, no occupancy";
    EXPECT_EQ(Rows("Anly_Hotel_FJLX", fields), QStringList{"合计 0 0 0 0 0 0 0 0"});
}

TEST_P(HotelOccupancy, RevenueByItemAndByPaymentModeLeavesCancelledPaymentsOut) {
    AddLine("S02", "主房间费", true, 1, 320, 300, At(2, 10, 14));
    AddLine("S03", "主房间费", true, 2, 480, 910, At(2, 11, 14));
    AddLine("S05", "主房间费", true, 1, 200, 200, At(2, 11, 14)); // an open stay
    AddPayment("现金", 300, 280, QStringLiteral("已结"), At(2, 11));
    AddPayment("现金", 100, 100, QVariant(), At(2, 10));          // no settlement state
    AddPayment("刷卡", 960, 960, QStringLiteral("已结"), At(2, 12, 23));
    AddPayment("现金", 500, 500, QStringLiteral("退单"), At(2, 11));
    AddPayment("刷卡", 700, 700, QStringLiteral("已结"), At(2, 13));
    QString condition;
    mdlRpt::AnlyHotelPHB(rs, grid, QStringLiteral("2026-02-10"), QStringLiteral("2026-02-12"), condition);
    const QStringList fields{"Name", "SumCount", "SumJZ", "SumYHMoney", "SumPrice"};
    // SumCount counts lines, not quantities: the room charge has two lines for three nights. SumJZ
    // is quantity times list price, 1 x 320 + 2 x 480 = 1280, and the charged 300 + 910 = 1210
    // leaves a reduction of 70. The line of S05 is missing because that stay is not settled.
    EXPECT_EQ(Rows("Anly_Hotel_PHB_I", fields),
              (QStringList{"主房间费 2 1280 70 1210", "加床费 1 50 0 50", "早餐 1 60 0 60", "钟点房 1 80 0 80"}));
    // Cash takes 300 + 100 gross and 280 + 100 net. The payment without a state must count,
    // although a plain inequality test in SQL would drop a Null. The card payment at 23:00 on the
    // 12th counts too, so an end given as a bare date covers that whole day, while the one on the
    // 13th is out.
    EXPECT_EQ(Rows("Anly_Hotel_PHB_O", fields),
              (QStringList{"刷卡 1 960 0 960", "合计 3 1360 20 1340", "现金 2 400 20 380"}));
    ASSERT_TRUE(rs);
    EXPECT_EQ(Lines(*rs, {"Name"}), (QStringList{"刷卡", "合计", "现金"}));
    EXPECT_EQ(grid.Rows() - grid.FixedRows(), 3);
    EXPECT_EQ(ErrorLog(), QString());

    // A condition on a column of the items only ends the run at the payments; what was shown stays.
    const platform::db::RecordsetPtr shown = rs;
    condition = QStringLiteral("CLName='早餐'");
    mdlRpt::AnlyHotelPHB(rs, grid, QStringLiteral("2026-02-10"), QStringLiteral("2026-02-12"), condition);
    EXPECT_EQ(rs, shown);
    EXPECT_EQ(condition, QStringLiteral("  and clname='早餐'")) << "normalised again for the payments";
    EXPECT_EQ(Rows("Anly_Hotel_PHB_I", {"Name"}), QStringList{"早餐"});
    EXPECT_EQ(Rows("Anly_Hotel_PHB_O", {"Name"}), QStringList{});
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("AnlyHotelPHB")));
}

TEST_P(HotelAnalyses, StayListTellsNewFromContinuingStaysByTheStartDaysCheckOut) {
    // Check-out is at 12:00 with 30 minutes of grace, so on the start day the limit is 12:30. C02
    // left at 12:29 and is no continuing stay, while C01 left a day later and is one.
    admin::gHotelJFParm[1] = QStringLiteral("12:00");
    admin::gHotelJFParm[3] = QStringLiteral("30");
    const Stay stays[] = {
        {"N01", "上门散客", "标准间", "正在消费", At(2, 11), QVariant()},                  // opened in the period
        {"C01", "上门散客", "标准间", "已经离店", At(2, 8), At(2, 11)},                    // ran past the cut-off
        {"C02", "上门散客", "标准间", "已经离店", At(2, 8), At(2, 10, 12, 29)},            // left within the grace
        {"C03", "上门散客", "标准间", "正在消费", At(2, 5), QVariant()},                   // still in
        {"E01", "上门散客", "标准间", "正在消费", QDateTime(QDate(2026, 2, 10), QTime(0, 0)), QVariant()}, // at the start
    };
    for (const Stay& s : stays)
        AddStay(s);
    AddLine("N01", "主房间费", true, 1, 200, 200, At(2, 11));
    AddLine("C01", "主房间费", true, 1, 200, 200, At(2, 8));
    AddLine("C01", "主房间费", true, 1, 200, 180, At(2, 9));
    AddLine("C02", "主房间费", true, 1, 200, 200, At(2, 8));
    AddLine("C02", "啤酒", false, 3, 10, 30, At(2, 10, 9));
    AddLine("C02", "啤酒", false, 1, 10, 10, At(2, 9, 9)); // before the period
    AddLine("C03", "主房间费", true, 1, 200, 200, At(2, 5));
    AddLine("E01", "主房间费", true, 1, 200, 190, At(2, 10, 0));
    mdlRpt::AnlyHotel(rs, grid, QStringLiteral("2026-02-10 00:00:00"), QStringLiteral("2026-02-12 23:59:59"), false,
                      true);
    ASSERT_TRUE(rs);
    // C01 is one room with 200 + 180 = 380, although both charges date from before the period. C02
    // appears only with the three beers of the 10th, without its room charge or the beer of the
    // 9th. E01, opened exactly at the start, counts as new.
    EXPECT_EQ(Lines(*rs, {"BillCode", "CLName", "MemoF", "KFAmount", "SumAmount", "SumPrice"}),
              (QStringList{"C01 房费 续住房 1 0 380", "C02 商品消费 商品消费 0 3 30", "C03 房费 续住房 1 0 200",
                           "E01 房费 新开房 1 0 190", "N01 房费 新开房 1 0 200"}));
    EXPECT_GT(grid.Rows() - grid.FixedRows(), 5) << "the rows and the grand total";
    EXPECT_EQ(ErrorLog(), QString());

    // A period that cannot be read, or a list that cannot be queried, leaves
    // none of the last run's stays under the new dates; each is logged.
    const auto rerun = [&](const QString& start) {
        mdlRpt::AnlyHotel(rs, grid, start, QStringLiteral("2026-02-12 23:59:59"), false, true);
        EXPECT_FALSE(rs) << start.toStdString();
        EXPECT_EQ(grid.Rows(), grid.FixedRows()) << start.toStdString();
        EXPECT_TRUE(ErrorLog().contains(QStringLiteral("AnlyHotel"))) << start.toStdString();
    };
    // The 30th of February cannot be read as a date. The good run after it fills the recordset
    // again, so the second failure also has something to clear.
    rerun(QStringLiteral("2026-02-30"));
    mdlRpt::AnlyHotel(rs, grid, QStringLiteral("2026-02-10 00:00:00"), QStringLiteral("2026-02-12 23:59:59"), false,
                      true);
    ASSERT_TRUE(rs);
    // The stay list can no longer be queried once this view is gone, so nothing that needs the
    // list may follow in this test.
    Exec(QStringLiteral("Drop View v_HotelXF"));
    rerun(QStringLiteral("2026-02-10 00:00:00"));
}

TEST_P(HotelAnalyses, YearComparisonSetsEachMonthBesideLastYears) {
    // The analysis takes no period, so its two years depend on the clock. Fixed in June 2024 it
    // compares 2024 with 2023, and the line of December 2022 must not appear.
    const core::FixedClock clock(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    AddStay({"Y01", "上门散客", "标准间", "已经离店", At(2, 1, 10, 0, 2024), At(2, 12, 10, 0, 2024)});
    AddLine("Y01", "主房间费", true, 2, 300, 580, At(2, 10, 10, 0, 2024));
    AddLine("Y01", "啤酒", false, 4, 10, 40, At(2, 11, 10, 0, 2024));
    AddLine("Y01", "主房间费", true, 0, 100, 100, At(2, 27, 23, 30, 2023)); // quantities summing to 0
    AddLine("Y01", "主房间费", true, 1, 100, 100, At(12, 30, 10, 0, 2022)); // the year before last
    mdlRpt::AnlyHotelYear(rs, grid);
    const QStringList fields{"MonthEx", "SumFJS", "SumFJFY", "PerPrice", "SumPrice",
                             "SumFJSPre", "SumFJFYPre", "PerPricePre", "SumPricePre"};
    const QStringList rows = Rows("Anly_Hotel_Year", fields);
    ASSERT_EQ(rows.size(), 12);
    // The price per unit is the room charge over the quantity, 580 / 2 = 290, and SumPrice adds
    // the beer, 580 + 40 = 620. Where the quantities sum to 0, as in February 2023, the whole
    // charge of 100 stands as the price.
    EXPECT_TRUE(rows.contains(QStringLiteral("2 1 580 290 620 1 100 100 100"))) << rows.join('|').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("12 0 0 0 0 0 0 0 0"))) << rows.join('|').toStdString();
    const auto february =
        core::gDbAdo->OpenRs(QStringLiteral("Select SumKFL, SumKFLPre From Anly_Hotel_Year Where MonthEx=2"));
    ASSERT_TRUE(february && !february->Eof());
    // The occupancy is a fraction here, not a percentage. It is read directly because rounding to
    // two places would turn 1 / 290 into 0. The tolerance is just fine enough to tell 1 / 290 from
    // 1 / 280, which differ by about 0.00012.
    EXPECT_NEAR(february->Value(0).toDouble(), 1.0 / (10 * 29), 1e-4) << "a leap February";
    EXPECT_NEAR(february->Value(1).toDouble(), 1.0 / (10 * 28), 1e-4);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 12);

    Exec(QStringLiteral("Delete From Hotel"));
    mdlRpt::AnlyHotelYear(rs, grid);
    // The anchored pattern picks the row of month 2 and leaves out that of month 12.
    EXPECT_EQ(Rows("Anly_Hotel_Year", {"MonthEx", "SumFJS", "SumKFL"}).filter(QRegularExpression("^2 ")),
              QStringList{"2 1 0"})
        << "without rooms the occupancy is 0 and the year is still compared";
    EXPECT_EQ(ErrorLog(), QString());
}

// A derived fixture is a suite of its own and does not inherit the tests of its base, so each of
// the two needs its own instantiation to run.
REPORT_ENGINES(HotelAnalyses);
REPORT_ENGINES(HotelOccupancy);

} // namespace hotelanalysestests
