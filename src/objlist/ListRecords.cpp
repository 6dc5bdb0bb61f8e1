#include "RecordRequests.h"

#include "CommandRights.h"
#include "dlgCustomer.h"
#include "ListState.h"

#include "security/UserPermissions.h"
#include "shell/windows/WindowRegistry.h"

// Records open in the generic input form, which another part of the system
// provides: the list window asks the registry for it with the arguments of
// the add-or-edit operation in their order (operation, parent or group,
// calling grid, grid type, table, detail text, parent recordset, group
// table, rights id, database, add-child flag, related id, approval flag,
// record id).
namespace objlist {

namespace {

shell::WindowRequest InputFormRequest(long operation, long groupID, long gridType, const QString& table,
                                      const QString& groupTable, long rightsID, long addChild, long recordID,
                                      QObject* grid = nullptr) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::InputForm;
    request.function = QStringLiteral("资料录入");
    request.setUp = {{QStringLiteral("ObjectAddEdit"),
                      {qlonglong(operation), qlonglong(groupID), grid ? QVariant::fromValue(grid) : QVariant(),
                       qlonglong(gridType), table, QString(),
                       QVariant(), groupTable, qlonglong(rightsID), QVariant(), qlonglong(addChild), 0, 0,
                       qlonglong(recordID)}}};
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    return request;
}

} // namespace

void ObjectAddDelEx(dlgCustomer& window, long operation, long childFlag) {
    ListState& s = window.State();
    if (mdlSystem::IsNoPermMsg(RecordRightsID(s.msgID), operation))
        return;
    if (s.curGroupIndex == -1)
        s.curGroupIndex = 0;
    // A bill list's records are bills: add, copy-add and edit open the bill editor.
    if (s.defTable == QLatin1String("OrderList")) {
        window.ProcOrder(operation, s.orderType, *s.grdPage);
        return;
    }
    const long recordID = operation == 2 ? 0 : s.curID;
    shell::OpenWindow(InputFormRequest(operation, s.curGroupIndex, s.gridType, s.tableName, s.tableGroup,
                                       RecordRightsID(s.msgID), operation == 3 ? 0 : childFlag,
                                       recordID > 0 ? recordID : 0, s.grdPage));
}

void OpenRecord(dlgCustomer&, long operation, long groupID, long gridType, const QString& table,
                const QString& groupTable, long rightsID, long recordID) {
    shell::OpenWindow(
        InputFormRequest(operation, groupID, gridType, table, groupTable, rightsID, 0, recordID > 0 ? recordID : 0));
}

void OpenNewRecord(long gridType, const QString& table, long rightsID) {
    shell::OpenWindow(InputFormRequest(2, 0, gridType, table, QString(), rightsID, 0, 0));
}

} // namespace objlist
