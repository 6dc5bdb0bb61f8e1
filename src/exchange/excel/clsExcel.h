#pragma once

#include "platform/excel/Workbook.h"

#include <QString>

#include <optional>

// The workbook wrapper the exports and imports use in place of a running
// spreadsheet application: a facade on the workbook model. Sheets, rows and
// columns count from 1, as the callers write them; a column is given by
// number or by letters ("A", "AB", ... past Z). What only a running
// application could do (attaching to one, macros, showing it, shapes) fails
// as an application that refuses would: false, and a line in the error log.
class clsExcel {
public:
    clsExcel() = default;

    // Reads a workbook file; false (the user told why) when it cannot be read.
    // An import source is read only: CloseExcel never writes it.
    bool OpenExcelBook(const QString& path, bool visible = false, bool importSource = false);
    // A new empty workbook of one sheet that CloseExcel(true) saves to path.
    void NewExcelBook(const QString& path);
    // Saves when asked, the workbook is ours and was changed: always as .xlsx
    // (a .xls path gets the .xlsx extension). False when a save failed.
    bool CloseExcel(bool save);

    bool IsOpen() const { return mBook.has_value(); }
    bool IsChanged() const { return mChanged; }
    // Where CloseExcel writes (or wrote) the workbook.
    QString SavePath() const;
    const platform::excel::Workbook* Book() const { return mBook ? &*mBook : nullptr; }

    long SheetCount() const;
    QString SheetName(long sheet) const;
    bool AddSheet(const QString& name);
    bool DeleteSheet(long sheet);
    bool RenameSheet(long sheet, const QString& name);

    QString GetCell(long sheet, long row, const QVariant& col) const;
    bool SetCell(long sheet, long row, const QVariant& col, const QVariant& value);
    // Colour index -4142 clears the fill; the font colour goes back to automatic.
    bool SetCellColorEx(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, long colorIndex);
    bool SetRowHeight(long sheet, long row1, long row2, double points);
    bool SetColumnWidth(long sheet, const QVariant& col1, const QVariant& col2, double characters);
    bool MergeCells(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2);
    bool SetFontBold(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, bool bold);
    bool SetCellName(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, const QString& name);
    bool SetPageMargins(long sheet, const platform::excel::PageMargins& margins);
    std::optional<platform::excel::PageMargins> PageMargins(long sheet) const;

    // Only a running application could; they fail.
    bool AttachExcel();
    bool RunMarco(const QString& macro);
    bool SetVisible(bool visible);
    bool AddShape(long sheet, long kind, double left, double top, double width, double height);
    bool AddTextBox(long sheet, const QString& text, double left, double top, double width, double height);

private:
    platform::excel::Sheet* SheetAt(long sheet);
    const platform::excel::Sheet* SheetAt(long sheet) const;
    static int ColumnOf(const QVariant& col); // 0-based; -1 when unreadable
    bool Refuse(const char* procedure) const;
    template <typename Each>
    bool ForBlock(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, Each each);

    std::optional<platform::excel::Workbook> mBook;
    QString mPath;
    bool mChanged = false;
    bool mImportSource = false;
};
