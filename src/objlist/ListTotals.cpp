#include "ListTotals.h"

#include "core/PassOver.h"
#include "grid/mdlGridExTotals.h"
#include "platform/grid/GridControl.h"

#include <algorithm>

namespace objlist {

void ShowListTotals(platform::grid::GridControl& list, platform::grid::GridControl& sums) {
    core::PassOver([&] { mdlGridEx::CalcGridSumRow(list, sums); });
    const int cols = std::min(list.Cols(), sums.Cols());
    for (int col = 0; col < cols; ++col) {
        sums.SetColHidden(col, list.ColHidden(col));
        sums.SetColWidth(col, list.ColWidth(col));
    }
}

} // namespace objlist
