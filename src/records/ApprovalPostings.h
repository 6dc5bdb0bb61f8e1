#pragma once

#include "platform/base/AppError.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace platform::db {
class DbGate11;
}

// What the pass that finishes a record's flow carries into other records:
// equipment quantities and amounts, the asset rows of registrations,
// movements and transfers, a contract's totals after a payment, the audited
// flag of a bill. The approval step runs it inside its own transaction, so a
// posting that fails undoes the pass as well.
namespace mdlDoc {

// An error of the postings, already written to the error log under
// "SaveAuthInfoOneAfter"; the caller undoes the pass and logs nothing more.
class PostingFailed : public platform::AppError {
public:
    using platform::AppError::AppError;
};

// The postings of the record type; false when one of them could not be
// written (the database's reason is left in the connection's ErrorText).
// Throws PostingFailed for a document whose asset list cannot be read or an
// equipment document that is gone.
bool SaveAuthInfoOneAfter(platform::db::DbGate11& db, long dbID, const QString& tableName, long recordID);

// The IDs of a list of asset rows as stored (MXList: "12,15", ",12,15"):
// empty items between commas are passed over; an item that is not a whole
// number makes the whole list unreadable (nullopt).
std::optional<QVector<qlonglong>> ParseIDList(const QString& list);

// Who brings a contract's totals up to date after one of its payments
// passed (the field rules register it); without one nothing is updated.
using ContractTotalsUpdater = std::function<bool(platform::db::DbGate11& db, long contractID, long paymentID)>;
void SetContractTotalsUpdater(ContractTotalsUpdater updater);

} // namespace mdlDoc
