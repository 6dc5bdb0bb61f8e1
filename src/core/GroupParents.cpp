/*
 * Climbs a group table one query per level, from a group towards its top-level ancestor. The list
 * builder repeats the single-row look-up, feeding each parent back in as the next ID, until it
 * gets 0; a stored 0, a missing row and a failed query therefore end the climb alike.
 */
#include "GroupParents.h"

#include "ErrorLog.h"
#include "Numbers.h"
#include "platform/db/DbGate11.h"

#include <QSet>

namespace mdlIndex {

using platform::db::DbGate11;

QString GetParentIndexS(DbGate11* db, long id, const QString& table) {
    QString list;
    // Holding the start ID from the outset catches a group that is its own parent.
    QSet<long> seen{id};
    QString name;
    long parent = core::IntegerOf(GetParentID(db, id, table, name));
    while (parent != 0) {
        if (seen.contains(parent)) {
            mdlFile::WriteErrorLog("mdlIndex", "GetParentIndexS", table,
                                   QStringLiteral("分组 %1 的上级链循环").arg(id));
            break;
        }
        seen.insert(parent);
        list += QLatin1Char(',') + QString::number(parent);
        parent = core::IntegerOf(GetParentID(db, parent, table, name));
    }
    // Drops the leading comma: ",9,5,1" becomes "9,5,1", and an empty list stays empty.
    return list.mid(1);
}

QVariant GetParentID(DbGate11* db, long id, const QString& table, QString& name) {
    try {
        const platform::db::RecordsetPtr rs =
            db ? db->OpenRs(QStringLiteral("Select ParentID,Name From ") + table + QStringLiteral(" Where ID=") +
                                QString::number(id),
                            2, 3, 3, 300)
               : nullptr;
        if (!rs || rs->RecordCount() < 1)
            return QVariant();
        const QVariant result(core::NumberOf(rs->Value(0)));
        const QVariant text = rs->Value(QStringLiteral("Name"));
        name = text.isValid() && !text.isNull() ? text.toString() : QString();
        return result;
    } catch (...) {
        return QVariant();
    }
}

} // namespace mdlIndex
