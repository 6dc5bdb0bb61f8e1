#include "ListTotals.h"

#include "core/PassOver.h"
#include "grid/mdlGridExTotals.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"

namespace objlist {

namespace {

// The strip stands column for column under the list. The window adds
// columns of its own to the list (the approval tick columns) that shift the
// grid type's columns, so the strip takes the list's keys, types and formats:
// each total is then drawn as its column is (money with its decimals) and
// the profit rate finds its own columns. A tick column's total is plain text.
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

void ShowListTotals(platform::grid::GridControl& list, platform::grid::GridControl& sums) {
    core::PassOver([&] { FollowListColumns(list, sums); });
    core::PassOver([&] { mdlGridEx::CalcGridSumRow(list, sums); });
}

} // namespace objlist
