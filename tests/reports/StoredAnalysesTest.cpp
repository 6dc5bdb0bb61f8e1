// Every stored analysis of the edition runs on both engines, merged with
// its own panel's default period and the sort of its grid type, and every
// reminder and analysis the shell names exists.
#include "ReportEnginesFixture.h"

#include "grid/mdlGridExMarks.h"
#include "reports/ReportSql.h"

namespace {

// Run once per engine through the REPORT_ENGINES line at the end; the fixture opens gDbSys, which
// holds the analysis list, and gDbAdo, which holds the data.
class StoredAnalysesTest : public reportstest::ReportEngines {};

// Builds each stored statement the way a panel would and opens it on gDbAdo. Only the opening is
// checked, not the rows that come back.
TEST_P(StoredAnalysesTest, EveryStoredStatementRunsWithItsPeriod) {
    // A row whose BuildType is NULL is left out as well, since NULL<>1 is not true in SQL.
    const auto rows = core::gDbSys->OpenRs(
        QStringLiteral("Select ID, Name, SqlQuery, SqlConType, DateCode, IsTip, TipDays, GridType From AnlyList "
                       "Where BuildType<>1 Order By ID"));
    ASSERT_TRUE(rows);
    int run = 0;
    for (; !rows->Eof(); rows->MoveNext()) {
        const QString stored = rows->Value(QStringLiteral("SqlQuery")).toString();
        // Skipped before the counter, so entries without a statement do not help reach the minimum
        // below.
        if (stored.trimmed().isEmpty())
            continue;
        reports::PanelValues panel;
        panel.conType = rows->Value(QStringLiteral("SqlConType")).toInt();
        panel.dateCode = rows->Value(QStringLiteral("DateCode")).toString();
        panel.isTip = rows->Value(QStringLiteral("IsTip")).toInt();
        // A NULL or zero TipDays reads as 0 and becomes 1, so a reminder has a period of at least
        // one day.
        panel.tipDays = std::max(1, rows->Value(QStringLiteral("TipDays")).toInt());
        panel.today = QDate(2026, 2, 14);
        panel.start = QDateTime(QDate(2026, 1, 15), QTime(0, 0));
        // One second before midnight of the 15th is 2026-02-14 23:59:59, so the period closes with
        // the whole of panel.today.
        panel.end = QDateTime(QDate(2026, 2, 15), QTime(0, 0)).addSecs(-1);
        panel.year = 2026;
        panel.period = 2;
        panel.dbType = DbType();
        // A panel that yields no condition merges an empty text instead of failing.
        const QString sql =
            reports::MergeStatement(stored, reports::PanelCondition(panel).value_or(QString()), {},
                                    mdlGridEx::GetGridOrderBySql(rows->Value(QStringLiteral("GridType")).toInt(),
                                                                 false, QString()),
                                    DbType());
        const auto rs = core::gDbAdo->OpenRs(sql);
        // EXPECT rather than ASSERT, so one failing statement is reported by name and the loop
        // goes on to the rest.
        EXPECT_TRUE(rs) << rows->Value(QStringLiteral("Name")).toString().toStdString() << ": " << sql.toStdString()
                        << ": " << core::gDbAdo->ErrorText().toStdString();
        ++run;
    }
    // Keeps the test from passing on an empty or nearly empty list: at least 16 statements must
    // have been tried.
    EXPECT_GT(run, 15);
}

TEST_P(StoredAnalysesTest, TheAnalysesOthersNameAreThere) {
    // The reminder folder of the plan commands, the reminders and the
    // analyses whose numbers carry behaviour in the window.
    const QStringList ids{QStringLiteral("38"),   QStringLiteral("6032"), QStringLiteral("6036"),
                          QStringLiteral("202"),  QStringLiteral("310"),  QStringLiteral("519"),
                          QStringLiteral("2417"), QStringLiteral("5119"), QStringLiteral("5313"),
                          QStringLiteral("6041"), QStringLiteral("6051")};
    for (const QString& id : ids) {
        const auto rs = core::gDbSys->OpenRs(QStringLiteral("Select IsTip, GridType From AnlyList Where ID=") + id);
        // The values are read right below, so a missing number has to end the test here.
        ASSERT_TRUE(rs && !rs->Eof()) << id.toStdString();
        if (id == QLatin1String("38") || id == QLatin1String("6032") || id == QLatin1String("6036"))
            EXPECT_EQ(rs->Value(0).toInt(), 1) << id.toStdString();
        else
            EXPECT_GT(rs->Value(1).toInt(), 0) << id.toStdString();
    }
    const auto rights = core::gDbAdo->OpenRs(
        QStringLiteral("Select PermString From Sys_Permission Where RoleID=100004 And UserID=2"));
    ASSERT_TRUE(rights && !rights->Eof());
    // The bars on both sides make it a whole entry; a longer number such as 15313 would not match.
    EXPECT_TRUE(rights->Value(0).toString().contains(QStringLiteral("|5313|")));
}

REPORT_ENGINES(StoredAnalysesTest);

} // namespace
