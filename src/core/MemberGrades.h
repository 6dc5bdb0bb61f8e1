#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace platform::db {
class DbGate11;
}

// A member's grade and discount follow the member's points; a bill opened
// for a member shows the member's summary.
namespace mdlSystem {

// Moves the member into the first grade (thresholds descending) whose
// threshold lies strictly below amount, writing the grade's name and its
// discount (Agio); the grades are loaded when the cache is empty. False when
// no grade applies (the member keeps its grade) or the statement failed. The
// statement runs on db, by default the account set.
bool UpdateMemGrade(long memberID, double amount);
bool UpdateMemGrade(platform::db::DbGate11& db, long memberID, double amount);

// "客户：<customer> 等级:<grade> 可用金额:<TotalJE> 可用积分:<TotalJF>" for a bill
// of type 46 or 47, member positioned on the member's row; memGrade (the bill
// header's grade) takes the row's MemGrade. Any other bill type gives an empty
// text and leaves memGrade alone.
QString GetMemInfoText(long orderType, const QString& customer, const platform::db::Recordset& member,
                       QString& memGrade);

// Reloads the member caches whose definition table was just written
// (Mem_Grade or Mem_YHType, in any letter case); other tables do nothing.
void ReloadMemberCachesAfterEdit(const QString& table);

} // namespace mdlSystem
