/*
 * Looks for a payment with the same owner, code and day, and lets the user decide only when the
 * code is empty. True means the row is to be skipped, as ImportRecords does.
 */
#include "MemberPayments.h"

#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QTime>

namespace mdlIO {

bool IsExistMemPay(platform::db::DbGate11& db, qlonglong ownerID, const QDate& day, const QString& code,
                   const QString& memberCode, const QString& memberName) {
    const auto paid = db.OpenRsParams(
        QStringLiteral("Select ID From Mem_Pay Where ObjID=? And Code=? And JFDate>=? And JFDate<=?"),
        {ownerID, code, QDateTime(day, QTime(0, 0, 0)), QDateTime(day, QTime(23, 59, 59))});
    // A query that yields no recordset is treated like one without rows: the import goes on.
    if (!paid || paid->Eof())
        return false;
    if (!code.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("编码【") + code + QStringLiteral("】已经存在，不能重新导入"),
                             platform::ui::vbExclamation);
        return true;
    }
    // Any answer other than OK, such as closing the box, blocks the row.
    return platform::ui::MsgBox(QStringLiteral("会员编码【") + memberCode + QStringLiteral("】,名称【") + memberName +
                                    QStringLiteral("】在【") + day.toString(QStringLiteral("yyyy-MM-dd")) +
                                    QStringLiteral("】已经有过一次缴费记录，单机确定继续导入，单机取消取消导入"),
                                platform::ui::vbOKCancel) != platform::ui::vbOK;
}

} // namespace mdlIO
