#pragma once
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The goods lines a bill grid keeps as its rows' data belong to the bill
// library above this one, which installs these calls at start-up. A line
// travels as an opaque shared handle: a change made through one copy shows
// in every copy, the row's data included. A call that is not installed fails
// the operation that needs it.
namespace grid {

struct GoodsLineServices {
    // The goods master has a row with the code.
    std::function<bool(const QString& code)> exists;
    // A new line with the goods data of the code (empty when there is none).
    std::function<QVariant(const QString& code)> lineByCode;
    // An empty new line with the bill and line numbers.
    std::function<QVariant(long objId, long id)> newLine;
    // Takes one source cell by its key: Amount (the number), Price (the
    // price including tax), Remark and XQDate (text).
    std::function<void(const QVariant& line, const QString& key, const QString& text)> setValue;
    // Writes the line into the row by column key and keeps it as the row's data.
    std::function<void(platform::grid::GridControl& grid, const QVariant& line, int row)> writeToRow;
    // Reads the row back into the line by column key.
    std::function<void(platform::grid::GridControl& grid, int row, const QVariant& line)> readFromRow;
    // The line number of the goods line a row's data holds; nothing when
    // the data holds no goods line.
    std::function<std::optional<long>(const QVariant& data)> lineID;
    // Replaces the grid's data rows by one goods line per record of the
    // statement, each line kept as its row's data; false when nothing was
    // loaded.
    std::function<bool(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& sql)> loadRows;
    // The goods code of a row: of the line the row holds, or of a line read
    // from the row's cells when it holds none.
    std::function<QString(platform::grid::GridControl& grid, int row)> codeOfRow;
};

void SetGoodsLineServices(GoodsLineServices services);
void ResetGoodsLineServices();
const GoodsLineServices& GoodsLines();

} // namespace grid

// Rows copied from one grid into another by column key. GridCopySrcToDst
// makes goods lines of a bill grid; its summary box is the only message.
//
// The two-list pickers: candidate rows (an outline grid) move to the chosen
// list and back, matched by column key; a chosen row remembers its candidate
// row in the data slot of its column 1. Both stop at the first failure with
// an error-log line; rows already moved stay moved.
namespace mdlGridEx {

// Turns the selected source rows, in selection order, into goods lines of the
// bill grid. A source row's code (key CLCode, else Code; a source without
// either is copied unchecked) must be in the goods master: unknown codes are
// unselected, painted red in the source's current column and listed; with
// refuseDuplicates a code the destination's Code column already holds is
// listed and skipped. A row is appended (insertMode <= 0) or inserted after
// the current row. lookUp loads the line by code and takes Amount, Price,
// Remark and XQDate from the source; otherwise the mapped cells are copied
// and a new line (ID from the next temporary number below the smallest ID of
// idTable, or -1 without one; ObjID ownerId) is read back from the row.
// Ends with a summary box; any other failure ends the copy at once with one
// error-log line and no box, the rows copied so far staying.
void GridCopySrcToDst(platform::grid::GridControl& src, platform::grid::GridControl& dst, bool lookUp,
                      const QString& idTable, long ownerId, long insertMode, bool refuseDuplicates);

// Copies the selected candidates across, bottom row first. A candidate whose
// Code is already chosen only shows that chosen row again. Otherwise leaves
// below the top level (any row with takeAll) are appended to the chosen list
// and the candidate is removed (remove) or hidden.
void GridSelSrcToDst(platform::grid::GridControl& candidates, platform::grid::GridControl& chosen, bool takeAll,
                     bool remove);
// Takes the selected chosen rows back: their candidates show again.
void GridSelDstToSrc(platform::grid::GridControl& chosen, platform::grid::GridControl& candidates);

} // namespace mdlGridEx
