/*
 * Counts a list statement's rows, cuts one page from it and shows that page in the grid.
 * ShowFirstPage builds a fresh ListPages, puts it in the caller's place and lets ShowPage fill the
 * grid; later page commands change pageNo and call ShowPage again. The count, page size and page
 * number in that shared ListPages drive the offset, the row numbers and the label.
 * FollowRecordRows adjusts them when rows come or go without a reload.
 */
#include "ListPages.h"

#include "core/Numbers.h"
#include "grid/mdlGridExPaged.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace objlist {

namespace {

platform::db::RecordsetPtr Open(platform::db::DbGate11& db, const QString& sql, const QVariantList& params) {
    return params.isEmpty() ? db.OpenRs(sql) : db.OpenRsParams(sql, params);
}

// The rows of the whole result, or -1 when the database refuses the count.
long CountRows(platform::db::DbGate11& db, const ListQuery& query) {
    // The order is left out on purpose, since SQL Server refuses an Order By inside a derived
    // table that has no Top or Offset. PageCount names the derived table, which that engine
    // requires.
    const platform::db::RecordsetPtr rs =
        Open(db, QStringLiteral("Select Count(*) From (") + query.body + QStringLiteral(") As PageCount"), query.params);
    if (!rs)
        return -1;
    return rs->Eof() ? 0 : static_cast<long>(rs->Value(0).toLongLong());
}

// Pages are cut from one order: rows that sort alike keep their places from
// page to page when the record's ID breaks the tie.
QString StableOrder(const QString& order) {
    // The character before ID must be a space, comma or dot, so " Order By T.ID desc" counts as
    // ending with ID while " Order By ObjID" does not and becomes " Order By ObjID,ID".
    static const QRegularExpression endsWithID(QStringLiteral("(^|[\\s,.])ID(\\s+(asc|desc))?\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // An empty order stays empty, because ",ID" without an Order By before it would break the
    // statement.
    if (order.trimmed().isEmpty() || endsWithID.match(order).hasMatch())
        return order;
    return order + QStringLiteral(",ID");
}

// The leading number of the ID cell tells records from totals and group rows, whose cell gives
// none above 0.
bool IsRecordRow(const platform::grid::GridControl& grid, int idCol, int row) {
    return idCol < 0 || core::LeadingNumber(grid.TextMatrix(row, idCol)) > 0;
}

// Rounds up: 101 records at 20 a page make 6 pages, 100 make 5 and none make 0. The floor of 1
// keeps a zero page size from dividing by zero.
long PagesFor(long recordCount, long pageSize) {
    const long size = std::max(pageSize, 1L);
    return recordCount / size + (recordCount % size > 0 ? 1 : 0);
}

} // namespace

double PageSizeValueOfText(const QString& text) {
    const double value = core::LeadingNumber(text);
    return std::isfinite(value) ? value : 0.0;
}

long PageSizeOfText(const QString& text) {
    const double value = core::LeadingNumber(text);
    if (!std::isfinite(value))
        return 0;
    constexpr double kLargest = std::numeric_limits<int>::max();
    // The clamp comes before the conversion, as turning a double outside the integer's range into
    // a long is undefined. Negative sizes pass through here; the code that uses them raises them
    // to its own minimum.
    return long(core::RoundHalfEven(std::clamp(value, -kLargest, kLargest)));
}

// Page 3 at 20 rows gives 40.
long RecordsBefore(const ListPages& pages) {
    return pages.pageNo > 1 ? (pages.pageNo - 1) * std::max(pages.pageSize, 1L) : 0;
}

QString PageLabelText(long pageNo, long pageCount, long recordCount) {
    return QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(pageNo).arg(pageCount).arg(recordCount);
}

// For offset 40 and count 20 the server form reads " Offset 40 Rows Fetch Next 20 Rows Only" and
// the other " Limit 20 Offset 40", so the two values change places. SQL Server accepts its form
// after an Order By and nowhere else.
QString PageClause(long dbType, long offset, long count) {
    // The server form is the standard one both SQL Server and PostgreSQL read.
    if (dbType == 1)
        return QStringLiteral(" Offset %1 Rows Fetch Next %2 Rows Only").arg(offset).arg(count);
    return QStringLiteral(" Limit %1 Offset %2").arg(count).arg(offset);
}

bool ShowPage(ListPages& pages, platform::grid::GridControl& grid, bool withTotal, QLabel& label) {
    const long size = std::max(pages.pageSize, 1L);
    // Kept as a step of its own because each path picks its moment: the fetching path may empty
    // the grid no sooner than its page has been read.
    const auto clear = [&] {
        grid.SetRows(grid.FixedRows());
        label.setText(PageLabelText(pages.pageNo, pages.pageCount, pages.recordCount));
    };
    // A held result contains all pages, so the loader gets the real page number to pick its rows,
    // and no query runs.
    if (pages.held) {
        clear();
        mdlGridEx::LoadGridByRsSum(grid, *pages.held, false, withTotal, true, 0, pages.pageNo, size);
        return true;
    }
    if (!pages.db || pages.recordCount < 1) {
        clear();
        return true;
    }
    // A page number below 1 is read as the first page, which keeps the offset from going negative.
    const long offset = std::max(pages.pageNo - 1, 0L) * size;
    const platform::db::RecordsetPtr page =
        Open(*pages.db, pages.query.body + StableOrder(pages.query.order) + PageClause(pages.db->DBType, offset, size),
             pages.query.params);
    // A page that cannot be read leaves the rows shown as they were: a lost
    // connection is no empty list.
    if (!page) {
        pages.errorText = pages.db->ErrorText();
        return false;
    }
    clear();
    const int first = grid.FixedRows();
    // The recordset holds this page alone, hence page 1 here; passing pages.pageNo would look for
    // rows beyond its end.
    mdlGridEx::LoadGridByRsSum(grid, *page, false, withTotal, true, 0, 1, size);
    // The page alone was read: its rows take their numbers in the whole result.
    const int rows = static_cast<int>(std::min<long>(page->RecordCount(), grid.Rows() - first));
    for (int i = 0; i < rows; ++i)
        grid.SetTextMatrix(first + i, 0, QString::number(offset + i + 1));
    mdlGridEx::GridFitRowNoCol(grid);
    return true;
}

bool ShowFirstPage(ListPages& pages, platform::db::DbGate11& db, ListQuery query, const QString& pageSizeText,
                   platform::grid::GridControl& grid, QLabel& label) {
    // The new load is prepared aside, so a refused count changes nothing in pages but its error
    // text.
    ListPages next;
    next.db = &db;
    next.query = std::move(query);
    // A box text of "5", or one without a number, gives pages of 10 rows.
    next.pageSize = std::max(PageSizeOfText(pageSizeText), kMinPageSize);
    next.pageNo = 1;
    if (next.query.selfLimited) {
        next.held = Open(db, next.query.body + next.query.order, next.query.params);
        next.recordCount = next.held ? next.held->RecordCount() : -1;
    } else {
        next.recordCount = CountRows(db, next.query);
    }
    // A load that cannot be read leaves the rows and pages shown as they were.
    if (next.recordCount < 0) {
        pages.errorText = db.ErrorText();
        return false;
    }
    next.pageCount = PagesFor(next.recordCount, next.pageSize);
    // ShowPage works on pages itself, so the new load has to be in place before the call. The old
    // one is kept to go back to if the page cannot be read.
    const ListPages shown = std::exchange(pages, std::move(next));
    if (ShowPage(pages, grid, false, label))
        return true;
    // Taken out first, because restoring the old load overwrites the error text the caller needs.
    const QString failure = pages.errorText;
    pages = shown;
    pages.errorText = failure;
    return false;
}

// Callers take this count before changing the grid and hand it to FollowRecordRows, which compares
// it with the count afterwards.
long RecordRows(const platform::grid::GridControl& grid) {
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    long rows = 0;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        rows += IsRecordRow(grid, idCol, row) ? 1 : 0;
    return rows;
}

bool FollowRecordRows(ListPages& pages, platform::grid::GridControl& grid, QLabel& label, long recordRowsBefore,
                      bool withTotal) {
    const long rows = RecordRows(grid);
    // With 41 records at 20 a page, deleting the one row of page 3 gives 41 + 0 - 1 = 40 records
    // and 2 pages, so page 2 is fetched below.
    pages.recordCount = std::max(pages.recordCount + rows - recordRowsBefore, 0L);
    pages.pageCount = PagesFor(pages.recordCount, pages.pageSize);
    // The last records of a later page went: the page before it shows.
    if (rows == 0 && pages.pageCount > 0 && pages.pageNo > pages.pageCount) {
        pages.pageNo = pages.pageCount;
        return ShowPage(pages, grid, withTotal, label);
    }
    // The lower bound is applied last, so an emptied list with 0 pages still stands on page 1.
    pages.pageNo = std::max(std::min(pages.pageNo, pages.pageCount), 1L);
    label.setText(PageLabelText(pages.pageNo, pages.pageCount, pages.recordCount));
    NumberRecordRows(grid, RecordsBefore(pages));
    return true;
}

void NumberRecordRows(platform::grid::GridControl& grid, long rowsBefore) {
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    // Counts up on record rows alone: with 20 rows before, a record, a group row and a record take
    // 21, nothing and 22.
    long number = rowsBefore;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (IsRecordRow(grid, idCol, row))
            grid.SetTextMatrix(row, 0, QString::number(++number));
    mdlGridEx::GridFitRowNoCol(grid);
}

} // namespace objlist
