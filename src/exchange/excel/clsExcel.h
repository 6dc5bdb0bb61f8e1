#pragma once

#include "platform/excel/Workbook.h"

#include <QString>
#include <QVariant>

#include <optional>

// The workbook wrapper the exports and imports use in place of a running
// spreadsheet application: a facade on the workbook model. Sheets, rows and
// columns count from 1, as the callers write them; a column is given by
// number or by letters ("A", "AB", ... past Z). Widths and heights are in
// twips, shape places, cell edges and page margins in points.
//
// Reads return a cell's value, a block's values as a list of rows (each a
// list of values), or an invalid QVariant when nothing could be read. A
// column key is a workbook name for a whole column (WriteToHead); a cell
// name is a workbook name "NAME" + text for one cell (WriteCellName).
// Writes that cannot be done (no workbook, no such sheet, a name or an
// address the workbook cannot hold) leave the workbook as it was.
//
// What only a running application could do (macros, showing it) fails as an
// application that refuses would: false, and a line in the error log.
class clsExcel {
public:
    clsExcel() = default;

    // Page margins, in points, that the page set-up members carry from one
    // sheet, wrapper, report or file to the sheets of the open workbook.
    double mHeaderMargin = 0;
    double mFooterMargin = 0;
    double mTopMargin = 0;
    double mBottomMargin = 0;
    double mLeftMargin = 0;
    double mRightMargin = 0;

    // Anything that can tell its print margins (a report); in its own unit.
    class PrintMarginSource {
    public:
        virtual ~PrintMarginSource() = default;
        virtual double GetPrintHeaderMargin() const = 0;
        virtual double GetPrintFooterMargin() const = 0;
        virtual double GetPrintTopMargin() const = 0;
        virtual double GetPrintBottomMargin() const = 0;
        virtual double GetPrintLeftMargin() const = 0;
        virtual double GetPrintRightMargin() const = 0;
    };

    // Reads a workbook file without a word: when it cannot be read the
    // wrapper keeps what it had.
    void OpenExcel(const QString& fileName, bool isVisible = false);
    // Reads a workbook file; false (the user told why) when it cannot be read.
    // An import source is read only: CloseExcel never writes it.
    bool OpenExcelBook(const QString& path, bool visible = false, bool importSource = false);
    // A new empty workbook of one sheet that CloseExcel(true) saves to path.
    void NewExcelBook(const QString& path);
    // Saves when asked, the workbook is ours and was changed: always as .xlsx
    // (a .xls path gets the .xlsx extension). False when a save failed or
    // there was no workbook to close.
    bool CloseExcel(bool save);

    bool IsOpen() const { return mBook.has_value(); }
    bool IsChanged() const { return mChanged; }
    // Where CloseExcel writes (or wrote) the workbook.
    QString SavePath() const;
    const platform::excel::Workbook* Book() const { return mBook ? &*mBook : nullptr; }

    long SheetCount() const;
    QString SheetName(long sheet) const;
    // A manual page break above the row, left of the column.
    bool SetPageBreakByRow(long sheet, long row);
    bool SetPageBreakByCol(long sheet, long col);
    // Searches nothing: there is never a cell to give back.
    std::optional<platform::excel::CellRange> FindCell(const QString& text) const;

    QVariant GetCell(long sheet, long row, const QVariant& col) const;
    QVariant GetCellValue(long sheet, long rowStart, long colStart, long colEnd, long rowEnd) const;
    QVariant GetCellByColumn(long sheet, long row, long col) const;
    QVariant GetCellByKey(long sheet, const QString& key, long row) const;
    long GetColumnByKey(long sheet, const QString& key) const; // 0: no such key
    // The value of the cell named "NAME" + name ("NAME" is not doubled).
    QVariant GetCellByName(long sheet, const QString& name) const;
    // The whole column's used rows.
    QVariant GetHead(long sheet, const QString& col) const;
    QVariant GetHeadByColumn(long sheet, long col) const;

    // The value, centred vertically, aligned by the system's code (1 left,
    // 4 centre, anything else right) and wrapped when asked.
    void WriteToCellByKey(const QVariant& value, long sheet, const QString& key, long row, long alignment, bool wrap);
    void WriteToCellByColumn(const QVariant& value, long sheet, long col, long row, long alignment, bool wrap);
    void WriteToCell(const QVariant& value, long sheet, const QString& col, long row, long alignment, bool wrap);
    // Names the cell "NAME" + the value's text.
    void WriteCellNameByKey(const QVariant& value, long sheet, const QString& key, long row);
    void WriteCellNameByColumn(const QVariant& value, long sheet, long col, long row);
    void WriteCellName(const QVariant& value, long sheet, const QString& col, long row);
    // The cell's name without its "NAME"; empty text when it has none.
    QString GetCellName(long sheet, const QString& col, long row) const;
    QString GetCellNameByColumn(long sheet, long col, long row) const;
    // Makes the value's text the key of the whole column.
    void WriteToHead(const QVariant& value, long sheet, const QString& col);
    void WriteToHeadByColumn(const QVariant& value, long sheet, long col);

    void SetColumnWidthByKey(long sheet, const QString& startKey, const QString& endKey, double twips);
    double GetColumnWidthByKey(long sheet, const QString& key) const;
    void SetColumnWidthByColumn(long sheet, long colStart, long colEnd, double twips);
    double GetColumnWidthByColumn(long sheet, long col) const;
    bool SetColumnWidth(long sheet, const QVariant& colStart, const QVariant& colEnd, double twips);
    double GetColumnWidth(long sheet, const QVariant& col) const; // 0 when there is no such column
    bool SetRowHeight(long sheet, long rowStart, long rowEnd, double twips);
    double GetRowHeight(long sheet, long row) const; // 0 when there is no such row

    // Shapes, placed in points; each gives the shape's number on its sheet
    // (ShapeAt), 0 when there is no such sheet.
    long AddLine(long sheet, double beginX, double beginY, double endX, double endY);
    long AddLightLine(long sheet, double beginX, double beginY, double endX, double endY);
    long AddRectangle(long sheet, double beginX, double beginY, double endX, double endY);
    long AddEllipse(long sheet, double beginX, double beginY, double endX, double endY);
    // A quarter arc in the box half the size of the rectangle, turned and
    // placed by where its start and end points lie to each other.
    long AddArc(long sheet, double leftRect, double topRect, double rightRect, double bottomRect, double xStart,
                double yStart, double xEnd, double yEnd);
    // Small blue text on a half-clear fill, without a border, behind the
    // sheet's other shapes, in a box its text's size; it is number 1 until
    // the next one comes.
    long AddText(long sheet, double beginX, double beginY, const QString& text);
    platform::excel::Shape* ShapeAt(long sheet, long number);

    // Merging takes the column before the row.
    bool MergeCellsEx(long sheet, const QString& colStart, long rowStart, const QString& colEnd, long rowEnd);
    bool MergeCells(long sheet, long colStart, long rowStart, long colEnd, long rowEnd);
    bool SetCell(long sheet, long row, const QVariant& col, const QVariant& value);
    // Every cell of the block receives the value.
    bool SetCellText(long sheet, long rowStart, long colStart, long rowEnd, long colEnd, const QVariant& value);
    bool SetCellStateEx(long sheet, long rowStart, long colStart, long rowEnd, long colEnd, long alignment = 1,
                        bool wrap = false);
    bool SetCellState(long sheet, long rowStart, const QString& colStart, long rowEnd, const QString& colEnd,
                      long alignment = 1, bool wrap = false);
    bool IsRowHidden(long sheet, long row) const;
    // The fill of the block from the default palette (-4142 none) and its
    // font colour back to automatic.
    bool SetCellColorEx(long sheet, long rowStart, const QVariant& colStart, long rowEnd, const QVariant& colEnd,
                        long colorIndex = -4142);
    bool SetCellColor(long sheet, long rowStart, const QString& colStart, long rowEnd, const QString& colEnd,
                      long colorIndex = -4142);
    bool SetFontBold(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, bool bold);
    bool SetCellName(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, const QString& name);

    // Where the cell's edges lie, in points from the sheet's top-left
    // corner; nothing for a sheet or cell the workbook does not have. By key
    // a key that is not there gives 0.
    std::optional<double> GetCellLeft(long sheet, const QString& col, long row) const;
    std::optional<double> GetCellLeftByColumn(long sheet, long col, long row) const;
    double GetCellLeftByKey(long sheet, const QString& key, long row) const;
    std::optional<double> GetCellTop(long sheet, const QString& col, long row) const;
    std::optional<double> GetCellTopByColumn(long sheet, long col, long row) const;
    double GetCellTopByKey(long sheet, const QString& key, long row) const;
    std::optional<double> GetCellRight(long sheet, const QString& col, long row) const;
    std::optional<double> GetCellRightByColumn(long sheet, long col, long row) const;
    double GetCellRightByKey(long sheet, const QString& key, long row) const;
    std::optional<double> GetCellBottom(long sheet, const QString& col, long row) const;
    std::optional<double> GetCellBottomByColumn(long sheet, long col, long row) const;
    double GetCellBottomByKey(long sheet, const QString& key, long row) const;

    // A new first sheet; a name the workbook cannot take leaves it the
    // name it was given ("Sheet4").
    bool AddSheet(const QString& name);
    bool DeleteSheet(long sheet);
    // Appends a copy of every sheet of the file; renamed, the copies take the
    // file's base name, then the base name and 2, 3, ...
    bool CopySheet(const QString& fileName, bool rename = false);
    bool RenameSheet(long sheet, const QString& name);
    bool RunMarco(const QString& macro);
    bool Visible() const { return false; }
    bool SetVisible(bool visible);

    // The six margins into the sheet's page set-up (every sheet's).
    bool SetPageSetupMargin(long sheet);
    void SetPageSetupMarginEx();
    // The six margins from a sheet, another wrapper, a report, a file's
    // first sheet; false, margins unchanged, when there is none to read.
    bool ReadPageSetupMarin(long sheet);
    void ReadPageSetupMarinByExcel(const clsExcel& other);
    void ReadPageSetupMarinByExcelRpt(const PrintMarginSource& report);
    bool ReadPageSetupMarinByFileName(const QString& fileName);

private:
    platform::excel::Sheet* SheetAt(long sheet);
    const platform::excel::Sheet* SheetAt(long sheet) const;
    static int ColumnOf(const QVariant& col); // 0-based; -1 when unreadable
    // A cell, block, whole column or row block, or a workbook name for one,
    // as the sheet reads it (0-based).
    std::optional<platform::excel::CellRange> RangeOf(long sheet, const QString& address) const;
    // The column (0-based) a key names on the sheet; -1 when none.
    int KeyColumn(long sheet, const QString& key) const;
    bool DefineName(const QString& name, const platform::excel::Sheet& sheet, const QString& address);
    bool Refuse(const char* procedure) const;
    template <typename Each>
    bool ForBlock(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, Each each);
    long AddShape(long sheet, platform::excel::Shape shape, bool toBack = false);
    std::optional<double> Edge(long sheet, const QVariant& col, long row, bool horizontal, bool far) const;
    double EdgeByKey(long sheet, const QString& key, long row, bool horizontal, bool far) const;

    std::optional<platform::excel::Workbook> mBook;
    QString mPath;
    bool mChanged = false;
    bool mImportSource = false;
};
