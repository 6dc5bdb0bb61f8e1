/*
 * Maps an edition and its hotel flag to a resource table and a display noun, tests names against
 * fixed rules, and hands out the open database connection.
 */
#include "PlainNames.h"

#include <QRegularExpression>
#include <QStringList>

namespace frontdesk {

bool IsPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

QString ResourceTable(long softID, bool isHotel)
{
    // The flag outranks the edition: 24 with the flag set gives Hotel.
    if (isHotel || softID == 21)
        return QStringLiteral("Hotel");
    if (softID == 22)
        return QStringLiteral("CY_Table");
    if (softID == 24)
        return QStringLiteral("YL_Hotel");
    return QStringLiteral("YL_SP");
}

QString ResourceNoun(long softID, long isHotel) {
    // Tested before the flag, so 22 keeps its own noun even for a flagged room, unlike in
    // ResourceTable.
    if (softID == 22)
        return QStringLiteral("餐桌");
    if (softID == 21 || softID == 24 || isHotel == 1)
        return QStringLiteral("房间");
    return QStringLiteral("手牌");
}

bool IsResourceTable(const QString& name)
{
    // Kept in lower case because the name is lowered before the lookup.
    static const QStringList tables{QStringLiteral("hotel"), QStringLiteral("cy_table"), QStringLiteral("yl_hotel"),
                                    QStringLiteral("yl_sp")};
    return tables.contains(name.toLower());
}

} // namespace frontdesk

#include "core/Connections.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

namespace frontdesk {

platform::db::DbGate11& AccountSet()
{
    // Checked here so that callers can use the reference without a null test.
    if (!core::gDbAdo)
        throw platform::AppError(91, QStringLiteral("未设置对象变量"));
    return *core::gDbAdo;
}

} // namespace frontdesk
