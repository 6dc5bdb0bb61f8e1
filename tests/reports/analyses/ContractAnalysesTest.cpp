// The after-sales reminder and the contract analyses on small fixtures of
// their own, on both engines: due dates of a service schedule, the period
// values of contract terms, and the contract plan's variants on one set of
// contracts, instalments and receipts.
#include "AnalysisFixture.h"

#include "core/Connections.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/MsgBoxStyle.h"
#include "reports/analyses/contracts/ContractAnalyses.h"

#include <QDateTime>

namespace contractanalysestest {

using analysestest::AnalysisTest;
using analysestest::Rows;

// A date field as "yyyy-MM-dd" whatever form the engine gives it in; "-" for Null.
QString Day(const QVariant& value) {
    // Null is tested before any conversion, because a Null would otherwise turn into an empty
    // string and look like a field holding empty text.
    if (value.isNull() || value.typeId() == QMetaType::Nullptr || !value.isValid())
        return QStringLiteral("-");
    // Only the first ten characters of a text value are parsed, so "2019-03-01 00:00:00" and
    // "2019-03-01" compare equal. Other types go through QVariant's own date conversion.
    const QDateTime when = value.typeId() == QMetaType::QString
                               ? QDateTime::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"))
                               : value.toDateTime();
    return when.isValid() ? when.date().toString(QStringLiteral("yyyy-MM-dd")) : value.toString();
}

// Writes a number in its shortest form with ten significant digits, so the rounding noise of
// products such as 600 * 0.3 does not reach the expected strings. Null gives "-", which keeps it
// apart from a computed 0.
QString Num(const QVariant& value) {
    if (value.isNull() || value.typeId() == QMetaType::Nullptr || !value.isValid())
        return QStringLiteral("-");
    return QString::number(value.toDouble(), 'g', 10);
}

// Common ground for the three fixtures below: it empties the tables they fill and reads back
// single values, grid rows and headers. Each test can then count whole tables without meeting rows
// of an earlier one.
class ContractAnalysesTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, not this one. Without
        // the check the statements below would still run; the derived fixtures repeat it for the
        // same reason.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* table : {"Crm_SaleSvc", "HT_SFJH", "HT_SFB", "HT_XMB", "HTB", "HT_SFJHEx"})
            Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    }
    // A field of one row of the account set, by statement.
    QVariant Scalar(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0) : QVariant(QStringLiteral("<none>"));
    }
    // Searches below the fixed header rows and returns the first match, or -1 if no row holds the
    // text.
    int GridRowOf(const QString& key, const QString& value) const {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (grid.TextMatrix(row, grid.ColIndex(key)) == value)
                return row;
        }
        return -1;
    }
    QString HeaderOf(const QString& key, int row) const { return grid.TextMatrix(row, grid.ColIndex(key)); }
};

// ---------------------------------------------------------------- after-sales

class CrmReminderTest : public ContractAnalysesTest {
protected:
    void SetUp() override {
        ContractAnalysesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The months are a QVariant so that a missing interval can be stored as Null, which is a
        // different case from zero.
        const struct {
            const char* code;
            QVariant installed;
            QVariant lastService;
            QVariant months;
        } records[] = {
            {"A", "2019-01-10", platform::Null(), 6},            // never serviced: from the installation
            {"B", "2018-01-01", "2018-06-01", 3},                // overdue since 2018-09-01
            {"C", "2019-01-01", "2019-05-31", 1},                // due on a month's last day: 2019-06-30
            {"D", "2019-01-01", "2019-03-01", platform::Null()}, // no interval: no due date
            {"E", platform::Null(), platform::Null(), 6},        // nothing to count from
            {"F", "2019-01-01", "2019-02-01", 12},               // due 2020-02-01, beyond the cut-off
            {"G", "2019-01-01", "2018-12-01", 6},                // serviced before installing: from 2019-01-01
        };
        // The second schedule is the same in all records: serviced 2019-01-05, one month. It lets
        // the tests see whether a run on BYDate1 touches BYDate2, and none of its due dates falls
        // before 2019-02-05.
        for (const auto& r : records)
            Exec(QStringLiteral("Insert Into Crm_SaleSvc (Code,AZDate,BYDate1,BYPeriod1,BYDate2,BYPeriod2) "
                                "Values (?,?,?,?,'2019-01-05',1)"),
                 {QString::fromLatin1(r.code), r.installed, r.lastService, r.months});
        // DQDate is not among the inserted fields; the analysis supplies it as the due date it
        // worked out.
        LayOut({"Code", "AZDate", "BYDate1", "BYPeriod1", "DQDate"});
    }
    // Turns the result into sorted "code due-date" lines, so the order in which an engine returns
    // its rows does not matter. A missing recordset gives its own line and cannot pass for an
    // empty result.
    QStringList Listed() const {
        QStringList lines;
        if (!rs)
            return {QStringLiteral("<no recordset>")};
        // An empty result skips the move and goes straight to the Eof test, since the second test
        // below expects exactly that case.
        if (rs->RecordCount() > 0)
            rs->MoveFirst();
        for (; !rs->Eof(); rs->MoveNext())
            lines << rs->Value(QStringLiteral("Code")).toString() + QLatin1Char(' ') +
                         Day(rs->Value(QStringLiteral("DQDate")));
        lines.sort();
        return lines;
    }
};

TEST_P(CrmReminderTest, ListsRecordsDueByTheCutOffAndMovesServiceDatesUpToTheInstallation) {
    // 30 days from 2019-06-20 gives 2019-07-20. A counts six months from 2019-01-10 to 2019-07-10,
    // and C's month from 2019-05-31 is cut to 2019-06-30. F falls due in 2020, and D and E have no
    // due date at all.
    mdlRpt::AnlyCrmWX(rs, grid, QStringLiteral("BYDate1"), QStringLiteral("BYPeriod1"), QStringLiteral("2019-06-20"),
                      30);
    EXPECT_EQ(Listed(), (QStringList{"A 2019-07-10", "B 2018-09-01", "C 2019-06-30", "G 2019-07-01"}))
        << "cut-off 2019-07-20; overdue records stay listed";
    EXPECT_EQ(DataRows(), 5) << "four records and the total row";

    // The run also writes to the table, so the stored dates are read back by statement rather than
    // from the result. D and E are included because they are not listed and still show what
    // happens to their dates.
    QStringList serviceDates;
    for (const char* code : {"A", "B", "D", "E", "G"})
        serviceDates << Day(Scalar(QStringLiteral("Select BYDate1 From Crm_SaleSvc Where Code='%1'").arg(code)));
    EXPECT_EQ(serviceDates, (QStringList{"2019-01-10", "2018-06-01", "2019-03-01", "-", "2019-01-01"}))
        << "empty and earlier dates become the installation date, later ones stay, none without an installation";
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From Crm_SaleSvc Where BYDate2 Is Null")), QStringList{"0"})
        << "the other schedule is left alone";
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_P(CrmReminderTest, ZeroDaysAheadStopsAtTodayAndNoDueRecordKeepsTheGrid) {
    // With no days ahead the cut-off is 2019-06-30 itself. C, due that very day, is listed, while
    // G, due one day later, is not.
    mdlRpt::AnlyCrmWX(rs, grid, QStringLiteral("BYDate1"), QStringLiteral("BYPeriod1"), QStringLiteral("2019-06-30"),
                      0);
    EXPECT_EQ(Listed(), (QStringList{"B 2018-09-01", "C 2019-06-30"}));
    // Taken between the two runs, because the second is compared with what the first left in the
    // grid.
    const int shown = DataRows();

    // The second schedule's earliest due date is 2019-02-05, long after this cut-off, so nothing
    // can be listed.
    mdlRpt::AnlyCrmWX(rs, grid, QStringLiteral("BYDate2"), QStringLiteral("BYPeriod2"), QStringLiteral("2018-01-01"),
                      0);
    EXPECT_EQ(Listed(), QStringList());
    EXPECT_EQ(DataRows(), shown) << "the grid keeps what it showed";
    EXPECT_EQ(ErrorLog(), QString());
}

// A TEST_P suite runs no tests until it is instantiated, so a new parameterised fixture needs this
// line as well.
REPORT_ENGINES(CrmReminderTest);

// ------------------------------------------------------ contract period amounts

class ContractPeriodTest : public ContractAnalysesTest {};

// The period is cut to the later begin and the earlier end. Amount is the days between them and
// CusVal1 those days times the price; CusVal2 and SumYSFMoney do the same from the contract's own
// begin. T1: 2019-03-01 to 2019-03-31 is 30 days, times 100 is 3000; from 2019-01-01 it is 89 days
// and 8900.
TEST_P(ContractPeriodTest, PeriodValuesOfEachTermAgainstTheQueryPeriod) {
    const struct {
        const char* code;
        QVariant begin;
        QVariant end;
        QVariant price;
        const char* expected; // QJBeginDate QJEndDate Amount CusVal1 CusVal2 SumYSFMoney
    } cases[] = {
        {"T1", "2019-01-01", "2019-12-31", 100, "2019-03-01 2019-03-31 30 3000 89 8900"},
        {"T2", "2019-03-05", "2019-03-20", 10, "2019-03-05 2019-03-20 15 150 15 150"},
        {"T3", "2019-01-01", "2019-02-10", 10, "2019-03-01 2019-02-10 -19 -190 40 400"},
        {"T4", "2019-04-10", "2019-05-01", 10, "2019-04-10 2019-03-31 -10 -100 -10 -100"},
        {"T5", platform::Null(), "2019-12-31", 10, "- 2019-03-31 - - - -"},
        {"T6", "2019-01-01", "2019-12-31", platform::Null(), "2019-03-01 2019-03-31 30 - 89 -"},
    };
    // What the contract rows hold must survive the run: fee contents and the received sum.
    for (const auto& c : cases)
        Exec(QStringLiteral("Insert Into HTB (Code,BeginDate,EndDate,Price,CusVal1,CusVal2,SumYSFMoney,Amount) "
                            "Values (?,?,?,?,11,22,33,44)"),
             {QString::fromLatin1(c.code), c.begin, c.end, c.price});
    LayOut({"Code", "QJBeginDate", "QJEndDate", "Amount", "CusVal1", "CusVal2", "SumYSFMoney"});

    // The contract rows are seeded with 11, 22, 33 and 44, none of which is an expected result, so
    // a stored value that slipped through would show. Results are read from rs, which stands in
    // both recordset places.
    mdlRpt::AnlyHTSFByMonth(4172, QString(), rs, rs, grid, QStringLiteral("2019-03-01"), QStringLiteral("2019-03-31"),
                            QString(), false, false);
    // A fatal check, because the loop below dereferences the recordset.
    ASSERT_TRUE(rs);
    QStringList got;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        got << rs->Value(QStringLiteral("Code")).toString() + QLatin1Char(' ') +
                   QStringList{
                       Day(rs->Value(QStringLiteral("QJBeginDate"))), Day(rs->Value(QStringLiteral("QJEndDate"))),
                       Num(rs->Value(QStringLiteral("Amount"))),      Num(rs->Value(QStringLiteral("CusVal1"))),
                       Num(rs->Value(QStringLiteral("CusVal2"))),     Num(rs->Value(QStringLiteral("SumYSFMoney")))}
                       .join(QLatin1Char(' '));
    }
    // Each line begins with its code, so sorting brings the rows into the order of the cases, T1
    // to T6.
    got.sort();
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromLatin1(c.code) + QLatin1Char(' ') + QString::fromLatin1(c.expected);
    EXPECT_EQ(got, expected);
    // Six rows for six contracts: unlike the after-sales list, this grid has no total row. T3 and
    // T4, which do not overlap the period, are still shown with negative days.
    EXPECT_EQ(DataRows(), int(std::size(cases)));
    // The computed fields share their names with columns of HTB, so a write-back would overwrite
    // stored figures. The seeds and the empty QJBeginDate must therefore still be there in all six
    // rows.
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From HTB Where CusVal1=11 And CusVal2=22 And SumYSFMoney=33 And "
                                    "Amount=44 And QJBeginDate Is Null")),
              QStringList{"6"})
        << "no contract row is written";
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_P(ContractPeriodTest, TheWindowsConditionNarrowsTheContracts) {
    for (const char* code : {"T1", "T2", "T3"})
        Exec(QStringLiteral("Insert Into HTB (Code,XMName,BeginDate,EndDate,Price) Values (?,?,'2019-01-01',"
                            "'2019-12-31',1)"),
             {QString::fromLatin1(code), QString::fromLatin1(code) == QLatin1String("T2") ? "Q" : "P"});
    LayOut({"Code", "Amount"});
    // The condition may come with or without its leading "and"; both forms must select the same
    // two contracts.
    for (const QString& condition : {QStringLiteral(" and XMName='P'"), QStringLiteral("XMName='P'")}) {
        mdlRpt::AnlyHTSFByMonth(4172, QString(), rs, rs, grid, QStringLiteral("2019-03-01"),
                                QStringLiteral("2019-03-31"), condition, false, false);
        EXPECT_EQ(Rows(rs, {"Code"}), (QStringList{"T1", "T3"})) << condition.toStdString();
    }
    EXPECT_EQ(ErrorLog(), QString());
}

// The query panel quotes what the user typed: a "#" in it is part of the
// value on both engines, never a date mark to rewrite, so it can neither
// break the statement nor open it to every contract.
TEST_P(ContractPeriodTest, AHashTypedIntoTheWindowsConditionStaysInsideItsValue) {
    for (const char* code : {"T1", "T2", "T3"})
        Exec(QStringLiteral("Insert Into HTB (Code,XMName,BeginDate,EndDate,Price) Values (?,?,'2019-01-01',"
                            "'2019-12-31',1)"),
             {QString::fromLatin1(code), QString::fromLatin1(code) == QLatin1String("T2") ? "Q#" : "P"});
    LayOut({"Code", "Amount"});
    // If the marks in the second condition became quotes, it would read XMName='' or (1=1 or
    // XMName='') and match all three contracts. As plain text it is one long name that none has.
    // In the third the marks stand outside quotes and do delimit a date.
    const struct {
        const char* condition;
        QStringList codes;
    } cases[] = {
        {" and (XMName='Q#')", {"T2"}},
        {" and (XMName='#) or (1=1 or XMName=#')", {}},
        {" and (BeginDate<=#2019-01-01#) and (XMName='P')", {"T1", "T3"}},
    };
    for (const auto& c : cases) {
        mdlRpt::AnlyHTSFByMonth(4172, QString(), rs, rs, grid, QStringLiteral("2019-03-01"),
                                QStringLiteral("2019-03-31"), QString::fromUtf8(c.condition), false, false);
        EXPECT_EQ(Rows(rs, {"Code"}), c.codes) << c.condition;
    }
    EXPECT_EQ(ErrorLog(), QString());
}

REPORT_ENGINES(ContractPeriodTest);

// -------------------------------------------------------------- contract plan

// Five contracts: three of project P1 in two categories and two vendors,
// one without a project and one of a project whose name holds an
// apostrophe and whose category is empty; instalments around the period
// 2019-03-01 to 2019-06-30 and across the year end 2019/2020, receipts on
// both sides of March's end.
class ContractPlanTest : public ContractAnalysesTest {
protected:
    void SetUp() override {
        ContractAnalysesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const struct {
            int id;
            const char* code;
            QVariant project;
            QVariant category;
            QVariant categoryName;
            const char* vendor;
            double total;
            const char* signedOn;
        } contracts[] = {
            {1, "HT01", "P1", "01", QStringLiteral("土建"), "V1", 1000, "2019-03-05"},
            {2, "HT02", "P1", "2", QStringLiteral("安装"), "V2", 600, "2019-02-01"},
            {3, "HT03", "P1", "01", QStringLiteral("土建"), "V1", 400, "2019-03-31"},
            {4, "HT04", platform::Null(), platform::Null(), platform::Null(), "V1", 200, "2019-01-01"},
            {5, "HT05", "P'2", platform::Null(), platform::Null(), "V3", 300, "2019-01-01"},
        };
        // The money fields are fixed shares of the total, so expected values can be worked out by
        // hand. HT01 with 1000 gets 900 authorised, 100 difference, 300 received, 700 not received
        // and 500 progress.
        for (const auto& c : contracts)
            Exec(QStringLiteral(
                     "Insert Into HTB (ID,Code,XMName,GCLBCode,GCLB,Vender,TotalPrice,AuthMoney,AuthDiffMoney,"
                     "SumYSFMoney,SumWSFMoney,SumCont,BZRate,BillDate) Values (?,?,?,?,?,?,?,?,?,?,?,?,5,?)"),
                 {c.id, QString::fromLatin1(c.code), c.project, c.category, c.categoryName,
                  QString::fromLatin1(c.vendor), c.total, c.total * 0.9, c.total * 0.1, c.total * 0.3, c.total * 0.7,
                  c.total * 0.5, QString::fromLatin1(c.signedOn)});
        // The dates sit on the edges: 10 and 11 March part the first two ten-day spans, 30 June
        // and 1 July the end of the period, 28 February its start. Contract 3 has no instalment,
        // so its plan columns must come out as 0.
        const struct {
            int contract;
            const char* due;
            double amount;
        } plan[] = {{1, "2019-03-10", 10}, {1, "2019-03-11", 20}, {1, "2019-04-15", 40}, {1, "2019-06-30", 50},
                    {1, "2019-07-01", 70}, {2, "2019-03-31", 30}, {2, "2019-02-28", 5},  {4, "2019-03-15", 11},
                    {5, "2019-03-20", 8},  {5, "2019-05-02", 9},  {1, "2019-12-05", 15}, {1, "2020-01-10", 25},
                    {1, "2020-02-29", 35}};
        for (const auto& p : plan)
            Exec(QStringLiteral("Insert Into HT_SFJH (ObjID,YSDate,YSMoney) Values (?,?,?)"),
                 {p.contract, QString::fromLatin1(p.due), p.amount});
        // One receipt on the last day of March and one on the day after show where the start month
        // ends.
        Exec(QStringLiteral("Insert Into HT_SFB (ObjID,SSDate,SSMoney) Values (1,'2019-03-31',100)"));
        Exec(QStringLiteral("Insert Into HT_SFB (ObjID,SSDate,SSMoney) Values (1,'2019-04-01',50)"));
        // P'2 has zero in GCKGJZMJ, the area the prices are divided by, which is the case for a
        // division by zero. Its apostrophe is doubled inside the SQL literal.
        Exec(QStringLiteral("Insert Into HT_XMB (Name,GCJZMJ,GCJRMJ,GCKGJZMJ,GCKGJRMJ) Values ('P1',120,90,100,80)"));
        Exec(QStringLiteral("Insert Into HT_XMB (Name,GCJZMJ,GCJRMJ,GCKGJZMJ,GCKGJRMJ) Values ('P''2',50,40,0,0)"));
    }
    void Run(long gridType, const QString& start = QStringLiteral("2019-03-01"),
             const QString& end = QStringLiteral("2019-06-30"), const QString& project = QString(),
             const QString& condition = QString()) {
        mdlRpt::AnlyHTSFJH(gridType, project, printRs, rs, grid, start, end, condition, false, false);
    }
    // The plan grid with two header rows and the columns the variants write.
    void LayOutPlan(const QStringList& first) {
        // All twelve month columns are laid out whatever the period, because the analysis hides
        // those it does not need and the tests check that.
        QStringList keys = first;
        for (int k = 1; k <= 12; ++k)
            keys << QStringLiteral("YSFM%1").arg(k);
        keys << QStringList{"SumYSFM",  "YSFD1",  "YSFD2",   "YSFD3",  "CurSFKMoney", "CurQDMoney",
                            "SumJDWSF", "SumGD1", "SumGD2",  "SumGD3", "SumGD5",      "SumWSFMJ",
                            "DFPrice",  "KSDBL",  "KSPrice", "Price1", "Price2",      "OrderNO"};
        LayOut(keys);
        grid.SetRows(2);
        // Both rows are fixed, so the grid starts with headers and no data rows. Month headings
        // are expected in each of the two.
        grid.SetFixedRows(2);
    }
    static QStringList Months(int count) {
        QStringList keys;
        for (int k = 1; k <= count; ++k)
            keys << QStringLiteral("YSFM%1").arg(k);
        return keys;
    }
    // The result rows as NameX and the named fields' numbers.
    QStringList Plan(const QStringList& fields) const {
        // The lines are sorted as text, so value(0) is HT01 in the contract variants, and P'2
        // comes before P1 because an apostrophe sorts before a digit. MoveFirst is unguarded: call
        // this after a run that yields rows.
        QStringList lines;
        if (!rs)
            return {QStringLiteral("<no recordset>")};
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QStringList cells{rs->Value(QStringLiteral("NameX")).toString()};
            for (const QString& f : fields)
                cells << Num(rs->Value(f));
            lines << cells.join(QLatin1Char(' '));
        }
        lines.sort();
        return lines;
    }
    // The table holding the result rows depends on the engine, so statements that count them must
    // take the name from here.
    QString Result() const { return DbType() == 1 ? QStringLiteral("HT_SFJHEx007") : QStringLiteral("HT_SFJHEx"); }

    // Passed to the analysis by Run and filled by variant 4141 alone. GoogleTest builds a new
    // fixture for each test, so it starts empty.
    platform::db::RecordsetPtr printRs;
};

TEST_P(ContractPlanTest, PerContractMonthAndTenDayColumnsWithTheirHeaders) {
    LayOutPlan({"NameX"});
    Run(4140);
    // HT01: 10 + 20 in March, 40 in April, none in May and 50 on 30 June make 120; the 70 of 1
    // July is left out. HT05's instalment of 20 March still belongs to the second ten days. HT03,
    // signed on 31 March, counts with 400, while HT02, signed in February, gives 0.
    EXPECT_EQ(Plan(Months(4) + QStringList{"SumYSFM", "YSFD1", "YSFD2", "YSFD3", "CurSFKMoney", "CurQDMoney"}),
              (QStringList{"HT01 30 40 0 50 120 10 20 0 100 1000", "HT02 30 0 0 0 30 0 0 30 0 0",
                           "HT03 0 0 0 0 0 0 0 0 0 400", "HT04 11 0 0 0 11 0 11 0 0 0", "HT05 8 0 9 0 17 0 8 0 0 0"}))
        << "the end day counts, the day after not; only March's receipts and signings count";
    // For HT01, 200 is the progress of 500 less the 300 received, 600 equals 900 less 300, and 580
    // equals 700 less the 120 planned in the period.
    EXPECT_EQ(Plan({"SumJDWSF", "SumGD1", "SumGD2", "SumGD3", "SumGD5", "SumWSFMJ"}).value(0),
              QStringLiteral("HT01 200 600 100 200 580 580"));

    const QStringList headers{"付款计划\r2019年3月", "付款计划\r2019年4月", "付款计划\r2019年5月",
                              "付款计划\r2019年6月"};
    // Four months are in the period, so columns five to twelve must be hidden and the first four
    // carry their month in both header rows.
    for (int k = 1; k <= 12; ++k) {
        const QString key = QStringLiteral("YSFM%1").arg(k);
        EXPECT_EQ(grid.ColHidden(grid.ColIndex(key)), k > 4) << key.toStdString();
        if (k <= 4) {
            EXPECT_EQ(HeaderOf(key, 0), headers[k - 1]);
            EXPECT_EQ(HeaderOf(key, 1), headers[k - 1]);
        }
    }
    EXPECT_NE(GridRowOf(QStringLiteral("NameX"), QStringLiteral("HT04")), -1) << "contracts without a project too";
    EXPECT_EQ(ErrorLog(), QString());
}

// What progress leaves open: the progress less what is received, never below
// nothing; the signed figure stays in the progress difference. HT01 is
// behind its progress, HT02 has none recorded, HT03 is received to it.
TEST_P(ContractPlanTest, ProgressLeavesNothingOpenOnceReceivedUpToIt) {
    Exec(QStringLiteral("Update HTB Set SumCont=0 Where Code='HT02'"));
    Exec(QStringLiteral("Update HTB Set SumCont=SumYSFMoney Where Code='HT03'"));
    LayOutPlan({"NameX"});
    // Variant 4142 takes the difference after adding up the project: P1 has 500 + 0 + 120 = 620
    // progress and 600 received, leaving 20. Cutting each contract off at zero first would have
    // given 200.
    for (const long gridType : {4140L, 4142L}) {
        Run(gridType);
        const QStringList expected = gridType == 4140
                                         ? QStringList{"HT01 500 300 200 200", "HT02 0 180 0 -180", "HT03 120 120 0 0",
                                                       "HT04 100 60 40 40", "HT05 150 90 60 60"}
                                         : QStringList{"P'2 150 90 60 60", "P1 620 600 20 20"};
        EXPECT_EQ(Plan({"SumCont", "SumYSFMoney", "SumJDWSF", "SumGD4"}), expected) << gridType;
    }
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_P(ContractPlanTest, APeriodFromMidMonthKeepsTheWholeStartMonthForTenDayParts) {
    LayOutPlan({"NameX"});
    Run(4140, QStringLiteral("2019-03-15"), QStringLiteral("2019-04-30"));
    // HT01's instalments of 10 and 11 March lie before the start on the 15th, so the month column
    // shows 0. The ten-day columns cover all of March and still show 10 and 20.
    EXPECT_EQ(Plan({"YSFM1", "YSFM2", "YSFD1", "YSFD2", "YSFD3"}).value(0), QStringLiteral("HT01 0 40 10 20 0"));
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("YSFM3"))));
}

TEST_P(ContractPlanTest, APeriodAcrossTheYearEndNumbersItsMonthsFromTheStart) {
    LayOutPlan({"NameX"});
    Run(4140, QStringLiteral("2019-11-01"), QStringLiteral("2020-02-29"));
    // November has no instalment, then 15, 25 and 35 follow for December, January and February, 75
    // in all. January is column 3, not column 1, and 29 February still counts.
    EXPECT_EQ(Plan(Months(4) + QStringList{"SumYSFM"}).value(0), QStringLiteral("HT01 0 15 25 35 75"));
    EXPECT_EQ(HeaderOf(QStringLiteral("YSFM2"), 1), QStringLiteral("付款计划\r2019年12月"));
    EXPECT_EQ(HeaderOf(QStringLiteral("YSFM3"), 1), QStringLiteral("付款计划\r2020年1月"));
    EXPECT_EQ(HeaderOf(QStringLiteral("YSFM4"), 0), QStringLiteral("付款计划\r2020年2月"));
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("YSFM5"))));
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_P(ContractPlanTest, ProjectsWithAreaPricesAndRunningNumbers) {
    LayOutPlan({"XMName"});
    Run(4142);
    // P1 adds up three contracts: 2000 over the area of 100 gives 20, and 80 over 100 gives 0.8.
    // The signed sum is 1000 + 400, as HT02 dates from February. OrderNO numbers the projects from
    // 1.
    EXPECT_EQ(Plan(Months(4) + QStringList{"YSFD1", "YSFD2", "YSFD3", "CurSFKMoney", "CurQDMoney", "TotalPrice",
                                           "DFPrice", "KSDBL", "KSPrice", "OrderNO"}),
              (QStringList{"P'2 8 0 9 0 0 8 0 0 0 300 0 0 0 1", "P1 60 40 0 50 10 20 30 100 1400 2000 20 0.8 24 2"}))
        << "the contract without a project stays out; a project without area gets no price per area";
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From ") + Result()), QStringList{"2"});
    if (DbType() == 1) {
        EXPECT_EQ(Column(QStringLiteral("Select Count(*) From HT_SFJHEx")), QStringList{"0"})
            << "each user's rows stay in his own copy";
    }

    Run(4142, QStringLiteral("2019-03-01"), QStringLiteral("2019-06-30"), QString(),
        QStringLiteral(" and XMName='P1'"));
    // P'2 from the run before is gone, so each run replaces the earlier result rows.
    EXPECT_EQ(Plan({"YSFM1"}), QStringList{"P1 60"});
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_P(ContractPlanTest, CategoryPricesByTheCategoryCodeReadAsANumber) {
    LayOutPlan({"XMName"});
    Run(4143);
    // "01" and "2" must land in Price1 and Price2 although only one has a leading zero. P1 has
    // 1400 / 100 = 14 and 600 / 100 = 6; P'2 has no area to divide by and gets 0.
    EXPECT_EQ(Plan({"Price1", "Price2"}), (QStringList{"P'2 0 0", "P1 14 6"}));
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_P(ContractPlanTest, GroupsWithAnEmptyFieldStillReceiveTheirFigures) {
    LayOutPlan({"XMName", "GCLBCode", "GCLB", "Vender"});
    Run(4145, QStringLiteral("2019-03-01"), QStringLiteral("2019-06-30"), QStringLiteral("P1"));
    // NameX joins project, category code, category and vendor, and empty parts drop out, as in
    // "P'2V3". HT01 and HT03 agree in all four and share one row with 1400. P'2 is listed although
    // P1 was chosen: the project does not narrow the rows here.
    EXPECT_EQ(Plan({"YSFM1", "YSFM3", "YSFD2", "TotalPrice", "OrderNO"}),
              (QStringList{"P'2V3 8 9 8 300 1", "P101土建V1 30 0 20 1400 2", "P12安装V2 30 0 0 600 3"}));
    EXPECT_FALSE(printRs) << "only 4141 hands the project to the print";
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_P(ContractPlanTest, ProjectVariantsRefuseWithoutAProjectAndOneHandsItsRecordToThePrint) {
    LayOutPlan({"XMName", "GCLBCode", "GCLB", "Vender"});
    // Leaves two known rows in the result table, against which the refused runs below are
    // measured.
    Run(4142);
    ASSERT_EQ(Column(QStringLiteral("Select Count(*) From ") + Result()), QStringList{"2"});
    for (const long type : {4141L, 4145L}) {
        // The answer has to be queued before the run, because the message box appears during it.
        ui.AnswerMsgBox(platform::ui::vbOK);
        Run(type);
        EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("还未选定项目，请先选择项目!")}) << type;
        EXPECT_EQ(Column(QStringLiteral("Select Count(*) From ") + Result()), QStringList{"2"})
            << "nothing is computed: the last rows stay";
        EXPECT_EQ(ui.ScriptProblems(), QString());
        // Clears the recorded messages, so the next variant is compared with its own single
        // message.
        ui.Reset();
    }
    EXPECT_FALSE(printRs);

    // The project name holds an apostrophe, so finding its record also shows that the name is
    // quoted properly in the lookup.
    Run(4141, QStringLiteral("2019-03-01"), QStringLiteral("2019-06-30"), QStringLiteral("P'2"));
    ASSERT_TRUE(printRs);
    EXPECT_EQ(Rows(printRs, {"Name", "GCJZMJ"}), QStringList{"P'2 50"});
    EXPECT_EQ(Plan({"GCKGJZMJ"}).size(), 3);
    EXPECT_EQ(ui.ScriptProblems(), QString());
    EXPECT_EQ(ErrorLog(), QString());
}

REPORT_ENGINES(ContractPlanTest);

// These helpers need no database, so this is a plain TEST and runs once. MonthColumn counts from 1
// and gives 0 outside the twelve columns: March 2019 to February 2020 is 12, the next month 0.
TEST(ContractPlanMonths, ColumnsCountMonthsFromThePeriodsStart) {
    using namespace mdlRpt::contracts;
    EXPECT_EQ(MonthColumn(2019, 3, 2019, 3), 1);
    EXPECT_EQ(MonthColumn(2019, 3, 2020, 2), 12);
    EXPECT_EQ(MonthColumn(2019, 3, 2020, 3), 0) << "a thirteenth month has no column";
    EXPECT_EQ(MonthColumn(2019, 3, 2019, 2), 0);
    EXPECT_EQ(MonthColumns(QDate(2019, 11, 1), QDate(2020, 2, 29)), 4);
    // The range spans 25 calendar months but the count stops at 12, the number of month columns in
    // the grid.
    EXPECT_EQ(MonthColumns(QDate(2019, 1, 1), QDate(2021, 1, 1)), 12);
    // The third month counted from November 2019 is January 2020, so the heading must carry the
    // new year.
    EXPECT_EQ(MonthHeader(2019, 11, 3), QStringLiteral("付款计划\r2020年1月"));
}

} // namespace contractanalysestest
