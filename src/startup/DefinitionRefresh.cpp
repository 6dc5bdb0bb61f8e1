#include "DefinitionRefresh.h"

#include "DataFolder.h"
#include "mdlSoftParm.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/WaitCursor.h"

#include <optional>

namespace mdlSystem {

namespace {

using platform::db::DbGate11;

DefinitionImport& InstalledImport() {
    static DefinitionImport import;
    return import;
}

// Imports every definition the source's master table lists, by its key; a
// definition that fails is logged by the import, and the others go on.
void ImportEveryDefinition(DbGate11& source, const QString& master, const QString& detail, const QString& key) {
    const DefinitionImport& import = InstalledImport();
    if (!import)
        return;
    auto list = core::OpenRows(source, QStringLiteral("Select * From %1").arg(master));
    const QString idField = key == QLatin1String("ObjID") ? QStringLiteral("ID") : key;
    for (; !list->Eof(); list->MoveNext())
        import(1, core::IntegerOf(list->Value(idField)), master, detail, key, source);
}

} // namespace

void SetDefinitionImport(DefinitionImport import) { InstalledImport() = std::move(import); }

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
        ImportEveryDefinition(source, QStringLiteral("GridList"), QStringLiteral("GridDisp"), QStringLiteral("GridType"));
        ImportEveryDefinition(source, QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("ObjID"));
        ImportEveryDefinition(source, QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), QStringLiteral("ObjID"));
        source.CloseDB();
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBSysInit"), QString(), core::CurrentError().Description);
    }
}

} // namespace mdlSystem
