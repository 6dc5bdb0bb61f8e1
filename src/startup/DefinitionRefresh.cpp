#include "DefinitionRefresh.h"

#include "DataFolder.h"
#include "RecordCopy.h"
#include "mdlSoftParm.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/WaitCursor.h"

namespace startup {

namespace {

using platform::db::DbGate11;

QString KeyCondition(const QString& key, long id) {
    const QString column = key == QLatin1String("ObjID") ? QStringLiteral("ID") : key;
    return QStringLiteral("%1=%2").arg(column).arg(id);
}

bool ReplaceMasterRow(DbGate11& source, DbGate11& target, const QString& master, const QString& condition) {
    const QString sql = QStringLiteral("Select * From %1 Where %2").arg(master, condition);
    auto from = source.OpenRs(sql);
    auto into = target.OpenRs(sql);
    if (!from || !into)
        return false;
    if (from->Eof())
        return true;
    if (into->Eof())
        into->AddNew();
    for (int i = 0; i < from->FieldCount(); ++i) {
        const QString name = from->FieldAt(i).name;
        if (into->HasField(name))
            into->SetValue(name, from->Value(i));
    }
    into->Update();
    return true;
}

bool ReplaceDetailRows(DbGate11& source, DbGate11& target, const QString& detail, const QString& key, long id) {
    const QString condition = QStringLiteral("%1=%2").arg(key).arg(id);
    if (!target.ExecSql(QStringLiteral("Delete From %1 Where %2").arg(detail, condition)))
        return false;
    auto from = source.OpenRs(QStringLiteral("Select * From %1 Where %2").arg(detail, condition));
    auto into = target.OpenRs(QStringLiteral("Select * From %1 Where 1=-1").arg(detail));
    if (!from || !into)
        return false;
    if (detail == QLatin1String("GridDisp"))
        return mdlSystem::CopyRsToRs(*from, *into, QStringLiteral("ID")).Complete();
    const std::optional<int> next = mdlIndex::GetNewID(&target, detail);
    if (!next)
        return false;
    long nextID = *next;
    return mdlSystem::CopyRsToRsByID(*from, *into, nextID).Complete();
}

// Imports every definition the source's master table lists, by its key.
bool ImportEveryDefinition(DbGate11& source, DbGate11& target, const QString& master, const QString& detail,
                           const QString& key) {
    auto list = source.OpenRs(QStringLiteral("Select * From %1").arg(master));
    if (!list)
        return false;
    const QString idField = key == QLatin1String("ObjID") ? QStringLiteral("ID") : key;
    for (; !list->Eof(); list->MoveNext()) {
        if (!ImportDefinitionSet(source, target, master, detail, key, core::IntegerOf(list->Value(idField))))
            return false;
    }
    return true;
}

} // namespace

bool ImportDefinitionSet(DbGate11& source, DbGate11& target, const QString& master, const QString& detail,
                         const QString& key, long id) {
    try {
        return ReplaceMasterRow(source, target, master, KeyCondition(key, id)) &&
               ReplaceDetailRows(source, target, detail, key, id);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDispImpExpSingle"),
                               QStringLiteral("%1 %2").arg(master).arg(id), core::CurrentError().Description);
        return false;
    }
}

} // namespace startup

namespace mdlSystem {

namespace {

using platform::db::DbGate11;

bool DefinitionsAreCurrent(DbGate11& db) {
    auto rs = db.OpenRs(QStringLiteral("Select * From SysInfo"));
    if (!rs)
        return true; // nothing to compare with: leave the configuration database alone
    return !rs->Eof() && core::IntegerOf(rs->Value(QStringLiteral("ValueF"))) == 1;
}

bool ImportDefinitions(DbGate11& source, DbGate11& target) {
    return startup::ImportEveryDefinition(source, target, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                                          QStringLiteral("GridType")) &&
           startup::ImportEveryDefinition(source, target, QStringLiteral("OrderList"), QStringLiteral("OrderField"),
                                          QStringLiteral("ObjID")) &&
           startup::ImportEveryDefinition(source, target, QStringLiteral("DBTblList"), QStringLiteral("DBTblField"),
                                          QStringLiteral("ObjID"));
}

} // namespace

void DBSysInit() {
    DbGate11* config = core::gDbSys.get();
    bool inTransaction = false;
    try {
        if (!config || DefinitionsAreCurrent(*config))
            return;
        platform::ui::WaitCursor wait;
        DbGate11 source;
        source.DBType = 0;
        source.DataSource = startup::DataFile(startup::gDftCfgFile);
        source.Password = startup::DataFilePassword();
        if (startup::gDftCfgFile.isEmpty() || !source.OpenDB())
            return;
        inTransaction = config->BeginTrans();
        if (!inTransaction)
            return;
        const bool imported = ImportDefinitions(source, *config) &&
                              config->ExecSql(QStringLiteral("Update SysInfo Set ValueF=1"), 600);
        inTransaction = false;
        if (imported)
            config->CommitTrans();
        else
            config->RollbackTrans();
    } catch (...) {
        if (inTransaction)
            config->RollbackTrans();
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBSysInit"), QString(), core::CurrentError().Description);
    }
}

} // namespace mdlSystem
