#include "RecordRequests.h"
#include "windows/CommandIds.h"

#include "CommandRights.h"
#include "dlgCustomer.h"
#include "ListRowChanges.h"
#include "ListRows.h"
#include "ListState.h"

#include "core/ErrorLog.h"
#include "core/mdlIndex.h"
#include "grid/mdlGridExOrder.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"

// Records open in the generic input form, which another part of the system
// provides: the list window asks the registry for it with the arguments of
// the add-or-edit operation in their order (operation, parent or group,
// calling grid, grid type, table, detail text, parent recordset, group
// table, rights id, database, add-child flag, related id, approval flag,
// record id).
namespace objlist {

using shell::Code;
using shell::RecordOperation;

namespace {

shell::WindowRequest InputFormRequest(long operation, long groupID, long gridType, const QString& table,
                                      const QString& groupTable, long rightsID, long addChild, long recordID,
                                      QObject* grid = nullptr, const QString& detail = QString(),
                                      const platform::db::RecordsetPtr& parent = nullptr) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::InputForm;
    request.function = QStringLiteral("资料录入");
    request.setUp = {{QStringLiteral("ObjectAddEdit"),
                      {qlonglong(operation), qlonglong(groupID), grid ? QVariant::fromValue(grid) : QVariant(),
                       qlonglong(gridType), table, detail,
                       parent ? QVariant::fromValue(parent) : QVariant(), groupTable, qlonglong(rightsID), QVariant(), qlonglong(addChild), 0, 0,
                       qlonglong(recordID)}}};
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    return request;
}

} // namespace

void ObjectAddDelEx(dlgCustomer& window, long operation, long childFlag) {
    ListState& s = window.State();
    // A copy is added like any new record: the add right (2) governs it.
    // Position 8 of a rights string is never granted, so testing it would
    // refuse every user, the administrator included.
    const long right = operation == Code(RecordOperation::CopyAdd) ? Code(RecordOperation::Add) : operation;
    if (mdlSystem::IsNoPermMsg(RecordRightsID(s.msgID), right))
        return;
    try {
        if (s.nav.curGroupIndex == -1)
            s.nav.curGroupIndex = 0;
        // A bill list's records are bills: add, copy-add and edit open the bill editor.
        if (s.defTable == QLatin1String("OrderList")) {
            ChangeListedRows(s, [&] { window.ProcOrder(operation, s.orderType, *s.grdPage); });
            return;
        }
        OpenListedRecord(window, operation, s.gridType, RecordRightsID(s.msgID),
                         operation == Code(RecordOperation::Edit) ? 0 : childFlag);
    } catch (...) {
        mdlFile::WriteErrorLog(&window, QStringLiteral("ObjectAddDelEx"));
    }
}

void OpenListedRecord(dlgCustomer& window, long operation, long gridType, long rightsID, long childFlag,
                      const QString& detail, const platform::db::RecordsetPtr& parent) {
    ListState& s = window.State();
    const long recordID = operation == Code(RecordOperation::Add) ? 0 : s.curID;
    ChangeListedRows(s, [&] {
        shell::OpenWindow(InputFormRequest(operation, s.nav.curGroupIndex, gridType, s.tableName, s.tableGroup, rightsID,
                                           childFlag, recordID > 0 ? recordID : 0, s.grdPage, detail, parent));
    });
    // A record the form added stands in the current row now: the tabs below
    // show its rows, not those of the record selected before.
    window.FollowCurrentRecord();
}

bool ObjectAddDel(dlgCustomer& window, long operation) {
    ListState& s = window.State();
    if (operation != 2 || s.receiver || s.browState != 0 || s.authState != 0)
        return false;
    if (mdlSystem::IsNoPermMsg(RecordRightsID(s.msgID), Code(RecordOperation::Add)))
        return false;
    platform::db::DbGate11* db = AccountSetOf(s);
    platform::grid::GridControl& grid = *s.grdPage;
    if (!db || s.tableName.isEmpty())
        return false;
    // Stored first: a record that cannot be stored leaves no empty row behind.
    const long group = s.nav.curGroupIndex > 0 ? s.nav.curGroupIndex : 0;
    const std::optional<int> id = mdlIndex::InsertWithNewID(db, s.tableName, QString(), [&](int newID) {
        return db->ExecSqlParams(QStringLiteral("Insert Into ") + s.tableName + QStringLiteral(" (ID, GroupID) Values (?, ?)"),
                                 {newID, qlonglong(group)});
    });
    if (!id) {
        mdlFile::WriteErrorLog(&window, QStringLiteral("ObjectAddDel"), s.tableName, db->ErrorText());
        return false;
    }
    ChangeListedRows(s, [&] {
        const int current = grid.Row();
        int row = current < grid.FixedRows() || grid.Rows() <= grid.FixedRows() ? grid.Rows() : current + 1;
        row = std::max(row, grid.FixedRows());
        grid.AddItem(QString(), row);
        grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1));
        if (const int idCol = grid.ColIndex(QStringLiteral("ID")); idCol >= 0)
            grid.SetTextMatrix(row, idCol, QString::number(*id));
        grid.SetRowData(row, qlonglong(*id));
        grid.ShowCell(row, std::min(1, grid.Cols() - 1));
        grid.SetRow(row);
        s.curID = *id;
        long first = 0;
        long last = 0;
        QString table = s.tableName;
        mdlGridEx::RefreshOrderNo(grid, first, last, true, *db, table);
    });
    return true;
}

void OpenRecord(dlgCustomer&, long operation, long groupID, long gridType, const QString& table,
                const QString& groupTable, long rightsID, long recordID) {
    shell::OpenWindow(
        InputFormRequest(operation, groupID, gridType, table, groupTable, rightsID, 0, recordID > 0 ? recordID : 0));
}

void OpenNewRecord(long gridType, const QString& table, long rightsID) {
    shell::OpenWindow(InputFormRequest(Code(RecordOperation::Add), 0, gridType, table, QString(), rightsID, 0, 0));
}

} // namespace objlist
