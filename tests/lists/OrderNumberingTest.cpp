/*
 * Checks the numbers given to bills and records: a prefix, a date part, for some formats the user,
 * and a serial. Each test fills a table with rows inside and outside a counting period, asks for a
 * number and compares it with one worked out by hand. The serial starts one above the count, or
 * above the largest ID for some formats, and moves on while the number is taken.
 * InsertWithOrderCode joins drawing a number and saving under it, so a clash between two stations
 * ends in a second try. The user and department come from globals that SetUp puts in a known
 * state.
 */
#include "QStringPrinting.h"
#include "core/SqlLookupFixture.h"

#include "lists/OrderNumberFormat.h"
#include "lists/OrderNumbering.h"

#include "core/RunGlobals.h"
#include "startup/LoginRecord.h"

#include <QDate>

#include <vector>

namespace ordernumberingtests {

namespace {

// Bills of type 1 (header table JXC_Order) for user 5 and the bill date
// 19 February 2019, as in the worked examples of the number formats.
class OrderNumberingTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // User 5 appears as the 05 between date and serial, as in P20190219 05 04 written without
        // blanks. The department starts empty, so a test that needs one sets it itself.
        core::gUserID = 5;
        startup::gDeptCode.clear();
    }
    void TearDown() override {
        startup::ResetLoginRecord();
        LookupAccountSetTest::TearDown();
    }

    // An empty code is allowed and makes SaveBills invent one from the id.
    struct Bill {
        int id;
        int orderType;
        const char* billDate;
        QString code;
    };
    // Replaces the whole table, so each call sets the complete starting point for the next number.
    // Invented codes such as R1 begin with R and cannot collide with the P numbers under test; a
    // bill that should occupy a number must bring its code.
    void SaveBills(const std::vector<Bill>& bills) {
        Exec(QStringLiteral("Delete From JXC_Order"));
        for (const Bill& b : bills) {
            const QString code = b.code.isEmpty() ? QStringLiteral("R%1").arg(b.id) : b.code;
            ASSERT_TRUE(Db().ExecSqlParams(
                QStringLiteral("Insert Into JXC_Order (ID, OrderType, Code, BillDate) Values (?, ?, ?, ?)"),
                {b.id, b.orderType, code, QString::fromLatin1(b.billDate)}))
                << Db().ErrorText().toStdString();
        }
    }
    // n bills of type 1 dated `date`, numbered from firstID on.
    static void AddBills(std::vector<Bill>& bills, int n, const char* date, int firstID) {
        // The ids run on from firstID without a check for clashes. Callers count from 1 and give
        // the surrounding bills ids from 900, because ID must stay unique in the table.
        for (int i = 0; i < n; ++i)
            bills.push_back({firstID + i, 1, date, {}});
    }
};

TEST_P(OrderNumberingTest, WorkedExamplesOfTheBillNumberFormats) {
    struct Case {
        const char* format;
        std::vector<Bill> bills; // besides the counted ones, bills just outside the period or of another type
        int counted;             // bills of the period, added on the bill date's side of it
        const char* countedDate;
        const char* number;
    };
    // Three bills are counted, giving serial 04. If the day before, the day after or the bill of
    // type 2 slipped in, the serial would be higher and the case would fail.
    const std::vector<Bill> aroundTheDay{{900, 1, "2019-02-18", {}}, {901, 1, "2019-02-20", {}},
                                         {902, 2, "2019-02-19", {}}};
    const std::vector<Bill> aroundTheMonth{{900, 1, "2019-01-31 23:59:59", {}}, {901, 1, "2019-03-01", {}}};
    const std::vector<Bill> aroundTheYear{{900, 1, "2018-12-31 23:00:00", {}}, {901, 1, "2020-01-01", {}}};
    // This period runs one month from the bill date: 19 February up to, but not including, 19
    // March. A bill of 18 March at 20:00 therefore counts, while 18 February and 19 March do not.
    const std::vector<Bill> aroundTheMonthAfter{{900, 1, "2019-02-18", {}}, {901, 1, "2019-03-19", {}}};
    // The format sets both layout and period. YYMMDD shows a day but counts the month, so 12 bills
    // give 190219, 05 and 13. The yyyy0000 format leaves the user out and counts the year: 57
    // bills give 0058. The plain 0000 format ignores type and date and takes the largest ID plus
    // one: 812 gives 05 and 0813.
    const Case cases[] = {
        {"", aroundTheDay, 3, "2019-02-19 09:00:00", "P201902190504"},
        {"yyyymmdd", aroundTheDay, 3, "2019-02-19", "P201902190504"},
        {"_yyyymmdd_", aroundTheDay, 3, "2019-02-19", "P_2019021905_04"},
        {"YYMMDD", aroundTheMonth, 12, "2019-02-01", "P1902190513"},
        {"yyyy0000", aroundTheYear, 57, "2019-12-31 22:00:00", "P20190058"},
        {"yyyymm0000", aroundTheMonth, 12, "2019-02-28", "P2019020013"},
        {"yyyymm-0000", aroundTheMonth, 12, "2019-02-28", "P201902-0013"},
        {"yyyymmdd-0000", aroundTheMonthAfter, 3, "2019-03-18 20:00:00", "P20190219-0004"},
        {"0000", {{812, 7, "2001-01-01", {}}}, 0, "", "P050813"},
    };
    for (const Case& c : cases) {
        std::vector<Bill> bills = c.bills;
        AddBills(bills, c.counted, c.countedDate, 1);
        SaveBills(bills);
        EXPECT_EQ(mdlSystem::GetOrderCode(1, "P", QString::fromLatin1(c.format), "2019-02-19"),
                  QString::fromLatin1(c.number))
            << "format " << c.format;
    }
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(OrderNumberingTest, DatesPrefixesAndTakenNumbers) {
    std::vector<Bill> bills;
    AddBills(bills, 3, "2019-02-19", 1);
    SaveBills(bills);
    struct Case {
        const char* prefix;
        const char* deptCode;
        const char* billDate;
        const char* number;
    };
    // Only the spellings [DeptCode] and [deptcode] are replaced here; in capitals the token stays
    // in the number as plain text.
    const Case cases[] = {
        {"[DeptCode]", "03", "2019-02-19", "03201902190504"},
        {"[deptcode]-", "", "2019-02-19", "-201902190504"},   // a user without department loses the token
        {"[DEPTCODE]", "03", "2019-02-19", "[DEPTCODE]201902190504"},
        {"P", "", "Date2019-02-19", "P201902190504"},         // up to four leading non-digits are dropped
        {"P", "", "2019/2/19", "P201902190504"},
    };
    for (const Case& c : cases) {
        startup::gDeptCode = QString::fromLatin1(c.deptCode);
        EXPECT_EQ(mdlSystem::GetOrderCode(1, c.prefix, "", c.billDate), QString::fromLatin1(c.number)) << c.prefix;
    }

    // A number taken by a bill of another type sharing the table is stepped over.
    SaveBills({{1, 1, "2019-02-19", {}}, {2, 1, "2019-02-19", {}}, {3, 1, "2019-02-19", {}},
               {4, 2, "2018-01-01", QStringLiteral("P201902190504")}});
    // Three bills of type 1 lead to serial 04. Bill 4 has another type and year, so it is not
    // counted, yet it holds that very number, and the serial moves on to 05.
    EXPECT_EQ(mdlSystem::GetOrderCode(1, "P", "", "2019-02-19"), "P201902190505");

    // With a time of day the day runs from that moment; the serial then steps
    // up to the first number of the day not yet taken.
    SaveBills({{1, 1, "2019-02-19 10:00:00", QStringLiteral("P201902190501")},
               {2, 1, "2019-02-19 13:00:00", QStringLiteral("P201902190502")},
               {3, 1, "2019-02-19 14:00:00", QStringLiteral("P201902190503")}});
    // From 12:00 on there are two bills, which gives serial 03. That number belongs to the bill of
    // 14:00, so the next free one is 04.
    EXPECT_EQ(mdlSystem::GetOrderCode(1, "P", "", "2019-02-19 12:00:00"), "P201902190504");

    // No bills that day: serial 01; the hundredth bill: a three-digit serial.
    SaveBills({});
    EXPECT_EQ(mdlSystem::GetOrderCode(1, "P", "", "2019-02-19"), "P201902190501");
    bills.clear();
    AddBills(bills, 99, "2019-02-19", 1);
    SaveBills(bills);
    // Two digits are the least width of the serial, not a limit: 99 bills give 100, written in
    // full after the user's 05.
    EXPECT_EQ(mdlSystem::GetOrderCode(1, "P", "", "2019-02-19"), "P2019021905100");

    // An empty date is today.
    SaveBills({});
    EXPECT_EQ(mdlSystem::GetOrderCode(1, "P", "", ""),
              "P" + QDate::currentDate().toString("yyyyMMdd") + "0501");
    // Stepping over taken numbers and dropping leading text are normal paths and leave nothing in
    // the error log.
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(OrderNumberingTest, FailuresGiveAnEmptyNumberAndALogLine) {
    EXPECT_EQ(mdlSystem::GetOrderCode(20, "P", "", "2019-02-19"), "") << "bill type 20 has no header table";
    EXPECT_TRUE(ErrorLogText().contains("mdlSystemGetOrderCode"));
    EXPECT_EQ(mdlSystem::GetOrderCode(1, "P", "", "19th of February"), "");
    EXPECT_EQ(mdlSystem::GetOrderCodeEx(1, "JXC_Order", "Code", "P", "", "not a date", "BillDate"), "");
    EXPECT_TRUE(ErrorLogText().contains("mdlSystemGetOrderCodeEx"));

    // A count that cannot be read gives no number rather than numbers from 1 again.
    struct CountCase {
        const char* table;
        const char* format;
        const char* dateField;
    };
    // The rows cover the different ways of counting: by day, by year, by largest ID and, with an
    // empty date field, over the whole table. Each is made to fail by a column or table that does
    // not exist.
    const CountCase counts[] = {
        {"JXC_Order", "", "NoSuchDate"},
        {"JXC_Order", "yyyy0000", "NoSuchDate"},
        {"NoSuchTable", "yyyymmdd", "BillDate"},
        {"NoSuchTable", "0000", "BillDate"},
        {"NoSuchTable", "", ""},
    };
    for (const CountCase& c : counts) {
        // The log grows throughout the test, so the lines are counted before the call; exactly one
        // more must follow for each failure.
        const qsizetype logged = ErrorLogText().count(QStringLiteral("mdlSystemGetOrderCodeEx"));
        EXPECT_EQ(mdlSystem::GetOrderCodeEx(1, c.table, "Code", "P", c.format, "2019-02-19", c.dateField), "")
            << c.table << " " << c.format << " " << c.dateField;
        EXPECT_EQ(ErrorLogText().count(QStringLiteral("mdlSystemGetOrderCodeEx")), logged + 1)
            << c.table << " " << c.format << " " << c.dateField;
    }
}

TEST_P(OrderNumberingTest, RecordNumbersCountTheirOwnPeriodsAndObjects) {
    // GetOrderCodeEx is told the table, code field and date field by its caller, so it also
    // numbers tables that are not bills. This one has an object column but no bill type.
    Exec("CREATE TABLE T_Rec (ID int NOT NULL PRIMARY KEY, ObjID int, Code varchar(50), RegDate datetime)");
    // Empties the table and numbers the rows from 1 across the groups: groups of 7 and 2 get the
    // ids 1 to 7 and 8 to 9. Later updates by ID rely on this.
    const auto save = [&](const std::vector<std::pair<int, const char*>>& rows, int objID = 1) {
        Exec("Delete From T_Rec");
        int id = 1;
        for (const auto& [count, date] : rows)
            for (int i = 0; i < count; ++i, ++id)
                ASSERT_TRUE(Db().ExecSqlParams("Insert Into T_Rec (ID, ObjID, Code, RegDate) Values (?, ?, ?, ?)",
                                               {id, objID, QStringLiteral("C%1").arg(id), QString(date)}));
    };
    const auto number = [](const char* format, const char* dateField, int objID = 12) {
        return mdlSystem::GetOrderCodeEx(objID, "T_Rec", "Code", "P", format, "2019-02-19", dateField);
    };

    save({{7, "2019-02-19"}, {2, "2019-03-01"}}, 12);
    // Rows 8 and 9 move to object 99, which leaves seven for object 12 and so serial 008. Object
    // 13 has none and starts at 001.
    Exec("Update T_Rec Set ObjID = 99 Where ID > 7");
    EXPECT_EQ(number("main000", "RegDate"), "P12-008");
    EXPECT_EQ(number("MAIN00000", "RegDate"), "P12-00008");
    EXPECT_EQ(number("main000", "RegDate", 13), "P13-001");
    // Without a date field the object no longer matters either: all nine rows count, giving 010.
    EXPECT_EQ(number("main000", ""), "P12-010") << "without a date field the whole table is counted";

    save({{2, "2019-02-19"}, {3, "2019-02-20"}});
    // Unlike the bills above, which count the month under this format, records count the day: the
    // three rows of 20 February stay out, and two rows give 03.
    EXPECT_EQ(number("yymmdd", "RegDate"), "P1902190503") << "records count the day";

    save({{4, "2019-12-31"}, {1, "2019-01-01"}, {1, "2018-12-31"}});
    EXPECT_EQ(number("yyyy0000", "RegDate"), "P20190006") << "up to and including 31 December";

    // A date text the database reads, though it is not one of the usual forms.
    save({{3, "2019-02-19"}, {1, "2019-02-20"}});
    for (const char* billDate : {"2019-02-19 00:00:00.000", "2019-02-19T00:00:00.000"})
        EXPECT_EQ(mdlSystem::GetOrderCodeEx(12, "T_Rec", "Code", "P", "", billDate, "RegDate"), "P201902190504")
            << billDate;

    save({{3, "2019-02-19"}});
    Exec("Update T_Rec Set Code = 'P201902190504' Where ID = 3");
    EXPECT_EQ(number("", "RegDate"), "P201902190505") << "a number taken in the code field is stepped over";
    // The largest ID is 3, so the serial is 0004. The user's digits are absent here, although
    // GetOrderCode puts them in for the same format.
    EXPECT_EQ(number("0000", "RegDate"), "P0004") << "other formats count by the largest ID";
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(OrderNumberingTest, CountersOfBillTypesNeverPassZero) {
    Exec("Delete From TP_OrderCode");
    Exec("Insert Into TP_OrderCode (OrderType, OrderNumber) Values (1, 0)");
    Exec("Insert Into TP_OrderCode (OrderType, OrderNumber) Values (2, 1)");
    Exec("Insert Into TP_OrderCode (OrderType, OrderNumber) Values (3, 5)");
    // A counter at 0 stays there even when counted up; the others go from 1 to 2 and from 5 to 6.
    for (int type : {1, 2, 3})
        mdlSystem::UpdateOrderNumber(type, 1);
    // Weighting each counter by its type lets one query check all three: 0 + 400 + 1800 = 2200.
    EXPECT_EQ(Scalar("Select Sum(OrderNumber * (OrderType * 100)) From TP_OrderCode").toInt(),
              0 * 100 + 2 * 200 + 6 * 300);
    // Three steps down take type 3 from 6 to 3, while type 2 reaches 0 after two and the third
    // changes nothing. Only 3 * 300 = 900 is left.
    for (int type : {1, 2, 3})
        for (int i = 0; i < 3; ++i)
            mdlSystem::UpdateOrderNumber(type, -1);
    EXPECT_EQ(Scalar("Select Sum(OrderNumber * (OrderType * 100)) From TP_OrderCode").toInt(), 3 * 300);
}

// Two workstations that draw a number before either saves: the second save is
// refused by the unique code of the bill type and is made again under the
// next number.
TEST_P(OrderNumberingTest, ASaveThatMeetsTheSameNumberTakesTheNext) {
    SaveBills({});
    int attempts = 0;
    const std::optional<QString> saved = mdlSystem::InsertWithOrderCode(
        1, "P", "", "2019-02-19", [&](const QString& code) {
            // On the first call the rival row takes ID 50 and the offered code, so the insert with
            // ID 51 is refused for its code alone. On the second call one bill is counted, the
            // code ends in 02 and the row gets ID 52. Adding attempts to 50 keeps the primary key
            // from causing a refusal of its own.
            if (++attempts == 1) // the other workstation saves the same number first
                Db().ExecSqlParams("Insert Into JXC_Order (ID, OrderType, Code, BillDate) Values (50, 1, ?, ?)",
                                   {code, QStringLiteral("2019-02-19")});
            return Db().ExecSqlParams("Insert Into JXC_Order (ID, OrderType, Code, BillDate) Values (?, 1, ?, ?)",
                                      {50 + attempts, code, QStringLiteral("2019-02-19")});
        });
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, "P201902190502");
    EXPECT_EQ(attempts, 2);
    // One row holds the disputed number, the rival's; the refused insert left nothing behind.
    EXPECT_EQ(Scalar("Select Count(*) From JXC_Order Where Code = 'P201902190501'").toInt(), 1);

    EXPECT_FALSE(mdlSystem::InsertWithOrderCode(1, "P", "", "2019-02-19", [](const QString&) { return false; }))
        << "a failure that is no conflict ends at once";
}

QV_LOOKUP_ON_BOTH_ENGINES(OrderNumberingTest);

TEST(OrderNumberFormatTest, NumberPatternsAndBillDates) {
    // The zeros set the least width and a longer number is never cut: 813 becomes 0813, and 12345
    // stays whole under 000. A # adds no padding, so 7 under 00# gives 07, and text around the
    // digits is kept.
    EXPECT_EQ(lists::FormatWithPattern(813, "0000"), "0813");
    EXPECT_EQ(lists::FormatWithPattern(12345, "000"), "12345");
    EXPECT_EQ(lists::FormatWithPattern(7, "No.00#"), "No.07");
    EXPECT_EQ(lists::ParseBillDate("2019-02-19 10:30", false), QDateTime(QDate(2019, 2, 19), QTime(10, 30)));
    EXPECT_EQ(lists::ParseBillDate("Date:2019-02-19 10:30", true), QDate(2019, 2, 19).startOfDay())
        << "a rewritten date keeps only the day";
    // A date that has the right form but is not in the calendar gives no value; it does not roll
    // over into March.
    EXPECT_FALSE(lists::ParseBillDate("2019-02-30", false));
}

} // namespace

} // namespace ordernumberingtests
