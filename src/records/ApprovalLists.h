#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantHash>

namespace platform::db {
class DbGate11;
}

// The two lists that show approval work across record types: the flow list
// OA_FlowAuthList (one row per record and flow, a copy of the record's
// approval state, written by every approval step) and the review list
// HT_Auth (one row per record of a type that needs approval, written when
// the input form saves such a record).
namespace mdlDoc {

// Whether the record may be submitted: not when its flow-list row shows it
// past step 1 (the user is told why). A failing read raises.
bool IsCanSubmitAuth(platform::db::DbGate11& db, long objID, long dbID);

// Writes the record's row of the flow list from the record as it stands
// after the approval step (a recordset on it): created with its start date
// when missing, every other column rewritten. An approval column the
// record's table lacks (a bill header keeps no step or next approvers) takes
// the step's value from stepValues. False when the row could not be written
// (logged).
bool AddEditOAAuth(platform::db::DbGate11& db, platform::db::Recordset& record, const QString& orderCaption, long dbID,
                   long flowID, const QString& authEdManList, const QVariantHash& stepValues = {});

// Writes the record's row of the review list from the saved record: its
// type, caption, table, maker, date (now when it has none), content and
// file details, with a new, highest ID on every write.
void AddEditAuthList(long orderType, const QString& orderCaption, const QString& tableName,
                     platform::db::Recordset& record);

} // namespace mdlDoc
