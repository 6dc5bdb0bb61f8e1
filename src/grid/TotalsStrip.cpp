#include "TotalsStrip.h"

#include "mdlGridExTotals.h"

#include "core/PassOver.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"

namespace mdlGridEx {

namespace {

// A window may add columns of its own to the list (the approval tick
// columns) that shift the grid type's columns, so the strip follows the list
// rather than the grid type: the profit rate then finds its own columns. A
// tick column's total is plain text.
void FollowListColumns(const platform::grid::GridControl& list, platform::grid::GridControl& sums) {
    if (sums.Cols() != list.Cols())
        sums.SetCols(list.Cols());
    for (int col = 0; col < list.Cols(); ++col) {
        sums.SetColKey(col, list.ColKey(col));
        const int type = list.ColDataType(col);
        sums.SetColDataType(col, type == platform::grid::DataBoolean ? platform::grid::DataText : type);
        sums.SetColFormat(col, list.ColFormat(col));
        sums.SetColAlignment(col, list.ColAlignment(col));
        sums.SetColHidden(col, list.ColHidden(col));
        sums.SetColWidth(col, list.ColWidth(col));
    }
}

} // namespace

void ShowTotalsStrip(platform::grid::GridControl& list, platform::grid::GridControl& sums) {
    core::LoggedSteps steps("mdlGridEx", QStringLiteral("ShowTotalsStrip"));
    steps.Run([&] { FollowListColumns(list, sums); });
    // The sums pass over what they cannot add up, without a log line: a total
    // left out only leaves its cell of the strip empty; the list is untouched.
    core::PassOver([&] { CalcGridSumRow(list, sums); });
}

} // namespace mdlGridEx
