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

#include <QScrollBar>
#include <QTableView>

using platform::grid::GridControl;

namespace {

QScrollBar* HorizontalBar(const GridControl& grid)
{
    return grid.View() ? grid.View()->horizontalScrollBar() : nullptr;
}

} // namespace

void dlgOrder::ConnectGridSync()
{
    GridControl& lines = *d->grdPage;
    GridControl& sums = *d->grdSum;
    connect(&lines, &GridControl::AfterUserResize, this, [this](int, int col) { grdPage_AfterUserResize(col); });
    if (QScrollBar* linesBar = HorizontalBar(lines))
        if (QScrollBar* sumsBar = HorizontalBar(sums)) {
            connect(linesBar, &QScrollBar::valueChanged, sumsBar, [sumsBar, linesBar](int value) {
                sumsBar->setMaximum(std::max(sumsBar->maximum(), linesBar->maximum()));
                sumsBar->setValue(value);
            });
            // The totals row follows the lines whatever scrolled it.
            connect(sumsBar, &QScrollBar::valueChanged, linesBar, [sumsBar, linesBar](int value) {
                if (value != linesBar->value())
                    sumsBar->setValue(linesBar->value());
            });
        }
    connect(d->grdDetail, &GridControl::ValidateEdit, this,
            [this](int row, int col, bool& cancel) { grdDetail_ValidateEdit(row, col, cancel); });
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
        mdlFile::WriteErrorLog("dlgOrder", QStringLiteral("grdDetail_ValidateEdit"));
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
        mdlFile::WriteErrorLog("dlgOrder", QStringLiteral("Form_Load"));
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
        mdlFile::WriteErrorLog("dlgOrder", QStringLiteral("Form_Unload"));
    }
}
