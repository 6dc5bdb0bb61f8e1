// The merged statements run on a small fixture on both engines: the rows a
// period, a condition and a sub-query select are the ones meant.
#include "ReportEnginesFixture.h"

#include "reports/ReportSql.h"

namespace {

// Merges conditions into stored SELECTs and executes the result, so a statement that an engine
// rejects or reads differently fails here even when its text looks right. SetUp empties HTB and
// puts in four contracts whose dates lie on and around the edges of February 2026. A case gets its
// condition from PanelCondition or AnniversaryCondition, or writes it by hand, and passes it with
// a stored SELECT to Run, which returns the values read. The engine under test enters through
// DbType(), which the panels also carry so that their date literals suit it.
class ReportSqlEnginesTest : public reportstest::ReportEngines {
protected:
    void SetUp() override {
        ReportEngines::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any statement is sent.
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec(QStringLiteral("Delete From HTB"));
        Exec(QStringLiteral("Delete From HT_SFB"));
        const struct {
            int id;
            const char* code;
            const char* vender;
            const char* billDate;
        } contracts[] = {
            {901, "R-01", "甲公司", "2026-02-01 00:00:00"},
            {902, "R-02", "乙公司#1", "2026-02-28 23:30:00"}, // late on the month's last day
            {903, "R-03", "丙公司", "2026-03-01 00:00:00"},
            {904, "R-04", "it's where", "2026-01-31 12:00:00"},
        };
        for (const auto& c : contracts)
            Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, Vender, BillDate, GroupID) Values (?, ?, ?, ?, ?, 0)"),
                 {c.id, QString::fromUtf8(c.code), QString::fromUtf8(c.code), QString::fromUtf8(c.vender),
                  QDateTime::fromString(QString::fromLatin1(c.billDate), QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        Exec(QStringLiteral("Insert Into HT_SFB (ObjID, SSMoney, SSDate) Values (901, 10, ?)"),
             {QDateTime(QDate(2026, 2, 3), QTime(0, 0))});
    }
    QStringList Run(const QString& stored, const QString& condition) {
        // No group restriction and no grid sort are passed, so the stored text and the condition
        // alone decide the rows.
        return Column(reports::MergeStatement(stored, condition, {}, QString(), DbType()));
    }
};

TEST_P(ReportSqlEnginesTest, AMonthKeepsItsLastDaysRows) {
    reports::PanelValues panel;
    panel.conType = 1;
    panel.dateCode = QStringLiteral("BillDate");
    panel.year = 2026;
    panel.period = 2;
    panel.dbType = DbType();
    // The period runs up to, but not including, 1 March: R-02 at 23:30 on the 28th is in, R-03 at
    // midnight on 1 March is out.
    EXPECT_EQ(Run(QStringLiteral("Select Code From HTB Order By Code"), *reports::PanelCondition(panel)),
              (QStringList{QStringLiteral("R-01"), QStringLiteral("R-02")}));
}

TEST_P(ReportSqlEnginesTest, ConditionsLandInTheOuterStatementAndTypedTextStaysText) {
    // The sub-query has its own WHERE and ORDER BY; the condition belongs to
    // the outer statement. A typed "#" and quote stay part of the value.
    const QString stored = QStringLiteral(
        "Select H.Code From HTB H Where H.ID In (Select ID From HTB Where Vender<>'where' ) Order By H.Code");
    EXPECT_EQ(Run(stored, QStringLiteral(" and (H.Vender = '乙公司#1')")), QStringList{QStringLiteral("R-02")});
    EXPECT_EQ(Run(stored, QStringLiteral(" and (H.Vender = 'it''s where')")), QStringList{QStringLiteral("R-04")});
}

TEST_P(ReportSqlEnginesTest, ARangeAndAGroupedStatementRun) {
    reports::PanelValues panel;
    panel.conType = 0;
    panel.dateCode = QStringLiteral("BillDate");
    panel.start = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
    // One second before 1 March is 2026-02-28 23:59:59, so the closed range leaves out R-03.
    panel.end = QDateTime(QDate(2026, 3, 1), QTime(0, 0)).addSecs(-1);
    panel.dbType = DbType();
    const QString condition = *reports::PanelCondition(panel);
    EXPECT_EQ(Run(QStringLiteral("Select Count(*) From HTB"), condition), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Run(QStringLiteral("Select Vender, Count(*) As SumCount From HTB Group By Vender Order By Vender"),
                  condition + QStringLiteral(" and (Code='R-01')")),
              QStringList{QStringLiteral("甲公司")});
}

TEST_P(ReportSqlEnginesTest, AnniversariesOf29FebruaryRunInEveryYear) {
    Exec(QStringLiteral("Delete From RS_Employee"));
    Exec(QStringLiteral("Insert Into RS_Employee (Code, Name, birthday) Values ('E1', '闰日', ?)"),
         {QDateTime(QDate(2000, 2, 29), QTime(0, 0))});
    Exec(QStringLiteral("Insert Into RS_Employee (Code, Name, birthday) Values ('E2', '元旦', ?)"),
         {QDateTime(QDate(1990, 1, 10), QTime(0, 0))});
    Exec(QStringLiteral("Insert Into RS_Employee (Code, Name, birthday) Values ('E3', '冬天', ?)"),
         {QDateTime(QDate(1991, 12, 10), QTime(0, 0))});
    const QString stored = QStringLiteral("Select Code From RS_Employee Order By Code");
    // 29 February counts as 229 and lies within 226 to 301; E2 with 110 and E3 with 1210 do not.
    EXPECT_EQ(Run(stored, reports::AnniversaryCondition(QStringLiteral("birthday"), 3, QDate(2026, 2, 26))),
              QStringList{QStringLiteral("E1")});
    // 25 December plus 30 days is 24 January, so the condition wraps: from 1225 on, or up to 124.
    // E2 with 110 passes, E3 with 1210 fits neither half.
    EXPECT_EQ(Run(stored, reports::AnniversaryCondition(QStringLiteral("birthday"), 30, QDate(2026, 12, 25))),
              QStringList{QStringLiteral("E2")});
}

REPORT_ENGINES(ReportSqlEnginesTest);

} // namespace
