// The totals row kept under its lines (a column the user widens widens its
// total, a horizontal scroll moves both), the pieces typed into the detail
// grid rolled up into their line's quantity, and what the window keeps of
// itself between openings: its placement per bill kind and its grids'
// column widths.
#include "OrderState.h"

#include "bills/BillText.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "grid/mdlGridExSetup.h"
#include "platform/grid/GridControl.h"

#include <QAbstractItemModel>
#include <QScrollBar>
#include <QTableView>

using platform::grid::GridControl;

namespace {

QScrollBar* HorizontalBar(const GridControl& grid)
{
    return grid.View() ? grid.View()->horizontalScrollBar() : nullptr;
}

// A totals row scrolls with its grid, whatever scrolled it.
void LinkScroll(const GridControl& grid, const GridControl& sums) {
    QScrollBar* gridBar = HorizontalBar(grid);
    QScrollBar* sumsBar = HorizontalBar(sums);
    if (!gridBar || !sumsBar)
        return;
    QObject::connect(gridBar, &QScrollBar::valueChanged, sumsBar, [sumsBar, gridBar](int value) {
        sumsBar->setMaximum(std::max(sumsBar->maximum(), gridBar->maximum()));
        sumsBar->setValue(value);
    });
    QObject::connect(sumsBar, &QScrollBar::valueChanged, gridBar, [sumsBar, gridBar](int value) {
        if (value != gridBar->value())
            sumsBar->setValue(gridBar->value());
    });
}

} // namespace

void dlgOrder::ConnectGridSync()
{
    GridControl& lines = *d->grdPage;
    connect(&lines, &GridControl::AfterUserResize, this, [this](int, int col) { grdPage_AfterUserResize(col); });
    LinkScroll(lines, *d->grdSum);
    connect(d->grdDetail, &GridControl::ValidateEdit, this,
            [this](int row, int col, bool& cancel) { grdDetail_ValidateEdit(row, col, cancel); });
    // The detail totals follow every change of the detail grid, whoever made
    // it (codes scanned, pieces typed, rows deleted, a bill shown), and its
    // horizontal scroll.
    if (d->grdDetailSum) {
        LinkScroll(*d->grdDetail, *d->grdDetailSum);
        // A detail column the user widens widens its total; the row-number
        // column keeps the totals row's caption width.
        connect(d->grdDetail, &GridControl::AfterUserResize, this, [this](int, int col) {
            if (col > 0 && col < d->grdDetailSum->Cols())
                d->grdDetailSum->SetColWidth(col, d->grdDetail->ColWidth(col));
        });
        if (QAbstractItemModel* model = d->grdDetail->View() ? d->grdDetail->View()->model() : nullptr) {
            const auto refresh = [this] { RefreshDetailSum(); };
            connect(model, &QAbstractItemModel::dataChanged, this, refresh);
            connect(model, &QAbstractItemModel::rowsInserted, this, refresh);
            connect(model, &QAbstractItemModel::rowsRemoved, this, refresh);
            connect(model, &QAbstractItemModel::modelReset, this, refresh);
        }
    }
}

void dlgOrder::grdPage_AfterUserResize(int col)
{
    GridControl& sums = *d->grdSum;
    if (col > 0 && col < sums.Cols())
        sums.SetColWidth(col, d->grdPage->ColWidth(col));
}

void dlgOrder::grdDetail_ValidateEdit(int row, int col, bool& cancel)
{
    cancel = false;
    GridControl& detail = *d->grdDetail;
    try {
        if (row < detail.FixedRows() || col < 0 || detail.ColKey(col).compare(QLatin1String("Amount"), Qt::CaseInsensitive) != 0)
            return;
        const QString pieces = bills::NumText(core::LeadingNumber(detail.EditText()));
        detail.SetEditText(pieces);
        detail.SetTextMatrix(row, col, pieces);
        const int codeCol = detail.ColIndex(QStringLiteral("CLCode"));
        if (codeCol < 0)
            return;
        UpdateMtlAmountByDetail(detail.TextMatrix(row, codeCol));
        // The bill's totals follow the quantity at once, as after any other
        // change of a line.
        CalcOrderMtlPrice();
        if (d->mbLoaded)
            d->mbChanged = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdDetail_ValidateEdit"));
    }
}

QString dlgOrder::PlacementSuffix() const
{
    return QString::number(d->mlngID) + (d->mlngSeeMode != 0 ? QStringLiteral("_1") : QString());
}

void dlgOrder::RestoreWindowState()
{
    try {
        mdlReg::LoadFormPosEx(*this, PlacementSuffix());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgOrder::StoreWindowState()
{
    try {
        mdlReg::SaveFormPosEx(*this, PlacementSuffix());
        if (d->mlngGridTypeC != 0)
            mdlGridEx::SaveGridColWidth(d->grdPage, d->mlngGridTypeC);
        if (d->mlngGridTypeC != 0 && d->mlngGridTypeD > 0)
            mdlGridEx::SaveGridColWidth(d->grdDetail, d->mlngGridTypeD);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Unload"));
    }
}
