#include "controls/GroupTreeKeys.h"

#include "core/Numbers.h"

#include <QStringList>

namespace mdlIndex {

QString GetTempNodeKey(const QString& key) { return key + QChar(13) + QLatin1Char('T'); }

} // namespace mdlIndex

namespace controls::grouptree {

long KeyID(const QString& key) {
    qsizetype digits = 0;
    while (digits < key.size() && key.at(digits).isDigit() && key.at(digits).unicode() < 128) ++digits;
    return digits == 0 ? 0 : key.left(digits).toLong();
}

QString GroupKey(long id) { return QString::number(id) + QLatin1Char('K'); }

QString NormalizedIDList(const QString& idList) {
    QStringList ids;
    for (const qlonglong id : core::IDsInList(idList)) ids.append(QString::number(id));
    // A list that held no number at all limits to no group rather than to none.
    if (ids.isEmpty() && !idList.trimmed().isEmpty()) return QStringLiteral("0");
    return ids.join(QLatin1Char(','));
}

} // namespace controls::grouptree
