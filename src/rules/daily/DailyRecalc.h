#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// Values that age with the calendar, recalculated at most once a day when
// their list opens, and on demand: employees' ages and years of service
// (RS_Employee) and the lease state of premises (HT_ZWB).
namespace mdlSystem {

// The recalculation of a list's table ("rs_employee", "ht_zwb"; any other
// table has none). Unless forced, it runs only when the table's marker (the
// account-set parameter "RSAutoCalcAge" or "HT_ZWBCalc") does not hold
// today's date: missing, unreadable, another day. The marker is stored, as
// an ISO date, only after a run that succeeded. Forced, the outcome is shown.
void AutoCalcByTable(const QString& strTableName, bool bForce);

// Ages from the birthday and, for employees in service ("在职"), years of
// service from the entry date, as completed years up to today; a missing
// date leaves the value empty. One transaction; true when it was written.
bool RSAutoCalcAge();

// Every premises let out or rented in becomes "未租"; those let under a
// lease running now (begin < now < end) with HTSFType 1 become "出租".
// One transaction; true when it was written.
bool HTZWAutoCalc();

// The notice command: sets the default cursor and does nothing else.
QVariant ProcSendMsg(platform::grid::GridControl& grid, platform::db::Recordset* rs);

} // namespace mdlSystem
