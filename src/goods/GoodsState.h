#pragma once

#include "bills/clsMtl.h"
#include "windows/CommandIds.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
namespace controls {
class CellDatePicker;
}
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTabWidget;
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
namespace shell {
class GoodsLineReceiver;
class ListPickReceiver;
}

namespace goods {

inline QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The command whose rights govern the window when its opener named none:
// the goods catalogue's own.
inline constexpr long kGoodsCommand = shell::Id(shell::Command::Goods);
// The right that allows seeing cost prices and changing goods columns.
inline constexpr long kGoodsAuditCommand = shell::Id(shell::Command::CostPrices);

inline constexpr long kGoodsGridType = 4;
inline constexpr long kStockGridType = 21;
inline constexpr long kBatchGridType = 93;
inline constexpr long kPriceGridType = 22;
inline constexpr long kBomGridType = 154;

inline constexpr int kStockTab = 0;
inline constexpr int kPriceTab = 1;
inline constexpr int kBomTab = 2;

// The state every file of frmGoods shares.
struct GoodsState {
    // ---- Mode and caller
    long mode = 0;              // 1 picker; -1 after closing
    QString parentName;         // the calling window's name (placements)
    shell::GoodsLineReceiver* goodsReceiver = nullptr;
    shell::ListPickReceiver* listReceiver = nullptr;
    clsMtlPtr cMtl;             // the goods item of the row last entered
    long editTextBox = 0;       // 1: a double-click goes to the caller's SetMtl
    long scBom = 0;
    long msgID = kGoodsCommand;
    bool msgIDGiven = false;    // the caller named a command id (the tabs' rights follow it)

    // ---- Data
    QString table = QStringLiteral("Pub_CJB");
    QString groupTable = QStringLiteral("Pub_CJGroup");
    QString view = QStringLiteral("v_Pub_CJB");
    platform::db::DbGate11* db = nullptr;               // the account set or the library
    std::unique_ptr<platform::db::DbGate11> libraryDb;  // an opened goods-library file
    QString libraryPath;

    // ---- Groups and options
    long curGroupIndex = -1;
    QString nodeIndexs;
    QString permGroups;
    // A library file's groups are its own: the account set's group scope,
    // made of the account set's group IDs, does not apply to them.
    QString TreeScope() const { return libraryDb ? QString() : permGroups; }
    bool showCode = true;
    bool expandAll = false;
    bool showCK = false;
    bool showPiHao = false;
    bool loaded = false;

    // ---- Property tabs
    int curTab = kStockTab;
    clsMtlPtr propMtl;
    long curPropGridType = kStockGridType;
    QString printCaption;
    bool bomAudited = false;

    // ---- Controls
    QSplitter* elcMain = nullptr;
    QSplitter* elcRight = nullptr;
    QSplitter* elcPic = nullptr;    // the property tabs beside the pictures
    platform::tree::TreeView* treeGroup = nullptr;
    platform::grid::GridControl* grdPage = nullptr;
    std::array<platform::grid::GridControl*, 3> grdProp{};
    QToolBar* tbrTop = nullptr;
    QToolBar* tbrGroup = nullptr;
    QToolBar* tbrProp = nullptr;
    QToolBar* tbrPropEx = nullptr;
    QCheckBox* chkShowCK = nullptr;
    QCheckBox* chkShowPiHao = nullptr;
    QComboBox* cmbField = nullptr;
    QLineEdit* txtValue = nullptr;
    QComboBox* cmbValue = nullptr;   // the value from the field's list, for a choice field
    QDateTimeEdit* dtpStart = nullptr;
    QDateTimeEdit* dtpEnd = nullptr;
    QWidget* frameDates = nullptr;
    QWidget* frameValue = nullptr;
    QTabWidget* TabProp = nullptr;
    QLabel* lblFlag = nullptr;
    QLineEdit* txtBillMan = nullptr;
    QLineEdit* txtBillDate = nullptr;
    QLineEdit* txtAuthMan = nullptr;
    QLineEdit* txtAuthDate = nullptr;
    QListWidget* lstProp = nullptr;
    // The date editors over a date cell of each property grid, made on first
    // use; the one shown and the cell it stands over.
    std::array<controls::CellDatePicker*, 3> dtPick{};
    int dtPickIndex = -1;
    int dtPickRow = -1;
    int dtPickCol = -1;
    QString dtPickStored; // the date text last stored from the open picker
    // The search field's key (cmbField's Tag) and what the search bar asks
    // for: 0 a date range (the start), 1 a value.
    QString fieldKey;
    int searchMode = 0;
    // A picker this window opened for its bill of materials.
    QPointer<QWidget> bomPicker;
};

} // namespace goods
