#pragma once

#include <QString>

// Rebuilding the pinyin short codes (SName) of a whole table from the rows a
// grid shows.
namespace core {

// What the rebuild reads and writes of a grid: its rows (the fixed rows
// first, then the data rows), its columns by key and its cells as text. The
// grid toolkit, which sits above the core services, gives its grid control
// this face.
class ShortCodeGrid {
public:
    virtual ~ShortCodeGrid() = default;
    virtual int Rows() const = 0;
    virtual int FixedRows() const = 0;
    // The index of the column with the key, -1 when the grid has none.
    virtual int ColIndex(const QString& key) const = 0;
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void SetTextMatrix(int row, int col, const QString& text) = 0;
};

} // namespace core

namespace mdlSystem {

// For every data row: the short code of the "Name" cell is written to the
// row's record of the table in the open account set (by the "ID" cell) and
// into the row's "SName" cell when the grid has that column, with the main
// window's progress bar, and "拼音码生成成功！" at the end. A grid without
// data rows is left alone without a message. A row whose update fails keeps
// its old code and the rest go on; a row whose ID is no whole number (a
// totals row) is skipped.
void UpdateGridSName(core::ShortCodeGrid& grid, const QString& table);

} // namespace mdlSystem
