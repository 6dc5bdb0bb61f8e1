#pragma once

#include <QString>

#include <vector>

namespace platform::db {
class DbGate11;
}

namespace records {

struct DeletedTab;

// What other records still hold of a record that is about to be deleted:
// for a client or supplier the contracts and bills made out to it, which
// would be left naming a party that is gone; for any record the bills its
// property tabs file under it, which carry stock and money of their own and
// are never deleted behind the user's back. One text listing them
// ("合同6份、单据3张"); empty when nothing holds the record, or the record
// cannot be read.
QString RecordReferences(platform::db::DbGate11& db, const QString& table, long recordID,
                         const std::vector<DeletedTab>& tabs);

} // namespace records
