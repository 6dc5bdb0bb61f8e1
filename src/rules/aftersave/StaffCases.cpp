#include "AfterSaveCases.h"

#include "core/Clock.h"
#include "core/Numbers.h"

#include <QDate>
#include <QDateTime>

namespace rules::aftersave {

// The employee's overtime less time off of the month the save happens in.
void AttendanceCase(CaseSteps& steps, const AfterSaveCall& call) {
    const QDate today = core::Today();
    const QDate monthStart(today.year(), today.month(), 1);
    steps.Run([&] {
        const double days = OwnerSum(steps, QStringLiteral("RS_KQB"), call.objID, QStringLiteral("JBDays-TXDays"),
                                     QStringLiteral(" And TXDate>=? And TXDate<?"),
                                     {monthStart.startOfDay(), monthStart.addMonths(1).startOfDay()});
        steps.Exec(QStringLiteral("Update RS_Employee Set HSTxDays=? Where ID=?"), {days, qlonglong(call.objID)});
    });
}

// The vendor's total score and last grading date from its newest grading;
// score columns the table lacks add nothing.
void VendorGradeCase(CaseSteps& steps, const AfterSaveCall& call) {
    steps.Run([&] {
        const auto newest = NewestRow(steps, QStringLiteral("VEN_GRADE"), call.objID, QStringLiteral("GradeDate"));
        if (!newest)
            return;
        double total = 0;
        for (int n = 0; n <= 15; ++n) {
            const QString column = QStringLiteral("Grade%1").arg(n);
            if (newest->HasField(column))
                total += RowNumber(*newest, column);
        }
        steps.Exec(QStringLiteral("Update Pub_Vender Set SumGrade=?, LastGradeDate=? Where ID=?"),
                   {total, CopiedValue(*newest, QStringLiteral("GradeDate")), qlonglong(call.objID)});
    });
}

} // namespace rules::aftersave
