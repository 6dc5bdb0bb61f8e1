#pragma once

#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}
namespace platform::report {
class ReportControl;
class ReportView;
} // namespace platform::report

// The one window every template print runs through: a template opened on the
// report control, the caller's data bound and filled into it, then shown as
// preview, printed at once, exported to a workbook, or opened for design.
//
// Settings cells of a template: user number of (1, 1) 1 = master/detail;
// (1, 2) minimum detail records per page; (2, 1) first sheet row of a grid
// copy (at least 3); user string of (1, 1) the data kind ("1000" the source
// grid, "1001"/"1003" nothing, else the recordsets); user string of (2, 2)
// the sub-report list ("row,record type|row,record type").
class frmPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmPreview(QWidget* parent = nullptr);
    ~frmPreview() override;

    // ---- Set-up, in the caller's order -------------------------------------------
    // Mode 0 preview, 1 design; the account set is passed as the connection
    // itself (never as a text that could carry its password).
    void Init(long lPriViewType, const QString& sFileName, platform::db::DbGate11* db,
              const platform::db::RecordsetPtr& rs, const platform::db::RecordsetPtr& rsSub);
    void SetDirectToPrint(long lDirectToPrint) { mlngDirectToPrint = lDirectToPrint; }
    void SetExportExcel(long lngExportExcel, const QString& strExcelFile);
    void SetPrintPicture(const QImage& picChart, long lWidth = 0, long lHeight = 0);
    void AddParm(const QString& sKey, const QString& sValue);
    void SetParms(const QVariantMap& dicParms, const QString& strTitle, platform::grid::GridControl* grid);
    void SetFileName(const QString& sFileName) { mstrRptFile = sFileName; }
    void SetRecordset(const platform::db::RecordsetPtr& rs);
    void SetMainSubRecordSet(const platform::db::RecordsetPtr& rsMain, const platform::db::RecordsetPtr& rsSub);

    // ---- Life cycle ---------------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void OpenRptFile(const QString& sFileName, long lOpentype);
    void PrintPreviewEx(bool previewMode, long mode);
    // Binds the data and fills the report from the template as it stood
    // before the last fill; false when the data could not be bound.
    bool FillReport();
    void PrintPicture(bool previewMode = false);
    void AdjustRptChange(long mode);

    // ---- Handlers -------------------------------------------------------------------
    void tbToolBar_ButtonClick(const QString& key);
    void chkMainSub_Click();
    // The user's click on a tab: the switch from the tab shown so far.
    void tabRpt_Click(int index);

    // ---- Printing what the window shows ------------------------------------------------
    // The filled report, whichever tab is shown: on the printer through the
    // print dialog (PrintReport), into a PDF file the user names
    // (ExportPdf), or in the print preview (PrintPreviewReport). From design
    // the template as edited is filled for the output and design goes on
    // with the edits. Each answers whether the output was made.
    bool PrintReport();
    bool ExportPdf();
    bool PrintPreviewReport();
    QAction* PreviewButton(const QString& key) const;

    // ---- The designer (design tab) ---------------------------------------------------
    void tbRptEx_ButtonClick(const QString& key);
    void tbToolBarEx_ButtonMenuClick(const QString& key);
    // An entry of the border menus of the buttons "DrawLine" and
    // "ClearCellBorder": the entry's position is the border kind (0 to 10).
    void tbToolBar_ButtonMenuClick(const QString& buttonKey, int kind);
    void cmbFontName_Click();
    void cmbFontSize_Click();
    // The selection changed: in design the toolbars show the cell's format.
    void ShowCellFormat();
    // Preview (tab 0) and design (tab 1).
    void tabRpt_Switch(int oldTab, int newTab);
    // The control's print preview gets the window's title.
    void SetPreviewCaption();

    // ---- Data binding -----------------------------------------------------------------
    bool BuildRptData();
    // Pads the lines of a master/detail template to whole pages of its
    // minimum, in memory; a later preview takes the earlier padding away first.
    void BindRptRecordsets();
    bool BuildRptDataFromGrid(platform::grid::GridControl* grid);
    static QString MergeText(const QString& text);
    void BuildSubRptList();
    void BuildSubRpt(long lRowStart, long id);
    // The picture cells of the report as pictures.
    void LoadImageCells();

    // ---- What tests and callers read ----------------------------------------------------
    platform::report::ReportControl& ExcelRpt();
    platform::report::ReportView* View() const { return mView; }
    QToolBar* ToolBar() const { return tbToolBar; }
    QToolBar* ToolBarEx() const { return tbToolBarEx; }
    QToolBar* RptExBar() const { return tbRptEx; }
    QAction* RptExButton(const QString& key) const;
    // An entry of the two drop-down buttons of tbToolBarEx, by its key.
    QAction* ToolBarExEntry(const QString& key) const;
    // The border menu of "DrawLine" or "ClearCellBorder".
    QMenu* BorderMenu(const QString& buttonKey) const;
    QComboBox* FontNameBox() const { return cmbFontName; }
    QComboBox* FontSizeBox() const { return cmbFontSize; }
    QComboBox* LineStyleBox() const { return cmbLineStyle; }
    QTabBar* Tabs() const { return tabRpt; }
    QCheckBox* MainSubBox() const { return chkMainSub; }
    QAction* ToolButton(const QString& key) const;
    const QVariantMap& Parms() const { return mdicParms; }
    QString RptFile() const { return mstrRptFile; }
    long Mode() const { return mlngPriViewType; }
    bool Loaded() const { return mlngLoaded == 1; }
    bool Edited() const { return mbEdited; }
    // The window has done its job while loading: printed without being
    // shown, or exported and the workbook opened.
    bool Done() const { return mDone; }
    // The report has been printed, saved as PDF or exported since loading.
    bool Printed() const { return mPrinted; }

    // The template as last opened or saved.
    QByteArray mvRptBuf;
    // The template as it stood before the last fill of a preview.
    QByteArray mPreFillBuf;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void AddToolButton(const QString& key, const QString& tip);
    void BuildDesignBars();
    void BuildPrintBar();
    // Runs an output on the filled report (see PrintReport).
    bool OutputFilled(const std::function<bool(platform::report::ReportControl&)>& output);
    void SetTopmost(bool on);
    void ApplyFontBoxes();
    // A whole number from an input box: nullopt when the answer is empty
    // (also Cancel); an answer that is no number in range raises an error.
    std::optional<long> AskNumber(const QString& title, const QString& prompt, long current, long lowest, long highest);
    void WriteFormula(int row, int col, const QString& formula, int recalcFirstRow);

    long mlngPriViewType = 0;
    QString mstrRptFile;
    platform::db::DbGate11* mDb = nullptr;
    platform::db::RecordsetPtr mrsMain;
    platform::db::RecordsetPtr mrsSub;
    QVariantMap mdicParms;
    QString mstrTitle;
    QPointer<platform::grid::GridControl> mGrid;
    long mlngDirectToPrint = 0;
    long mlngExportExcel = 0;
    QString mstrExcelFile;
    bool mbPrintPicture = false;
    QImage mpicChart;
    bool mbEdited = false;
    long mPaddedLines = 0; // empty lines the last preview added to mrsSub
    long mlngLoaded = 0;
    bool mUnloaded = false;
    bool mDone = false;
    bool mPrinted = false;

    platform::report::ReportView* mView = nullptr;
    QToolBar* tbToolBar = nullptr;
    QToolBar* tbRptEx = nullptr;
    QTabBar* tabRpt = nullptr;
    QCheckBox* chkMainSub = nullptr;
    QComboBox* cmbFontName = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QComboBox* cmbLineStyle = nullptr;
    QToolBar* tbToolBarEx = nullptr;
    QToolBar* tbPreview = nullptr; // the print commands of the preview tab
    QTimer* Timer1 = nullptr;
    std::map<QString, QAction*> mButtons;
    std::map<QString, QAction*> mRptExButtons;
    std::map<QString, QAction*> mToolBarExEntries;
    std::map<QString, QMenu*> mBorderMenus;
    std::map<QString, QAction*> mPreviewButtons;
    int mShownTab = 0; // the tab whose view the window shows
};
