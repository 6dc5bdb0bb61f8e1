/*
 * Compacts the file of the open account set after giving up its connection, and reports the result
 * to the user.
 */
#include "DatabaseCompaction.h"

#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

namespace mdlSystem {

bool DBCompactDatabase(std::unique_ptr<platform::db::DbGate11>& db) {
    using namespace platform::ui;
    if (!db) {
        MsgBox(QStringLiteral("没有打开的帐套，无法压缩数据库！"), vbExclamation);
        return false;
    }
    if (db->DBType != 0) {
        MsgBox(QStringLiteral("网络版帐套保存在数据库服务器上，由服务器自行维护，不需要压缩数据库！"), vbInformation);
        return false;
    }
    platform::db::DbGate11Compact compact;
    compact.DBType = 0;
    // The path is copied now because the connection object is destroyed before the compaction
    // starts.
    compact.DataSource = db->DataSource;
    compact.Password = QString();
    db->CloseDB();
    // The caller's pointer stays empty even if the compaction fails, so the caller must reconnect
    // in either case.
    db.reset();
    bool compacted = false;
    {
        // The inner block ends the wait cursor before a message box opens.
        WaitCursor wait;
        compacted = compact.CompactDB(compact.DataSource, true);
    }
    if (compacted) {
        MsgBox(QStringLiteral("已经成功压缩数据库了！"), vbInformation);
        return true;
    }
    MsgBox(QStringLiteral("压缩数据库失败！失败原因：") + compact.ErrorText(), vbExclamation);
    return false;
}

} // namespace mdlSystem
