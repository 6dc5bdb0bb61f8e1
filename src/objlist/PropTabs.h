#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ControlItems;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTextBrowser;
class QTextEdit;
class QToolBar;
class QWidget;

namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

namespace objlist {

// One property tab: a row of TabPropM (main tabs), of the property-tab table
// (TabPropInfo) or of DBTblList, numbered by its place among the tabs built
// together. ControlType is the page that shows it (0 the record's own fields,
// 4 detail text, 5 rows in the property grid, 6 attachments, 7 remark; 1, 2,
// 3 and 8 show nothing loaded).
struct clsProp {
    long ID = 0;
    long TabIndex = 0;
    QString TabCaption;
    long TabData = 0;
    bool TabVisible = false;
    long GridType = 0;
    bool HasToolBar = false;
    long GridChild = 0;
    QString TableName;
    QString ChildTableName;
    QString ViewName;
    long GridChildWidth = 0;
    long ControlType = 0;
    long OrderType = 0;
    QString SqlFieldList; // worked out on the tab's first load, kept after

    // The collection key: the index followed by "K" ("0K", "1K", ...).
    QString Key() const { return QString::number(TabIndex) + QLatin1Char('K'); }
};

using PropPtr = std::shared_ptr<clsProp>;

// The definition table a tab row comes from: its columns differ.
enum class PropSource { TabPropM, TabPropInfo, DBTblList };

// The tab of the record rs stands on. Each column is read through its text
// (Null reads as empty): numbers by their leading number, flags as flag
// words or numbers. A column the table lacks leaves the field at its start
// value (older definition tables lack some).
clsProp ReadPropRow(const platform::db::Recordset& rs, PropSource source, long tabIndex);

// The line table of the bills a tab of this bill type (OrderType) holds;
// empty for the types without lines.
QString BillLinesTable(long orderType);

// Tabs in strip order; the tab of strip index n is the one whose key is n
// followed by "K". Absent (no collection) when the last build found no rows.
class PropTabs {
public:
    void Add(PropPtr tab) { mTabs.push_back(std::move(tab)); }
    int Count() const { return int(mTabs.size()); }
    // The tab stored under key; null when there is none.
    PropPtr Item(const QString& key) const;
    PropPtr ItemAt(long index) const { return Item(QString::number(index) + QLatin1Char('K')); }
    const std::vector<PropPtr>& All() const { return mTabs; }
    // The tabs' tables joined by "|", starting at the first tab that names a
    // table: callers split it by position from there, so a later nameless tab
    // keeps its empty place while leading nameless tabs add nothing.
    QString TableList() const;

private:
    std::vector<PropPtr> mTabs;
};

// The property area under the main grid: its state and its controls.
struct PropArea {
    // ---- state ---------------------------------------------------------------------
    std::optional<PropTabs> colProp; // mColProp: the sub-tabs; none when the last build found none
    PropTabs colPropM;               // mColPropM: the main tabs
    PropPtr curProp;                 // the tab on screen (mcurProp)
    long curPropPage = 0;            // its index (mcurPropPage)
    long curPropType = 0;            // its TabData (mcurPropType)
    long hasTabPropM = 0;            // 1 while the window has main tabs
    long curPropGroupID = 0;         // attachment group chosen on TabLstPic
    QString selField;                // field of the control (or command) that opened a pick
    ControlItems* ctrlItems = nullptr; // the common panel (SetCommonPanel); none until a layout builds one
    int lastMainTab = -1;            // current main tab, to tell the old index on a switch
    int lastExTab = -1;              // current sub-tab, the same for the sub-tab strip
    bool building = false;           // a strip is being filled: its switches run no handler

    // ---- controls --------------------------------------------------------------------
    QWidget* elcPropM = nullptr; // the strips' row
    QTabBar* TabPropM = nullptr;
    QTabBar* TabPropEx = nullptr;
    QToolBar* tbrTab = nullptr;
    QToolBar* tbrPropEx = nullptr;
    QStackedWidget* TabProp = nullptr; // one page per ControlType 0..8
    QPlainTextEdit* txtRemark[3] = {nullptr, nullptr, nullptr};
    QLabel* picPhoto = nullptr;
    QToolBar* tbrProp = nullptr;
    QPlainTextEdit* txtDetail = nullptr;
    QPlainTextEdit* txtDetailEx = nullptr;
    QSplitter* elcGrid = nullptr;
    platform::grid::GridControl* grdProp = nullptr;
    platform::grid::GridControl* grdPropSum = nullptr;
    platform::grid::GridControl* grdPropEx = nullptr;
    QLabel* lblTip = nullptr;
    QTabBar* TabPropPic = nullptr;
    QStackedWidget* picViews = nullptr; // thumbnails, web page, grid
    QTabBar* TabLstPic = nullptr;       // attachment groups above lstProp ("全部" first)
    QListWidget* lstProp = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    platform::grid::GridControl* grdPropPic = nullptr;
    QTextEdit* rtfProp = nullptr;
};

} // namespace objlist
