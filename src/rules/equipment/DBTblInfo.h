#pragma once

#include <QString>

namespace mdlSystem {

// The definition of a record type (its DBTblList row in the configuration
// database, core::gDbSys): table name, auto-code flag, code prefix, number
// format and date field. Without a row the outputs keep what they held; a
// value that cannot be read leaves only its own output unchanged.
void GetDBTblInfo(long lID, QString& strTblName, bool& bAutoCode, QString& strPreCode, QString& strFormat,
                  QString& strDateField);

} // namespace mdlSystem
