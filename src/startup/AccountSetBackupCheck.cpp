#include "AccountSetBackupCheck.h"

#include "platform/db/DbGate11.h"

#include <QFileInfo>

namespace startup {

QString NotAnAccountSetBackupMessage() {
    return QStringLiteral("所选文件不是有效的帐套备份文件，恢复已取消。");
}

const QStringList& AccountSetCoreTables() {
    static const QStringList tables{QStringLiteral("Sys_DBInfo"), QStringLiteral("Sys_Users"),
                                    QStringLiteral("Sys_Info"), QStringLiteral("Pub_ParmSet")};
    return tables;
}

bool HoldsAccountSetTables(platform::db::DbGate11& db) {
    for (const QString& table : AccountSetCoreTables())
        if (!db.IsTableExist(table))
            return false;
    return true;
}

namespace {

// SQLite's own check of every page and index; a damaged or cut-off file
// answers with the faults it finds, or the statement fails.
bool PassesIntegrityCheck(platform::db::DbGate11& db) {
    const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("PRAGMA integrity_check"));
    return rs && !rs->Eof() && rs->Value(0).toString().compare(QStringLiteral("ok"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsAccountSetFile(const QString& path, const QString& password) {
    if (!QFileInfo(path).isFile())
        return false;
    platform::db::DbGate11 db;
    db.DBType = 0;
    db.DataSource = path;
    db.Password = password;
    return db.OpenDB() && PassesIntegrityCheck(db) && HoldsAccountSetTables(db);
}

} // namespace startup
