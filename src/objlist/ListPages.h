#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class QLabel;
namespace platform::grid {
class GridControl;
}

// The pages of a list load: the whole result held on the client, one page
// of it in the grid at a time. The window's load and page commands use
// these, and so does the benchmark of a first page.
namespace objlist {

// What a paged load keeps for its page commands.
struct ListPages {
    platform::db::RecordsetPtr rs; // the whole result of the last load
    long pageSize = 0;             // rows per page
    long pageCount = 0;            // pages of rs at the load's page size
    long pageNo = 0;               // page shown, from 1
};

// The rows-per-page box's text as a whole number: its leading number
// rounded half to even (50.5 gives 50, 51.5 gives 52, "12行" gives 12), 0
// for a text without one, clamped to the range of a page size.
long PageSizeOfText(const QString& text);

// The smallest page a load uses.
constexpr long kMinPageSize = 10;

// "当前页[p]共[n]页：共[count]条记录".
QString PageLabelText(long pageNo, long pageCount, long recordCount);

// Puts page pages.pageNo of pages.rs into grid (its data rows replaced,
// numbered by their place in the whole result), with a "合计：" row when
// withTotal; the label shows the page.
void ShowPage(const ListPages& pages, platform::grid::GridControl& grid, bool withTotal, QLabel& label);

// The first page of a new load: the page size from the box's text (at least
// kMinPageSize), page 1, the page count, the page in the grid and the label.
void ShowFirstPage(ListPages& pages, const QString& pageSizeText, platform::grid::GridControl& grid, QLabel& label);

} // namespace objlist
