// Storing a bill's lines by its kind, once its header is written: goods
// lines through the posting services (a transfer's lines twice, an assembly
// with its product row, a price bill's lines with its goods' sale prices),
// settlement and voucher lines, and what some kinds keep in their header.
// Runs inside the save's transaction: a failure rolls the whole save back.
#include "OrderState.h"

#include "bills/AccountSet.h"
#include "bills/BillText.h"
#include "bills/clsFee.h"
#include "bills/mdlMtl.h"
#include "bills/posting/BillTraits.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "core/FieldKinds.h"

using platform::grid::GridControl;

namespace {

QVariant StoredValue(const platform::db::FieldInfo& field, const QString& text)
{
    return mdlDoc::GetFieldType(field.type) == 1 ? QVariant(core::LeadingNumber(text)) : QVariant(text);
}

} // namespace

void billeditor::GiveRowsFees(GridControl& grid, const QString& billCode)
{
    for (int row = grid.Rows() - 1; row >= grid.FixedRows(); --row) {
        if (grid.RowData(row).canConvert<clsFeePtr>() && grid.RowData(row).value<clsFeePtr>())
            continue;
        if (!billeditor::RowHasData(grid, row)) {
            grid.RemoveItem(row);
            continue;
        }
        auto fee = std::make_shared<clsFee>();
        fee->BillCode = billCode;
        const auto text = [&](const char* key) {
            const int col = grid.ColIndex(QString::fromLatin1(key));
            return col >= 0 ? grid.TextMatrix(row, col) : QString();
        };
        fee->FeeType = text("FeeType");
        fee->FeeName = text("FeeName");
        fee->RelBillCode = text("RelBillCode");
        fee->RelOrderType = bills::WholeOf(core::LeadingNumber(text("RelOrderType")));
        fee->Remark = text("Remark");
        grid.SetRowData(row, QVariant::fromValue(fee));
    }
}

bool dlgOrder::SaveProp(clsOrder& cOrder, GridControl& grid)
{
    if (d->mlngGridTypeC == 0)
        return true;
    try {
        const long type = d->mlngOrderType;
        const QString detail = d->mstrTableDetail;
        long newIDFlag = 0;
        const auto saveMtls = [&](long ioType, const QString& ck, long idFlag) {
            newIDFlag = idFlag;
            return mdlJxc::SaveMtls(cOrder, grid, ioType, ck, newIDFlag);
        };
        bool stored = true;
        if (type < 20) {
            stored = saveMtls(cOrder.InOutType, QString(), 0);
            if (stored && type == 7) {
                // An order is distributed once each of its lines names its supplier.
                const auto open = bills::Query(QStringLiteral("Select Count(*) From ") + detail
                                                   + QStringLiteral(" Where BillCode = ? And (CusText5 = '' Or CusText5 Is Null)"),
                                               {cOrder.Code});
                const bool allShared = open->Eof() || core::LeadingNumber(bills::ValueText(open->Value(0))) == 0;
                bills::Execute(QStringLiteral("Update ") + d->mstrTableName + QStringLiteral(" Set DDState = ? Where Code = ?"),
                               {allShared ? QStringLiteral("已分") : QString(), cOrder.Code});
            }
        } else if (type > 20 && type < 60) {
            const QString ck = cOrder.InOutType == 1 ? cOrder.InCK : cOrder.OutCK;
            switch (type) {
            case 36:
            case 44:
                // Paid on the spot: the bill is settled in full.
                bills::Execute(QStringLiteral("Update ") + d->mstrTableName
                                   + QStringLiteral(" Set YSFMoney = TotalPrice Where Code = ?"),
                               {cOrder.Code});
                stored = saveMtls(cOrder.InOutType, ck, 0);
                break;
            case 54: stored = SavePDCJB(cOrder, grid, cOrder.InCK); break;
            case 56:
                cOrder.InOutType = 1;
                stored = saveMtls(1, cOrder.InCK, 0);
                break;
            case 57:
                // Each line leaves the issuing warehouse and enters the
                // receiving one: stored twice, the entering copy numbered anew.
                stored = saveMtls(-1, cOrder.OutCK, 0) && saveMtls(1, cOrder.InCK, 1);
                break;
            case 58:
                if (!SerailMtl(cOrder, false))
                    return false;
                stored = saveMtls(cOrder.ZZCXType != 0 ? 1 : -1, cOrder.InCK, 0);
                break;
            default: stored = saveMtls(cOrder.InOutType, ck, 0); break;
            }
            // The save recounts the goods where a stored bill was before; a
            // bill moved to other warehouses leaves no stock row without one.
            if (stored && d->mcOrderOld
                && (d->mcOrderOld->InCK != cOrder.InCK || d->mcOrderOld->OutCK != cOrder.OutCK))
                bills::Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName = '' Or CKName Is Null"));
        } else if (type >= 4701 && type <= 4704) {
            stored = saveMtls(cOrder.InOutType, cOrder.InCK, 0);
            if (stored && type == 4702)
                stored = mdlJxc::UpdateRelOrderExec(cOrder.RelBillCode, 4702, 0, &cOrder);
        } else if (type == 5101) {
            stored = mdlJxc::SaveCWDetail(cOrder.Code, grid, type, detail);
        } else if (type > 60) {
            billeditor::GiveRowsFees(grid, cOrder.Code);
            stored = mdlJxc::SaveFee(cOrder.Code, grid, type, detail);
        }
        // Every failed store stops the save: the header and the old lines
        // come back with the rollback.
        if (!stored)
            return false;
        // The anti-counterfeit codes scanned for the goods go with them, also
        // while the entry row is hidden: the codes were recorded all the same.
        if (d->mlngBarCodeMode == 1 && d->mlngPropType == 1 && d->mlngGridTypeD == 90
            && !mdlJxc::SaveDetail(*d->grdDetail, cOrder))
            return false;
        if (type > 20 && type < 60)
            d->mcOrderOld = cOrder.Clone();
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SaveProp"), QStringLiteral("cOrder"));
        return false;
    }
}

bool dlgOrder::SavePDCJB(clsOrder& cOrder, GridControl& grid, const QString& strCKName)
{
    try {
        const QString table = d->mstrTableDetail;
        const platform::db::RecordsetPtr rs =
            bills::Query(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 0"));
        const int priceCol = grid.ColIndex(QStringLiteral("PriceNew"));
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
            if (!line) {
                if (billeditor::RowHasData(grid, row))
                    throw std::runtime_error("a row without its goods");
                continue;
            }
            if (priceCol >= 0)
                line->PriceNew = core::LeadingNumber(grid.TextMatrix(row, priceCol));
            const std::optional<int> id = mdlIndex::InsertWithNewID(&bills::AccountSet(), table, QString(), [&](int newID) {
                rs->AddNew();
                for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
                    const int field = rs->FieldIndex(grid.ColKey(col));
                    if (field >= 0)
                        rs->SetValue(field, StoredValue(rs->FieldAt(field), grid.TextMatrix(row, col)));
                }
                rs->SetValue(QStringLiteral("ID"), newID);
                rs->SetValue(QStringLiteral("BillCode"), cOrder.Code);
                rs->SetValue(QStringLiteral("CKName"), strCKName);
                rs->SetValue(QStringLiteral("OrderNo"), row - grid.FixedRows() + 1);
                try {
                    rs->Update();
                } catch (...) {
                    rs->CancelUpdate();
                    throw;
                }
                return true;
            });
            if (!id)
                throw std::runtime_error("no line number");
            line->ID = *id;
            line->BillCode = cOrder.Code;
            line->IsSaved = true;
            // Goods are found by their code: the new price becomes the sale price.
            if (cOrder.OrderType() == 54)
                bills::Execute(QStringLiteral("Update Pub_CJB Set SalePrice = ? Where Code = ?"),
                               {line->PriceNew, line->Code});
        }
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SavePDCJB"), QStringLiteral("cOrder"));
        return false;
    }
}

void dlgOrder::ShowNewPrices()
{
    GridControl& grid = *d->grdPage;
    const int col = grid.ColIndex(QStringLiteral("PriceNew"));
    if (d->mlngOrderType != 54 || col < 0 || !d->mcOrder)
        return;
    try {
        // The lines were loaded in this order, one row each.
        const auto rs = bills::Query(QStringLiteral("Select PriceNew From ") + d->mstrTableDetail
                                         + QStringLiteral(" Where BillCode = ? Order By OrderNo"),
                                     {d->mcOrder->Code});
        for (int row = grid.FixedRows(); row < grid.Rows() && !rs->Eof(); ++row, rs->MoveNext()) {
            const double price = core::LeadingNumber(bills::ValueText(rs->Value(0)));
            if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, row))
                line->PriceNew = price;
            grid.SetTextMatrix(row, col, bills::NumText(price));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), QStringLiteral("cOrder"));
    }
}
