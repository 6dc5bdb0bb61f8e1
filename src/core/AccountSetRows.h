#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace rules {

// The rows of a query on the open account set (core::gDbAdo). Raises
// platform::AppError when no account set is open or the query fails (with
// the engine's reason), for the caller's trap to log.
platform::db::RecordsetPtr OpenAccountSetRows(const QString& sql);

} // namespace rules
