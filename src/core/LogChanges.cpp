/*
 * Uses the log's row ID as a bookmark: a caller takes the highest ID first and later asks for the
 * newest row above it that carries one of its codes. Both results start out neutral, 0 or the
 * empty text, and stay so when no row is found.
 */
#include "LogChanges.h"

#include "PassOver.h"
#include "SqlLookupSupport.h"

#include "platform/db/DbGate11.h"

#include <QDateTime>

namespace core {

qlonglong LastLogRow(platform::db::DbGate11* db) {
    qlonglong last = 0;
    LoggedSteps("mdlSystem", QStringLiteral("LastLogRow")).Run([&] {
        const auto rs = db ? db->OpenRs(QStringLiteral("Select Max(ID) From Sys_Log")) : nullptr;
        if (rs && !rs->Eof())
            last = rs->Value(0).toLongLong();
    });
    return last;
}

QString ChangedSince(platform::db::DbGate11* db, qlonglong mark, const QStringList& codes) {
    QString who;
    LoggedSteps("mdlSystem", QStringLiteral("ChangedSince")).Run([&] {
        if (!db || codes.isEmpty())
            return;
        // The statement has two places for codes, filled from the two ends of the list; a list of
        // one code fills both with it.
        const auto rs = db->OpenRsParams(
            QStringLiteral("Select Top 1 LoginUserName, ComputerName, OccurTime From Sys_Log Where ID>? And "
                           "(BillCode=? Or BillCode=?) Order By ID Desc"),
            {mark, codes.first(), codes.last()});
        if (!rs || rs->Eof())
            return;
        const QString computer = ValueText(rs->Value(1));
        const QDateTime time = rs->Value(2).toDateTime();
        who = QStringLiteral("修改人：") + ValueText(rs->Value(0)) +
              (computer.isEmpty() ? QString() : QStringLiteral("（") + computer + QStringLiteral("）"));
        // Without a valid time the text ends after the user and computer.
        if (time.isValid())
            who += QStringLiteral("，修改时间：") + time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    });
    return who;
}

} // namespace core
