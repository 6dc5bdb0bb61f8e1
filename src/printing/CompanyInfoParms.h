#pragma once

#include <QVariantMap>

namespace platform::db {
class DbGate11;
}

namespace printing {

// Adds the company information of the account set to a print's parameters:
// "l_" followed by the lower-cased Code of every Sys_Info row, its Cont as
// text. Raises when the rows cannot be read, or when a key is already there
// (two codes equal apart from letter case): which of the two rows a template
// would show cannot be told, so the print stops rather than guess.
void AddCompanyInfoParms(QVariantMap& parms, platform::db::DbGate11& db);

} // namespace printing
