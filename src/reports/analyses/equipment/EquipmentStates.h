#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// The equipment row kept in step with the records saved about it: its
// accumulated depreciation, its use state during repair and inspection, the
// maintenance marks of its running records and its inspection dates. They
// fill no result table and show nothing; a failure is written to the error
// log and leaves the caller's save standing. Each runs on the account set
// unless a connection is given (a save passes its own).
namespace mdlRpt {

// SumZJVal := the sum of the equipment's Equip_ZJDetail.CurMonthZJVal (0
// without rows). A failure passes to the caller.
void UpdateEquipSumZJF(long& lngID);
void UpdateEquipSumZJF(platform::db::DbGate11& db, long lngID);

// "在修"/"在检" mark an equipment in good order as under repair or
// inspection; any other state returns it to good order.
void UpdateEquipMentState(const QString& strState, long lngID);
void UpdateEquipMentState(platform::db::DbGate11& db, const QString& strState, long lngID);

// The record number goes into BY1 ("一保") or BY2 ("二保") of the running
// records that start on the day of strDate, after its earlier marks were
// cleared. With lngFlag 1 the number and level come from the equipment's
// repair record of that day (none: nothing changes) and the level is handed
// back.
void UpdateEquipYXBY(long lngFlag, long lngID, QString strBillCode, QString& strBYType, const QString& strDate);
void UpdateEquipYXBY(platform::db::DbGate11& db, long lngFlag, long lngID, QString strBillCode, QString& strBYType,
                     const QString& strDate);

// The equipment takes the inspection plan's last and next dates and its
// period ("1年"); plan 0 or a missing plan changes nothing.
void UpdateEquipMentJYDate(long lngID, long& lngJHID);
void UpdateEquipMentJYDate(platform::db::DbGate11& db, long lngID, long lngJHID);

} // namespace mdlRpt
