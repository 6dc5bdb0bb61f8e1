#include "dlgCustomer.h"

#include "AfterOrderUpdates.h"
#include "ListRows.h"
#include "ListState.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/GridFormulas.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/SqlLookup.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExLoad.h"
#include "lists/BillTables.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "records/RecordPickers.h"
#include "core/SelFieldKey.h"

// What other windows hand back to the list window through its receiver: a
// saved bill of the selected record (into the property grid), a goods item
// for the current property tab (stored under the selected record), a picked
// record for the field that asked for it; and the refresh of the selected
// record after its related rows changed.
namespace objlist {

namespace {

// Runs one grid step of a hand-back; a row or column that is not there (381)
// only skips the step, any other error goes on to the caller's trap.
template <typename Step>
void SkipBadIndex(Step&& step) {
    try {
        step();
    } catch (const platform::AppError& e) {
        if (e.Number() != platform::grid::ErrSubscriptOutOfRange)
            throw;
    }
}

OrderUpdates& Updates() {
    static OrderUpdates updates;
    return updates;
}

// The value of a goods item for a column of a goods row; the code and name
// columns of property tables are CLCode and CLName.
QVariant GoodsValue(const QVariantMap& goods, const QString& column) {
    for (auto it = goods.begin(); it != goods.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    if (column.compare(QLatin1String("CLCode"), Qt::CaseInsensitive) == 0)
        return GoodsValue(goods, QStringLiteral("Code"));
    if (column.compare(QLatin1String("CLName"), Qt::CaseInsensitive) == 0)
        return GoodsValue(goods, QStringLiteral("Name"));
    return QVariant();
}

} // namespace

void SetOrderUpdates(OrderUpdates updates) { Updates() = std::move(updates); }
const OrderUpdates& GetOrderUpdates() { return Updates(); }
bool IsMemberTable(const QString& table) { return table.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0; }

void dlgCustomer::UpdateAfterOrder(const QString& strTable, const shell::BillRef* cOrder) {
    if (strTable.toLower() == QLatin1String("jxc_iock")) {
        if (cOrder && Updates().partnerTotals)
            // Totals that cannot be summed again stay as they were until the next bill.
            core::PassOver([&] { Updates().partnerTotals(*cOrder); });
        // Only a member's own record carries its bills' totals: in the other
        // lists the selected ID names no member.
        if (IsMemberTable(d->tableName) && Updates().memberTotals)
            // The same for the member's totals.
            core::PassOver([&] { Updates().memberTotals(d->curID); });
    }
    // The row's figures and the record read again are each only a refresh of
    // what is stored: one that fails shows the older values until the next load.
    core::PassOver([&] { mdlControl::UpdateGridFunc(d->tableName, d->curID, d->gridType, d->grdPage); });
    core::PassOver([&] {
        platform::db::DbGate11* db = AccountSetOf(*d);
        d->adoRs = mdlJxc::GetRsByID(int(d->curID), db, d->tableName);
    });
    core::PassOver([&] {
        if (d->adoRs && d->adoRs->RecordCount() > 0 && d->grdPage->Row() >= d->grdPage->FixedRows())
            mdlGridEx::RefreshGridRowByRs(d->grdPage, *d->adoRs, d->grdPage->Row());
    });
}

void dlgCustomer::ShowRecordAgain(const QString& table, long recordID) {
    if (recordID <= 0 || table.isEmpty() || table.compare(d->tableName, Qt::CaseInsensitive) != 0)
        return;
    core::LoggedSteps steps(this, QStringLiteral("ShowRecordAgain"));
    steps.Run([&] {
        platform::grid::GridControl& grid = *d->grdPage;
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        platform::db::DbGate11* db = AccountSetOf(*d);
        if (idCol < 0 || !db)
            return;
        // The list shows its view's columns where it has one.
        const QString source = d->viewName.isEmpty() ? d->tableName : d->viewName;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (core::LeadingInteger(grid.TextMatrix(row, idCol)) != recordID)
                continue;
            const platform::db::RecordsetPtr rs = mdlJxc::GetRsByID(int(recordID), db, source);
            if (rs && rs->RecordCount() > 0)
                mdlGridEx::RefreshGridRowByRs(&grid, *rs, row);
        }
    });
}

void dlgCustomer::LoadOrderToGridByRow(const shell::BillRef& cOrder, long iMsgID) {
    try {
        PropArea& p = d->prop;
        platform::grid::GridControl& grid = *p.grdProp;
        if (grid.Rows() < grid.FixedRows())
            return;
        const int row = iMsgID == 2 ? mdlGridEx::GridInsertRow(&grid, false) : grid.Row();
        // The bill's header is read again from the header table of its kind,
        // whatever table the tab lists it from.
        platform::db::DbGate11* db = AccountSetOf(*d);
        const QString headers = mdlJxc::GetOrderTableName(int(cOrder.OrderType));
        if (db && !headers.isEmpty()) {
            const platform::db::RecordsetPtr rs = db->OpenRsParams(
                QStringLiteral("Select * From ") + headers + QStringLiteral(" Where OrderType=? And Code=?"),
                {qlonglong(cOrder.OrderType), cOrder.Code});
            if (rs && !rs->Eof() && row >= grid.FixedRows())
                mdlGridEx::RefreshGridRowByRs(&grid, *rs, row);
        }
        UpdateAfterOrder(QStringLiteral("jxc_iock"), &cOrder);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadOrderToGridByRow"));
    }
}

void dlgCustomer::InsertMtl(const QVariantMap& tMtl) {
    try {
        PropArea& p = d->prop;
        platform::grid::GridControl& grid = *p.grdProp;
        platform::db::DbGate11* db = AccountSetOf(*d);
        // Goods are stored under a selected record, in the current tab's table.
        if (!p.curProp || !db || d->curID <= 0 || p.curProp->TableName.isEmpty())
            return;
        QVariantMap goods = tMtl;
        goods.insert(QStringLiteral("OriginPrice"), GoodsValue(tMtl, QStringLiteral("SalePrice")));
        const QString code = GoodsValue(goods, QStringLiteral("Code")).toString();
        bool listed = false;
        SkipBadIndex([&] {
            const int codeCol = grid.ColIndex(QStringLiteral("CLCode"));
            listed = codeCol >= 0 && grid.FindRow(code, grid.FixedRows(), codeCol) >= 0;
        });
        if (listed)
            return;
        const QString table = p.curProp->TableName;
        const platform::db::RecordsetPtr shape = db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
        if (!shape || !shape->HasField(QStringLiteral("CLCode")) || !shape->HasField(QStringLiteral("ObjID")))
            return;
        QStringList columns;
        QVariantList values;
        for (int i = 0; i < shape->FieldCount(); ++i) {
            const QString name = shape->FieldAt(i).name;
            if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0 || name.contains(QLatin1Char(']')))
                continue;
            const QVariant value = GoodsValue(goods, name);
            if (!value.isValid())
                continue;
            columns << QLatin1Char('[') + name + QLatin1Char(']');
            values << value;
        }
        // One row per record and goods code: the same code again updates it.
        const platform::db::RecordsetPtr existing = db->OpenRsParams(
            QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ObjID=? And CLCode=?"), {qlonglong(d->curID), code});
        bool stored = false;
        if (existing && !existing->Eof()) {
            QStringList sets;
            for (const QString& column : columns)
                sets << column + QStringLiteral("=?");
            stored = db->ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')) +
                                           QStringLiteral(" Where ID=?"),
                                       values + QVariantList{existing->Value(0)});
        } else {
            QStringList marks(columns.size() + 1, QStringLiteral("?"));
            stored = db->ExecSqlParams(QStringLiteral("Insert Into ") + table + QStringLiteral(" (ObjID,") +
                                           columns.join(QLatin1Char(',')) + QStringLiteral(") Values (") +
                                           marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                       QVariantList{qlonglong(d->curID)} + values);
        }
        if (!stored) {
            mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtl"), table, db->ErrorText());
            return;
        }
        int row = -1;
        SkipBadIndex([&] { row = mdlGridEx::GridInsertRow(&grid, true); });
        if (row < grid.FixedRows())
            return;
        const platform::db::RecordsetPtr rs = db->OpenRsParams(
            QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=? And CLCode=?"), {qlonglong(d->curID), code});
        if (rs && !rs->Eof())
            SkipBadIndex([&] { mdlGridEx::RefreshGridRowByRs(&grid, *rs, row); });
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtl"));
    }
}

void dlgCustomer::SetControlText(const QString&, const QString& sText, long) {
    const QString key = mdlControl::GetSelFieldKey(d->prop.selField).toLower();
    if (key == QLatin1String("htcode") || key == QLatin1String("projname")) {
        // The equipment issued to the project; none issued shows no records.
        core::PassOver([&] {
            // A project whose issues cannot be read leaves the list as it was.
            const QString ids = mdlDoc::GetProjEquipOutIDs(sText, AccountSetOf(*d));
            LoadMainRSToGrid(ids.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("ID In (") + ids + QStringLiteral(" )"), 0);
        });
    } else if (key == QLatin1String("department")) {
        // A panel without the field shows nothing picked; the pick changes nothing else.
        core::PassOver([&] {
            if (d->prop.ctrlItems)
                if (ControlItem* item = d->prop.ctrlItems->GetItem(d->prop.selField))
                    item->SetText(sText);
        });
    }
}

} // namespace objlist
