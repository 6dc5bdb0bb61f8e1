#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "CommandRights.h"
#include "ListRows.h"
#include "ListState.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/SqlLookup.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "startup/RecordCopy.h"
#include "windows/WindowRegistry.h"

// Asset disposal: the selected asset is edited once more with the disposal
// layout, and then its EquipMent row is filed in Equip_BF, saved or not.
// The copy is keyed by the asset's ID in ObjID, as the input form's own
// scrapping files it, so an asset has one copy whichever road scrapped
// it; the old copy is replaced in the same transaction that writes the new
// one, so a copy that cannot be written keeps the old.
namespace objlist {

using shell::Code;
using shell::RecordOperation;

namespace {

constexpr long kDisposalLayout = 5010;
constexpr long kDeleteRight = Code(RecordOperation::Delete);

} // namespace

void dlgCustomer::ProcEquipBF() {
    platform::db::DbGate11* db = AccountSetOf(*d);
    if (d->curID > 0 && db)
        d->adoRs = mdlJxc::GetRsByID(int(d->curID), db, d->tableName);
    if (!db || !d->adoRs || d->adoRs->RecordCount() < 1) {
        platform::ui::MsgBox(QStringLiteral("请选定要报废的资产设备！"), platform::ui::vbExclamation);
        return;
    }
    if (mdlSystem::IsNoPermMsg(RecordRightsID(d->msgID), kDeleteRight))
        return;
    if (d->nav.curGroupIndex == -1)
        d->nav.curGroupIndex = 0;
    const qlonglong assetID = d->adoRs->Value(QStringLiteral("ID")).toLongLong();

    long saved = 2;
    shell::WindowRequest request;
    request.kind = shell::WindowKind::InputForm;
    request.function = QStringLiteral("资产清理");
    request.setUp = {{QStringLiteral("ObjectAddEdit"),
                      {3, qlonglong(d->nav.curGroupIndex), QVariant::fromValue<QObject*>(d->grdPage), qlonglong(kDisposalLayout),
                       d->tableName, GetDetailInfo(), QVariant(), d->tableGroup, 0, QVariant(), 0, 0, 0, assetID}}};
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    request.result = &saved;
    // Cancelling the form disposes of the asset as it stands: the form only
    // offers a last edit before the record is filed.
    shell::OpenWindow(request);

    // The columns both tables have, each value converted by its column's
    // kind: an empty number or a date that reads as none is filed as Null.
    const platform::db::RecordsetPtr source =
        db->OpenRsParams(QStringLiteral("Select * From EquipMent Where ID=?"), {assetID});
    const platform::db::RecordsetPtr shape = db->OpenRs(QStringLiteral("Select * From Equip_BF Where 1=0"));
    QStringList columns;
    QVariantList values{assetID};
    if (source && shape && !source->Eof()) {
        for (int i = 0; i < source->FieldCount(); ++i) {
            const platform::db::FieldInfo& field = source->FieldAt(i);
            if (field.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
                field.name.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0 ||
                field.name.contains(QLatin1Char(']')) || !shape->HasField(field.name))
                continue;
            columns << QLatin1Char('[') + field.name + QLatin1Char(']');
            values << mdlSystem::ConvertedByKind(field.type, source->Value(i));
        }
    }
    bool filed = !columns.isEmpty() && db->BeginTrans();
    if (filed) {
        const QStringList marks(values.size(), QStringLiteral("?"));
        filed = db->ExecSqlParams(QStringLiteral("Delete From Equip_BF Where ObjID=?"), {assetID}) &&
                db->ExecSqlParams(QStringLiteral("Insert Into Equip_BF (ObjID,") + columns.join(QLatin1Char(',')) +
                                      QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                  values);
        filed = filed ? db->CommitTrans() : (db->RollbackTrans(), false);
    }
    if (!filed) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcEquipBF"), QString::number(assetID), db->ErrorText());
        platform::ui::MsgBox(QStringLiteral("资产清理失败：") + db->ErrorText(), platform::ui::vbExclamation);
    }
}

} // namespace objlist
