#include "DefinitionRefresh.h"

#include "DataFolder.h"
#include "RecordCopy.h"
#include "mdlSoftParm.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/WaitCursor.h"

#include <optional>

namespace startup {

namespace {

using platform::db::DbGate11;

// A failed step of one definition's copy: what failed and the engine's reason.
[[noreturn]] void Fail(const DbGate11& db, const QString& what) {
    const QString reason = db.ErrorText();
    throw platform::AppError(platform::errnum::DatabaseError,
                             reason.isEmpty() ? what : what + QStringLiteral("：") + reason);
}

QString KeyCondition(const QString& key, long id) {
    const QString column = key == QLatin1String("ObjID") ? QStringLiteral("ID") : key;
    return QStringLiteral("%1=%2").arg(column).arg(id);
}

void ReplaceMasterRow(DbGate11& source, DbGate11& target, const QString& master, const QString& condition) {
    const QString sql = QStringLiteral("Select * From %1 Where %2").arg(master, condition);
    auto from = core::OpenRows(source, sql);
    // A definition the source does not hold leaves the target's alone.
    if (from->Eof())
        throw platform::AppError(platform::errnum::NoCurrentRecord,
                                 QStringLiteral("定义文件中没有该定义：%1 %2").arg(master, condition));
    auto into = core::OpenRows(target, sql);
    if (into->Eof())
        into->AddNew();
    for (int i = 0; i < from->FieldCount(); ++i) {
        const QString name = from->FieldAt(i).name;
        if (into->HasField(name))
            into->SetValue(name, from->Value(i));
    }
    into->Update();
}

void ReplaceDetailRows(DbGate11& source, DbGate11& target, const QString& detail, const QString& key, long id) {
    const QString condition = QStringLiteral("%1=%2").arg(key).arg(id);
    auto from = core::OpenRows(source, QStringLiteral("Select * From %1 Where %2").arg(detail, condition));
    if (!target.ExecSql(QStringLiteral("Delete From %1 Where %2").arg(detail, condition), 600))
        Fail(target, QStringLiteral("无法删除 %1 %2").arg(detail, condition));
    auto into = core::OpenRows(target, QStringLiteral("Select * From %1 Where 1=-1").arg(detail));
    mdlSystem::CopyOutcome copied;
    if (detail == QLatin1String("GridDisp")) {
        copied = mdlSystem::CopyRsToRs(*from, *into, QStringLiteral("ID"));
    } else {
        const std::optional<int> next = mdlIndex::GetNewID(&target, detail);
        if (!next)
            Fail(target, QStringLiteral("无法取得 %1 的新编号").arg(detail));
        long nextID = *next;
        copied = mdlSystem::CopyRsToRsByID(*from, *into, nextID);
    }
    if (!copied.Complete())
        Fail(target, QStringLiteral("%1 %2 有 %3 行未能写入").arg(detail, condition).arg(copied.failed));
}

} // namespace

bool ImportDefinitionSet(DbGate11& source, DbGate11& target, const QString& master, const QString& detail,
                         const QString& key, long id) {
    bool inTransaction = false;
    try {
        if (!target.BeginTrans())
            Fail(target, QStringLiteral("无法开始事务"));
        inTransaction = true;
        ReplaceMasterRow(source, target, master, KeyCondition(key, id));
        ReplaceDetailRows(source, target, detail, key, id);
        inTransaction = false;
        if (!target.CommitTrans())
            Fail(target, QStringLiteral("无法提交 %1 %2").arg(master).arg(id));
        return true;
    } catch (...) {
        if (inTransaction)
            target.RollbackTrans();
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridDispImpExpSingle"), QString(),
                               core::CurrentError().Description);
        return false;
    }
}

} // namespace startup

namespace mdlSystem {

namespace {

using platform::db::DbGate11;

// Imports every definition the source's master table lists, by its key; a
// definition that fails is logged and undone alone, and the others go on.
void ImportEveryDefinition(DbGate11& source, DbGate11& target, const QString& master, const QString& detail,
                           const QString& key) {
    auto list = core::OpenRows(source, QStringLiteral("Select * From %1").arg(master));
    const QString idField = key == QLatin1String("ObjID") ? QStringLiteral("ID") : key;
    for (; !list->Eof(); list->MoveNext())
        startup::ImportDefinitionSet(source, target, master, detail, key, core::IntegerOf(list->Value(idField)));
}

} // namespace

void DBSysInit() {
    DbGate11* config = core::gDbSys.get();
    std::optional<platform::ui::WaitCursor> wait;
    try {
        if (!config)
            return;
        auto flag = config->OpenRs(QStringLiteral("Select * From SysInfo"));
        if (!flag)
            return;
        if (!flag->Eof() && core::IntegerOf(flag->Value(QStringLiteral("ValueF"))) == 1)
            return;
        // Marked before the import: a file that cannot be read or a
        // definition that is refused is reported in the error log once, not
        // tried again at every start.
        if (!config->ExecSql(QStringLiteral("Update SysInfo Set ValueF=1"), 600))
            mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBSysInit"), QString(), config->ErrorText());
        wait.emplace();
        DbGate11 source;
        source.DBType = 0;
        source.DataSource = startup::DataFile(startup::gDftCfgFile);
        source.Password = startup::DataFilePassword();
        if (startup::gDftCfgFile.isEmpty() || !source.OpenDB()) {
            mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBSysInit"), source.DataSource, source.ErrorText());
            return;
        }
        ImportEveryDefinition(source, *config, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                              QStringLiteral("GridType"));
        ImportEveryDefinition(source, *config, QStringLiteral("OrderList"), QStringLiteral("OrderField"),
                              QStringLiteral("ObjID"));
        ImportEveryDefinition(source, *config, QStringLiteral("DBTblList"), QStringLiteral("DBTblField"),
                              QStringLiteral("ObjID"));
        source.CloseDB();
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBSysInit"), QString(), core::CurrentError().Description);
    }
}

} // namespace mdlSystem
