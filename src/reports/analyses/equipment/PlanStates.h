#pragma once

#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>

namespace platform::db {
class DbGate11;
}

// The states of maintenance (Equip_WXJH) and inspection (Equip_JYJH) plans.
// JHState grades how near the next due date is; 0 marks a plan these
// routines leave alone. Calendar plans (JHType 0) are graded by days to due,
// running-hours plans (JHType 1) by the hours run since the last work.
namespace mdlRpt {

// The plan states. A single plan is graded by these day bounds on both
// engines; the server's whole-table run takes 0-3 days as kDueToday and
// 4-10 days as kDueTomorrow.
enum PlanState : int {
    kPlanInactive = 0,
    kHoursWithinPeriod = 1,
    kOverdue = 2,
    kDueToday = 3,
    kDueTomorrow = 4,
    kDueWithinMonth = 5, // 2 to 30 days
    kDueLater = 6,       // above 30 days
    kHoursOverPeriod = 7,
};

// The state of a calendar plan due daysToDue calendar days from today.
int CalendarPlanState(qint64 daysToDue);

// Grades one plan and stores its state. rsPlan may hold the plan's row; when
// it holds none the row is read and handed back.
void UndateJHState(const QString& strTable, long lngID, platform::db::RecordsetPtr& rsPlan);
void UndateJHState(platform::db::DbGate11& db, const QString& strTable, long lngID, platform::db::RecordsetPtr& rsPlan);

// The running hours of the equipment since its last maintenance (for
// Equip_WXJH) or inspection (any other table); all runs count when there was
// none.
double GetSumHoursSinceLast(const QString& strTable, long& lngObjID);
double GetSumHoursSinceLast(platform::db::DbGate11& db, const QString& strTable, long lngObjID);

// Work done under an active plan on strDate: a calendar plan's last date
// becomes that date and its next date one period later; then its state is
// graded again.
void UpdatJHAllByID(const QString& strTable, const QString& strDate, long& lngID);
void UpdatJHAllByID(platform::db::DbGate11& db, const QString& strTable, const QString& strDate, long lngID);

// Grades every active plan of the table by its next date (the server with
// its coarser bounds), then refreshes the
// report tree's reminder marks under node 38.
void UpdateJHStateAll(const QString& strTable);
void UpdateJHStateAll(platform::db::DbGate11& db, const QString& strTable, const QDate& today);

} // namespace mdlRpt
