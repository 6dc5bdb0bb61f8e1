/*
 * Looks up one DBTblList row by its ID and copies five of its columns into the caller's variables,
 * each in a step of its own so that one failing column does not stop the rest.
 */
#include "DBTblInfo.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

namespace mdlSystem {

void GetDBTblInfo(long lID, QString& strTblName, bool& bAutoCode, QString& strPreCode, QString& strFormat,
                  QString& strDateField) {
    // Nothing is reported to the caller, who should preset the outputs and test them afterwards,
    // as EquipAutoBuildFS does with an empty table name.
    if (!core::gDbSys)
        return;
    const platform::db::RecordsetPtr rs =
        core::gDbSys->OpenRsParams(QStringLiteral("Select * From DBTblList Where ID=?"), {qlonglong(lID)});
    if (!rs || rs->Eof())
        return;
    // A Null column clears its output, whereas an unreadable one keeps it.
    const auto text = [&](const char* column, QString& out) {
        // A value that cannot be read leaves its output as the caller gave it.
        core::PassOver([&] {
            const QVariant value = rs->Value(QString::fromLatin1(column));
            out = value.isNull() ? QString() : value.toString();
        });
    };
    text("tblName", strTblName);
    // Likewise for the numbering flag.
    core::PassOver([&] { bAutoCode = core::NumberOf(rs->Value(QStringLiteral("AutoCode"))) != 0; });
    text("PreCode", strPreCode);
    text("Format", strFormat);
    text("DateField", strDateField);
}

} // namespace mdlSystem
