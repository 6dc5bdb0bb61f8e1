#pragma once

#include "CellWrites.h"

#include "core/clsCalcParm.h"

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QLabel;
class QSplitter;
class QToolBar;
class QAction;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
}

// The category-set window's own pop-up command ids: the item grid's
// entries, then the group grid's.
enum class CategorySetCommand : long {
    AddItem = 1,          // 增加 of the item grid
    DeleteItems = 3,      // 删除 of the item grid
    AutoFill = 4,         // 自动填充数据 (the salary items)
    ItemColumns = 5,      // 显示隐藏列 of the item grid
    AddGroup = 11,        // 增加 of the group grid
    DeleteGroup = 12,     // 删除 of the group grid
    GroupColumns = 14,    // 显示隐藏列 of the group grid
};

constexpr long Of(CategorySetCommand command) { return static_cast<long>(command); }

// The category-set window ("类型设置"): the groups of a group table, as a
// grid or (tree mode) as a tree, and the items of the chosen group, both
// named by one TypeList row of the configuration. With the salary
// definition (Code "ZTSZ") the groups are the salary account sets and the
// items their salary items, filled from the salary sheet's columns.
class dlgTypeSetEx : public QDialog {
    Q_OBJECT
public:
    explicit dlgTypeSetEx(QWidget* parent = nullptr);
    ~dlgTypeSetEx() override;

    // ---- set-up
    void Init(long lTypeID, platform::db::DbGate11* db, long lShowType);
    void SetMsgID(long lMsgID);
    void SetParm(long lShowType);
    // False when the rights refuse the window (the refusal was shown).
    bool Form_Load();
    void Form_Unload();

    // ---- groups
    void grdLeft_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // An expanded outline row of the group grid: its employees, then its sub-groups.
    void grdLeft_AfterCollapse(int row, int state);
    void treeGroup_NodeClick(const QString& key);
    void LoadGridInfo(long lTypeID);
    void tbrGroup_ButtonClick(const QString& key);
    void grdLeft_ValidateEdit(int row, int col, bool& cancel);
    void grdLeft_AfterEdit(int row, int col);

    // ---- items
    void tbrTop_ButtonClick(const QString& key);
    // Pop-up menu commands: 1 add, 3 delete, 4 auto-fill, 5 item columns,
    // 11 add group, 12 delete groups, 14 group columns.
    void WinCmdMsg(long id);
    // Kind 0 item grid, 1 group grid: id and caption, 0 for a separator.
    std::vector<std::pair<long, QString>> PopupMenuItems(long kind) const;
    void ShowPopupMenu(long kind);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);

    // ---- salary items
    // Replaces the current salary account set's items by one item per
    // column of the salary sheet, after the user agreed.
    void AutoFillGrid();
    static bool IsProtectedSalaryColumn(const QString& code);
    static bool IsNonAmountColumn(const QString& key);

    QToolBar* tbrGroup;
    platform::grid::GridControl* grdLeft;
    platform::tree::TreeView* treeGroup;
    QToolBar* tbrTop;
    platform::grid::GridControl* grdPage;
    QLabel* lblMsg;
    QSplitter* elcMain;

    long CurrentGroupID() const { return mlngCurTypeID; }
    QAction* GroupButton(const QString& key) const;
    QAction* ItemButton(const QString& key) const;

protected:
    void done(int result) override;

private:
    void BuildControls();
    void SetItemLists();
    void AddItem(bool sameAsAbove);
    void DeleteItems();
    void OpenColumnDesigner(platform::grid::GridControl& grid, long gridType);
    void ExportGrid(platform::grid::GridControl& grid);
    bool IsSalaryDefinition() const;
    platform::db::DbGate11* Db() const;
    QString PaneName(const QString& suffix) const;

    QString mstrCode;
    QString mstrName;
    QString mstrTableName;
    QString mstrTableGroup;
    long mlngGridType = 0;
    long mlngGridTypeG = 0;
    long mlngGridTypeCmb = 0;
    CalcParmDictionary mdicCmbList; // a salary sheet column's key and caption
    QString mstrCmbKeyList;
    QString mstrCmbCaptionList;
    long mlngShowType = 0;
    platform::db::DbGate11* mDbAdo = nullptr;
    long mlngCurTypeID = 0;
    long mlngMsgID = 0;
    bool mLoaded = false;
    bool mUnloaded = false;
    dictionaries::CellRestore mRestore;
};
