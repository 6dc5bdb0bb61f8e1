#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

namespace core {

// What lies behind a failed read or write, as far as the engine's or the
// file system's own words tell it (a dropped connection is told by the
// connection itself, not by words).
enum class StorageFault {
    Other,
    DiskFull,
    ReadOnly, // a read-only file, file system or transaction, or no right to write
    Damaged,  // the account set's file or a table's pages cannot be read as written
};

// The kind of failure an engine (SQLite, PostgreSQL) or a file operation
// described in its own, English words.
StorageFault StorageFaultOf(const QString& description);

// The cause of a failed save as the user reads it. A connection the server
// dropped, a full disk, a read-only or damaged account set are said in words
// of their own, with what to do; the system's own (Chinese) descriptions
// stand as they are; any other engine message becomes a general cause. The
// full description belongs in the error log.
QString FailureCauseForUser(const QString& description, bool connectionLost);

// The same for a failure of the connection's last statement.
QString FailureCauseForUser(const QString& description, const platform::db::DbGate11* db);

// The cause of a failed read (a list, a page of rows): the same causes, with
// a general one that speaks of reading.
QString ReadFailureCauseForUser(const QString& description, bool connectionLost);

inline constexpr char16_t kConnectionLostCause[] =
    u"与数据库服务器的连接断开了，请确认服务器已开启、网络通畅后再操作一次，程序会自动重新连接，已录入的内容仍保留在窗口中。";
inline constexpr char16_t kDiskFullCause[] = u"磁盘已满，数据没有写入。请清理磁盘空间后再操作一次。";
inline constexpr char16_t kReadOnlyCause[] =
    u"文件是只读的（或没有写入的权限），数据没有写入。请检查文件属性和所在文件夹的权限。";
inline constexpr char16_t kDamagedCause[] =
    u"帐套数据已损坏，无法正常读写。请单击【文件】再选择【恢复数据】，从备份恢复帐套。";

} // namespace core
