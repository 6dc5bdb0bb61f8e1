// After-sales service due dates: one schedule's next service (last service
// plus its interval in months) listed when it falls on or before a cut-off.
#include "ContractAnalyses.h"

#include "../AnalysisFrame.h"
#include "../PeriodBounds.h"

#include "grid/mdlGridExPaged.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QRegularExpression>

namespace mdlRpt {

using namespace frame;

namespace {

// The column names go into the statements as they stand.
void RequirePlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("字段名不正确：") + name);
}

} // namespace

void AnlyCrmWX(RecordsetPtr& rs, GridControl& grid, const QString& serviceDate, const QString& intervalMonths,
               const QString& today, long daysAhead) {
    const ProgressCaption progress(QStringLiteral("正在计算"));
    Trap trap("AnlyCrmWX", {381, 3265});
    QString statement;
    QString cutOff;
    trap.Step([&] {
        RequirePlainName(serviceDate);
        RequirePlainName(intervalMonths);
        cutOff = DateLiteral(DateTimeOf(today).date().addDays(daysAhead).toString(QStringLiteral("yyyy-MM-dd")));
    });
    // A schedule never starts before the installation: an empty or earlier
    // service date becomes the installation date, in the stored records.
    statement = QStringLiteral("Update Crm_SaleSvc Set %1 = AZDate Where %1<AZDate Or %1 Is Null").arg(serviceDate);
    trap.Step([&] { ExecOrRaise(statement); }, statement);
    const QString due = Db().DBType == 1 ? QStringLiteral("dateadd(Month,%1,%2)").arg(intervalMonths, serviceDate)
                                         : QStringLiteral("dateadd('m',%1,%2)").arg(intervalMonths, serviceDate);
    statement = QStringLiteral("select *,%1 As DQDate from v_Crm_SaleSvc  Where %1  <= %2").arg(due, cutOff);
    trap.Step(
        [&] {
            rs = OpenOrRaise(statement);
            if (rs->RecordCount() > 0)
                mdlGridEx::LoadGridByRsSum(grid, *rs, false, true, true, 0, 0, 0);
        },
        statement);
}

} // namespace mdlRpt
