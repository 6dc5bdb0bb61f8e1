// The bill totals that follow the lines, header values pushed into every
// line, and the quantity of a line whose pieces the detail grid lists.
#include "LineRules.h"
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "grid/GridRowOperations.h"
#include "grid/SummedColumns.h"
#include "grid/mdlGridExSupport.h"
#include "grid/mdlGridExTotals.h"
#include "platform/grid/GridControl.h"

#include <QHash>
#include <QLineEdit>

#include <algorithm>

using platform::grid::GridControl;

namespace {

void ShowTotal(ControlItems* items, const QString& field, double value)
{
    if (ControlItem* item = items ? items->GetItem(field) : nullptr)
        item->SetText(bills::NumText(value));
}

std::optional<double> HeaderTotalInput(ControlItems* items, const QString& field)
{
    if (ControlItem* item = items ? items->GetItem(field) : nullptr)
        return core::LeadingNumber(item->Text());
    return std::nullopt;
}

// Every summed column but the unit prices, summed over the grid's data rows
// into the last row of its totals grid, under the caption 合计.
void SumNumberColumns(const GridControl& grid, GridControl& sums) {
    const int row = sums.Rows() - 1;
    if (row < 0)
        return;
    sums.SetTextMatrix(row, 0, mdlGridEx::support::kTotalLabel);
    const int last = std::min(grid.Cols(), sums.Cols());
    for (int col = grid.FixedCols(); col < last; ++col)
        if (mdlGridEx::support::IsTotalledColumn(grid, col))
            sums.SetTextMatrix(row, col, bills::NumText(mdlGridEx::GetGridColSumVisible(grid, grid.ColKey(col))));
}

// A column's sum over the data rows (subtotal rows left out): a row's line
// gives its own value, a row without one the number its cell starts with.
// Rows loaded from the database need not show their derived cells.
double LineSum(const GridControl& grid, const QString& key, double (*of)(clsMtl&))
{
    const int col = grid.ColIndex(key);
    double sum = 0;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.IsSubtotal(row))
            continue;
        if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, row))
            sum += of(*line);
        else if (col >= 0)
            sum += core::LeadingNumber(grid.TextMatrix(row, col));
    }
    return sum;
}

double LineSumP(clsMtl& line) { return line.SumP(); }
double LineSumHK(clsMtl& line) { return line.SumHK(); }
double LineSumJF(clsMtl& line) { return line.SumJF(); }

using LineValue = double (*)(clsMtl&);

// The value a goods line adds to a totals column, by lower-case column key;
// other summed columns add the numbers their cells show.
const QHash<QString, LineValue>& LineTotals()
{
    static const QHash<QString, LineValue> totals{
        {"amount", [](clsMtl& l) { return l.Amount(); }},
        {"ubamount", [](clsMtl& l) { return l.UBAmount(); }},
        {"uamount1", [](clsMtl& l) { return l.UAmount1(); }},
        {"uamount2", [](clsMtl& l) { return l.UAmount2(); }},
        {"pdamount", [](clsMtl& l) { return l.PDAmount; }},
        // The book quantity a count line shows: counted less the difference.
        {"qmamount", [](clsMtl& l) { return l.PDAmount - l.Amount(); }},
        {"sumhk", LineSumHK},
        {"sumcess", [](clsMtl& l) { return l.SumCess(); }},
        {"sump", LineSumP},
        {"sumjf", LineSumJF},
        {"sumyh", [](clsMtl& l) { return l.SumYH(); }},
        {"sumpex", [](clsMtl& l) { return l.SumPEx(); }},
        {"sumlr", [](clsMtl& l) { return l.SumLR(); }},
        {"sumcost", [](clsMtl& l) { return l.SumCost(); }},
    };
    return totals;
}

} // namespace

void dlgOrder::CalcOrderMtlPrice()
{
    try {
        GridControl& grid = *d->grdPage;
        ControlItems* items = d->mCtrlItems.get();
        // The header object follows the lines even where the layout shows no total.
        if (d->mcOrder && d->mlngPropType == 1) {
            // The lines' amounts are rounded: their sums are too, so that the
            // bill's total is the sum of its lines to the cent.
            const double sumP = bills::RoundMoney(LineSum(grid, "SumP", LineSumP));
            double sumHK = bills::RoundMoney(LineSum(grid, "SumHK", LineSumHK));
            if (sumHK == 0)
                sumHK = sumP;
            d->mcOrder->TotalPrice = sumP;
            ShowTotal(items, QStringLiteral("TotalPrice"), sumP);
            ShowTotal(items, QStringLiteral("TotalSumHK"), sumHK);
            d->mcOrder->TotalSumHK = sumHK;
            if (items && items->GetItem(QStringLiteral("Price"))) {
                const double amount = HeaderTotalInput(items, QStringLiteral("Amount")).value_or(0);
                ShowTotal(items, QStringLiteral("Price"), amount == 0 ? sumP : sumP / amount);
            }
            if (d->mlngOrderType == 47) {
                const double points = LineSum(grid, "SumJF", LineSumJF);
                d->mcOrder->TotalJF = points;
                ShowTotal(items, QStringLiteral("TotalJF"), points);
            }
        }
        // The room's amount due follows its lines: its payment and change too.
        if (IsHotelMode() && d->mlngPropType == 1)
            d->hotel->LinesTotalled(*this, bills::RoundMoney(LineSum(grid, "SumP", LineSumP)),
                                    bills::RoundMoney(LineSum(grid, "SumHK", LineSumHK)));
        RefreshSumRow();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("CalcOrderMtlPrice"));
    }
}

void dlgOrder::RefreshSumRow()
{
    GridControl& sums = *d->grdSum;
    if (sums.Cols() == 0 || sums.Rows() <= sums.FixedRows())
        return;
    if (sums.FixedRows() == 0) {
        mdlGridEx::CalcGridSumRow(*d->grdPage, sums);
        return;
    }
    // A totals grid that shows its own captions keeps them: its last row sums.
    GridControl& grid = *d->grdPage;
    const int row = sums.Rows() - 1;
    sums.SetTextMatrix(row, 0, mdlGridEx::support::kTotalLabel);
    if (d->mlngPropType != 1) {
        // Settlement and voucher lines live in their cells.
        SumNumberColumns(grid, sums);
        return;
    }
    const int last = std::min(grid.Cols(), sums.Cols());
    for (int col = grid.FixedCols(); col < last; ++col) {
        const QString key = grid.ColKey(col);
        if (!mdlGridEx::support::IsTotalledColumn(grid, col))
            continue;
        const auto of = LineTotals().constFind(key.toLower());
        sums.SetTextMatrix(row, col,
                           bills::NumText(of != LineTotals().constEnd()
                                              ? LineSum(grid, key, *of)
                                              : mdlGridEx::GetGridColSumVisible(grid, key)));
    }
    // The profit rate of the whole bill, not a sum of the lines' rates.
    const int rateCol = sums.ColIndex(QStringLiteral("SumLRRate"));
    if (rateCol > 0) {
        const double cost = LineSum(grid, "SumCost", [](clsMtl& l) { return l.SumCost(); });
        const double profit = LineSum(grid, "SumLR", [](clsMtl& l) { return l.SumLR(); });
        sums.SetTextMatrix(row, rateCol, bills::NumText(cost == 0 ? 0 : profit * 100 / cost));
    }
}

void dlgOrder::RefreshDetailSum() {
    GridControl* sums = d->grdDetailSum;
    if (!sums || !d->grdDetail || sums->Cols() == 0 || sums->Rows() <= sums->FixedRows())
        return;
    try {
        SumNumberColumns(*d->grdDetail, *sums);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("RefreshDetailSum"));
    }
}

void dlgOrder::CalcHeaderColSum(const QString& key)
{
    try {
        if (!d->mCtrlItems)
            return;
        const double sum = mdlGridEx::GetGridColSumVisible(*d->grdPage, key);
        ShowTotal(d->mCtrlItems.get(), key + QStringLiteral("Sum"), sum);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("CalcOrderMtlPrice"));
    }
}

void dlgOrder::UpdateMtlAmountByDetail(const QString& code)
{
    GridControl& detail = *d->grdDetail;
    const int codeCol = detail.ColIndex(QStringLiteral("CLCode"));
    const int amountCol = detail.ColIndex(QStringLiteral("Amount"));
    if (codeCol < 0 || amountCol < 0)
        return;
    double pieces = 0;
    for (int row = detail.FixedRows(); row < detail.Rows(); ++row)
        if (detail.TextMatrix(row, codeCol) == code)
            pieces += core::LeadingNumber(detail.TextMatrix(row, amountCol));
    GridControl& grid = *d->grdPage;
    const int lineCodeCol = grid.ColIndex(QStringLiteral("CLCode"));
    if (lineCodeCol < 0)
        return;
    const int row = grid.FindRow(code, grid.FixedRows(), lineCodeCol, true);
    const clsMtlPtr line = row >= 0 ? mdlMtl::LineOfRow(grid, row) : nullptr;
    if (!line)
        return;
    line->SetAmount(pieces);
    mdlMtl::UpdateMtlToGrid(grid, line, row, true);
}

void dlgOrder::UpdateAllMtlByField(const QString& colKey, double value)
{
    GridControl& grid = *d->grdPage;
    if (grid.ColIndex(colKey) < 0)
        return;
    if (d->mlngPropType == 1) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
            if (!line || line->Code.isEmpty())
                continue;
            try {
                if (colKey == QLatin1String("Cess")) {
                    line->Cess = value;
                } else if (colKey == QLatin1String("Agio")) {
                    line->AgioFlag = mdlMtl::GetMtlAgioFlag(line->Code);
                    // At the front desk a room's rate is discounted as discountable goods are.
                    if (IsHotelMode() && line->IsRoom == 1)
                        line->AgioFlag = 1;
                    line->SetAgio(line->AgioFlag == 1 ? value : 1);
                    if (d->mcOrder)
                        UpdateMtlAgio(*line, line->Agio(), d->mcOrder->Remark);
                } else if (colKey == QLatin1String("Amount")) {
                    line->SetAmount(value * line->Amount());
                }
                line->IsSaved = false;
                grid.SetRowData(row, QVariant::fromValue(line));
                mdlMtl::UpdateTailGridByRow(grid, row);
            } catch (...) {
                mdlFile::WriteErrorLog(this, QStringLiteral("UpdateAllMtlByField"), line->Code);
            }
        }
    } else if (d->mlngPropType == 3 && IsHotelMode()) {
        try {
            d->hotel->RoomRowsTake(*this, colKey, value);
        } catch (...) {
            mdlFile::WriteErrorLog(this, QStringLiteral("UpdateAllMtlByField"), colKey);
        }
    }
    CalcOrderMtlPrice();
}

void dlgOrder::UpdateMtlAgio(clsMtl& line, double dAgio, const QString& agioList)
{
    billeditor::UpdateMtlAgio(line, dAgio, agioList);
}
