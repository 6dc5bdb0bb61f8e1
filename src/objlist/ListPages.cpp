#include "ListPages.h"

#include "core/Numbers.h"
#include "grid/mdlGridExPaged.h"
#include "platform/grid/GridControl.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>

namespace objlist {

long PageSizeOfText(const QString& text) {
    const double value = core::LeadingNumber(text);
    if (!std::isfinite(value))
        return 0;
    constexpr double kLargest = std::numeric_limits<int>::max();
    return long(core::RoundHalfEven(std::clamp(value, -kLargest, kLargest)));
}

QString PageLabelText(long pageNo, long pageCount, long recordCount) {
    return QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(pageNo).arg(pageCount).arg(recordCount);
}

void ShowPage(const ListPages& pages, platform::grid::GridControl& grid, bool withTotal, QLabel& label) {
    grid.SetRows(grid.FixedRows());
    if (pages.rs)
        mdlGridEx::LoadGridByRsSum(grid, *pages.rs, false, withTotal, true, 0, pages.pageNo, pages.pageSize);
    label.setText(PageLabelText(pages.pageNo, pages.pageCount, pages.rs ? pages.rs->RecordCount() : 0));
}

void ShowFirstPage(ListPages& pages, const QString& pageSizeText, platform::grid::GridControl& grid, QLabel& label) {
    pages.pageSize = std::max(PageSizeOfText(pageSizeText), kMinPageSize);
    pages.pageNo = 1;
    grid.SetRows(grid.FixedRows());
    if (pages.rs)
        mdlGridEx::LoadGridByRsSum(grid, *pages.rs, false, false, true, 0, pages.pageNo, pages.pageSize);
    const long count = pages.rs ? pages.rs->RecordCount() : 0;
    pages.pageCount = count / pages.pageSize + (count % pages.pageSize > 0 ? 1 : 0);
    label.setText(PageLabelText(pages.pageNo, pages.pageCount, count));
}

} // namespace objlist
