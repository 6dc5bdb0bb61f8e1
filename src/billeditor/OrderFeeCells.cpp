// Typing into settlement lines (receipts and payments) and voucher lines:
// the amount settled this time never exceeds what is still open on the
// source bill, the bill's totals follow every settlement cell, and a
// voucher line holds either a debit or a credit.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/clsFee.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "startup/AccountSetParameters.h"

using platform::grid::GridControl;

namespace {

bool KeyIs(const QString& key, const char* name)
{
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Gives the fee object the row already carries, so a change made through the pointer reaches that
// same object. A row with no object, or a null one, gets a new one read from its cells; it is not
// attached here, and FeeCellEdit does that once the edit is accepted.
clsFeePtr FeeOrFromCells(GridControl& grid, int row)
{
    const QVariant data = grid.RowData(row);
    if (data.canConvert<clsFeePtr>())
        if (clsFeePtr fee = data.value<clsFeePtr>())
            return fee;
    auto fee = std::make_shared<clsFee>();
    billeditor::ReadFeeRow(grid, row, *fee);
    return fee;
}

// A layout without this column is left alone: a negative index means there is no cell to empty.
void EmptyCell(GridControl& grid, int row, const char* key)
{
    const int col = grid.ColIndex(QString::fromLatin1(key));
    if (col >= 0)
        grid.SetTextMatrix(row, col, QString());
}

} // namespace

// Matches columns by key, so their order does not matter; unknown keys are skipped, and a field
// with no column keeps the value it had. An exception is logged and not passed on, so the caller
// may hold a partly filled fee.
void billeditor::ReadFeeRow(const GridControl& grid, int row, clsFee& fee)
{
    int col = grid.FixedCols();
    try {
        for (; col < grid.Cols(); ++col) {
            const QString key = grid.ColKey(col);
            const QString text = grid.TextMatrix(row, col);
            const auto number = [&] { return core::LeadingNumber(text); };
            // Only the key "ID " names the stored line; a column keyed "ID"
            // is the grid's own numbering.
            if (key == QLatin1String("ID "))
                fee.ID = static_cast<long>(number());
            else if (KeyIs(key, "BillCode"))
                fee.BillCode = text;
            else if (KeyIs(key, "RelBillCode"))
                fee.RelBillCode = text;
            else if (KeyIs(key, "RelBillDate"))
                fee.RelBillDate = text;
            else if (KeyIs(key, "RelTotalPrice"))
                fee.RelTotalPrice = number();
            else if (KeyIs(key, "YSFMoney"))
                fee.YSFMoney = number();
            else if (KeyIs(key, "YTMoney"))
                fee.YTMoney = number();
            else if (KeyIs(key, "WSFMoney"))
                fee.WSFMoney = number();
            else if (KeyIs(key, "BCSFMoney"))
                fee.BCSFMoney = number();
            else if (KeyIs(key, "Remark"))
                fee.Remark = text;
            else if (KeyIs(key, "FeeType"))
                fee.FeeType = text;
            else if (KeyIs(key, "FeeName"))
                fee.FeeName = text;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("dlgOrder")), QStringLiteral("GetFeeFromGridByRow"), QString::number(row));
    }
}

// A refused amount returns false before the fee, the cell or the totals are touched. Otherwise the
// fee is changed first, then the cell, the row data and the totals.
bool dlgOrder::FeeCellEdit(int row, int col, const QString& typed)
{
    GridControl& grid = *d->grdPage;
    const QString key = grid.ColKey(col);
    const clsFeePtr fee = FeeOrFromCells(grid, row);
    QString text = typed;
    if (KeyIs(key, "BCSFMoney") || KeyIs(key, "BCJHMoney")) {
        const double amount = core::LeadingNumber(typed);
        // Only a line that names a source bill has this limit. Both sides are rounded first so
        // that a stray fraction does not refuse a full settlement: with two decimals and 100 open,
        // 100.004 passes and 100.01 is refused.
        if (!fee->RelBillCode.isEmpty() && bills::RoundTo(amount, int(startup::gMoneyLen)) > bills::RoundTo(fee->WSFMoney, int(startup::gMoneyLen))) {
            platform::ui::MsgBox(QStringLiteral("本次收付金额不能大于未收付的金额"), platform::ui::vbExclamation);
            return false;
        }
        // The cell shows the number that was read, not the raw typing, so it agrees with the
        // amount kept in the fee.
        text = bills::NumText(amount);
        if (KeyIs(key, "BCSFMoney"))
            fee->BCSFMoney = amount;
        else
            fee->BCJHMoney = amount;
    } else if (KeyIs(key, "Remark")) {
        fee->Remark = typed;
    } else if (KeyIs(key, "Memos")) {
        fee->Memos = typed;
    } else if (KeyIs(key, "FeeType")) {
        fee->FeeType = typed;
    } else if (KeyIs(key, "FeeName")) {
        fee->FeeName = typed;
    }
    grid.SetTextMatrix(row, col, text);
    // An open editor still holds the raw typing, so it is given the same text as the cell.
    if (grid.EditWindow())
        grid.SetEditText(text);
    // Needed for a fee just built from the cells, which would otherwise be lost on return; for one
    // already in the row it stores the same pointer again.
    grid.SetRowData(row, QVariant::fromValue(fee));
    CalcOrderFeePrice(QString());
    RefreshSumRow();
    return true;
}

// Typing 50 as debit on a line with credit 200 leaves debit 50 and an empty credit. Clearing a
// side leaves the other as it is, while a typed 0 counts as an entry and empties it.
void dlgOrder::VoucherCellEdit(int row, int col, const QString& typed)
{
    GridControl& grid = *d->grdPage;
    const QString key = grid.ColKey(col).toLower();
    if (key == QLatin1String("debitmoney") && !typed.isEmpty())
        EmptyCell(grid, row, "CreditMoney");
    else if (key == QLatin1String("creditmoney") && !typed.isEmpty())
        EmptyCell(grid, row, "DebitMoney");
    grid.SetTextMatrix(row, col, typed);
    RefreshSumRow();
}

// The list is set for the whole column, not for one row, and only for property type 4.
void dlgOrder::OtherLineCells_BeforeEdit(int col)
{
    GridControl& grid = *d->grdPage;
    if (d->mlngPropType != 4 || col < 0 || col >= grid.Cols())
        return;
    const QString key = grid.ColKey(col).toLower();
    if (key == QLatin1String("subname") || key == QLatin1String("subcode") || key == QLatin1String("certmemo"))
        grid.SetColComboList(col, QStringLiteral("..."));
}

bool dlgOrder::OtherLineCells_ValidateEdit(int row, int col, const QString& typed)
{
    try {
        // Starts as true because a voucher edit has no way to refuse; only a settlement amount can
        // turn it false.
        bool kept = true;
        if (d->mlngPropType == 2)
            kept = FeeCellEdit(row, col, typed);
        else if (d->mlngPropType == 4)
            VoucherCellEdit(row, col, typed);
        else
            return true;
        if (kept)
            d->mbChanged = true;
        // A front-desk expense is typed line after line.
        if (kept && IsHotelMode())
            KeepEntryRow();
        return kept;
    } catch (...) {
        // After a failure the edit still counts as accepted, and steps already carried out are not
        // undone.
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
        return true;
    }
}
