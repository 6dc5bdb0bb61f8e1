// Lines taken from source bills: goods bills take the open quantities of the
// source lines (linked back by RelBillCode and RelOrderType), receipt and
// payment bills one money line per source bill with what is paid and open,
// or the requisition lines that name a bill. A source bill already taken is
// refused; every new row goes after the last line. The statements name
// their columns, so no column comes twice under one name.
#include "OrderState.h"

#include "bills/AccountSet.h"
#include "bills/BillText.h"
#include "bills/clsFee.h"
#include "bills/mdlMtl.h"
#include "bills/posting/BillTraits.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "lists/BillTables.h"
#include "platform/grid/GridControl.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace {

using billeditor::Warn;
using platform::grid::GridControl;

// The goods columns a line taken from a source bill carries over.
const QString kGoodsColumns = QStringLiteral(
    "CLCode, CLName, CodeEx, BarCode, SName, GroupName, XHType, Unit, Color, SizeEx, PinPai, PiHao, FCode, PosCode, "
    "ProductArea, MoneyType, MtlType, CKName, Amount, AmountExec, UAmount1, UAmount2, UBAmount, FZUnit, OriginPrice, "
    "Agio, CJPrice, Price, Cess, BuyPrice, CostPrice, SalePrice, Price1, Price2, JF, CusVal1, CusVal2, CusVal3, "
    "CusText1, CusText2, CusText3, CusText4, CusText5, AgioFlag, RateType, UseDate, Remark, Memos, XQDate, SJJHDate");

// The settlement columns a requisition line gives a fee line.
const QString kFeeColumns = QStringLiteral(
    "RelBillCode, RelOrderType, RelBillDate, RelTotalPrice, YSFMoney, WSFMoney, YTMoney, BCJHMoney, Remark, Memos, "
    "FeeType, FeeName");

// Compares cell text exactly, case included, from the first row below the fixed ones. A grid
// without the column answers false just as one without the value does, so a caller cannot tell the
// two apart.
bool GridHoldsValue(const GridControl& grid, const char* key, const QString& value)
{
    const int col = grid.ColIndex(QString::fromLatin1(key));
    if (col < 0)
        return false;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col) == value)
            return true;
    return false;
}

// Whether a line already came from the source bill: by its "RelBillCode"
// cell, or by its line object where the grid shows no such column.
bool SourceTaken(const GridControl& grid, const QString& code)
{
    if (GridHoldsValue(grid, "RelBillCode", code))
        return true;
    // Also reached when the column exists but no cell matched, so a line whose object alone
    // carries the code is still found.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // A row carries either a goods line or a fee line. Asking the variant for the type it does
        // not hold gives a null pointer, so the wrong test just fails, and a row without an object
        // passes both.
        const QVariant data = grid.RowData(row);
        if (const auto line = data.value<clsMtlPtr>(); line && line->RelBillCode == code)
            return true;
        if (const auto fee = data.value<clsFeePtr>(); fee && fee->RelBillCode == code)
            return true;
    }
    return false;
}

// The cell's number by column key; a missing column counts as 0.
double SourceNumberAt(const GridControl& grid, int row, const char* key)
{
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col < 0 ? 0 : core::LeadingNumber(grid.TextMatrix(row, col));
}

// The cell's text by column key; a missing column gives an empty string.
QString SourceTextAt(const GridControl& grid, int row, const char* key)
{
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col < 0 ? QString() : grid.TextMatrix(row, col);
}

// Appends one fee row filled from the row set's fields of the grid's column
// keys (BCSFMoney, paid this time, stays empty).
void AppendFeeRow(GridControl& grid, const platform::db::Recordset& rs, long relOrderType)
{
    // Rows() before the grid grows is the index of the new last row.
    const int row = grid.Rows();
    grid.SetRows(row + 1);
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        // A column is filled only where its key is also a field of the row set. That lets one
        // routine serve both fee statements, although they select different columns.
        if (key.isEmpty() || key.compare(QLatin1String("BCSFMoney"), Qt::CaseInsensitive) == 0 || !rs.HasField(key))
            continue;
        grid.SetTextMatrix(row, col, bills::ValueText(rs.Value(key)));
    }
    // The object is read back from the cells just written, so it starts from what the grid shows.
    // The type is set after that read because the bill header statement does not select
    // RelOrderType.
    auto fee = std::make_shared<clsFee>();
    billeditor::ReadFeeRow(grid, row, *fee);
    fee->RelOrderType = relOrderType;
    grid.SetRowData(row, QVariant::fromValue(fee));
    // Numbers the line from 1: with one fixed row, grid row 3 shows 3; with two, it shows 2.
    grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1));
}

} // namespace

// Hands each selected row of the source list to the insert that fits the open bill and the source
// type. The inserts' own results are not collected: a refused source shows its warning and the
// loop goes on with the next row, so true does not mean that lines were added.
bool dlgOrder::InsertRelOrderInfo(const GridControl& grdSrc)
{
    try {
        for (int i = 0; i < grdSrc.SelectedRows(); ++i) {
            const int row = grdSrc.SelectedRow(i);
            const QString code = SourceTextAt(grdSrc, row, "Code");
            const long type = static_cast<long>(SourceNumberAt(grdSrc, row, "OrderType"));
            // The open bill's type decides first: below 60 it takes goods lines, whatever the
            // source is. ID 0 asks for all open lines of the source, so no goods code is needed.
            if (d->mlngOrderType < 60) {
                InsertMtlByRelOrder(code, type, QString(), 0);
            } else if (type == 101) {
                // The selected code is here the requisition's own. Its lines name the bills to
                // settle, and each line leads to one call with the bill's code and type.
                const platform::db::RecordsetPtr lines = bills::Query(
                    QStringLiteral("Select RelBillCode, RelOrderType From v_JXC_SQDetail Where BillCode = ? Order By ID"),
                    {code});
                // The values are read by position, so 0 and 1 depend on the order of the select
                // list above.
                for (; !lines->Eof(); lines->MoveNext())
                    InsertFeeBySQD(bills::ValueText(lines->Value(0)),
                                   static_cast<long>(core::LeadingNumber(bills::ValueText(lines->Value(1)))));
            } else {
                InsertFeeByRelOrder(code, type);
            }
        }
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertRelOrderInfo"));
        return false;
    }
}

// With lID 0 it takes all open lines of the source bill, otherwise only the source line with that
// ID; sCLCode serves only the duplicate check. False means no detail table for the type, a grid
// without columns, a refused source or an exception. A source with nothing open still gives true.
bool dlgOrder::InsertMtlByRelOrder(const QString& sCode, long lngOrderType, const QString& sCLCode, long lID)
{
    GridControl& grid = *d->grdPage;
    try {
        const QString table = mdlJxc::GetOrderDetailTableName(static_cast<int>(lngOrderType));
        if (table.isEmpty() || grid.Cols() == 0)
            return false;
        // A whole bill is refused as soon as one of its lines is in the grid. A single line may
        // join others of its bill unless its goods code is already shown: with goods A of a bill
        // taken, B of that bill is accepted and A refused. The goods check looks at all rows,
        // whatever source they came from.
        if (SourceTaken(grid, sCode)) {
            if (lID == 0) {
                Warn(QStringLiteral("不能重复引用单据！"));
                return false;
            }
            if (GridHoldsValue(grid, "CLCode", sCLCode)) {
                Warn(QStringLiteral("不能重复引用商品资料！"));
                return false;
            }
        }
        // Source types below 60 are linked by this method's own arguments further down. For the
        // others the source row already names the bill behind it, so its two link columns are
        // selected as well.
        const bool goodsSource = lngOrderType < 60;
        QString sql = QStringLiteral("Select ") + kGoodsColumns
                      + (goodsSource ? QString() : QStringLiteral(", RelBillCode, RelOrderType")) + QStringLiteral(" From ")
                      + table + QStringLiteral(" Where Amount - AmountExec > 0 And BillCode = ?");
        // Values are bound in the order of the question marks: the bill code first, then the ID if
        // one is asked for.
        QVariantList params{sCode};
        if (lID != 0) {
            sql += QStringLiteral(" And ID = ?");
            params << qlonglong(lID);
        }
        const platform::db::RecordsetPtr rs = bills::Query(sql + QStringLiteral(" Order By OrderNo, ID"), params);
        // Temporary IDs below every stored and every shown line.
        long nextID = std::min(mdlIndex::GetMinID(core::gDbAdo.get(), d->mstrTableDetail), 0);
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (const clsMtlPtr shown = mdlMtl::LineOfRow(grid, row))
                nextID = std::min(nextID, shown->ID);
        // Steps below the lowest ID found: a stored minimum of -3 and a shown line with -5 give -6
        // for the first new line, then -7. With no negative ID anywhere the first is -1.
        --nextID;
        // Must run before Rows() is read for the first new row, so the new lines do not end up
        // behind an empty one.
        DropEmptyRows();
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            const clsMtlPtr line = clsMtl::New();
            line->Serial(true, rs.get());
            // Taken before either quantity is overwritten. With Amount 10 and AmountExec 4 the new
            // line gets 6 as its amount, 6 still open and 0 executed.
            const double open = line->Amount() - line->AmountExec;
            line->SetAmount(open);
            line->UnAmountExec = open;
            line->AmountExec = 0; // the source's executed quantity is not this line's
            line->ID = nextID--;
            if (goodsSource) {
                line->RelOrderType = lngOrderType;
                line->RelBillCode = sCode;
            }
            // Written to the grid last, so the cells show the reduced amount and the link.
            mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        }
        // One recalculation after the loop covers all the new rows.
        CalcOrderMtlPrice();
        EnsureEntryRow();
        if (d->mcOrder)
            d->mcOrder->HasRelOrder = true;
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByRelOrder"));
        // The failure may have come after the empty rows were dropped, so the entry row is
        // restored here too.
        EnsureEntryRow();
        return false;
    }
}

// Takes the money figures from the source bill's header, not from its lines. A code that is not
// found adds no row and still returns true.
bool dlgOrder::InsertFeeByRelOrder(const QString& sCode, long lngOrderType)
{
    GridControl& grid = *d->grdPage;
    try {
        const QString table = mdlJxc::GetOrderTableName(static_cast<int>(lngOrderType));
        if (table.isEmpty() || grid.Cols() == 0)
            return false;
        if (SourceTaken(grid, sCode)) {
            Warn(QStringLiteral("不能重复引用单据！"));
            return false;
        }
        // The aliases are the grid's column keys, by which AppendFeeRow fills the cells. With
        // TotalPrice 1000, YUSFK 200, YSFMoney 300 and YTMoney 100, the row shows YSFMoney 500 and
        // WSFMoney 400. Inside the expressions YSFMoney is the stored column, not the alias.
        const platform::db::RecordsetPtr rs = bills::Query(
            QStringLiteral("Select Code As RelBillCode, BillDate As RelBillDate, TotalPrice As RelTotalPrice, "
                           "YUSFK + YSFMoney As YSFMoney, YTMoney, TotalPrice - YUSFK - YSFMoney - YTMoney As WSFMoney, "
                           "Remark From ")
                + table + QStringLiteral(" Where Code = ?"),
            {sCode});
        for (; !rs->Eof(); rs->MoveNext())
            AppendFeeRow(grid, *rs, lngOrderType);
        CalcOrderFeePrice(QString());
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertFeeByRelOrder"));
        return false;
    }
}

// sCode is the bill that the requisition lines name, not the requisition's code.
bool dlgOrder::InsertFeeBySQD(const QString& sCode, long lngOrderType)
{
    GridControl& grid = *d->grdPage;
    try {
        if (grid.Cols() == 0)
            return false;
        // Checked once before the loop, so several requisition lines naming the same bill can all
        // come in with one call.
        if (SourceTaken(grid, sCode)) {
            Warn(QStringLiteral("不能重复引用单据！"));
            return false;
        }
        const platform::db::RecordsetPtr rs = bills::Query(
            QStringLiteral("Select ") + kFeeColumns + QStringLiteral(" From v_JXC_SQDetail Where RelBillCode = ? Order By ID"),
            {sCode});
        for (; !rs->Eof(); rs->MoveNext())
            AppendFeeRow(grid, *rs, lngOrderType);
        CalcOrderFeePrice(QString());
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertFeeBySQD"));
        return false;
    }
}
