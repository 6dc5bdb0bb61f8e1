#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

// One sheet of a report template, or of the report filled from it: cells
// addressed from (1, 1), column widths and row heights in pixels, merged
// ranges and the page settings the fill reads.
namespace platform::report {

// Number format kinds: 0 none, 1 fixed decimals, 4 percent, 5 thousands
// separators with decimals, 8 text.
enum NumberKind { NumberNone = 0, NumberFixed = 1, NumberPercent = 4, NumberThousands = 5, NumberText = 8 };

// A border edge: style 0 none, 1 thin, 2 medium, 3 thick, 4 dotted,
// 5 dashed, 6 dash-dot, 7 dash-dot-dot.
struct Border {
    int style = 0;
    QColor color; // invalid: black
    bool operator==(const Border&) const = default;
};

enum Edge { EdgeLeft = 0, EdgeTop = 1, EdgeRight = 2, EdgeBottom = 3 };

struct CellFormat {
    int numberKind = NumberNone;
    int decimals = 0;
    QString dateFormat; // Qt date-time format; empty: the value's own text
    QString fontName;   // empty: the sheet's font
    double fontSize = 0; // points; 0: the sheet's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int hAlign = 1; // 1 left, 2 centre, 3 right
    int vAlign = 2; // 1 top, 2 centre, 3 bottom
    bool wrap = false;
    QColor foreColor; // invalid: black
    QColor backColor; // invalid: none
    std::array<Border, 4> borders{};
    int slash = 0;       // 0 none, 1 "\" from top left, 2 "/" from bottom left
    int financeType = 0; // 0 normal, 1 finance head (digit captions), 2 finance digits
    int barcodeType = 0; // a barcode symbology number; 0 plain text
    bool operator==(const CellFormat&) const = default;
};

struct Cell {
    QString text;
    QString formula; // without the leading "="
    QVariant value;  // a filled cell's typed value (numbers keep their value for sums and export)
    CellFormat format;
    QString picture; // a picture file shown in the cell
    double userValue = 0;
    QString userString;
};

// A cell of a filled sheet as the fill hands it over: a copy of one of the
// sheet's source cells (its format, formula, picture and user values) with its
// own text and value. Copying a band of the template then costs a text and a
// value a cell, not the whole format.
struct SharedCell {
    QString text;
    QVariant value;
    int source = -1; // index into the sources; one outside them (as by default) stands for a blank cell
};

struct Merge {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool Contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
    bool operator==(const Merge&) const = default;
};

struct PageSetup {
    int paper = 0;       // QPageSize::PageSizeId; 0 A4
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10; // millimetres
    bool operator==(const PageSetup&) const = default;
};

class Sheet {
public:
    static constexpr int DefaultColWidth = 72;
    static constexpr int DefaultRowHeight = 24;

    Sheet(int rows = 20, int cols = 8);

    int Rows() const { return mRows; }
    int Cols() const { return mCols; }
    // Cells beyond a smaller size are dropped, merges cut to fit.
    void SetRows(int rows);
    void SetCols(int cols);
    bool Valid(int row, int col) const { return row >= 1 && row <= mRows && col >= 1 && col <= mCols; }

    // Raises no error: a cell outside the sheet reads as an empty one and
    // takes no writes. The cells of a row lie side by side (&At(r, c) + 1 is
    // &At(r, c + 1)); reading or editing other rows moves none of them.
    const Cell& At(int row, int col) const;
    Cell* Edit(int row, int col);

    int ColWidth(int col) const;
    void SetColWidth(int col, int pixels);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int pixels);

    // Makes the sheet the given rows of cells (row-major, Cols() a row), each
    // a copy of one of `sources` with its own text and value, with the rows'
    // heights; merges and settings are kept. A row's cells are made in full
    // when the row is first read or edited, so a long report costs its texts
    // and values until it is shown, a page at a time.
    void Adopt(std::vector<Cell>&& sources, std::vector<SharedCell>&& cells, std::vector<int>&& rowHeights);

    // Rows inserted before `row` (row may be Rows() + 1), blank, with the
    // default height; merges and settings rows below move down.
    void InsertRows(int row, int count);
    // `count` copies of the rows first..last inserted below last: texts,
    // formats, heights, user values and the merges inside the rows.
    void InsertCopiedRows(int first, int last, int count);
    void DeleteRows(int row, int count);
    // `count` blank cells at `row` in the columns col1..col2: the cells below
    // them in those columns move down, other columns stay; the sheet grows
    // only when a cell that holds something would be pushed off its foot.
    // Merges wholly inside the moved columns move along, others crossing the
    // moved block are dropped.
    void InsertCells(int row, int col1, int col2, int count);
    // The cells of rows row..row+count-1 in the columns col1..col2 removed:
    // the cells below them in those columns move up and blank cells fill the
    // foot; merges are treated as by InsertCells.
    void DeleteCells(int row, int col1, int col2, int count);
    void InsertCols(int col, int count);
    void DeleteCols(int col, int count);

    const std::vector<Merge>& Merges() const { return mMerges; }
    // Merges the range; a merge it overlaps is removed first. A single cell
    // is no merge.
    void AddMerge(const Merge& merge);
    void RemoveMergesIn(int row1, int col1, int row2, int col2);
    // Adds a merge known to lie inside the sheet and to overlap no other.
    void AddMergeUnchecked(const Merge& merge) { mMerges.push_back(merge); }
    // The merge covering the cell, or null.
    const Merge* MergeAt(int row, int col) const;

    // Rows repeated at the top of every page; refused (false) when a merge
    // crosses the boundary below them.
    int FixedHeaderRows() const { return mFixedHeaderRows; }
    bool SetFixedHeaderRows(int rows);
    int DetailRowsPerPage = 0; // detail records on one page; 0: all on one page
    int FooterRows = 0;        // last rows, at the foot of every page
    int PreFooterRows = 0;     // rows above the footer on every page (page subtotals)
    PageSetup page;
    QString fontName = QStringLiteral("Noto Sans CJK SC");
    double fontSize = 10;

    bool operator==(const Sheet& other) const;

private:
    void Resize(int rows, int cols);
    void ClipMerges();
    // Moves the cells of columns col1..col2 from `row` down by `shift` rows
    // (up when negative), blanking the cells left behind.
    void ShiftCellsInColumns(int row, int col1, int col2, int shift);
    // The cells of a row (from 0), made from its shared cells at the first call.
    Cell* RowCells(int row) const;
    // Every row made in full, for the changes that move cells about.
    void MakeAllRows() const;
    static const Cell& Empty();

    int mRows = 0;
    int mCols = 0;
    // Per row its Cols() cells, or none while the row is still held by
    // mShared. Shared rows are made on reading, hence mutable: reading a cell
    // changes how it is held, never what it holds. Each row's cells stay where
    // they are while other rows are made, inserted or deleted.
    mutable std::vector<std::vector<Cell>> mRowCells;
    mutable std::vector<SharedCell> mShared; // row-major; empty once no row is shared
    mutable int mSharedRows = 0;             // rows not made yet
    std::vector<Cell> mSources;              // what the shared cells copy
    std::vector<int> mColWidths;
    std::vector<int> mRowHeights;
    std::vector<Merge> mMerges;
    int mFixedHeaderRows = 0;
};

bool operator==(const Cell& a, const Cell& b);

} // namespace platform::report
