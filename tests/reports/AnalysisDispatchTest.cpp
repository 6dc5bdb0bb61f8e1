// The fixed analyses by number: a registered number runs its procedure with
// the window's arguments, an unregistered one runs nothing.
#include "reports/AnalysisDispatch.h"

#include "platform/grid/GridControl.h"

#include <gtest/gtest.h>

namespace {

// The registry outlives the test and the procedures refer to the test's locals, so it is emptied
// at both ends: before, to drop earlier registrations, and after, so that no procedure is left
// with dangling references.
TEST(AnalysisDispatchTest, RunsTheRegisteredProcedureOfANumberOnly) {
    reports::ResetAnalyses();
    platform::db::RecordsetPtr rs;
    platform::db::RecordsetPtr head;
    QVariantMap result;
    platform::grid::GridControl grid;
    std::vector<QString> calls;
    // Records the arguments it was given and answers through dicResult, the way the caller gets
    // its values back.
    reports::RegisterAnalysis(63, [&](reports::AnalysisArgs& args) {
        calls.push_back(args.year + QLatin1Char('|') + args.grouping);
        args.dicResult.insert(QStringLiteral("Total"), 3);
    });
    reports::RegisterAnalysis(519, [&](reports::AnalysisArgs& args) { calls.push_back(QStringLiteral("519 ") + args.year); });

    // The values follow the order of the struct's fields. The result map is bound by reference, so
    // Total shows up in the local variable.
    reports::AnalysisArgs args{63,   rs,        grid,   QString(), QString(), QStringLiteral("2026"), nullptr, QString(),
                               QString(), QString(), QStringLiteral("CLCode,Unit,CLName,XHType "), {}, false, false,
                               30, QString(), result, head, QString()};
    EXPECT_TRUE(reports::RunAnalysis(args));
    EXPECT_EQ(result.value(QStringLiteral("Total")).toInt(), 3);
    args.analysisNumber = 519;
    EXPECT_TRUE(reports::RunAnalysis(args));
    args.analysisNumber = 54;
    EXPECT_FALSE(reports::RunAnalysis(args)) << "a number nobody registered runs nothing";
    reports::UnregisterAnalysis(63);
    args.analysisNumber = 63;
    EXPECT_FALSE(reports::RunAnalysis(args));
    // Two entries for four runs: the refused ones called nothing.
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("2026|CLCode,Unit,CLName,XHType "), QStringLiteral("519 2026")}));
    reports::ResetAnalyses();
}

} // namespace
