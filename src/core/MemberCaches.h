#pragma once

#include "core/clsCalcParm.h"

// The member discount caches of the open account set, keyed by the row's
// ID followed by "K", in the order of their queries.
namespace rules {

// Discount types (Mem_YHType): name = Name, Value = Agio (a double, the
// leading number of its text), Code = YHType as text.
extern CalcParmDictionary gDicYHType;
// Grades (Mem_Grade), thresholds descending: name = Name, Value = Data (the
// threshold, a double), Code = Agio as text.
extern CalcParmDictionary gDicMemGrade;

// Both caches empty again (tests).
void ResetMemberCaches();

} // namespace rules

namespace mdlSystem {

// Empties gDicYHType and reloads it from the account set. A failure (a
// failed query, a row without a Name) is logged under "InitYHType" and ends
// the load, keeping the entries added before it.
void InitYHType();

// The same for gDicMemGrade from Mem_Grade, logged under "InitMemGrade".
void InitMemGrade();

} // namespace mdlSystem
