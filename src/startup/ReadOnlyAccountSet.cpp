#include "ReadOnlyAccountSet.h"

#include "core/FailureCause.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

#include <QDir>

namespace startup {

QString AccountSetWriteProblem(platform::db::DbGate11& db) {
    if (!db.IsOpen() || db.DBType != 0)
        return QString();
    // The header's user version is written and rolled back: the write needs
    // the file writable and room for a journal beside it, as every save does.
    const platform::db::RecordsetPtr version = db.OpenRs(QStringLiteral("PRAGMA user_version"));
    if (!version || version->Eof() || !db.BeginTrans())
        return QString();
    const qlonglong value = version->Value(0).toLongLong();
    const bool written = db.ExecSql(QStringLiteral("PRAGMA user_version = %1").arg(value + 1));
    core::StorageFault fault = written ? core::StorageFault::Other : core::StorageFaultOf(db.ErrorText());
    // An open file whose journal cannot be made beside it: a folder that may
    // not be written.
    if (!written && db.ErrorText().contains(QLatin1String("unable to open database file"), Qt::CaseInsensitive))
        fault = core::StorageFault::ReadOnly;
    db.RollbackTrans();
    const QString file = QStringLiteral("帐套文件【") + QDir::toNativeSeparators(db.DataSource) + QStringLiteral("】");
    if (fault == core::StorageFault::ReadOnly)
        return file + QStringLiteral("是只读的（或所在文件夹不允许写入），本次只能查看数据，任何修改都无法保存！\r\n"
                                     "请检查文件属性和文件夹权限，或把帐套复制到可写入的文件夹后再打开。");
    if (fault == core::StorageFault::DiskFull)
        return file + QStringLiteral("所在的磁盘已满，任何修改都无法保存！\r\n请先清理磁盘空间再录入数据。");
    return QString();
}

} // namespace startup
