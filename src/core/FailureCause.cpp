#include "FailureCause.h"

#include "platform/db/DbGate11.h"

namespace core {

namespace {

bool HasChinese(const QString& text) {
    for (const QChar ch : text)
        if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF)
            return true;
    return false;
}

} // namespace

QString FailureCauseForUser(const QString& description, bool connectionLost) {
    if (connectionLost)
        return QString::fromUtf16(kConnectionLostCause);
    if (HasChinese(description))
        return description;
    return QStringLiteral("数据库未能完成这次保存，详细原因已写入错误日志。");
}

QString FailureCauseForUser(const QString& description, const platform::db::DbGate11* db) {
    return FailureCauseForUser(description, db && db->ConnectionLost());
}

} // namespace core
