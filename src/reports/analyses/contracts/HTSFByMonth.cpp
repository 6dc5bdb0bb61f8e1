// Contract amounts for a period: the part of each contract's term inside the
// period, its days and amount at the contract's day price, and the days and
// amount from the contract's start to the end of that part.
#include "ContractAnalyses.h"

#include "../AnalysisFrame.h"
#include "../PeriodBounds.h"

#include "core/SqlText.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExPaged.h"
#include "platform/db/DbGate11.h"

#include <QStringList>

namespace mdlRpt {

using namespace frame;

namespace {

// The six period values. The contract table's CusVal1, CusVal2 and
// SumYSFMoney hold fee contents and the received sum, and every user shares
// its rows, so the values are computed per query rather than stored.
const QStringList& PeriodColumns() {
    static const QStringList columns{QStringLiteral("QJBeginDate"), QStringLiteral("QJEndDate"),
                                     QStringLiteral("Amount"),      QStringLiteral("CusVal1"),
                                     QStringLiteral("CusVal2"),     QStringLiteral("SumYSFMoney")};
    return columns;
}

QString PeriodSelect(const QString& from, const QString& to) {
    const bool server = Db().DBType == 1;
    const QString begin = server ? QStringLiteral("(Case When BeginDate<%1 Then %1 Else BeginDate End)").arg(from)
                                 : QStringLiteral("IIf(BeginDate<%1,%1,BeginDate)").arg(from);
    const QString end = server ? QStringLiteral("(Case When EndDate>%1 Then %1 Else EndDate End)").arg(to)
                               : QStringLiteral("IIf(EndDate>%1,%1,EndDate)").arg(to);
    const QString day = server ? QStringLiteral("day") : QStringLiteral("'d'");
    const QString days = QStringLiteral("DATEDIFF(%1,%2,%3)").arg(day, begin, end);
    const QString sinceStart = QStringLiteral("DATEDIFF(%1,BeginDate,%2)").arg(day, end);
    return QStringLiteral("%1 As QJBeginDate,%2 As QJEndDate,%3 As Amount,%3*Price As CusVal1,%4 As CusVal2,"
                          "%4*Price As SumYSFMoney")
        .arg(begin, end, days, sinceStart);
}

// The columns of v_HTB other than the period values, which the query gives anew.
QString ViewColumns() {
    const RecordsetPtr shape = OpenOrRaise(QStringLiteral("Select * From v_HTB Where 1=0"));
    QStringList columns;
    for (int i = 0; i < shape->FieldCount(); ++i) {
        const QString name = shape->FieldAt(i).name;
        if (!PeriodColumns().contains(name, Qt::CaseInsensitive))
            columns << name;
    }
    return columns.join(QLatin1Char(','));
}

QString WherePart(const QString& condition) {
    QString text = condition.trimmed();
    if (text.isEmpty())
        return QString();
    text =
        (text.left(3).toLower() == QLatin1String("and") ? QStringLiteral(" Where 1=1 ") : QStringLiteral(" Where ")) +
        text;
    // Only date literals change for the server: a "#" the user typed sits
    // inside a quoted value and stays part of it.
    if (Db().DBType == 1)
        text = core::DateLiteralsForServer(text);
    return text;
}

} // namespace

void AnlyHTSFByMonth(long gridType, const QString& /*project*/, RecordsetPtr& /*rsPrint*/, RecordsetPtr& rs,
                     GridControl& grid, const QString& start, const QString& end, const QString& condition,
                     bool showSubtotals, bool showTotal) {
    const ProgressCaption progress(QStringLiteral("正在分析合同应收付款"));
    Trap trap("AnlyHTSFByMonth", {381, 3265});
    QString statement;
    trap.Step(
        [&] {
            // Day counts are differences of calendar dates: the period's days without their time.
            const QString from = DateLiteral(DateTimeOf(start).date().toString(QStringLiteral("yyyy-MM-dd")));
            const QString to = DateLiteral(DateTimeOf(end).date().toString(QStringLiteral("yyyy-MM-dd")));
            statement = QStringLiteral("Select ") + ViewColumns() + QLatin1Char(',') + PeriodSelect(from, to) +
                        QStringLiteral(" From v_HTB") + WherePart(condition) +
                        mdlGridEx::GetGridOrderBySql(gridType, true, QString());
        },
        statement);
    trap.Step(
        [&] {
            rs = OpenOrRaise(statement);
            mdlGridEx::LoadGridByRsSum(grid, *rs, showSubtotals, showTotal, true, 0, 0, 0);
        },
        statement);
}

} // namespace mdlRpt
