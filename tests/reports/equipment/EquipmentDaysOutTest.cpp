/*
 * Checks how a month's days out of the warehouse are reckoned from in/out documents, and how
 * repairs begun while the equipment is out reduce its intact days out. The fixture fixes four
 * global day settings and empties equipment 1002's records, so each figure follows from the rows a
 * test inserts itself. A test writes lines and repairs, calls GetEquipTJValue for one statistic,
 * then compares the returned figure with the columns stored in the month, season and year tables.
 * The call has to come before the stored columns are read, because it is what fills them.
 */
#include "reports/ReportEnginesFixture.h"

#include "reports/analyses/equipment/EquipmentStatistics.h"
#include "startup/AccountSetParameters.h"

#include <QDate>

// The days an equipment spends out of the warehouse and the repairs that
// begin while it is out, from the in/out lines of equipment 1002.
namespace equipmentanalysestests {

using reportstest::ReportEngines;

class EquipmentDaysOut : public ReportEngines {
protected:
    void SetUp() override {
        ReportEngines::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the statements below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // TearDown restores these by position, so the order here and there must stay the same.
        saved = {startup::gZDDays, startup::gWHDays, startup::gUseZRDaysLY, startup::gUseZRDaysWH};
        startup::gZDDays = 22;
        startup::gWHDays = 22;
        startup::gUseZRDaysLY = 1;
        startup::gUseZRDaysWH = 1;
        for (const char* table : {"Equip_TJD", "Equip_TJS", "Equip_TJY", "Equip_WX", "Equip_YX", "Equip_SYD"})
            Exec(QStringLiteral("Delete From %1 Where ObjID=1002").arg(QLatin1String(table)));
        ClearLines();
    }
    void TearDown() override {
        startup::gZDDays = saved[0];
        startup::gWHDays = saved[1];
        startup::gUseZRDaysLY = saved[2];
        startup::gUseZRDaysWH = saved[3];
        ReportEngines::TearDown();
    }
    void ClearLines() {
        // The documents are found through their lines, so they go first; with the lines deleted
        // first, the subquery would find none.
        Exec(QStringLiteral("Delete From Equip_IOM Where ID In (Select PID From Equip_IOD Where ObjID=1002)"));
        Exec(QStringLiteral("Delete From Equip_IOD Where ObjID=1002"));
    }
    // An in/out document of one line for equipment 1002.
    void IOLine(const char* type, const QDateTime& when) {
        Exec(QStringLiteral("Insert Into Equip_IOM (ZCIOType, BillDate, Code) Values (?, ?, 'IO1002')"),
             {QString::fromUtf8(type), when});
        // The highest ID is the document just inserted, as nothing else is inserted in between.
        const double document = Number("Select Max(ID) From Equip_IOM");
        Exec(QStringLiteral("Insert Into Equip_IOD (PID, ObjID, ZCIOType) Values (?, 1002, ?)"),
             {qlonglong(document), QString::fromUtf8(type)});
    }
    void Repair(const char* type, const QDateTime& from, const QDateTime& to) {
        Exec(QStringLiteral("Insert Into Equip_WX (ObjID, WXType, WXDate, WXEndDate) Values (1002, ?, ?, ?)"),
             {QString::fromUtf8(type), from, to});
    }
    // An empty result reads as 0, so an expected 0 does not prove that the row exists.
    double Number(const QString& sql) { return Column(sql).value(0).toDouble(); }
    double MonthValue(const char* column, int month) {
        return Number(QStringLiteral("Select %1 From Equip_TJD Where ObjID=1002 And TJYear=2027 And TJMonth=%2")
                          .arg(QLatin1String(column))
                          .arg(month));
    }
    static QDateTime At(int m, int d, int h = 9) { return QDateTime(QDate(2027, m, d), QTime(h, 0)); }

    std::array<long, 4> saved{};
};

TEST_P(EquipmentDaysOut, DaysOutOfTheWarehouseInAMonth) {
    struct Line {
        const char* type;
        QDateTime when;
    };
    // Days are calendar days with both ends counted, whatever the hour. Out on the 3rd and back on
    // the 4th is 2 days, out again on the 30th adds the 30th and 31st, 4 in all. A second issue
    // while out changes nothing: the 3rd to the 20th stays 18.
    const struct {
        const char* what;
        std::vector<Line> lines;
        double days; // in March 2027
    } cases[] = {
        {"out before the month, no line in it", {{"出库", At(2, 20)}}, 31},
        {"in before the month, no line in it", {{"出库", At(1, 5)}, {"入库", At(2, 1)}}, 0},
        {"out before, back on the 10th: counted from the first", {{"出库", At(2, 20)}, {"入库", At(3, 10, 15)}}, 10},
        {"out and back on one day", {{"出库", At(3, 5, 8)}, {"入库", At(3, 5, 17)}}, 1},
        {"out on the 25th and still out", {{"出库", At(3, 25)}}, 7},
        {"out twice", {{"出库", At(3, 3)}, {"入库", At(3, 4)}, {"出库", At(3, 30)}}, 4},
        {"issued again while out", {{"出库", At(3, 3)}, {"出库", At(3, 10)}, {"入库", At(3, 20)}}, 18},
        {"out on the last day in the afternoon", {{"出库", At(3, 31, 15)}}, 1},
        {"taken in without having gone out", {{"入库", At(3, 20)}}, 0},
    };
    for (const auto& c : cases) {
        ClearLines();
        for (const Line& line : c.lines)
            IOLine(line.type, line.when);
        EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("CKDays"), 1002, 2027, 3, 0), c.days) << c.what;
        EXPECT_DOUBLE_EQ(MonthValue("CKDays", 3), c.days) << c.what;
    }

    ClearLines();
    IOLine("出库", At(2, 20));
    // With the setting off, the 31 days out in March are cut to 22.
    startup::gUseZRDaysLY = 0;
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("CKDays"), 1002, 2027, 3, 0), 22)
        << "bounded by the regulated days unless the month's own days count";
}

TEST_P(EquipmentDaysOut, TheStateAtAMomentIsTheLatestLineUpToIt) {
    IOLine("出库", At(6, 10, 10));
    IOLine("入库", At(6, 20, 10));
    // The moment itself is included: at 09:59:59 the line of 10:00:00 does not count yet, one
    // second later it does.
    const struct {
        const char* when;
        const char* state;
    } cases[] = {{"2027-06-10 09:59:59", "入库"}, // before any line
                 {"2027-06-10 10:00:00", "出库"},
                 {"2027-06-15", "出库"},
                 {"2027-06-20 10:00:00", "入库"},
                 {"2027-12-31", "入库"}};
    for (const auto& c : cases)
        EXPECT_EQ(mdlRpt::GetSBIOState(1002, QString::fromLatin1(c.when)), QString::fromUtf8(c.state)) << c.when;
}

TEST_P(EquipmentDaysOut, RepairsBegunOutOfTheWarehouseAndTheIntactDaysOut) {
    IOLine("出库", At(5, 20));
    IOLine("入库", At(6, 3, 12));
    IOLine("出库", At(6, 10, 10));
    Repair("小修", At(5, 30), At(6, 2));     // began out, before the month: 2 days of June
    Repair("大修", At(6, 5), At(6, 6));      // in the warehouse: 2 days
    Repair("小修", At(6, 10, 15), At(6, 12)); // five hours after it went out: 3 days
    // The three repairs take 2 + 2 + 3 = 7 days of June, whether begun in or out of the warehouse.
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("WHDays"), 1002, 2027, 6, 0), 30 - 7);
    // Only the first and third repairs began while it was out: 2 + 3.
    EXPECT_DOUBLE_EQ(MonthValue("XCGZDays", 6), 5);
    // Out from the 1st to the 3rd, then from the 10th to the 30th.
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("CKDays"), 1002, 2027, 6, 0), 3 + 21);
    EXPECT_DOUBLE_EQ(MonthValue("XCWHDays", 6), 24 - 5) << "days out less the repair days begun out";
    // There are no Equip_SYD rows here, so the figure equals the days out.
    EXPECT_DOUBLE_EQ(MonthValue("LYDays", 6), 24);
    // June is the only month with figures, so season and year repeat its 5 and 19.
    EXPECT_DOUBLE_EQ(Number("Select XCGZDays From Equip_TJS Where ObjID=1002 And TJYear=2027 And TJSeason=2"), 5);
    EXPECT_DOUBLE_EQ(Number("Select XCWHDays From Equip_TJY Where ObjID=1002 And TJYear=2027"), 19);
}

REPORT_ENGINES(EquipmentDaysOut);

} // namespace equipmentanalysestests
