#pragma once

#include "ExcelFiles.h"
#include "Workbook.h"
#include "XlsxValues.h"
#include "XmlPullParser.h"

#include <QVariant>

#include <string>
#include <utility>
#include <vector>

// The rows and cells of a worksheet part read into a sheet: in the order
// written, or in pieces parsed apart from one another and merged in order.
namespace platform::excel {

// The rows cannot be read: the failure to report.
struct CellFault {
    ExcelError number;
};

class SheetRows {
public:
    // The workbook's cell formats: which show dates, and the looks kept
    // for them (empty when looks are not read).
    SheetRows(const ReadLimits& limits, const std::vector<bool>& dateStyles, const std::vector<CellStyle>& looks,
              bool date1904)
        : mLimits(limits), mDateStyles(dateStyles), mLooks(looks), mDate1904(date1904) {}

    // Where the reading stands: the current row (-1 before the first), the
    // column a cell without a reference takes, the cells so far.
    struct Cursor {
        int row = -1;
        int nextCol = 0;
        qint64 cells = 0;
    };

    // A row element, and a cell element read to its end, in the order
    // written. A limit passed or a reference to no cell throws CellFault;
    // XML that breaks inside a cell leaves the parser failed.
    void OnRow(const XmlPullParser& xml, Sheet& sheet, Cursor& cursor) const;
    void OnCell(XmlPullParser& xml, Sheet& sheet, Cursor& cursor, std::string& raw) const;

    // Rows read apart. Until its first row that gives its number, a piece
    // cannot know where its rows are: they are counted back from -1 (-2
    // the first row, -3 the next, ...) and placed after the rows before the
    // piece when it is merged.
    struct Piece {
        struct Cell {
            int row = 0, col = 0;
            QVariant value;
        };
        struct Styled {
            int row = 0, col = 0;
            const CellStyle* look = nullptr;
        };
        std::vector<Cell> cells;
        std::vector<Styled> looks;
        std::vector<std::pair<int, double>> heights;
        std::vector<int> hiddenRows;
        qint64 cellCount = 0;
        int countedRows = 0; // rows counted back
        bool sawRow = false;
        int lastRow = -1;
        int nextCol = 0;
        bool ok = true;
    };
    // The rows of a piece; anything a piece cannot read alone (a cell
    // before its first row, elements of the sheet beyond rows, a limit
    // passed, broken XML) fails it, and the sheet is then read in order.
    Piece ReadPiece(XmlPullParser& xml) const;
    // A piece's rows into the sheet after the rows before it; false when
    // the piece failed or the rows together pass a limit.
    bool Merge(Piece& piece, Sheet& sheet, Cursor& cursor) const;

private:
    struct CellPlace {
        int row = 0, col = 0, style = -1;
        CellType type = CellType::Number;
    };
    // A cell element read to its end, at `row` and (without a reference) at
    // `nextCol`, which moves past it; `store(row, col, value, look)` takes
    // it. False when the XML breaks inside it.
    template <typename Store>
    bool ReadCell(XmlPullParser& xml, int row, int& nextCol, qint64& cells, std::string& raw, Store&& store) const;
    CellPlace PlaceOf(const XmlPullParser& xml, int row, int nextCol) const;
    void CheckCell(const CellPlace& place, qint64 cells) const;
    bool ReadValue(XmlPullParser& xml, const CellPlace& place, std::string& raw, QVariant& value) const;
    QVariant ValueOf(CellType type, QByteArrayView raw, int style) const;
    const CellStyle* LookOf(int style) const;

    const ReadLimits& mLimits;
    const std::vector<bool>& mDateStyles;
    const std::vector<CellStyle>& mLooks;
    const bool mDate1904;
};

} // namespace platform::excel
