#pragma once

#include <QString>
#include <QVariant>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

// The workbook model every reader fills and every writer reads: sheets of
// typed cells with the layout a workbook keeps besides its values. Rows and
// columns count from 0; a cell holds an invalid QVariant when it is empty,
// else a QString, a double, a bool, a QDate or a QDateTime.
namespace platform::excel {

struct CellRange {
    int firstRow = 0;
    int firstCol = 0;
    int lastRow = 0;
    int lastCol = 0;
    bool operator==(const CellRange&) const = default;
    bool Contains(int row, int col) const {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
};

// Inches, as workbooks keep them.
struct PageMargins {
    double left = 0.7;
    double right = 0.7;
    double top = 0.75;
    double bottom = 0.75;
    double header = 0.3;
    double footer = 0.3;
    bool operator==(const PageMargins&) const = default;
};

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Top, Center };

// The look of a cell or block that the wrapper class sets.
struct CellStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString fontName;
    double fontSize = 0;     // 0: the workbook's default
    long fontColor = -1;     // 0xRRGGBB; -1: automatic
    long fillColor = -1;     // 0xRRGGBB; -1: none
    int border = 0;          // 0 none, 1 thin, 2 medium, 5 thick
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    QString numberFormat;    // "yyyy-mm-dd", "0.00", ...; empty: general
    bool operator==(const CellStyle&) const = default;
};

// A drawing on a sheet, placed in points from the sheet's top-left corner.
// A line runs from corner to corner of its box: from the top left, or with
// flipH from the top right, or with flipV from the bottom left.
struct Shape {
    enum class Kind { Line, Rectangle, Ellipse, Arc, TextBox };
    Kind kind = Kind::Line;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool flipH = false;
    bool flipV = false;
    double lineWeight = 0.75; // points
    bool lineVisible = true;
    std::vector<double> adjustments; // an arc's start and end angle, degrees
    QString text;                    // a text box's
    double fontSize = 0;             // 0: the workbook's default
    long fontColor = -1;             // 0xRRGGBB; -1: automatic
    long fillColor = -1;             // 0xRRGGBB; -1: none
    double fillTransparency = 0;     // 0 opaque .. 1 clear
    bool operator==(const Shape&) const = default;
};

class Sheet {
public:
    explicit Sheet(QString sheetName = {}) : name(std::move(sheetName)) {}

    QString name;
    bool hidden = false;
    std::map<int, double> columnWidths; // in characters
    std::map<int, double> rowHeights;   // in points
    std::set<int> hiddenRows;
    std::set<int> hiddenColumns;
    std::vector<CellRange> merges;
    PageMargins margins;
    std::set<int> rowBreaks;             // a page break above each of these rows
    std::set<int> colBreaks;             // a page break left of each of these columns
    std::vector<Shape> shapes;           // back to front
    bool landscape = false;

    // Used extent: one past the last row (column) holding a value.
    int RowCount() const { return int(mRows.size()); }
    int ColumnCount() const { return mColumns; }

    QVariant Value(int row, int col) const;
    // The cell as a person reads it: numbers without trailing zeros and with
    // "." as decimal mark, dates ISO, truth values "TRUE"/"FALSE".
    QString Text(int row, int col) const;
    void SetValue(int row, int col, const QVariant& value);
    // The same, the value moved in (readers hand over each cell once).
    void SetValue(int row, int col, QVariant&& value);
    // Makes room for a whole row at once (readers fill row by row).
    void ReserveRows(int rows) { mRows.reserve(size_t(rows)); }
    // Every stored value of rows [from, to) in place, for a reader that
    // completes values once the sheet is read; a visit keeps a value valid.
    template <typename Visit> void ForEachValue(int from, int to, Visit&& visit) {
        for (int row = std::max(from, 0); row < std::min(to, RowCount()); ++row)
            for (QVariant& value : mRows[size_t(row)])
                visit(value);
    }

    const CellStyle* Style(int row, int col) const;
    void SetStyle(int row, int col, const CellStyle& style);
    const std::map<std::pair<int, int>, CellStyle>& Styles() const { return mStyles; }

    // The merge holding the cell, or null.
    const CellRange* MergeAt(int row, int col) const;

private:
    // The cell a value goes to, made when it is not there; null for none.
    QVariant* CellFor(int row, int col, bool valid);

    std::vector<std::vector<QVariant>> mRows;
    int mColumns = 0;
    std::map<std::pair<int, int>, CellStyle> mStyles;
};

struct DefinedName {
    QString name;
    QString reference; // "Sheet1!$A$1:$B$3" as the workbook keeps it
    bool operator==(const DefinedName&) const = default;
};

class Workbook {
public:
    std::vector<Sheet> sheets;
    std::vector<DefinedName> names;

    Sheet& AddSheet(const QString& name);
    Sheet* SheetByName(const QString& name);
    const Sheet* SheetByName(const QString& name) const;
    int SheetIndex(const QString& name) const; // -1 when there is none
};

// "A" for column 0, "Z", "AA", ... "XFD".
QString ColumnLetters(int col);
// The column of "A", "ab", ...; -1 for anything else.
int ColumnFromLetters(const QString& letters);
// "B3" → row 2, column 1; false when the text is no cell reference.
bool ParseCellRef(const QString& ref, int& row, int& col);

// The colour of an entry of the workbook's default 56-colour palette
// (1 black, 3 red, 5 blue, ...) as 0xRRGGBB; -1 for any other index.
long PaletteColor(int index);

// A column width as a file stores it (with the cell's padding) in the
// characters a person sets, to two decimals as spreadsheets show them.
double CharactersFromFileWidth(double fileWidth);

// Serial day numbers of the 1900 date system (1 = 1900-01-01, with its
// phantom 29 February) to dates and back.
QDateTime DateFromSerial(double serial);
double SerialFromDate(const QDateTime& value);

} // namespace platform::excel
