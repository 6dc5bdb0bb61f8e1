// An end date kept in step with a start date and a period, and the employee
// fields filled from an employee code.
#include "ClickRules.h"
#include "FieldEvents.h"

#include "controls/ControlItems.h"
#include "controls/DateText.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"

namespace mdlControl {

using namespace rules::events;

// Sets DateN to DateL plus Period counted in PeriodUnit. Each early return leaves DateN as it was:
// no DateN field, a missing or non-positive period, no readable start date, or a unit word other
// than the four below.
void CalcDateN(ControlItems& ctrlItems) {
    ControlItem* from = Optional(ctrlItems, "DateL");
    ControlItem* unit = Optional(ctrlItems, "PeriodUnit");
    ControlItem* to = Optional(ctrlItems, "DateN");
    ControlItem* period = Optional(ctrlItems, "Period");
    const double count = period ? core::LeadingNumber(period->Text()) : 0;
    const QString word = unit ? unit->Text() : QString();
    if (!to || count <= 0)
        return;
    const QDateTime start = from ? controls::ReadDate(from->Text()) : QDateTime();
    if (!start.isValid())
        return;
    // Years, months and days move by the count rounded half to even, so 2.5 months move 2; hours
    // keep the fraction, so 1.5 hours add 5400 seconds.
    const qint64 n = qint64(core::RoundHalfEven(count));
    QDateTime end;
    // QDate's month and year steps fall on the target month's last day.
    if (word == QStringLiteral("年"))
        end = start.addYears(int(n));
    else if (word == QStringLiteral("月"))
        end = start.addMonths(int(n));
    else if (word == QStringLiteral("日"))
        end = start.addDays(n);
    else if (word == QStringLiteral("小时"))
        end = start.addSecs(qint64(count * 3600));
    else
        return;
    to->SetText(controls::DateToText(end));
}

// Returns true once a row with this code was found and both fill steps have run. No row gives
// false without a log entry; a std::exception is logged with the code and also gives false.
bool UpdateCtrlByEmpCode(ControlItems& ctrlItems, const QString& code) {
    bool found = false;
    try {
        const auto rs = BoundRows(AccountSet(), QStringLiteral("Select * From RS_Employee Where Code=?"), {code});
        if (rs->Eof())
            return false;
        DropStep([&] { PutText(ctrlItems, "EmpMan", ColumnText(*rs, "Name")); });
        DropStep([&] { PutText(ctrlItems, "DepartMent", ColumnText(*rs, "NewDepartMent")); });
        found = true;
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog("mdlControl", QStringLiteral("UpdateCtrlByEmpCode"), code, QString::fromUtf8(e.what()));
    }
    return found;
}

} // namespace mdlControl
