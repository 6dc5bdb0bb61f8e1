#pragma once

#include "ListPages.h"
#include "NavPane.h"
#include "QueryBar.h"
#include "PropTabs.h"
#include "platform/db/Recordset.h"
#include "windows/ListPickReceiver.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
namespace controls {
class CellDatePicker;
}
class QLabel;
class QLineEdit;
class QSplitter;
class QToolBar;
class QWidget;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

namespace objlist {

using shell::ListPickReceiver;

// What the list window's files share: the set-up members, the option states
// and the window's controls; the query bar, the navigation pane and the
// property area keep theirs in parts of their own. Texts start empty, numbers at 0, flags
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
    long showSum = 0;
    long showPropSum = 0;
    long elcState = 0;       // the property area's layout state, saved with its height
    long curPage = 0;        // read by the main window's navigation pane; the list never writes it
    long curID = -1;         // ID of the main grid's current record
    long gridTypePic = 1002;
    bool loaded = false;     // the load ran to its end without an error
    bool loadRan = false;    // the load has run (once per window)
    platform::db::DbGate11* db = nullptr; // the account set (gDbAdo)
    platform::db::RecordsetPtr adoRs;     // the record of the current row
    ListPages pages;                      // the last paged load and the page shown

    // ---- controls ------------------------------------------------------------------
    QSplitter* elcMain = nullptr;
    QSplitter* elcRight = nullptr;
    QToolBar* tbrTop = nullptr;
    QCheckBox* chkShowSum = nullptr;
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
    QComboBox* cmbFile = nullptr;   // the grid type's report templates
    controls::CellDatePicker* dtPick = nullptr; // the date editor over a date cell of grdPage
    int dtPickRow = -1;             // the cell the date editor stands over
    int dtPickCol = -1;
    bool dtPickChecked = false;     // the record's change rule has been asked for this opening
    QString fieldCrypt;             // "|"-separated keys of the grid type's confidential columns
    QString selField;               // the field a value picker fills in
    long pageSize = 0;              // rows per page as stored
    bool unloaded = false;          // the close has stored the settings
    // ---- the parts with an owner of their own --------------------------------------------
    QueryBar query; // the query bar and the condition page
    NavPane nav;    // the group and navigation trees
    PropArea prop;  // the property area (tabs, pages and their controls)
};

} // namespace objlist
