#pragma once

#include "platform/grid/GridRowTexts.h"
#include "platform/grid/GridTypes.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

namespace platform::grid {

// Properties a single cell may carry beyond its text; most cells carry none.
struct CellExtra {
    QVariant picture;
    QVariant data;
    OleColor backColor = 0;   // meaningful with hasBackColor
    OleColor foreColor = 0;
    bool hasBackColor = false;
    bool hasForeColor = false;
    int alignment = -1;       // -1: the column's
    int pictureAlignment = -1; // -1: before the text
    int checked = 0;          // CellChecked: 0 none, 1 checked, 2 unchecked
    bool bold = false;
};

// What few rows carry: cell properties, the row's data, a height of its own,
// a node's folding.
struct GridRowRare {
    std::map<int, CellExtra> extras;      // by column
    QVariant data;
    int heightTwips = -1;                 // -1: the grid's default
    int collapsed = OutlineExpanded;
};

struct GridRowInfo {
    GridRowTexts texts;                   // empty until a cell of the row is written; cells in GridStore
    // The rare properties live apart, made on the first write of one, so a
    // plain row costs little beyond its texts.
    std::unique_ptr<GridRowRare> rare;
    int level = 0;
    // One bit each: with the rest, a row stays at 48 bytes.
    bool hidden : 1 = false;
    bool subtotal : 1 = false;
    bool selected : 1 = false;
    bool mergeRow : 1 = false;
    bool outlineHidden : 1 = false;       // inside a collapsed node
    // When the row was selected, against the other selected rows: it
    // travels with the row when rows move or go.
    unsigned selectedOrder : 24 = 0;

    int HeightTwips() const { return rare ? rare->heightTwips : -1; }
    int Collapsed() const { return rare ? rare->collapsed : OutlineExpanded; }
    const QVariant& Data() const;
    GridRowRare& Rare();
};

struct GridColInfo {
    QString key;
    QString format;
    QString comboList;
    QVariant data;
    int widthTwips = -1;                  // -1: the grid's default
    int alignment = AlignGeneral;
    int fixedAlignment = -1;              // -1: as ColAlignment
    int dataType = DataAuto;
    bool hidden = false;
    bool mergeCol = false;
    bool widthByUser = false;             // the user dragged its edge
};

// The grid's content without any widget: rows, columns, cells and their
// properties. Indices are checked; one outside raises AppError 381.
class GridStore {
public:
    int RowCount() const { return static_cast<int>(mRows.size()); }
    int ColCount() const { return static_cast<int>(mCols.size()); }

    void SetRowCount(int rows);
    void SetColCount(int cols);
    void InsertRow(int row);
    void RemoveRows(int first, int count);
    // Moves `count` rows starting at `from` so the first lands at `to` (index after removal).
    void MoveRows(int from, int count, int to);
    void MoveCol(int from, int to);
    // Orders the rows from `first` to the end by a column's text (numbers by value).
    void SortRows(int first, int col, bool ascending);

    GridRowInfo& RowAt(int row);
    const GridRowInfo& RowAt(int row) const;
    GridColInfo& ColAt(int col);
    const GridColInfo& ColAt(int col) const;

    QString Text(int row, int col) const;
    // Inline: loading a grid cell by cell comes here for every cell.
    void SetText(int row, int col, const QString& text) {
        CheckCell(row, col);
        mRows[static_cast<size_t>(row)].texts.Set(mCells, col, text);
    }
    // Replaces every text of a row at once: texts[c] goes to column c; columns
    // past the list are emptied and entries past the last column dropped.
    void SetRowTexts(int row, const QVector<QString>& texts);
    const CellExtra* ExtraOf(int row, int col) const;   // nullptr when plain
    CellExtra& ExtraFor(int row, int col);              // created on demand
    void ClearCells();                                  // texts and cell properties

    int ColIndex(const QString& key) const;
    [[noreturn]] static void RaiseOutOfRange(const char* what, int index);
    // Inline: loading a grid checks every cell it writes.
    void CheckRow(int row) const {
        if (row < 0 || row >= RowCount()) [[unlikely]]
            RaiseOutOfRange("Row", row);
    }
    void CheckCol(int col) const {
        if (col < 0 || col >= ColCount()) [[unlikely]]
            RaiseOutOfRange("Col", col);
    }
    void CheckCell(int row, int col) const {
        CheckRow(row);
        CheckCol(col);
    }

private:
    void ClearTexts(int first, int count);   // of rows about to be dropped

    std::vector<GridRowInfo> mRows;
    GridCellStore mCells;                    // the rows' texts written cell by cell, ColCount() wide
    std::vector<GridColInfo> mCols;
};

} // namespace platform::grid
