#pragma once

class QLabel;
namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// The batch-approval columns of a paged list grid and its page caption.
namespace mdlGridEx {

// Approval state 1 adds "@AuthNote" (the approver's note, a text column),
// "@AuthNoPass" and "@AuthPass"; any other state "@AuthSubmit"; then always
// the hidden "@IsLock". Each goes to position 1, so they end up in reverse.
void GridAddAuthCols(platform::grid::GridControl& grid, long authState);

// Hides or shows "@AuthSubmit" when the grid has it.
void SetAuthSubmitColHidden(platform::grid::GridControl& grid, bool hidden);

// pageCount := pages of pageSize records; the label shows
// "当前页[p]共[n]页：共[count]条记录". A page size of 0 raises
// platform::AppError 11 (division by zero) before anything is written.
void SetGridPageInfo(platform::db::Recordset& rs, long pageSize, long& pageCount, long currentPage, QLabel& label);

} // namespace mdlGridEx
