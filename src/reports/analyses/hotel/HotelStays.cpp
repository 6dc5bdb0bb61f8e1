// The stays of a period with their room charges and the goods consumed.
#include "HotelAnalyses.h"

#include "admin/HotelBillingParms.h"
#include "grid/mdlGridExPaged.h"
#include "platform/grid/GridControl.h"
#include "reports/analyses/AnalysisFrame.h"
#include "reports/analyses/PeriodBounds.h"

#include <QRegularExpression>

namespace mdlRpt {

using namespace frame;
using platform::db::RecordsetPtr;

namespace {

// The start day's check-out time plus the grace minutes: a stay that ran
// past it continues into the period. Empty parameters: the start of the day.
QDateTime ContinuationCutOff(const QDate& day) {
    QTime checkOut;
    for (const char* format : {"H:mm:ss", "H:mm", "H:m"}) {
        checkOut = QTime::fromString(admin::gHotelJFParm[1].trimmed(), QString::fromLatin1(format));
        if (checkOut.isValid())
            break;
    }
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+(\\.\\d+)?)"));
    const QRegularExpressionMatch grace = leadingNumber.match(admin::gHotelJFParm[3]);
    const double minutes = grace.hasMatch() ? grace.captured(1).toDouble() : 0;
    return QDateTime(day, checkOut.isValid() ? checkOut : QTime(0, 0)).addSecs(qint64(minutes * 60));
}

const QString kStayColumns = QStringLiteral("Select Code,BillCode,BillDate,EndDate,Customer,");
const QString kStayGroups = QStringLiteral(" Group By BillCode ,BillDate,EndDate,Code,IsRoom,Customer");

} // namespace

void AnlyHotel(RecordsetPtr& rs, platform::grid::GridControl& grid, const QString& start, const QString& end,
               bool showSubtotals, bool showTotal) {
    Trap trap("AnlyHotel", {}, Trap::After::Continue);
    // A period that cannot be read or a query that fails leaves no stays
    // of an earlier period on show.
    const auto showNone = [&] {
        rs.reset();
        grid.SetRows(grid.FixedRows());
    };
    Period period;
    if (!trap.Step([&] { period = PeriodOf(start, end); }) || !period.from.isValid()) {
        showNone();
        return;
    }
    // A stay opened exactly at the start is a new stay only, never also a continuing one.
    const QString sql =
        kStayColumns +
        QStringLiteral("'房费' As CLName ,1 As KFAmount, 0 As SumAmount, Sum(SumP) As SumPrice ,'新开房' As MemoF From "
                       "v_HotelXF Where IsRoom=1 And BillDate>=? And BillDate<?") +
        kStayGroups + QStringLiteral(" UNION ") + kStayColumns +
        QStringLiteral("'房费' As CLName ,1 As KFAmount, 0 As SumAmount, Sum(SumP) As SumPrice ,'续住房' As MemoF From "
                       "v_HotelXF Where IsRoom=1 And BillDate<? And (EndDate>=? Or EndDate Is Null)") +
        kStayGroups + QStringLiteral(" UNION ") + kStayColumns +
        QStringLiteral("'商品消费' As CLName ,0 As KFAmount, Sum(Amount) As SumAmount, Sum(SumP) As SumPrice ,'商品消费' "
                       "As MemoF From v_HotelXF Where IsRoom=0 And XFDate>=? And XFDate<?") +
        kStayGroups;
    trap.Step([&] {
        rs.reset();
        rs = OpenOrRaise(sql, {period.from, period.before, period.from, ContinuationCutOff(period.from.date()),
                               period.from, period.before});
    });
    if (!rs) {
        showNone();
        return;
    }
    trap.Step([&] { mdlGridEx::LoadGridByRsSum(grid, *rs, showSubtotals, showTotal, true, 0, 0, 0); });
}

} // namespace mdlRpt
