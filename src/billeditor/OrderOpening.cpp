// The editor's state and how other windows open it: Init, the setters, the
// bill kind read from its OrderList row, the line kind of a bill type.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/posting/BillTraits.h"
#include "controls/ControlItems.h"
#include "controls/DateBox.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "windows/CommandIds.h"

namespace {

// The value goes through text and double and is then cut toward zero: "12.7" gives 12, and empty
// or non-numeric text gives 0. A missing number therefore can't be told from a stored 0.
long LongOf(const platform::db::Recordset& rs, const char* column)
{
    return static_cast<long>(bills::ValueText(rs.Value(QString::fromLatin1(column))).toDouble());
}

QString TextOf(const platform::db::Recordset& rs, const char* column)
{
    return bills::ValueText(rs.Value(QString::fromLatin1(column)));
}

// The bill type's reading is the bills module's, whichever window asks for it.
const core::ErrOwner kOwner("mdlJXC");

} // namespace

// Fills the editor's state from one OrderList row, then sets the two table names from the bill
// type. Errors while reading are logged here and don't reach the caller. Fields not yet assigned
// at that point keep their earlier values, and the table names are still derived from whatever
// mlngOrderType then holds.
void billeditor::InitOrderInfo(dlgOrder::Private& d, long lngID) {
    const auto readRow = [&d, lngID] {
        if (!core::gDbSys)
            throw std::runtime_error("no configuration database");
        const auto rs = core::gDbSys->OpenRsParams(QStringLiteral("Select * From OrderList Where ID = ?"),
                                                   {qlonglong(lngID)});
        if (!rs || rs->Eof()) {
            mdlFile::WriteErrorLog(kOwner, QStringLiteral("InitOrderInfo"), QString(),
                                   QStringLiteral("单据类型不存在"));
            return;
        }
        d.mlngOrderType = LongOf(*rs, "OrderType");
        d.mlngGridType = LongOf(*rs, "GridType");
        // In editions 19 and 20 five grid types have layouts of their own, numbered by edition:
        // type 5 becomes 19005 in edition 19 and 20005 in edition 20, while type 7 stays 7.
        // ChildGridType and RelGridType are not shifted.
        if ((core::gSoftID == 19 || core::gSoftID == 20)
            && (d.mlngGridType == 5 || d.mlngGridType == 6 || d.mlngGridType == 9 || d.mlngGridType == 19
                || d.mlngGridType == 20))
            d.mlngGridType += 1000 * core::gSoftID;
        d.mlngGridTypeC = LongOf(*rs, "ChildGridType");
        d.mstrCaption = TextOf(*rs, "Caption");
        d.mlngBusinessType = LongOf(*rs, "BusinessType");
        d.mlngInOutType = LongOf(*rs, "InOutType");
        d.mstrPreCode = TextOf(*rs, "PreCode");
        d.mlngRelGridType = LongOf(*rs, "RelGridType");
        d.mstrParentPath = TextOf(*rs, "ParentPath");
        d.mstrRptFileName = TextOf(*rs, "RptFileName");
        d.mstrTableGroup = TextOf(*rs, "TableGroup");
        d.mstrTableGroupEx = TextOf(*rs, "TableGroupEx");
        d.mstrTableName = TextOf(*rs, "TableName");
        d.mstrTableDetail = TextOf(*rs, "TableProp");
        d.mstrTableSubView = TextOf(*rs, "TableSubView");
        d.mstrFormat = TextOf(*rs, "Format");
    };
    try {
        readRow();
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, QStringLiteral("InitOrderInfo"));
    }
    // The bill tables always follow the bill type number.
    const mdlJxc::BillTraits traits = mdlJxc::TraitsOf(static_cast<int>(d.mlngOrderType));
    // Replaces the names just read from TableName and TableProp, so this must stay after readRow,
    // which also supplies the type number.
    d.mstrTableName = traits.headerTable;
    d.mstrTableDetail = traits.lineTable;
}

dlgOrder::dlgOrder(QWidget* parent)
    : QDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("dlgOrder"));
}

// Defined here because unique_ptr needs the complete Private type wherever the destructor is
// generated.
dlgOrder::~dlgOrder() = default;

void dlgOrder::SetNeedAuth(long lNeedAuth) { d->mlngNeedAuth = lNeedAuth; }
void dlgOrder::SetMsgID(long lRoleID) { d->mlngMsgID = lRoleID; }
void dlgOrder::SetSeeMode(long lSeeMode) { d->mlngSeeMode = lSeeMode; }
long dlgOrder::GetMsgID() const { return d->mlngMsgID; }
void dlgOrder::SetModal() { d->mlngModal = 1; }
void dlgOrder::SetReceiver(shell::ListPickReceiver* receiver) { d->receiver = receiver; }
// The lines are only kept for later; a second call replaces the first list instead of adding to
// it.
void dlgOrder::InsertLines(const std::vector<clsMtlPtr>& lines) { d->pendingLines = lines; }

// Sets modal mode and see mode itself, so SetModal and SetSeeMode count only when called after it.
// A null cOrder is accepted and leaves the editor without a current bill.
void dlgOrder::Init(const clsOrderPtr& cOrder, long lngID, long lngModal, long lngObjID, const QString& strMsg)
{
    try {
        d->mlngModal = lngModal;
        d->mlngObjID = lngObjID;
        d->mlngID = lngID;
        d->mlngSeeMode = 0;
        billeditor::InitOrderInfo(*d, lngID);
        d->mbChanged = false;
        d->mcOrder = cOrder;
        d->mstrMsg = strMsg;
        // Needs mlngOrderType, so it has to follow InitOrderInfo.
        d->mlngPropType = GetPropType(d->mlngOrderType);
        mRet = 2;
        mlngRelOper = 0;
        if (cOrder && cOrder->OperType == shell::Code(shell::RecordOperation::Audit))
            d->mlngAuthMode = 1;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Init"), QStringLiteral("cOrder"));
    }
}

// Sorts a bill type into the line kind that decides which rules apply. The limits themselves
// belong to no range: 59 gives 1, 60 gives 0, 61 gives 2, 4700 gives 0, 4701 to 5099 give 1, 5100
// gives 0 and 5101 gives 4.
long dlgOrder::GetPropType(long orderType)
{
    if ((orderType > 4700 && orderType < 5100) || orderType < 60)
        return 1;
    if (orderType > 60 && orderType < 4700)
        return 2;
    if (orderType > 5100)
        return 4;
    return 0;
}

// Returns a reference to the editor's own pointer, which changes when a new bill is begun and is
// emptied by a deletion. A caller that must hold on to the bill should copy the pointer.
const clsOrderPtr& dlgOrder::CurrentOrder() const { return d->mcOrder; }
long dlgOrder::OrderType() const { return d->mlngOrderType; }
long dlgOrder::OrderListID() const { return d->mlngID; }
long dlgOrder::SeeMode() const { return d->mlngSeeMode; }
long dlgOrder::NeedAuth() const { return d->mlngNeedAuth; }
long dlgOrder::PropType() const { return d->mlngPropType; }
long dlgOrder::OperType() const { return d->mlngOperType; }
bool dlgOrder::IsChanged() const { return d->mbChanged; }
void dlgOrder::SetChanged(bool changed) { d->mbChanged = changed; }
QString dlgOrder::TableName() const { return d->mstrTableName; }
QString dlgOrder::TableDetail() const { return d->mstrTableDetail; }
// The accessors returning references dereference the stored control, so they may be called only
// once it exists. CtrlItems returns a pointer that can be null.
platform::grid::GridControl& dlgOrder::grdPage() const { return *d->grdPage; }
ControlItems* dlgOrder::CtrlItems() const { return d->mCtrlItems.get(); }
QLineEdit& dlgOrder::txtCode() const { return *d->txtCode; }
QDateTimeEdit& dlgOrder::dtpDate() const { return *d->dtpDate; }
QLabel& dlgOrder::lblFlag() const { return *d->lblFlag; }
QLabel& dlgOrder::lblFlagF() const { return *d->lblFlagF; }
QLabel& dlgOrder::lblSFK() const { return *d->lblSFK; }
QLineEdit& dlgOrder::txtAuthMan() const { return *d->txtAuthMan; }
