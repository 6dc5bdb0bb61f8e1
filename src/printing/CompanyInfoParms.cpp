/*
 * Fills the caller's map row by row in ID order, so entries inserted before an exception stay in
 * the map.
 */
#include "CompanyInfoParms.h"

#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

namespace printing {

void AddCompanyInfoParms(QVariantMap& parms, platform::db::DbGate11& db) {
    const auto info = db.OpenRs(QStringLiteral("Select * From Sys_Info Order By ID"));
    if (!info)
        throw platform::AppError(3704, db.ErrorText());
    for (; !info->Eof(); info->MoveNext()) {
        const QString key = QStringLiteral("l_") + info->Value(QStringLiteral("Code")).toString().toLower();
        if (parms.contains(key))
            throw platform::AppError(457, QStringLiteral("此键已经与该集合的一个元素相关联: ") + key);
        const QVariant& value = info->Value(QStringLiteral("Cont"));
        // A null Cont is stored as empty text, so its key still exists in the map.
        parms.insert(key, value.isNull() ? QString() : value.toString());
    }
}

} // namespace printing
