#pragma once

#include "CellWrites.h"
#include "windows/CommandIds.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QSplitter;
class QToolBar;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
}

// The type-list editor's own command ids (pop-up menus, toolbar); the
// warehouse rights and the group moves use shell::Command.
enum class TypeSetCommand : long {
    AddEntry = 1,        // 增加 of the entry grid
    EditEntry = 2,       // editing an entry of the grid
    DeleteEntry = 3,     // 删除 of the entry grid
    GridColumns = 4,     // 显示隐藏列
    ReplaceLists = 5,    // lists replaced from the configuration
    RenameGroup = 6,     // 重命名 of the navigator
    Choose = 7,          // 选择 (picker mode)
    ShowCodes = 8,       // 显示编码 of the navigator
    AddSibling = 9,      // 增加同级 of the entry tree
    AddChild = 10,       // 增加下级 of the entry tree
    MoveNodeUp = 11,     // 上移 of the entry tree
    MoveNodeDown = 12,   // 下移 of the entry tree
    EditNode = 13,       // 修改 of the entry tree (edited in place)
    DeleteNode = 14,     // 删除 of the entry tree
    ShowAsTree = 15,     // the list shown as a tree
    ShowAsFlat = 16,     // the list shown flat
};

constexpr long Of(TypeSetCommand command) { return static_cast<long>(command); }

// The type-list editor ("类别维护"): the lists of the account set
// (Pub_TypeList) in the navigator, the entries of the chosen list in the
// entry grid, or in the entry tree for a list in tree form. The same window
// is the editor of all lists, of one list, a check list of lists, a picker
// of one entry (read back with ChosenEntry after it closed) and, set up by
// InitEx, the editor of a definition's group and item tables. Every read
// and write of the window goes through its own connection.
class dlgTypeSet : public QDialog {
    Q_OBJECT
public:
    explicit dlgTypeSet(QWidget* parent = nullptr);
    ~dlgTypeSet() override;

    // ---- set-up, before the window is shown
    // strKey "308K" (empty: the list used last); entries of strTableName.
    void Init(const QString& strKey, platform::db::DbGate11* db, const QString& strTableName, bool bShowNav);
    // The TypeList row's group and item tables, on the configuration database.
    void InitEx(long lTypeID, const QString& strCu);
    void SetMsgID(long lMsgID);
    void SetParm(bool bShowCheck, const QString& strNavIndex);
    void SetReadMode();
    void SetGridShowTree(long lGridShowTree);
    long GetGridShowTree() const { return mlngGridShowTree; }
    // Picker mode: Select and the pop-up "选择" confirm the current entry.
    void SetParentInfo();

    // The opening: false when the rights refuse it (the refusal was shown).
    bool Form_Load();
    // The closing: placement, the list used last, column widths.
    void Form_Unload();

    // ---- commands and toolbar
    void WinCmdMsg(long iMsgID);
    void tbrTop_ButtonClick(const QString& key);
    void tbrTop_ButtonMenuClick(const QString& key);
    void ProcSetTree(long lTree);
    // The pop-up menu of a kind (0 entry grid, 2 navigator, 3 entry tree): id and caption.
    std::vector<std::pair<long, QString>> PopupMenuItems(long iType) const;
    void ShowPopupMenu(long iType);

    // ---- navigator and entry tree
    void treeNavigate_NodeClick(const QString& key);
    void LoadTreeMode(long lTypeID);
    void LoadTypeListInfo(long lTypeID);
    void treeRight_DblClick();
    // Adds an entry beside (0) or below (1) the selected node of the entry tree.
    void IndexAddDlg(long lAddType);

    // ---- entry grid
    void ProcType(shell::RecordOperation lngOperType);
    // True (with the reason shown) when a selected row of the grid must not
    // be deleted from the list: a store keeper who still keeps assets.
    bool IsNotCanDel(platform::grid::GridControl& grid, long lCurTypeID);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);
    void grdPage_CellButtonClick(int row, int col);

    // The entry chosen in picker mode: code, shown name and ID.
    struct Entry {
        QString code;
        QString text;
        long id = 0;
    };
    std::optional<Entry> ChosenEntry() const;

    long ModalResult = 2;
    QString mstrNavIndex;

    QToolBar* tbrTop;
    platform::tree::TreeView* treeNavigate;
    platform::grid::GridControl* grdPage;
    platform::tree::TreeView* treeRight;
    QSplitter* elcMain;

    // What tests and callers may read of the state.
    long CurrentListID() const;
    const QString& TableName() const { return mstrTableName; }
    long ShowCode() const { return mlngShowCode; }
    bool IsReadOnly() const { return mlngReadMode == 1; }
    QAction* ToolButton(const QString& key) const;
    // The database whose lists the window edits.
    platform::db::DbGate11* Db() const;

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void SetToolbarForm(bool tree);
    void Confirm();
    void ClearEntryGrid();
    void SetEntryColumns();
    void ShowColours();
    void EditColour(int row, int col);
    void ChooseReportFile(int row, int col);
    void ReplaceListsFromConfiguration();
    void OpenColumnDesigner();
    void OpenWarehouseRights();
    void ExportEntries();
    void ImportEntries();
    void GridMove(long moveType);
    bool RefusesAdministration() const;
    QString NavigatorPaneName() const;
    void LayOutPanes();

    platform::db::DbGate11* mDbAdo = nullptr;
    long mlngMsgID = 0;
    QString mstrTableName;
    QString mstrTableGroup = QStringLiteral("Pub_TypeList");
    long mlngGridType = 0;
    QString mstrName;
    QString mstrCode;
    QString mstrCurKey;
    bool mbShowNav = false;
    bool mbColWidthChanged = false;
    long mlngTypeListMode = 0;
    long mlngReportMode = 0;
    bool mbShowCheck = false;
    long mlngSelMode = 0;
    long mlngGridShowTree = 0;
    long mlngShowCode = 1;
    long mlngReadMode = 0;
    bool mbNoEditRight = false; // the command's edit right refused: entries shown, not edited
    bool mLoaded = false;
    bool mUnloaded = false;
    bool mPanesShown = false;
    QMenu* mAddMenu = nullptr;
    dictionaries::CellRestore mRestore;
};
