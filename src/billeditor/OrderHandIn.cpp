// Goods handed in by other windows: one item for the header (SetMtl), a new
// line (InsertMtl) or the current line replaced (ReplaceMtl), each priced by
// the bill kind.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/UserOptions.h"
#include "grid/GridRowOperations.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "windows/WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using platform::grid::GridControl;

// Does nothing without an item list or when the header lacks the field, so SetMtl can offer its
// values to any header layout.
void SetHandInItem(ControlItems* items, const char* field, const QString& text)
{
    if (!items)
        return;
    if (ControlItem* item = items->GetItem(QString::fromLatin1(field)))
        item->SetText(text);
}

bool HasHandInItem(ControlItems* items, const char* field)
{
    return items && items->GetItem(QString::fromLatin1(field)) != nullptr;
}

// Compares codes exactly, case included, and skips the heading rows. A grid without a CLCode
// column counts as not holding the code.
bool LinesHoldCode(const GridControl& grid, const QString& code)
{
    const int col = grid.ColIndex(QStringLiteral("CLCode"));
    if (col < 0)
        return false;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col) == code)
            return true;
    return false;
}

} // namespace

// Business type 2 is priced by the sale price, any other by the cost price without looking at
// priceType. With type 2, price type 2 and Price2 at 80, SalePrice becomes 80 and is passed on as
// the origin price; price types other than 1 and 2 start from the SalePrice the item brought.
void billeditor::PriceHandedIn(clsMtl& line, long businessType, long priceType, const QString& customer)
{
    if (businessType != 2) {
        line.SetOriginPrice(line.CostPrice);
        return;
    }
    if (priceType == 1)
        line.SalePrice = line.Price1;
    else if (priceType == 2)
        line.SalePrice = line.Price2;
    line.SetOriginPrice(line.SalePrice);
    // Runs after the origin price is set, so the lookup starts from a priced line. Without a
    // customer it is skipped and the sale price stands.
    if (priceType == 3 && !customer.isEmpty())
        mdlMtl::UpdateMtlByLastPrice(customer, line);
}

// Takes the item by reference and may change its amount, which the caller will see. The item goes
// either to the code-entry boxes or to the header fields, and in the second case its parts are
// also expanded into the line grid.
void dlgOrder::SetMtl(clsMtl& tMtl)
{
    // Picked for the code-entry row: only its three boxes take the item.
    if (d->mlngSelToInput == 1) {
        if (auto* code = findChild<QLineEdit*>(QStringLiteral("txtCLCode")))
            code->setText(tMtl.Code);
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("txtCLName")))
            name->setText(tMtl.name);
        if (auto* unit = findChild<QComboBox*>(QStringLiteral("cmbUnit"))) {
            // The list offers the unit drop-down's values; a unit it lacks
            // is added so that the box shows the goods' own.
            billeditor::FillUnitsOnce(*unit);
            if (unit->findText(tMtl.Unit) < 0)
                unit->addItem(tMtl.Unit);
            unit->setCurrentIndex(unit->findText(tMtl.Unit));
        }
        // The flag serves one pick only; the next item handed in goes to the header again.
        d->mlngSelToInput = 0;
        return;
    }
    ControlItems* items = d->mCtrlItems.get();
    if (!HasHandInItem(items, "CLCode")) {
        SetHandInItem(items, "Custom10", tMtl.Code);
        // On a header without a CLCode field, an amount of zero becomes 1 before any field shows
        // it.
        if (tMtl.Amount() == 0)
            tMtl.SetAmount(1);
        SetHandInItem(items, "Custom9", bills::NumText(tMtl.Amount()));
        SetHandInItem(items, "Custom8", tMtl.name);
    } else {
        SetHandInItem(items, "CLCode", tMtl.Code);
    }
    SetHandInItem(items, "CLName", tMtl.name);
    SetHandInItem(items, "Unit", tMtl.Unit);
    SetHandInItem(items, "XHType", tMtl.XHType);
    SetHandInItem(items, "JGAmount", bills::NumText(tMtl.Amount()));
    SetHandInItem(items, "Amount", bills::NumText(tMtl.Amount()));
    // Must follow the header fields, which need the real amount. With an amount of 5, the header
    // shows 5, while the kept clone and the expansion below work from 1.
    tMtl.SetAmount(1);
    d->mcMtl = tMtl.Clone();
    if (d->mlngGridTypeC != 0 && d->grdPage->Cols() > 0) {
        mdlMtl::ExpandMtlBOM(*d->grdPage, tMtl);
        CalcOrderMtlPrice();
        EnsureEntryRow();
    }
}

// Prices a copy of the item, finds its row, sets the discount and writes it to the grid, leaving
// the caller's item unchanged. With bAddRow false, a code the lines already hold adds nothing;
// with true, the same code may appear again.
void dlgOrder::InsertMtl(const clsMtl& tMtl, bool bAddRow)
{
    GridControl& grid = *d->grdPage;
    if (grid.Cols() == 0)
        return;
    try {
        const clsMtlPtr line = tMtl.Clone();
        line->ID = -1;
        const QString customer = d->mcOrder ? d->mcOrder->Customer : QString();
        billeditor::PriceHandedIn(*line, d->mlngBusinessType, core::gDftPriceType, customer);
        if (!bAddRow && LinesHoldCode(grid, line->Code))
            return;
        // The empty entry row at the end takes the line itself.
        const int current = grid.Row();
        const bool onEntryRow = current >= grid.FixedRows() && current < grid.Rows()
                                && !billeditor::RowHasData(grid, current);
        // Asks for a new row only when the current one can't be used: with bAddRow true, a current
        // row holding data passes true, an empty one passes false.
        const int row = mdlGridEx::GridInsertRow(&grid, bAddRow && !onEntryRow);
        line->AgioFlag = mdlMtl::GetMtlAgioFlag(line->Code);
        // At the front desk the room's discount goes to goods that take
        // discounts, and always to the room itself.
        double agio = 1;
        if (IsHotelMode()) {
            const double room = d->hotel->RoomAgio();
            // A room discount of 0 counts as none. With 0.8, goods whose AgioFlag is 1 and the
            // room itself get 0.8, other goods get 1; outside the front desk every line gets 1.
            agio = room == 0 ? 1 : room;
            if (line->IsRoom == 1)
                line->AgioFlag = 1;
        }
        line->SetAgio(line->AgioFlag == 1 ? agio : 1);
        mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        mdlMtl::UpdatePHByMtl(grid, line->CKName, *line, row, d->mlngOrderType, QString());
        if (d->mlngOrderType == 56) {
            // Set before UpdateCKKC, which is handed this line.
            line->PDAmount = line->Amount();
            const ControlItem* ck = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("InCK")) : nullptr;
            mdlMtl::UpdateCKKC(grid, ck ? ck->Text() : QString(), *line, row, d->txtCode->text());
        }
        mdlMtl::UpdateTailGridByRow(grid, row);
        // The line may just have filled the empty entry row, so a new one is ensured last.
        EnsureEntryRow();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtl"));
    }
}

// Overwrites the grid's current row with a copy that keeps the handed-in ID, unlike InsertMtl,
// which sets -1. Without a current line row it warns and changes nothing.
void dlgOrder::ReplaceMtl(const clsMtl& tMtl)
{
    GridControl& grid = *d->grdPage;
    try {
        const clsMtlPtr line = tMtl.Clone();
        line->ID = tMtl.ID;
        const int row = grid.Row();
        if (row < grid.FixedRows() || row >= grid.Rows()) {
            billeditor::Warn(QStringLiteral("没有可供替换的行！"));
            return;
        }
        // The price side is chosen by mlngInOutType here; PriceHandedIn, with its price types and
        // customer lookup, is not used.
        line->SetOriginPrice(d->mlngInOutType == 1 ? line->CostPrice : line->SalePrice);
        mdlMtl::UpdateMtlToGrid(grid, line, row, false);
        EnsureEntryRow();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ReplaceMtl"));
    }
}

void dlgOrder::cmdBrow_Click()
{
    // The goods picked go to the code-entry row (SetMtl), not into the lines.
    d->mstrSelField = QStringLiteral("clcode");
    // Set before ProcSelectMtl, because SetMtl reads it to choose where the item goes.
    d->mlngSelToInput = 1;
    ProcSelectMtl();
}
