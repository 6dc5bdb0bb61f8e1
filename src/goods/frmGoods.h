#pragma once

#include "bills/clsMtl.h"
#include "windows/CommandIds.h"
#include "windows/LineReceivers.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
namespace controls {
class CellDatePicker;
}
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
class Node;
}
namespace shell {
class ListPickReceiver;
}
namespace mdlDraw {
struct Gallery;
}

namespace goods {
struct GoodsState;
}

// The goods catalogue: the goods groups on the left, the goods of the chosen
// group with a search bar on the right, and below them the stock per
// warehouse, the extra prices and the bill of materials of the current goods
// item. Opened as the catalogue (command Goods) or as the goods picker of the
// bill and record windows, which receive the chosen goods through the
// receiver they pass. One window class in small files, one per concern,
// sharing GoodsState.
//
// Calling order: Init, then the setters, then Form_Load (the opener does it)
// and show.
// The catalogue's own commands of its pop-up menus. The group tree's
// entries are the group commands and the property grids' the property
// commands (shell::Command::AddGroup, PropAdd and so on); the short codes
// and the sort settings are the catalogue's MakePinyinCodes and SortSettings.
enum class GoodsCommand : long {
    InsertGoods = 1,      // 插入商品 (the picker)
    ReplaceGoods = 2,     // 替换商品 (the picker)
    BatchChange = -2,     // 批量修改
    GridColumns = 8,      // 显示隐藏列 of the goods grid
    FindSameCode = 9,     // 查找编码相同
    FindSameName = 10,    // 查找名称相同
    RecountStock = 11,    // 重算并刷新库存
    SyncNames = 12,       // 同步名称型号规格
    SyncUnits = 13,       // 同步单位
    ShowCodes = 14,       // 显示编码 of the group tree
    ShowAll = 15,         // 显示所有 of the group tree
    CalcCostPrice = 16,   // the cost recount beside the stock recount
    SortBomByCode = 17,   // 按编码重新排序 of the bill of materials
    RenumberInOrder = 18, // 按照当前排序生产新序号
    AddGoods = 1060,      // 增加货品
    EditGoods = 1061,     // 修改货品
    DeleteGoods = 1062,   // 删除货品
};

class frmGoods : public QDialog, public shell::GoodsLineReceiver {
    Q_OBJECT
public:
    explicit frmGoods(QWidget* parent = nullptr);
    ~frmGoods() override;

    // ---- Opening and modes ------------------------------------------------
    // lngType 1: picker of the calling window; anything else: the catalogue.
    void Init(long lngType, const QString& parentName = QString(), const clsMtlPtr& cMtl = nullptr);
    // Where chosen goods go: a window holding goods lines, or a record window
    // taking goods fields (its InsertMtl with the fields by name, SetControlText).
    void SetReceiver(shell::GoodsLineReceiver* receiver);
    void SetListReceiver(shell::ListPickReceiver* receiver);
    void SetMsgID(long lMsgID);
    void SetSCBOM();
    void SetEditTextBox();
    void Form_Load();
    void Form_Unload();

    // ---- Goods grid -------------------------------------------------------
    // Reloads the goods grid with a search condition (empty: the chosen
    // groups); the result of the load (0 when nothing was loaded).
    long LoadMainRSToGrid(const QString& strCondition);
    // The statement LoadMainRSToGrid would run; empty when it keeps the rows.
    QString MainStatement(const QString& strCondition) const;
    void FindPos(const clsMtl& cMtl, const QString& strKey, bool bShowFindMsg);
    static bool LocateGridRow(platform::grid::GridControl& grid, const QString& strKey, const QString& strValue);
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_DblClick();
    void chkShowCK_Click();

    // ---- Property tabs ----------------------------------------------------
    void LoadProp(long lTab, const clsMtlPtr& cMtl);
    void TabProp_Switch(int tab);
    void grdProp_BeforeEdit(int index, int row, int col, bool& cancel);
    void grdProp_ValidateEdit(int index, int row, int col, bool& cancel);
    // A date cell of a property grid is edited with a date editor over the
    // cell (GoodsDatePicker.cpp): picking changes the cell; Escape, Enter or
    // leaving the editor closes it and stores the picked date once.
    void grdProp_StartEdit(int index, int row, int col, bool& cancel);
    void dtPick_KeyDown(int index, int keyCode);
    void dtPick_LostFocus(int index);
    void dtPick_Change(int index, const QDate& date);
    // The button of a bill-of-materials line's code cell (GoodsBomCodeCell.cpp).
    void grdProp_CellButtonClick(int index, int row, int col);
    controls::CellDatePicker* dtPick(int index) const;
    void ProcSetDftPrice();
    void ProcRecalcStock();
    // Command 16: the current goods item's moving average cost price again.
    void ProcCalcCostPrice();

    // ---- Pictures of the goods item in the tabs (GoodsPictures.cpp) ---------
    void tbrPropEx_ButtonClick(const QString& key);
    void lstProp_DblClick();

    // ---- Goods master -----------------------------------------------------
    void ProcEditMtl();
    void UpdateMtlIO(const QString& strField);
    bool UpdateMtl(const clsMtl& cMtl);
    void ProcFindSame(const QString& strField);

    // ---- Group tree -------------------------------------------------------
    void treeGroup_NodeClick(const platform::tree::Node& node);
    void treeGroup_Expand(const platform::tree::Node& node);
    // Selects the group's node and clicks it, as the user does.
    bool SelectGroup(long groupID);
    // Moves the selected goods rows into the group (a drop on its node).
    bool MoveGoodsToGroup(long groupID);

    // ---- Search -----------------------------------------------------------
    void cmbField_Click();
    QString GetSqlContent();
    void ProcAdvSearch();

    // ---- Commands and hand-back ---------------------------------------------
    void tbrTop_ButtonClick(const QString& key);
    void tbrGroup_ButtonClick(const QString& key);
    void tbrProp_ButtonClick(const QString& key);
    void tbrProp_ButtonMenuClick(const QString& key);
    struct MenuItem {
        long id = 0;
        QString caption;
        bool group = false;
    };
    std::vector<MenuItem> PopupMenuItems(long iType) const;
    void ShowPopupMenu(long iType);
    void ProcCommand(long id);
    void ProcCommand(GoodsCommand command) { ProcCommand(static_cast<long>(command)); }
    void ProcCommand(shell::Command command) { ProcCommand(shell::Id(command)); }
    void ProcDelMtlInfo();
    // A goods item handed to the catalogue; true when its new row was written
    // into the grid.
    bool InsertMtl(clsMtl& cMtl);
    void ProcInsertMtl();
    void ProcReplaceMtl();

    // ---- Bill of materials, audit, print ------------------------------------
    void ProcAddDelMtl(shell::RecordOperation operation);
    void ProcSelMtlBom();
    bool SaveBOM();
    void ProcAudit(long flag);
    void ProcPrintPreview(long mode);

    // ---- Goods-library file -------------------------------------------------
    void ProcOpenDBFile(const QString& path = QString());
    void ProcSaveDBFile(const QString& path = QString());
    void ProcImpMtlFile(const QString& path = QString());

    // ---- Goods handed in (the window as the picker's caller for its BOM) ---
    void SetMtl(clsMtl& tMtl) override;
    void InsertMtl(const clsMtl& tMtl, bool bAddRow) override;
    void ReplaceMtl(const clsMtl& tMtl) override;
    bool InsertMtlBom(const clsMtl& tMtl) override;

    // ---- What tests and the other parts read --------------------------------
    const goods::GoodsState& State() const;
    goods::GoodsState& State();
    platform::db::DbGate11* Database() const;
    platform::tree::TreeView& treeGroup() const;
    platform::grid::GridControl& grdPage() const;
    platform::grid::GridControl& grdProp(int index) const;
    QTabWidget* TabProp() const;
    QComboBox* cmbField() const;
    QLineEdit* txtValue() const;
    QComboBox* cmbValue() const;
    QDateTimeEdit* dtpStart() const;
    QDateTimeEdit* dtpEnd() const;
    QCheckBox* chkShowCK() const;
    QLabel* lblFlag() const;
    QListWidget* lstProp() const;
    QAction* ToolAction(const QString& key) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void ConnectEvents();
    void LoadGroupTree();
    QString GroupSubtree(long groupID) const;
    // The row's goods item; one built from its cells is attached to the row
    // unless attach is false.
    clsMtlPtr RowGoods(int row, bool attach = true) const;
    std::vector<clsMtlPtr> SelectedGoods() const;
    QStringList SelectedCodes() const;
    bool LoadStockTab(const clsMtl& cMtl); // false when the warehouses could not be read
    void FitPropertyTabs();
    void LoadPriceTab(const clsMtl& cMtl);
    void LoadBomTab(const clsMtl& cMtl);
    void MarkBomCodeButton();
    void ShowAuditState();
    mdlDraw::Gallery PictureGallery() const;
    void LoadPictures();
    bool EditGoodsCode(int row, int col, const QString& text);
    bool HandOver(const clsMtlPtr& mtl, bool toSetMtl);
    void UseDatabase(std::unique_ptr<platform::db::DbGate11> library, const QString& path);
    // True, after telling the user, while a goods library is the window's
    // data: the command would write the account set's goods by the library's
    // rows (their IDs and groups are the library's, not the account set's).
    bool RefusedOnLibrary(const QString& action);

    std::unique_ptr<goods::GoodsState> d;
};

namespace goods {

// Registers the goods window's opener with the window registry.
void RegisterWindows();

} // namespace goods
