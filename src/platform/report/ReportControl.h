#pragma once

#include "ReportFill.h"
#include "ReportSheet.h"

#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QPagedPaintDevice;
class QTemporaryFile;

// The report-template control without a window: one template sheet, the data
// bound to it, the report filled from them, printing, PDF and .xlsx output.
// The widget (ReportView) shows it; hidden users (batch and direct printing)
// use it alone.
//
// The cell operations address the report once it is filled and the control
// is not in design mode, else the template; opening, loading a buffer and
// entering design mode drop the report. Rows and columns count from 1; a
// cell outside the sheet reads as empty and takes no writes.
namespace platform::report {

struct UserMenuItem {
    QString caption;
    QString command; // what the item runs, handed to the menu signal
    int kind = 1;    // 1 command, 2 check item, 3 separator
    bool ticked = false;
};

// How the control's dialogs (print, page setup, fonts, ...) are shown: the
// program runs them; a test plays the user. Returns the dialog's result.
using DialogRunner = std::function<int(QDialog& dialog)>;
void SetDialogRunner(DialogRunner runner);
int RunDialog(QDialog& dialog);

// Where printing goes instead of a printer (tests and the "print to file"
// setting): a PDF file path; empty restores the printer. A "%1" in the path
// numbers the print jobs (1, 2, ... from the setting on), one file each, so
// a run of jobs keeps every document.
void SetPrintToFile(const QString& pdfPath);
QString PrintToFile();

class ReportControl : public QObject {
    Q_OBJECT
public:
    explicit ReportControl(QObject* parent = nullptr);
    ~ReportControl() override;

    // ---- Files ---------------------------------------------------------------
    bool OpenTabFile(const QString& path);
    // A workbook's first sheet as the template: its values, merges, column
    // widths and row heights; a file that cannot be read opens nothing and
    // says why (ErrorText).
    bool OpenExcelFile(const QString& path, int mode = 0);
    bool ExportExcelFile(const QString& path);
    bool SaveFile(const QString& path);
    void SaveToBuffer(QByteArray& buffer) const;
    bool LoadFromBuffer(const QByteArray& buffer);
    bool IsModified() const { return mModified; }
    // A caller that reloads the template it holds (a buffer copy) keeps its
    // edits marked.
    void SetModified(bool modified) { mModified = modified; }
    QString FileName() const { return mFileName; }
    void SetFileName(const QString& path) { mFileName = path; }
    QString ErrorText() const { return mError; }

    // ---- Data ----------------------------------------------------------------
    void BindRecordset(const platform::db::RecordsetPtr& rs);
    void BindMainSubRecordsets(const platform::db::RecordsetPtr& main, const platform::db::RecordsetPtr& sub);
    // Fills the bound data into a report; with nothing bound the report is
    // the template with its formulas worked out.
    void FillData();
    bool IsFilled() const { return mFilled.has_value(); }
    const std::vector<PageRange>& Pages() const;
    int PageCount() const { return int(Pages().size()); }

    // ---- The sheet in use (report or template) --------------------------------
    Sheet& ActiveSheet();
    const Sheet& ActiveSheet() const;
    Sheet& Template() { return mTemplate; }
    const Sheet& Template() const { return mTemplate; }

    int Rows() const { return ActiveSheet().Rows(); }
    int Cols() const { return ActiveSheet().Cols(); }
    void SetRows(int rows);
    void SetCols(int cols);
    QString CellText(int row, int col) const { return ActiveSheet().At(row, col).text; }
    void SetCellText(int row, int col, const QString& text = QString());
    QString CellFormula(int row, int col) const { return ActiveSheet().At(row, col).formula; }
    void SetCellFormula(int row, int col, const QString& formula);
    double CellUserValue(int row, int col) const { return ActiveSheet().At(row, col).userValue; }
    void SetCellUserValue(int row1, int col1, int row2, int col2, double value);
    QString CellUserString(int row, int col) const { return ActiveSheet().At(row, col).userString; }
    void SetCellUserString(int row1, int col1, int row2, int col2, const QString& text);
    void MergeCells(int row1, int row2, int col1, int col2);
    // count copies of rows first..last below last (the control's call names
    // the band twice: InsertCopiedRows(row, n, row, row)).
    void InsertCopiedRows(int row, int count, int first, int last);
    // A blank row at row1 (the band row1..row2 by columns col1..col2 as one row).
    void InsertCellRange(int row1, int col1, int row2, int col2, bool shiftDown = true);
    void SetColWidth(int col1, int col2, int pixels, int unit = 1);
    void SetRowHeight(int row1, int row2, int pixels);
    void SetNumberFormat(int row1, int col1, int row2, int col2, int kind, int decimals);
    void SetDateFormat(int row1, int col1, int row2, int col2, const QString& format);
    // Which lines of the range, as the designer's border menus list them:
    // 0 all lines, 1 outline, 2 top edge, 3 bottom edge, 4 left edge, 5 right
    // edge, 6 top and bottom edges, 7 left and right edges, 8 inside lines,
    // 9 inside horizontal lines, 10 inside vertical lines.
    void DrawBorders(int row1, int col1, int row2, int col2, int style, const QColor& color, int kind);
    void ClearBorders(int row1, int col1, int row2, int col2, int kind);
    // Slash lines through each cell: 0 none, 1 from the top left, 2 from the bottom left.
    void SetSlashLine(int row1, int col1, int row2, int col2, int slash);
    QColor CellColor(int row, int col, int which = 0) const; // 0 text, 1 background
    void SetCellColor(int row1, int col1, int row2, int col2, const QColor& color, int which = 0);
    void SetCellBarcode(int row1, int col1, int row2, int col2, int symbology);
    void SetCellFinanceType(int row1, int col1, int row2, int col2, int type);
    // Pictures: a file into a cell, a cell's text replaced by its picture
    // file (or the picture fetched from an address).
    bool InsertPictureFile(bool fit, const QString& path, int row1, int col1, int row2, int col2);
    bool LoadCellImage(int row, int col, const QString& path, int mode = 2);
    // The fetched picture's file lasts as long as the control.
    bool LoadCellImageUrl(const QString& address, int row, int col, bool fit = true, bool keep = false);

    // ---- Selection -------------------------------------------------------------
    void SetSelection(int row1, int col1, int row2, int col2);
    void GetSelection(int& row1, int& col1, int& row2, int& col2) const;
    int CurrentRow() const { return mSel.row1; }
    int CurrentCol() const { return mSel.col1; }
    bool AutoWrap() const;
    void SetAutoWrap(bool on);
    bool Bold() const;
    void SetBold(bool on);
    bool Italic() const;
    void SetItalic(bool on);
    bool Underline() const;
    void SetUnderline(bool on);
    int HorzAlign() const;
    void SetHorzAlign(int align);
    int VertAlign() const;
    void SetVertAlign(int align);
    QString FontName() const;
    void SetFontName(const QString& name);
    double FontSize() const;
    void SetFontSize(double points);
    void MergeSelection(bool merge);
    // Writes the sum formula of the range above/left into the last cell.
    void SumRange(int row1, int col1, int row2, int col2, int direction = 3);
    void RecalcRange(int row1, int col1, int row2, int col2);
    void SetFinanceHeadType(int row1, int col1, int row2, int col2) { SetCellFinanceType(row1, col1, row2, col2, 1); }
    void SetFinanceType(int row1, int col1, int row2, int col2) { SetCellFinanceType(row1, col1, row2, col2, 2); }
    void SetNormalType(int row, int col) { SetCellFinanceType(row, col, row, col, 0); }
    void ClearCells();
    // The selected cells removed, the cells below them moving up.
    void DeleteCells();
    void DeleteRows();
    void DeleteColumns();
    void InsertRow();
    void InsertColumn();
    // Blank cells over the selection, the cells there and below moving down.
    void InsertCell();
    // Cut, copy and paste of the selection as tab-separated text.
    void EditCut();
    void EditCopy() const;
    void EditPaste();

    // ---- Sheet settings ----------------------------------------------------------
    int FixedHeaderRows() const { return mTemplate.FixedHeaderRows(); }
    bool SetFixedHeaderRows(int rows);
    int DetailRowsPerPage() const { return mTemplate.DetailRowsPerPage; }
    void SetDetailRowsPerPage(int rows);
    int FooterRows() const { return mTemplate.FooterRows; }
    void SetFooterRows(int rows);
    int PreFooterRows() const { return mTemplate.PreFooterRows; }
    void SetPreFooterRows(int rows);

    // ---- View and printing ---------------------------------------------------------
    bool DesignMode() const { return mDesign; }
    void SetDesignMode(bool design);
    // The print preview dialog on the report (or template), opened under the
    // control's own title (PreviewTitle); PreviewOpened tells the host, which
    // may give it a title of its own, before it runs.
    static constexpr const char* PreviewTitle = "报表控件打印预览";
    void ShowPrintPreview(bool show);
    void Refresh() { Announce(); }
    // The print dialog, then the printer (or the print-to-file target).
    bool Print();
    // The printer at once: the named printer when one is set, else the
    // default one (or the print-to-file target).
    bool PrintDirect();
    void SetPrinterName(const QString& name) { mPrinterName = name; }
    const QString& PrinterName() const { return mPrinterName; }
    bool PrintToPdf(const QString& path);
    bool PrintTo(QPagedPaintDevice& device) const;
    bool PrintSettingsDialog();
    bool PageSetupDialog();

    // ---- The control's own menu ---------------------------------------------------
    void AddUserMenuItem(const QString& caption, const QString& command, int kind, bool ticked);
    void RemoveUserMenuItem(const QString& caption);
    const std::vector<UserMenuItem>& UserMenuItems() const { return mMenu; }

    // Off: changes are not announced (Changed) until it is on again, so a
    // fill of many cells redraws once.
    void EnableRedraw(bool on);
    bool RedrawEnabled() const { return mRedraw; }

    // ---- Calls whose effect nothing reads --------------------------------------------
    void TemplateLoaded() {}
    bool TemplateFlag() const { return true; }
    void SetTemplateFlag(bool) {}
    void EnableFill(bool) {}
    void BeginPreview() {}
    void PreviewOption(bool) {}
    void PageOption(bool) {}
    void EndPreview() { Announce(); }
    void PictureOption(bool) {}
    void StyleRange(int, int, int, int, int) {}
    void FinishRange(int, int, int, int, bool) {}
    void SetDataSource(const void*) {}
    void CommitFormat() {}

signals:
    void SelectionChanged();
    void Changed();                           // contents or layout changed
    void UserMenuCommand(const QString& command); // an item of the own menu was chosen
    void PreviewOpened();

private:
    template <typename Fn> void ForRange(int row1, int col1, int row2, int col2, Fn fn);
    template <typename Fn> void ForSelection(Fn fn) { ForRange(mSel.row1, mSel.col1, mSel.row2, mSel.col2, fn); }
    const CellFormat& SelectedFormat() const { return ActiveSheet().At(mSel.row1, mSel.col1).format; }
    void Touch();
    void Announce();
    void DropReport();

    struct Selection {
        int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    };

    Sheet mTemplate;
    std::optional<FillResult> mFilled;
    platform::db::RecordsetPtr mMain;
    platform::db::RecordsetPtr mSub;
    QString mFileName;
    QString mError;
    QString mPrinterName;
    bool mModified = false;
    bool mDesign = false;
    bool mRedraw = true;
    Selection mSel;
    std::vector<UserMenuItem> mMenu;
    // Pictures fetched from an address: shown from these files while the
    // control lives, removed with it.
    std::vector<std::unique_ptr<QTemporaryFile>> mFetchedPictures;
};

// The records of a recordset from its first row, as the fill reads them; the
// recordset's position is restored.
RecordTable TableOf(platform::db::Recordset& rs);

} // namespace platform::report
