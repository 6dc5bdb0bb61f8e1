/*
 * Checks the helpers the analyses share, first as plain text functions and then against both
 * database engines. The text cases cover conditions, date literals, years and numbers without a
 * database. The engine cases run on the emptied account set of AnalysisTest: they drive the error
 * trap step by step, run the joined update forms on a work table and its per-user copy, and select
 * bills by the literals checked earlier. The last case registers the stock and finance analyses,
 * runs some that must leave the grid untouched, and resets the registry afterwards.
 */
#include "AnalysisFixture.h"

#include "core/SqlWorkTables.h"
#include "platform/base/AppError.h"
#include "reports/analyses/AnalysisFrame.h"
#include "reports/analyses/StockAnalyses.h"
#include "reports/AnalysisDispatch.h"

namespace analysestests {

using analysestest::AnalysisTest;
using namespace mdlRpt::frame;

TEST(AnalysisFrameTextTest, ConditionsDatesAndYears) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Text comes out in lower case, quoted values included, and blank text stays empty so that no
    // dangling "and" is added. A condition without a leading "and" gets one; the Andrew case pins
    // that a text beginning with those three letters gets none.
    for (const Case& c : {Case{"", ""}, Case{"   ", ""}, Case{" AND CKName='总仓' ", "  and ckname='总仓'"},
                          Case{"CKName='ABC'", " and ckname='abc'"}, Case{"Andrew=1", "  andrew=1"}})
        EXPECT_EQ(NormaliseCondition(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // A time of midnight is dropped and single digits are padded, so both spellings give one
    // literal. Only with the second argument does a bare day become 23:59:59; a time already given
    // is kept.
    EXPECT_EQ(DateLiteral("2026-02-01 00:00:00"), "#2026-02-01#");
    EXPECT_EQ(DateLiteral("2026-2-1"), "#2026-02-01#");
    EXPECT_EQ(DateLiteral("2026-02-28", true), "#2026-02-28 23:59:59#") << "a day alone ends the period at its end";
    EXPECT_EQ(DateLiteral("2026-02-28 12:30:00", true), "#2026-02-28 12:30:00#");
    // Text after a valid date must raise an error, because the literal is placed straight into a
    // statement.
    EXPECT_THROW(DateLiteral("2026-02-01# Or 1=1 Or #"), platform::AppError);

    platform::ui::ScriptedUi ui;
    EXPECT_EQ(YearOf(" 2026 "), 2026);
    EXPECT_TRUE(ui.Shown().empty());
    // Each refused year shows one message and returns no value, which gives the count of 2 below;
    // the valid year showed none.
    EXPECT_FALSE(YearOf("2026 Or 1=1"));
    EXPECT_FALSE(YearOf("二〇二六"));
    EXPECT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(PlainNumber(1250.5), "1250.5");
    EXPECT_EQ(PlainNumber(-30), "-30");
    EXPECT_EQ(PlainNumber(100), "100");
}

class AnalysisFrameTest : public AnalysisTest {};

TEST_P(AnalysisFrameTest, TheTrapSkipsResumableErrorsAndLogsTheOthers) {
    int ran = 0;
    // The numbers are the errors this run may pass over. 3265 is among them, so the step counts as
    // done and nothing is logged; 5 is not, so it is logged with its context and ends the run.
    Trap ending("AnlyTest", {381, 3265});
    EXPECT_TRUE(ending.Step([] { throw platform::AppError(3265, "项目不存在"); }));
    EXPECT_FALSE(ending.Step([] { throw platform::AppError(5, "无效的过程调用"); }, QStringLiteral("ctx")));
    EXPECT_FALSE(ending.Step([&] { ++ran; })) << "an ended run runs no further step";
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(ErrorLog().contains("mdlRptAnlyTest(ctx) Err(5)")) << ErrorLog().toStdString();
    EXPECT_TRUE(ErrorLog().contains("无效的过程调用"));
    EXPECT_FALSE(ErrorLog().contains("项目不存在"));

    // With After::Continue an error outside the list is still logged, with the extra hint, but
    // later steps run. This is the only difference from the first trap.
    Trap going("AnlyGoing", {457, 3265}, Trap::After::Continue, QStringLiteral("可能有数据字段溢出"));
    EXPECT_TRUE(going.Step([] { ExecOrRaise("Insert Into NoSuchTable (A) Values (1)"); }));
    EXPECT_TRUE(going.Step([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(going.Logged(), 1);
    EXPECT_TRUE(ErrorLog().contains("可能有数据字段溢出"));

    // A query that did not open gives a loop no row to spin on.
    int rows = 0;
    ForEachRow(Open("Select * From NoSuchTable"), [&](platform::db::Recordset&) { ++rows; });
    EXPECT_EQ(rows, 0);
}

// Statements in the one form the analyses write, run on each engine: date
// literals at the bounds, the joined update with its NULL-safe match, and
// values with apostrophes bound.
TEST_P(AnalysisFrameTest, StatementFormsRunOnBothEngines) {
    Exec("Delete From Anly_CKCJB");
    // Row A has no model and no colour, so it matches its copy only through the Is Null parts of
    // the join.
    Exec("Insert Into Anly_CKCJB (CLCode,Unit,XHType,Color,QCAmount) Values ('A','个',Null,Null,1)");
    Exec("Insert Into Anly_CKCJB (CLCode,Unit,XHType,Color,QCAmount) Values ('B','个','M','红',2)");
    core::gUserID = 7;
    // User 7 and the suffix "2" give the table name that the statements below spell out, so
    // changing either one breaks them.
    const QString copy = mdlSystem::GetUserTmpTable("Anly_CKCJB", true, "2");
    ASSERT_EQ(copy, "Anly_CKCJB0072");
    Exec(QStringLiteral("Update %1 Set BQAmountIn=QCAmount*10").arg(copy));
    // Added after the copy was taken, so C has no partner there and must come through both updates
    // unchanged.
    Exec("Insert Into Anly_CKCJB (CLCode,Unit,XHType,QCAmount) Values ('C','个','X',3)"); // in the target only

    struct Form {
        const char* statement;
        const char* check;
        const char* expected;
    };
    // The copy holds QCAmount times 10, so A brings 1 * 10 = 10 and B 2 * 10 = 20. The second form
    // writes another column, so it cannot pass on the first one's result.
    const Form forms[] = {
        {"update Anly_CKCJB a, Anly_CKCJB0072 b set a.BQAmountIn=b.BQAmountIn where (a.CLCode=b.CLCode Or (a.CLCode Is "
         "Null And b.CLCode Is Null)) And (a.XHType=b.XHType Or (a.XHType Is Null And b.XHType Is Null)) And "
         "(a.Color=b.Color Or (a.Color Is Null And b.Color Is Null))",
         "Select CLCode, BQAmountIn From Anly_CKCJB Order By CLCode", "A 10|B 20|C 0"},
        {"update Anly_CKCJB set BQAmountOut=b.BQAmountIn From Anly_CKCJB a ,Anly_CKCJB0072 b where a.CLCode=b.CLCode",
         "Select CLCode, BQAmountOut From Anly_CKCJB Order By CLCode", "A 10|B 20|C 0"},
    };
    for (const Form& f : forms) {
        Exec(QString::fromUtf8(f.statement));
        QStringList got;
        const auto rows = core::gDbAdo->OpenRs(QString::fromUtf8(f.check));
        ASSERT_TRUE(rows) << core::gDbAdo->ErrorText().toStdString();
        // A NULL amount reads as 0, which is how C shows when it was never updated.
        for (; !rows->Eof(); rows->MoveNext())
            got << rows->Value(0).toString() + QLatin1Char(' ') + QString::number(rows->Value(1).toDouble());
        EXPECT_EQ(got.join(QLatin1Char('|')), QString::fromUtf8(f.expected)) << f.statement;
    }

    Exec("Delete From JXC_IOCK");
    // D1 lies exactly on the lower bound, D2 falls in the evening of the last day, and D3 is at
    // the first moment after it. D2 is found only because the end literal carries 23:59:59.
    Bill("D1", 41, "2026-02-01");
    Bill("D2", 41, "2026-02-28 18:00:00", QStringLiteral("O'Brien"));
    Bill("D3", 41, "2026-03-01");
    const QString period = QStringLiteral("Select Code From JXC_IOCK Where BillDate >= %1 And BillDate <= %2 Order By Code")
                               .arg(DateLiteral("2026-02-01 00:00:00"), DateLiteral("2026-02-28", true));
    EXPECT_EQ(Column(period), (QStringList{"D1", "D2"}));
    EXPECT_EQ(Column(QStringLiteral("Select Code From JXC_IOCK Where BillDate < %1").arg(DateLiteral("2026-02-01"))),
              QStringList{});
    EXPECT_EQ(core::gDbAdo->OpenRsParams("Select Code From JXC_IOCK Where Customer=?", {QStringLiteral("O'Brien")})
                  ->Value(0)
                  .toString(),
              "D2");
}

// These analyses are registered and report success, yet give no statement and leave the row that
// was in the grid beforehand.
TEST_P(AnalysisFrameTest, EmptyEntriesChangeNothing) {
    LayOut({"CLCode"});
    grid.SetRows(3);
    grid.SetTextMatrix(1, 1, "keep");
    mdlRpt::RegisterStockFinanceAnalyses();
    for (long number : {5026L, 5029L, 5035L, 5074L}) {
        ASSERT_TRUE(reports::HasAnalysis(number));
        QVariantMap options;
        QVariantMap result;
        platform::db::RecordsetPtr head;
        reports::AnalysisArgs args{number, rs, grid, "2026-01-01", "2026-01-31", "2026", nullptr, QString(), QString(),
                                   QString(), QStringLiteral("CLCode,Unit,CLName,XHType "), options, false, false, 30, "2026-01-31", result, head,
                                   QString()};
        EXPECT_TRUE(reports::RunAnalysis(args));
        EXPECT_TRUE(args.statement.isEmpty());
    }
    mdlRpt::ProcZCJT("2026-01-31 10:00:00", QString());
    EXPECT_FALSE(rs);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), "keep");
    reports::ResetAnalyses();
}

REPORT_ENGINES(AnalysisFrameTest);

} // namespace analysestests
