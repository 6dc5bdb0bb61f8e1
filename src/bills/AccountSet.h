#pragma once
#include "platform/db/DbGate11.h"

namespace bills {

// The open account set's connection; raises (object closed) when none is open.
platform::db::DbGate11& AccountSet();
// A query on the account set with bound values; raises with the connection's
// error text when it fails.
platform::db::RecordsetPtr Query(const QString& sql, const QVariantList& params = {});
// A statement on the account set with bound values; raises when it fails.
void Execute(const QString& sql, const QVariantList& params = {});
// The statement run once for each list of values, as one; raises when a run fails.
void ExecuteEach(const QString& sql, const std::vector<QVariantList>& rows);

} // namespace bills
