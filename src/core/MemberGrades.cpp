/*
 * Chooses a member's grade from the cached grade table and writes it to the member's row, builds
 * the member summary for two bill types, and refreshes a cache after its table was edited. The
 * choice of grade relies on the cache keeping its thresholds in descending order.
 */
#include "MemberGrades.h"

#include "MemberCaches.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"

namespace mdlSystem {

bool UpdateMemGrade(long memberID, double amount) { return UpdateMemGrade(core::AccountSetDb(), memberID, amount); }

bool UpdateMemGrade(platform::db::DbGate11& db, long memberID, double amount) {
    // A load that yields no entries leaves the count at 0, so the next call queries again.
    if (rules::gDicMemGrade.Count() == 0)
        InitMemGrade();
    for (const clsCalcParm& grade : rules::gDicMemGrade.Items()) {
        // With thresholds 1000, 500 and 0, an amount of exactly 500 passes over the first two and
        // takes the grade at 0.
        if (amount > grade.Value.toDouble())
            return db.ExecSqlParams(QStringLiteral("Update Member Set YHAgio=?, MemGrade=? Where ID=?"),
                                    {core::LeadingNumber(grade.Code), grade.name, qlonglong(memberID)});
    }
    return false;
}

QString GetMemInfoText(long orderType, const QString& customer, const platform::db::Recordset& member,
                       QString& memGrade) {
    if (orderType != 46 && orderType != 47)
        return QString();
    memGrade = core::ValueText(member.Value(QStringLiteral("MemGrade")));
    return QStringLiteral("客户：") + customer + QStringLiteral(" 等级:") + memGrade + QStringLiteral(" 可用金额:") +
           core::ValueText(member.Value(QStringLiteral("TotalJE"))) + QStringLiteral(" 可用积分:") +
           core::ValueText(member.Value(QStringLiteral("TotalJF")));
}

void ReloadMemberCachesAfterEdit(const QString& table) {
    if (table.compare(QLatin1String("Mem_Grade"), Qt::CaseInsensitive) == 0)
        InitMemGrade();
    else if (table.compare(QLatin1String("Mem_YHType"), Qt::CaseInsensitive) == 0)
        InitYHType();
}

} // namespace mdlSystem
