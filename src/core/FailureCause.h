#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

namespace core {

// The cause of a failed save as the user reads it. A connection the server
// dropped is said in words of its own, with what to do; the system's own
// (Chinese) descriptions stand as they are; a database engine's message
// becomes a general cause. The full description belongs in the error log.
QString FailureCauseForUser(const QString& description, bool connectionLost);

// The same for a failure of the connection's last statement.
QString FailureCauseForUser(const QString& description, const platform::db::DbGate11* db);

inline constexpr char16_t kConnectionLostCause[] =
    u"与数据库服务器的连接断开了，请确认服务器已开启、网络通畅后再操作一次，程序会自动重新连接，已录入的内容仍保留在窗口中。";

} // namespace core
