#pragma once

#include "ListPages.h"
#include "PropTabs.h"
#include "platform/db/Recordset.h"
#include "windows/ListPickReceiver.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
namespace controls {
class CellDatePicker;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QWidget;
class ControlItems;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
}

namespace objlist {

using shell::ListPickReceiver;

// Everything the list window's files share: the set-up members, the option
// states and the window's controls. Texts start empty, numbers at 0, flags
// false; Init and InitEx set the defaults they name.
struct ListState {
    // ---- set-up --------------------------------------------------------------
    long softID = 0;
    ListPickReceiver* receiver = nullptr; // not null: picker mode
    long gridType = 0;
    long gridTypeBase = 0;
    long gridTypeG = 0;
    long orderType = 0;
    QString caption;
    QString tableGroup;
    QString tableName;
    QString viewName;
    QString parentKey;
    QString tgField;
    QString defTable;
    QString tabPropInfo;
    QString strIndex;
    QString navIndex;
    QString parentPath;
    QString rptFileName;
    QString propIDList;
    QString groupList;
    QString sqlCont;
    long msgID = 0;
    long authState = 0;
    long authStateZH = 0;
    long authBatch = 0;
    long browState = 0;
    long needAuth = 0;
    long hideToolBarTop = 0;
    long showToolBarTop = 0;
    long hideTreeGroup = 0;
    long showSelObj = 0;
    long propID = 0;
    long showTree = 0;
    long loadAll = 0;
    long isMulInsert = 0;
    bool showNav = false;
    bool showProp = false;

    // ---- options and run state --------------------------------------------------
    long queryKind = 0;      // 0 date column, 1 any other
    long showSum = 0;
    long showPropSum = 0;
    long showSelGroup = 0;
    long sqlUnion = 0;
    long selType = 1;
    long elcState = 0;       // the property area's layout state, saved with its height
    long curGroupIndex = -1; // ID of the selected group; -1 none, 0 all
    long curPage = 0;        // read by the main window's navigation pane; the list never writes it
    QString nodeIndexs;      // the selected group and its descendants, "3,5,9"
    long curID = -1;         // ID of the main grid's current record
    long gridTypePic = 1002;
    bool loaded = false;     // the load ran to its end without an error
    bool loadRan = false;    // the load has run (once per window)
    bool queryRefused = false; // the last query-bar value could not be read for its column
    platform::db::DbGate11* db = nullptr; // the account set (gDbAdo)
    platform::db::RecordsetPtr adoRs;     // the record of the current row
    ListPages pages;                      // the last paged load and the page shown

    // ---- controls ------------------------------------------------------------------
    QSplitter* elcMain = nullptr;
    QTabWidget* tabNav = nullptr;
    QSplitter* elcLeft = nullptr;
    QToolBar* tbrGroup = nullptr;
    platform::tree::TreeView* treeGroup = nullptr;
    platform::tree::TreeView* treeNavigate = nullptr;
    QCheckBox* chkSqlUnion = nullptr;
    QWidget* frameParent = nullptr;
    QCheckBox* chkSelType = nullptr;
    ControlItems* conditionPane = nullptr; // the condition pane's inputs, made on first use
    QSplitter* elcRight = nullptr;
    QToolBar* tbrTop = nullptr;
    QComboBox* cmbField = nullptr;
    QString cmbFieldTag; // the chosen query column's key
    QWidget* frameSqlDate = nullptr;
    QWidget* frameSqlValue = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QComboBox* cmbValue = nullptr;
    QLineEdit* txtValue = nullptr;
    QPushButton* cmdReadCard = nullptr;
    QCheckBox* chkShowSum = nullptr;
    QCheckBox* chkShowSelGroup = nullptr;
    QSplitter* elcGridEx = nullptr;
    platform::grid::GridControl* grdPage = nullptr;
    platform::grid::GridControl* grdSum = nullptr;
    QToolBar* tbrPage = nullptr;
    QLineEdit* txtPageSize = nullptr;
    QLabel* lblPageSize = nullptr;
    QLabel* lblPageInfo = nullptr;
    QWidget* elcPropEx = nullptr;
    QCheckBox* chkShowPropSum = nullptr;

    // ---- toolbars, stored options and in-cell editing ---------------------------------
    QWidget* picToolBar = nullptr;  // the top band: tbrTop(1) and tbrTop(0) with cmbFile
    QToolBar* tbrTop0 = nullptr;    // report and batch commands
    QToolBar* tbrTop1 = nullptr;    // record commands
    QToolBar* tbrTop3 = nullptr;    // beside "模糊查询" on the condition page
    QComboBox* cmbFile = nullptr;   // the grid type's report templates
    controls::CellDatePicker* dtPick = nullptr; // the date editor over a date cell of grdPage
    int dtPickRow = -1;             // the cell the date editor stands over
    int dtPickCol = -1;
    bool dtPickChecked = false;     // the record's change rule has been asked for this opening
    QString navText;                // text of the last clicked navigation node
    QString fieldCrypt;             // "|"-separated keys of the grid type's confidential columns
    QString selField;               // the field a value picker fills in
    long pageSize = 0;              // rows per page as stored
    bool unloaded = false;          // the close has stored the settings
    // ---- the property area (tabs, pages and their controls) ---------------------------
    PropArea prop;
};

} // namespace objlist
