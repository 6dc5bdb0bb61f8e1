/*
 * Brackets a record operation between two looks at the grid, so that row numbers, record count and
 * totals can follow the change.
 */
#include "ListRowChanges.h"

#include "ListPages.h"
#include "ListState.h"
#include "grid/TotalsStrip.h"

#include "core/ErrorLog.h"
#include "platform/grid/GridControl.h"

#include <QCheckBox>

namespace objlist {

void ChangeListedRows(ListState& s, const std::function<void()>& work) {
    platform::grid::GridControl& grid = *s.grdPage;
    // Taken first, since the old count is gone once work has changed the rows.
    const long before = RecordRows(grid);
    work();
    if (s.showTree == 1)
        return;
    if (!FollowRecordRows(s.pages, grid, *s.lblPageInfo, before, s.chkShowSum->isChecked()))
        mdlFile::WriteErrorLog(grid.window(), QStringLiteral("ChangeListedRows"), QString(), s.pages.errorText);
    if (s.showSum == 1)
        mdlGridEx::ShowTotalsStrip(grid, *s.grdSum);
}

} // namespace objlist
