#pragma once

#include "core/clsCalcParm.h"
#include "windows/CommandIds.h"

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;
class QToolBar;

namespace platform::grid {
class GridControl;
}

// The definition designer "数据字段设置": the bill types (OrderList with
// their header layouts in OrderField) or the record types (DBTblList with
// DBTblField), their input layouts, field properties, new layout styles and
// default report files. Every edit is written at once to the configuration
// database. The callers set it up (Init, InitEx, SetGroupType), show it
// modal and read mRet (1 OK, 2 closed) and GetSelObj.
class dlgDBStyle : public QDialog {
    Q_OBJECT
public:
    explicit dlgDBStyle(QWidget* parent = nullptr);
    ~dlgDBStyle() override;

    // ---- set-up -------------------------------------------------------------
    void Init(long lngOrderType, long lngSoftID, const QString& strDftTblRptFile);
    void InitEx(long lngGridType, long lngSoftID, const QString& strDftTblRptFile);
    void SetGroupType(long lngGridType, long lngGridTypeSel, const QString& sGName);
    long GetSelObj() const { return mlngObjID; }
    long mRet = 2;

    // Loads the window; false when the user is not an administrator (the
    // refusal has been shown and the window must not be shown).
    bool Form_Load();
    void Form_Unload();
    // The record table of the type selected when the designer was last
    // closed, kept for the program's run: a new designer starts from it, so
    // its preview button shows only after an earlier opening chose a type.
    static void ForgetLastTable();

    // ---- type list (grdPage) ------------------------------------------------
    void LoadGroupList();
    void cmbType_Click();
    void LoadTableList(long lngSoftID);
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);
    void grdPage_CellButtonClick(int row, int col);

    // ---- new and deleted layout styles ---------------------------------------
    void ProcAddDelGridType(long lDel);
    long GenNewType(const QString& strTable, const QString& vGridType);
    // The n-th candidate number after a source type number: the source, zeros
    // up to four characters, then the counter with at least two digits; 0
    // when the source has more than four characters or is no number.
    static long NewTypeNumber(const QString& source, long counter);

    // ---- report files (grdProp) ----------------------------------------------
    void LoadDftRptList(long lngObjID);
    void tbrTop_ButtonClick(const QString& key);
    void grdProp_BeforeEdit(int row, int col, bool& cancel);
    void grdProp_CellButtonClick(int row, int col);

    // ---- commands --------------------------------------------------------------
    void tbrToolBar_ButtonClick(const QString& key);
    // The entries of a right-click menu: 0 the type list, 1 the layout grid.
    using MenuItems = std::vector<std::pair<long, QString>>;
    MenuItems PopupMenuItems(long lType) const;
    static MenuItems PopupMenuItemsOf(long lType, bool groupMode, bool styleRowCurrent);
    void ShowPopupMenu(long lType);
    void CmdBars_Execute(long id);

    // ---- input layout (grdField) ---------------------------------------------
    void LoadTableField(long lngObjID);
    void LoadFieldList(long lngGridType);
    void grdField_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdField_BeforeEdit(int row, int col, bool& cancel);
    void grdField_ValidateEdit(int row, int col, bool& cancel);
    void grdField_AfterEdit(int row, int col);
    void ProcAdd();
    // Edit clears the field of the current cell (the row stays), Delete
    // removes the selected rows.
    void ProcDel(shell::RecordOperation lMode);
    bool HasSame();

    // ---- field properties (grdPropEx) ------------------------------------------
    void LoadFieldProp(long id);
    void grdPropEx_BeforeEdit(int row, int col, bool& cancel);
    void grdPropEx_ValidateEdit(int row, int col, bool& cancel);
    void grdPropEx_AfterEdit(int row, int col);
    // The drop-down list of a coded property ("style", "hasbutton",
    // "dataformat", "datatype", any case); empty for the others.
    static QString PropertyList(const QString& property);
    // The text a stored code of a coded property shows: the list's first entry
    // of that code, else the bare number (an empty value counts as 0).
    static QString PropertyShownText(const QString& property, const QString& stored);

    // ---- automatic layout ------------------------------------------------------
    void ProcAutoFill();
    // The control kind (Style) and button flag the automatic layout gives a
    // column; -1 leaves the table's default.
    struct AutoStyle {
        long style = -1;
        long hasButton = -1;
        bool operator==(const AutoStyle&) const = default;
    };
    static AutoStyle AutoFillStyle(const QString& key, long dataType, bool namesList);
    // The content column after `col` in a layout of `cols` grid columns: two
    // further right, or back to 2 on the next row after the last position.
    static std::pair<long, long> NextLayoutCell(long row, long col, long cols);

    // ---- state (the callers' and the tests' view) ------------------------------
    long mlngPageGridType = 0;
    QString mstrTableList;
    QString mstrTableField;
    QString mstrTableRpt;
    long mlngSoftID = 0;
    long mlngObjID = 0;
    QString mstrTblName;
    long mlngGridType = 0;
    long mlngGroupMode = 0;
    long mlngGroupGridType = 0;
    QString mstrGroupName;

    QComboBox* cmbType = nullptr;
    QLabel* lblMsg = nullptr;
    QToolBar* tbrToolBar = nullptr;
    platform::grid::GridControl* grdPage = nullptr;
    QTabWidget* TabPropEx = nullptr;
    platform::grid::GridControl* grdField = nullptr;
    platform::grid::GridControl* grdPropEx = nullptr;
    QToolBar* tbrTop = nullptr;
    platform::grid::GridControl* grdProp = nullptr;

    // The layout's drop-down lists and the field map, rebuilt by LoadFieldList.
    QString mstrFieldList;
    QString mstrTitleList;
    CalcParmDictionary mDicField;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void WireEvents();
    void PutBackCell(platform::grid::GridControl& grid, int row, int col, const QString& text);
    bool StoreContentCell(int row, int col, const QString& text, const QString& entryKey);
    QString LayoutTableColumns() const;

    // A refused cell edit: the text to put back once the grid has taken it.
    struct PendingRestore {
        platform::grid::GridControl* grid = nullptr;
        int row = -1, col = -1;
        QString text;
    };
    PendingRestore mRestore;
    bool mLoaded = false;
};
