#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>

class QLabel;
namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The pages of a list load. A load counts its rows and fetches only the page
// it shows; every page command fetches its page again, so what an open list
// holds grows with the page size, not with the table. A statement that limits
// its own rows (a first look at the newest n) is held whole instead: it is
// small by its limit. The window's load and page commands use these, and so
// does the benchmark of a first page.
namespace objlist {

// One list statement, split where a page is cut from it.
struct ListQuery {
    QString body;        // "Select ... Where ...", without its order
    QString order;       // " Order By ...", never empty for a paged statement
    QVariantList params; // the values bound to the body's marks
    bool selfLimited = false; // the body reads at most a fixed number of rows (Top n)
};

// What a paged load keeps for its page commands.
struct ListPages {
    platform::db::DbGate11* db = nullptr;
    ListQuery query;
    platform::db::RecordsetPtr held; // the whole result of a self-limited statement
    long recordCount = 0;            // rows of the whole result
    long pageSize = 0;               // rows per page
    long pageCount = 0;              // pages at the load's page size
    long pageNo = 0;                 // page shown, from 1
    QString errorText;               // the database's message after a failed count or fetch
};

// The rows-per-page box's text as a whole number: its leading number
// rounded half to even (50.5 gives 50, 51.5 gives 52, "12行" gives 12), 0
// for a text without one, clamped to the range of a page size.
long PageSizeOfText(const QString& text);
// The same text's leading number as it stands (12.5 stays 12.5), 0 for a
// text without one: what the window stores as its page size.
double PageSizeValueOfText(const QString& text);

// The smallest page a load uses.
constexpr long kMinPageSize = 10;

// The records on the pages before the one shown (0 on the first page or
// without pages): where the page's numbering starts.
long RecordsBefore(const ListPages& pages);

// "当前页[p]共[n]页：共[count]条记录".
QString PageLabelText(long pageNo, long pageCount, long recordCount);

// The clause that cuts count rows from offset of an ordered statement, in
// the form of the connection's engine (0 file, 1 server).
QString PageClause(long dbType, long offset, long count);

// Page pages.pageNo into grid (its data rows replaced, numbered by their place
// in the whole result), with a "合计：" row when withTotal; the label shows the
// page. False with pages.errorText when the page cannot be read.
bool ShowPage(ListPages& pages, platform::grid::GridControl& grid, bool withTotal, QLabel& label);

// A new load: counts the rows of query (or reads a self-limited one whole),
// then shows page 1 at the page size of the box's text (at least
// kMinPageSize) with the label. False with pages.errorText when the database
// refuses the statement; the grid then keeps no data rows.
bool ShowFirstPage(ListPages& pages, platform::db::DbGate11& db, ListQuery query, const QString& pageSizeText,
                   platform::grid::GridControl& grid, QLabel& label);

// The rows of a page that show a record: a row with a record ID, or every
// data row of a grid without an ID column; totals rows are none.
long RecordRows(const platform::grid::GridControl& grid);

// Numbers the grid's record rows in its first column, from rowsBefore + 1
// (the rows of the pages before it); totals and group rows get none.
void NumberRecordRows(platform::grid::GridControl& grid, long rowsBefore = 0);

// After records came onto the page or left it in place (no reload): the
// page's record rows numbered again by their place in the whole result, and
// the count, the pages and the label moved by the records that came or
// went since the page held recordRowsBefore of them. A later page whose
// last records went gives way to the page before it (shown as ShowPage
// does, false when it cannot be read).
bool FollowRecordRows(ListPages& pages, platform::grid::GridControl& grid, QLabel& label, long recordRowsBefore,
                      bool withTotal);

} // namespace objlist
