#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// Who may decide (pass or reject) the waiting step of a record beyond being
// named for it: a user who holds the approval right (审核, operation 5) of the
// record type's command, and never the record's own maker. Being named as a
// next approver is no right by itself: the previous approver may name
// anybody, the maker included.
namespace mdlDoc {

// The command whose rights govern the records of a type: the command the
// window was opened with, else the type's own (DBTblList.MsgID); for a bill
// kind (an OrderList GridType) the command of its bill type, which may be
// none (0); else the rights of the record lists (1133).
long RecordTypeRightsID(long dbID, long msgID);

// The maker (BillMan) of the record; empty when it has none or cannot be read.
QString RecordMaker(platform::db::DbGate11& db, const QString& tableName, long recordID);

// Why the logged-in user may not decide the waiting step of a record of the
// type made by maker, in the user's words; empty when he may.
QString StepDecisionRefusal(long dbID, long msgID, const QString& maker);

} // namespace mdlDoc
