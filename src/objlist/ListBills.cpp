#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "ListState.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "security/UserPermissions.h"
#include "windows/DialogUnload.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QMdiSubWindow>

// Bills open in the bill editor, never in the list window: a bill list opens
// a new bill of its kind or the bill of the current row (ProcOrder); a bill
// tab of the selected record opens one of the record's bills and learns
// whether it was saved (ShowOrderDlg). The editor is asked for through the
// window registry, a new one each time, modal over the list window; it hands
// saved bills back to this window's receiver.
namespace objlist {

using shell::Code;
using shell::RecordOperation;

namespace {

// Opening a bill of the current row needs a data row.
bool OpensExisting(long operation) {
    return operation == Code(RecordOperation::Edit) || operation == Code(RecordOperation::Audit);
}

// The bill kind the editor opens a record's bill tab in. A tab of kind 3651
// lists bills stored as kind 51, and the editor reads and writes a bill under
// the kind it is given: in kind 3651 it would find none of them (an empty bill
// in place of the chosen one) and store a new one where the tab never lists
// it, whether or not the definitions have a kind 3651. So the tab's bills open
// as the kind they are stored as.
long EditorBillKind(long orderType) { return orderType == 3651 ? 51 : orderType; }

// The bill editor still open closes (asking about unsaved changes) before the
// right to open another is checked, as every way of opening a bill does.
void UnloadOpenBillEditor() { shell::UnloadDlg(QStringLiteral("dlgOrder")); }

} // namespace

shell::WindowRequest dlgCustomer::BillEditorRequest(const QVariant& bill, long billType, long objID,
                                                    const QString& message) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::BillEditor;
    request.function = QStringLiteral("单据录入");
    request.setUp = {{QStringLiteral("Init"), {bill, qlonglong(billType), 1, qlonglong(objID), message}}};
    request.instance = shell::WindowInstance::Replaced;
    request.show = shell::WindowShow::Modal;
    // A document window's editor belongs to the main window; a list dialog's to the dialog.
    request.owner = qobject_cast<QMdiSubWindow*>(parentWidget()) || window() == this ? nullptr : window();
    request.receiver = static_cast<shell::ListPickReceiver*>(this);
    return request;
}

void dlgCustomer::ProcOrder(long eOper, long lngID, platform::grid::GridControl& grid) {
    UnloadOpenBillEditor();
    if (mdlSystem::IsNoPermMsg(lngID, Code(RecordOperation::Browse)))
        return;
    QVariant bill;
    if (OpensExisting(eOper)) {
        const int row = grid.Row();
        const int codeCol = grid.ColIndex(QStringLiteral("Code"));
        if (row < grid.FixedRows() || row >= grid.Rows())
            return;
        bill = QVariantMap{{QStringLiteral("Code"), codeCol >= 0 ? grid.TextMatrix(row, codeCol) : QString()},
                           {QStringLiteral("OrderType"), qlonglong(d->orderType)},
                           {QStringLiteral("OperType"), qlonglong(eOper)}};
    }
    // Add and copy-add both start an empty bill of the list's kind.
    shell::WindowRequest request = BillEditorRequest(bill, lngID, 0, QString());
    request.setUp.push_back({QStringLiteral("SetNeedAuth"), {qlonglong(d->needAuth)}});
    shell::OpenWindow(request);
}

bool dlgCustomer::OpenEntryBill(long eOper, long dbID, const QString& billCode) {
    if (!core::gDbSys || dbID == 0)
        return false;
    const platform::db::RecordsetPtr kind = core::gDbSys->OpenRsParams(
        QStringLiteral("Select ID, OrderType From OrderList Where GridType=? Order By ID"), {qlonglong(dbID)});
    if (!kind || kind->Eof())
        return false;
    const long kindID = kind->Value(0).toLongLong();
    const QVariantMap bill{{QStringLiteral("Code"), billCode},
                           {QStringLiteral("OrderType"), kind->Value(1).toLongLong()},
                           {QStringLiteral("OperType"), qlonglong(eOper)}};
    // The step is the approver's to take, as for any record of the list: the
    // editor admits the approvers the flow waits for. The entry list is no
    // bill list, so nothing is handed back to it; it reloads afterwards.
    shell::WindowRequest request = BillEditorRequest(bill, kindID, 0, QString());
    request.receiver = {};
    shell::OpenWindow(request);
    return true;
}

long dlgCustomer::ShowOrderDlg(long lRoleID, platform::grid::GridControl&, const shell::BillRef& cOrder, long operation,
                               const QString& customerCode, const QString& partyField, const QString& partyValue,
                               const QString& detail) {
    UnloadOpenBillEditor();
    if (mdlSystem::IsNoPermMsg(lRoleID, Code(RecordOperation::Browse)))
        return 0;
    const long kind = EditorBillKind(cOrder.OrderType);
    QVariantMap bill{{QStringLiteral("OrderType"), qlonglong(kind)},
                     {QStringLiteral("ObjID"), qlonglong(cOrder.ObjID)},
                     {QStringLiteral("OperType"), qlonglong(operation)},
                     {QStringLiteral("CustomerCode"), customerCode},
                     {partyField, partyValue}};
    if (cOrder.Agio != 0)
        bill.insert(QStringLiteral("Agio"), cOrder.Agio);
    if (!cOrder.MemGrade.isEmpty())
        bill.insert(QStringLiteral("MemGrade"), cOrder.MemGrade);
    if (operation != 2)
        bill.insert(QStringLiteral("Code"), cOrder.Code);
    long saved = 2;
    shell::WindowRequest request = BillEditorRequest(bill, kind, cOrder.ObjID, detail);
    request.setUp.push_back({QStringLiteral("SetMsgID"), {qlonglong(lRoleID)}});
    request.result = &saved;
    shell::OpenWindow(request);
    return saved == 1 ? 1 : 2;
}

} // namespace objlist
