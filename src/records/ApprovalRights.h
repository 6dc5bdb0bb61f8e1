#pragma once

#include <QString>

// Who may decide (pass or reject) the waiting step of a record beyond being
// named for it: a user who holds the approval right (审核, operation 5) of the
// record type's command, the record's own maker too. Being named as a next
// approver is no right by itself: the previous approver may name anybody,
// the maker included.
namespace mdlDoc {

// The command whose rights govern the records of a type: the command the
// window was opened with, else the type's own (DBTblList.MsgID); for a bill
// kind (an OrderList GridType) the command of its bill type, which may be
// none (0); else the rights of the record lists (RecordList).
long RecordTypeRightsID(long dbID, long msgID);

// Why the logged-in user may not decide the waiting step of a record of the
// type, in the user's words; empty when he may.
QString StepDecisionRefusal(long dbID, long msgID);

} // namespace mdlDoc
