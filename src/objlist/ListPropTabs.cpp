#include "dlgCustomer.h"

#include "ListState.h"
#include "ListTabWidth.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QSplitter>
#include <QTabBar>
#include <QToolBar>

// The property-tab model: the main tabs (TabPropM) and the sub-tabs (the
// property-tab table, or the DBTblList rows of the record type's property
// list) of the window, built into their strips; the switches between tabs;
// the remembered current tabs.
//
// The current tabs are remembered per window soft id under
// "CurTabPropM<soft id>" and "CurTabPropEx<soft id>", written when the user
// switches tabs and read when the strips are built.
namespace objlist {

namespace {

// The soft id whose property tabs the window of soft id 4213 shows.
constexpr long kApprovalEntriesSoftID = 4213;
constexpr long kApprovalEntriesTabs = 34;
constexpr int kTabTwipsPerPixel = 15;
constexpr long kNotATruthValue = 13;

QString TabText(const platform::db::Recordset& rs, const char* column) {
    const QString name = QString::fromLatin1(column);
    if (!rs.HasField(name))
        return QString();
    const QVariant& value = rs.Value(name);
    return value.isNull() ? QString() : value.toString();
}

bool HasColumn(const platform::db::Recordset& rs, const char* column) {
    return rs.HasField(QString::fromLatin1(column));
}

void ReadTabLong(const platform::db::Recordset& rs, const char* column, long& field) {
    if (HasColumn(rs, column))
        field = long(core::RoundHalfEven(core::LeadingNumber(TabText(rs, column))));
}

// A truth column holds a number (any but 0 is true) or the words True and
// False; Null or any other text is a broken definition row, which ends the
// build where it stands.
void ReadTabFlag(const platform::db::Recordset& rs, const char* column, bool& field) {
    if (!HasColumn(rs, column))
        return;
    const std::optional<bool> flag = core::YesNoOf(TabText(rs, column));
    if (!flag)
        throw platform::AppError(kNotATruthValue, QStringLiteral("类型不匹配"));
    field = *flag;
}

void ReadTabText(const platform::db::Recordset& rs, const char* column, QString& field) {
    if (HasColumn(rs, column))
        field = TabText(rs, column);
}

QString RememberedTabName(const char* strip, long softID) { return QString::fromLatin1(strip) + QString::number(softID); }

// The tab to make current: the remembered one, or the next when it is
// hidden (one step); -1 for an index the strip does not have.
int ChosenTab(const PropTabs& tabs, long remembered) {
    long chosen = remembered;
    if (const PropPtr tab = tabs.ItemAt(chosen); tab && !tab->TabVisible)
        ++chosen;
    return chosen >= 0 && chosen < tabs.Count() ? int(chosen) : -1;
}

// A remembered tab the strip no longer has (the tab definitions changed)
// is written to the log; the strip stays on its first tab.
int ChosenTabOrFirst(const QObject* window, const QString& procedure, const PropTabs& tabs, long remembered) {
    const int chosen = ChosenTab(tabs, remembered);
    if (chosen >= 0)
        return chosen;
    mdlFile::WriteErrorLog(window, procedure, QString(),
                           QStringLiteral("记住的标签页序号%1超出标签页范围").arg(remembered));
    return 0;
}

// Fills a strip with the tabs' captions and visible flags, running no switch handler.
void FillStrip(PropArea& p, QTabBar& strip, const PropTabs& tabs, bool withData) {
    p.building = true;
    while (strip.count() > 0)
        strip.removeTab(0);
    for (const PropPtr& tab : tabs.All()) {
        const int index = strip.addTab(tab->TabCaption);
        strip.setTabVisible(index, tab->TabVisible);
        if (withData)
            strip.setTabData(index, qlonglong(tab->TabData));
    }
    strip.setCurrentIndex(strip.count() > 0 ? 0 : -1);
    if (&strip == p.TabPropM)
        p.lastMainTab = strip.currentIndex();
    else
        p.lastExTab = strip.currentIndex();
    p.building = false;
}

platform::db::RecordsetPtr OpenDefinitions(const QString& sql, const QVariantList& params) {
    if (!core::gDbSys)
        return nullptr;
    return core::gDbSys->OpenRsParams(sql, params);
}

} // namespace

PropPtr PropTabs::Item(const QString& key) const {
    for (const PropPtr& tab : mTabs)
        if (tab->Key() == key)
            return tab;
    return nullptr;
}

QString PropTabs::TableList() const {
    QString list;
    bool started = false;
    for (const PropPtr& tab : mTabs) {
        if (started)
            list += QLatin1Char('|') + tab->TableName;
        else if (!tab->TableName.isEmpty()) {
            list = tab->TableName;
            started = true;
        }
    }
    return list;
}

clsProp ReadPropRow(const platform::db::Recordset& rs, PropSource source, long tabIndex) {
    clsProp tab;
    tab.TabIndex = tabIndex;
    ReadTabLong(rs, "ID", tab.ID);
    ReadTabLong(rs, "GridType", tab.GridType);
    ReadTabFlag(rs, "HasToolBar", tab.HasToolBar);
    ReadTabLong(rs, "ControlType", tab.ControlType);
    if (source == PropSource::DBTblList) {
        tab.TabVisible = true;
        ReadTabText(rs, "Caption", tab.TabCaption);
        ReadTabLong(rs, "GridTypeC", tab.GridChild);
        ReadTabText(rs, "tblName", tab.TableName);
        ReadTabText(rs, "TableSub", tab.ChildTableName);
        ReadTabText(rs, "TableView", tab.ViewName);
        return tab;
    }
    ReadTabText(rs, "TabCaption", tab.TabCaption);
    ReadTabLong(rs, "TabData", tab.TabData);
    ReadTabFlag(rs, "TabVisible", tab.TabVisible);
    ReadTabLong(rs, "GridChild", tab.GridChild);
    ReadTabText(rs, "TableName", tab.TableName);
    ReadTabText(rs, "ChildTableName", tab.ChildTableName);
    ReadTabText(rs, "ViewName", tab.ViewName);
    ReadTabLong(rs, "GridChildWidth", tab.GridChildWidth);
    ReadTabLong(rs, "OrderType", tab.OrderType);
    return tab;
}

void dlgCustomer::InitTabProp(long) {
    PropArea& p = d->prop;
    try {
        if (d->propID == 0)
            d->propID = d->softID;
        p.hasTabPropM = 0;
        if (d->softID == kApprovalEntriesSoftID)
            d->propID = kApprovalEntriesTabs;
        const platform::db::RecordsetPtr rs = OpenDefinitions(
            QStringLiteral("Select * From TabPropM Where SoftID=? Order By OrderNo"), {qlonglong(d->propID)});
        if (!rs || rs->Eof()) {
            InitTabPropEx(0);
            p.TabPropM->hide();
            return;
        }
        p.hasTabPropM = 1;
        p.colPropM = PropTabs();
        try {
            for (long index = 0; !rs->Eof(); rs->MoveNext(), ++index)
                p.colPropM.Add(std::make_shared<clsProp>(ReadPropRow(*rs, PropSource::TabPropM, index)));
        } catch (...) {
            // The main tabs read before a broken row stay in the strip.
            FillStrip(p, *p.TabPropM, p.colPropM, true);
            p.TabPropM->show();
            throw;
        }
        FillStrip(p, *p.TabPropM, p.colPropM, true);
        p.TabPropM->show();
        const long remembered =
            mdlReg::GetRegSetting(RememberedTabName("CurTabPropM", d->softID), 0).toLongLong();
        const int chosen = ChosenTabOrFirst(this, QStringLiteral("InitTabProp"), p.colPropM, remembered);
        if (p.TabPropM->currentIndex() == chosen)
            TabPropM_Switch(-1, chosen); // no switch happens: build the sub-tabs of the first main tab here
        else
            p.TabPropM->setCurrentIndex(chosen);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitTabProp"));
    }
}

void dlgCustomer::InitTabPropEx(long lObjID) {
    PropArea& p = d->prop;
    try {
        p.colProp.reset();
        platform::db::RecordsetPtr rs;
        if (d->propID == -1) {
            // The record type's property list: whole numbers only, never text.
            QStringList ids;
            for (const QString& part : d->propIDList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool number = false;
                const long id = part.trimmed().toLong(&number);
                if (number)
                    ids << QString::number(id);
            }
            if (ids.isEmpty()) {
                mdlFile::WriteErrorLog(this, QStringLiteral("InitTabPropEx"), d->propIDList,
                                       QStringLiteral("no record type listed"));
                return;
            }
            rs = OpenDefinitions(QStringLiteral("Select * From DBTblList Where ID In (") + ids.join(QLatin1Char(',')) +
                                     QStringLiteral(") Order By ID"),
                                 {});
        } else if (lObjID > 0) {
            rs = OpenDefinitions(QStringLiteral("Select * From ") + d->tabPropInfo +
                                     QStringLiteral(" Where ObjID=? And SoftID=? Order By OrderNo"),
                                 {qlonglong(lObjID), qlonglong(d->propID)});
        } else {
            rs = OpenDefinitions(QStringLiteral("Select * From ") + d->tabPropInfo +
                                     QStringLiteral(" Where SoftID=? Order By OrderNo"),
                                 {qlonglong(d->propID)});
        }
        if (!rs) {
            mdlFile::WriteErrorLog(this, QStringLiteral("InitTabPropEx"), QString(),
                                   core::gDbSys ? core::gDbSys->ErrorText() : QString());
            return;
        }
        if (rs->Eof())
            return;
        const PropSource source = d->propID == -1 ? PropSource::DBTblList : PropSource::TabPropInfo;
        if (source == PropSource::DBTblList)
            p.tbrTab->hide();
        p.colProp = PropTabs();
        try {
            for (long index = 0; !rs->Eof(); rs->MoveNext(), ++index)
                p.colProp->Add(std::make_shared<clsProp>(ReadPropRow(*rs, source, index)));
        } catch (...) {
            // The tabs read before a broken row stay, in the strip too.
            FillStrip(p, *p.TabPropEx, *p.colProp, false);
            throw;
        }
        FillStrip(p, *p.TabPropEx, *p.colProp, false);
        const long remembered =
            mdlReg::GetRegSetting(RememberedTabName("CurTabPropEx", d->softID), 0).toLongLong();
        const int chosen = ChosenTabOrFirst(this, QStringLiteral("InitTabPropEx"), *p.colProp, remembered);
        if (p.TabPropEx->currentIndex() == chosen) {
            p.curPropPage = chosen;
            LoadProp(p.curPropPage, d->curID, true);
        } else {
            p.TabPropEx->setCurrentIndex(chosen);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InitTabPropEx"));
    }
}

void dlgCustomer::TabPropEx_Switch(int oldTab, int newTab) {
    PropArea& p = d->prop;
    if (oldTab == newTab)
        return;
    // A tab left that the collection no longer holds (the tabs were built
    // anew) also leaves the record as it is.
    bool leftKnown = true;
    if (p.curPropPage >= 0) {
        const PropPtr left = p.colProp ? p.colProp->ItemAt(p.curPropPage) : nullptr;
        leftKnown = left != nullptr;
        // Leaving a grid tab keeps its column widths and its child pane's width.
        if (left && left->ControlType == 5) {
            // Widths that cannot be stored are only a look: the tab opens
            // again with the widths stored before.
            core::PassOver([&] { mdlGridEx::SaveGridColWidth(p.grdProp, left->GridType); });
            if (left->GridChild != 0)
                core::PassOver([&] { mdlGridEx::SaveGridColWidth(p.grdPropEx, left->GridChild); });
            core::PassOver([&] {
                const QList<int> sizes = p.elcGrid->sizes();
                left->GridChildWidth = sizes.size() > 1 ? sizes.at(1) * kTabTwipsPerPixel : 0;
                // The tab's own row, by its ID: other soft ids' tabs of the same
                // number keep their widths. DBTblList tabs have no row to write.
                if (core::gDbSys && d->propID != -1)
                    StoreTabChildWidth(*core::gDbSys, d->tabPropInfo, left->ID, left->GridChildWidth);
            });
        }
    }
    if (leftKnown && d->curID <= 0) {
        const platform::grid::GridControl& grid = *d->grdPage;
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        if (grid.Row() >= grid.FixedRows() && idCol >= 0)
            d->curID = long(core::RoundHalfEven(core::LeadingNumber(grid.TextMatrix(grid.Row(), idCol))));
    }
    p.curPropPage = newTab;
    if (newTab < 0)
        return;
    // A tab not remembered opens the first tab next time; this one still loads.
    core::PassOver([&] { mdlReg::SaveRegSetting(RememberedTabName("CurTabPropEx", d->softID), int(newTab)); });
    LoadProp(p.curPropPage, d->curID, true);
}

void dlgCustomer::TabPropM_Switch(int oldTab, int newTab) {
    PropArea& p = d->prop;
    if (p.hasTabPropM <= 0 || oldTab == newTab || newTab < 0)
        return;
    // A tab not remembered opens the first tab next time; this one still loads.
    if (oldTab >= 0)
        core::PassOver(
            [&] { mdlReg::SaveRegSetting(RememberedTabName("CurTabPropM", d->softID), int(newTab)); });
    const long objID = long(p.TabPropM->tabData(newTab).toLongLong());
    if (objID > 0) {
        InitTabPropEx(objID);
        return;
    }
    p.building = true;
    while (p.TabPropEx->count() > 0)
        p.TabPropEx->removeTab(0);
    p.lastExTab = -1;
    p.building = false;
}

} // namespace objlist
