/*
 * Fills the property area for the record selected in the list. LoadProp re-reads the record into
 * d->adoRs, makes the requested tab current and, if the user may browse it, hands over to the
 * loader for the tab's ControlType. The loaders share d->adoRs, so that read has to come first:
 * the rows page takes Code and Name from it, the attachments page a payment's ObjID. The
 * attachments page also rebuilds the group tabs through LoadPropPic, and choosing a group stores
 * its ID and comes back through LoadProp.
 */
#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "ListRows.h"
#include "ListState.h"

#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RecordText.h"
#include "core/SqlLookup.h"
#include "core/UserOptions.h"
#include "attachments/AttachmentWebPage.h"
#include "attachments/PictureGallery.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExSetup.h"
#include "grid/TotalsStrip.h"
#include "lists/ValueLists.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "records/RecordServices.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"

#include <QListWidget>
#include <QTabBar>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>

// What a property tab shows for the selected record (LoadProp): the
// record's detail text, the rows of a child table or of related bills with
// their totals, the record's attachments, its remark. Every value that comes
// from a record is bound; table names come from the tab definitions.
namespace objlist {

using shell::Code;
using shell::RecordOperation;

namespace {

// The ControlType values LoadProp dispatches on. Another value, such as 2, still becomes the
// current tab but loads no content.
enum PageKind { kPanel = 0, kDetail = 4, kRows = 5, kAttachments = 6, kRemark = 7 };

// Gives an empty string for a missing recordset, one at its end, an absent field or a null value,
// so callers need no checks of their own but cannot tell these cases from an empty text.
QString PropFieldText(const platform::db::RecordsetPtr& rs, const char* field) {
    const QString name = QString::fromLatin1(field);
    if (!rs || rs->Eof() || !rs->HasField(name))
        return QString();
    const QVariant& value = rs->Value(name);
    return value.isNull() ? QString() : value.toString();
}

// The rows of a tab for one record: the statement and its bound values.
struct RowsQuery {
    // Each ? in sql takes the value at the same position in params, so a condition and its value
    // must be added together and in the same order.
    QString sql;
    QVariantList params;
};

// The statement of a rows tab by its bill type: a party's bills are those
// filed under the record or carrying its code and name as the party.
RowsQuery RowsOf(const clsProp& tab, long objID, const QString& code, const QString& name, long listGridType) {
    // Shared start for the bill types; type 0 builds its own statement because it may read from a
    // view and names its columns.
    const QString from = QStringLiteral("Select * From ") + tab.TableName + QStringLiteral(" Where ");
    RowsQuery q;
    switch (tab.OrderType) {
    case 0: {
        const QString source = tab.ViewName.isEmpty() ? tab.TableName : tab.ViewName;
        // SqlFieldList must be filled by now, or the Select has no columns; LoadRowsPage sees to
        // that before it calls here.
        q.sql = QStringLiteral("Select ") + tab.SqlFieldList + QStringLiteral(" From ") + source +
                QStringLiteral(" Where ObjID=?");
        q.params = {qlonglong(objID)};
        break;
    }
    case 3:
    case 5:
    case 31:
    case 48: {
        // Types 3 and 48 match the party name in Customer, types 5 and 31 in Vender; the code is
        // compared with CustomerCode for all four.
        const QString party = tab.OrderType == 3 || tab.OrderType == 48 ? QStringLiteral("Customer") : QStringLiteral("Vender");
        // The last bracket stays open so that type 48 can widen it: it ends as (OrderType=? Or
        // OrderType=41 Or OrderType=44), with 48 bound. Without the bracket the Or would let in
        // bills of other parties.
        q.sql = from + QStringLiteral("(ObjID=? Or (CustomerCode=? And ") + party + QStringLiteral("=?)) And (OrderType=?");
        q.params = {qlonglong(objID), code, name, qlonglong(tab.OrderType)};
        if (tab.OrderType == 48) {
            q.sql += QStringLiteral(" Or OrderType=41 Or OrderType=44");
        }
        q.sql += QStringLiteral(")");
        break;
    }
    case 51:
    case 3651:
        // Tab type 3651 has no bills of its own number: both cases list type 51, found by the
        // record's ID or by its code in OldCode.
        q.sql = from + QStringLiteral("(ObjID=? Or OldCode=?) And (OrderType=51)");
        q.params = {qlonglong(objID), code};
        break;
    default:
        q.sql = from + QStringLiteral("ObjID=? And OrderType=?");
        q.params = {qlonglong(objID), qlonglong(tab.OrderType)};
        break;
    }
    // The front desk's charges are the record's code's, whatever the bill type.
    if (tab.OrderType != 0 && tab.TableName == QLatin1String("Hotel_SFB")) {
        // Statement and values are both replaced, since the values bound for the bill type would
        // no longer match the single placeholder.
        q.sql = from + QStringLiteral("CustomerCode=?");
        q.params = {code};
    }
    if (tab.TableName.toUpper() == QLatin1String("OA_AUTHSTEP")) {
        // Narrows the steps to the list's own grid type, which is the caller's listGridType and
        // not tab.GridType. The value goes last because its placeholder does.
        q.sql += QStringLiteral(" And DBID=?");
        q.params << qlonglong(listGridType);
    }
    // The sort clause has to follow the last condition, so nothing may be added to the Where after
    // this.
    q.sql += mdlGridEx::GetGridOrderBySql(tab.GridType, true, QString());
    return q;
}

} // namespace

// Both numbers are taken by reference, and lObjID can come back changed: the attachments page
// replaces a payment's ID with that of its contract. A caller that needs its own value kept passes
// a copy.
void dlgCustomer::LoadProp(long& lPropPage, long& lObjID, bool bInitDisp) {
    PropArea& p = d->prop;
    try {
        platform::db::DbGate11* db = AccountSetOf(*d);
        // Read before the page number is checked, so d->adoRs is refreshed even when there is no
        // such tab to show.
        d->adoRs = mdlJxc::GetRsByID(int(lObjID), db, d->tableName);
        if (!p.colProp || lPropPage < 0 || lPropPage >= p.colProp->Count())
            return;
        const PropPtr tab = p.colProp->ItemAt(lPropPage);
        if (!tab) {
            mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), QString(), QStringLiteral("no tab %1").arg(lPropPage));
            return;
        }
        // Set ahead of the permission check: a tab the user may not browse is still the current
        // one, only its content is not loaded.
        p.curPropType = tab->TabData;
        p.curProp = tab;
        if (bInitDisp)
            core::LoggedSteps(this, QStringLiteral("LoadPropDisp")).Run([&] { LoadPropDisp(*tab); });
        if (mdlSystem::IsNoPerm(mdlSystem::GetPropPermID(tab->ID, tab->ControlType, tab->GridType),
                                Code(RecordOperation::Browse)))
            return;
        switch (tab->ControlType) {
        case kPanel:
            LoadCommonPanel();
            break;
        case kDetail:
            LoadDetailPage(*tab);
            break;
        case kRows:
            LoadRowsPage(*tab, lObjID);
            break;
        case kAttachments:
            LoadAttachmentsPage(*tab, lObjID);
            break;
        case kRemark: {
            d->adoRs = mdlJxc::GetRsByID(int(lObjID), db, d->tableName);
            // A missing record or a null remark empties the box, so the previous record's text
            // does not stay behind.
            p.rtfProp->setPlainText(PropFieldText(d->adoRs, "Remark"));
            break;
        }
        default:
            break;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"));
    }
}

// Picks the record to show in two steps: the list's view, if it has one, replaces the record in
// d->adoRs and stays there afterwards; a view of the tab's own is then read into the local rs
// only. The tab's view brings its own grid type, which also decides the restricted columns. The
// record is d->curID, not the ID given to LoadProp.
void dlgCustomer::LoadDetailPage(const clsProp& tab) {
    PropArea& p = d->prop;
    platform::db::DbGate11* db = AccountSetOf(*d);
    long gridType = d->gridType;
    platform::db::RecordsetPtr rs = d->adoRs;
    if (!d->viewName.isEmpty()) {
        d->adoRs = mdlJxc::GetRsByID(int(d->curID), db, d->viewName);
        rs = d->adoRs;
    }
    if (!tab.ViewName.isEmpty()) {
        if (!d->adoRs)
            return;
        rs = mdlJxc::GetRsByID(int(d->curID), db, tab.ViewName);
        gridType = tab.GridType;
    }
    // Confidential columns only for users with the right.
    mdlDoc::FillDetailInfo(rs.get(), gridType, *p.txtDetail, *p.txtDetailEx,
                           mdlGridEx::RestrictedColumnKeys(gridType, d->msgID));
}

void dlgCustomer::LoadRowsPage(clsProp& tab, long objID) {
    PropArea& p = d->prop;
    platform::grid::GridControl& grid = *p.grdProp;
    if (objID == 0) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    platform::db::DbGate11* db = AccountSetOf(*d);
    if (!db)
        return;
    // The column list is looked up once and kept in the tab, which is why tab is not const here.
    // If the lookup yields nothing, "*" is kept instead, and later loads use that.
    if (tab.OrderType == 0 && tab.SqlFieldList.isEmpty()) {
        const QString source = tab.ViewName.isEmpty() ? tab.TableName : tab.ViewName;
        core::LoggedSteps(this, QStringLiteral("LoadProp")).Run([&] { tab.SqlFieldList = mdlSystem::GetTableFieldList(source); });
        if (tab.SqlFieldList.isEmpty())
            tab.SqlFieldList = QStringLiteral("*");
    }
    // Code and Name come from the record LoadProp has just read; without a record they are bound
    // as empty strings.
    const RowsQuery query = RowsOf(tab, objID, PropFieldText(d->adoRs, "Code"), PropFieldText(d->adoRs, "Name"), d->gridType);
    const platform::db::RecordsetPtr rs = db->OpenRsParams(query.sql, query.params);
    if (!rs) {
        // The grid keeps the rows it showed; the statement goes to the log
        // under the grid loader, as any refused grid query does.
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"),
                               query.sql + QStringLiteral("[数据库应该升级]"), db->ErrorText());
    } else {
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
    }
    // Runs after a refused query as well, when the grid still holds its earlier rows.
    mdlGridEx::ShowTotalsStrip(grid, *p.grdPropSum);
}

void dlgCustomer::LoadAttachmentsPage(const clsProp& tab, long& objID) {
    PropArea& p = d->prop;
    platform::db::DbGate11* db = AccountSetOf(*d);
    if (!db)
        return;
    // A payment shows the attachments of the contract it belongs to.
    if (d->tableName.toUpper() == QLatin1String("HT_FKB"))
        objID = long(core::LeadingNumber(PropFieldText(d->adoRs, "ObjID")));
    // Browse mode 2, the list view, also reads FileDate and NoteF; the other modes do without
    // them.
    const QString columns = core::gImgBrowMode == 2
                                ? QStringLiteral("ID, ObjID, OrderNo, FileName, FilePath, FileDate, FileExt, FileLength, "
                                                 "Cont, NoteF, EmpMan, Remark")
                                : QStringLiteral("ID, ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont, "
                                                 "EmpMan, Remark");
    QVariantList params{qlonglong(objID)};
    QString groupCondition;
    // LoadPropPic must run before curPropGroupID is tested, because it may reset a group that is
    // no longer offered. For record 12 and group 5 the values are {12, 5}, in the order of ObjID
    // and GroupID in the statement; group 0 adds no condition.
    if (startup::gImgSaveMode == 0) {
        LoadPropPic();
        if (p.curPropGroupID > 0) {
            groupCondition = QStringLiteral(" And GroupID=?");
            params << qlonglong(p.curPropGroupID);
        }
    }
    // A tab without a grid type of its own is sorted by the settings of d->gridTypePic.
    const QString sql = QStringLiteral("Select ") + columns + QStringLiteral(" From ") + tab.TableName +
                        QStringLiteral(" Where ObjID=?") + groupCondition +
                        mdlGridEx::GetGridOrderBySql(tab.GridType != 0 ? tab.GridType : d->gridTypePic, true, QString());
    const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, params);
    if (!rs) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), sql, db->ErrorText());
        return;
    }
    // In save mode 0 the pictures go to the list widget and the method ends here; the grid and the
    // web viewer serve the other modes.
    if (startup::gImgSaveMode == 0) {
        rs->MoveFirst();
        mdlDraw::LoadListViewPic(*p.lstProp, rs.get());
        return;
    }
    if (objID == 0) {
        p.grdPropPic->SetRows(p.grdPropPic->FixedRows());
        return;
    }
    // The files live on the attachment web server: the grid takes the rows,
    // the viewer their page of thumbnails.
    mdlDraw::LoadHttpPic(p.WebBrowser1, *p.grdPropPic, rs);
}

// Besides returning the text, this puts the record from the list's own table back into d->adoRs,
// where LoadDetailPage may have left a view's record. ProcProp calls it before it saves the panel
// into d->adoRs.
QString dlgCustomer::GetDetailInfo() {
    try {
        const platform::grid::GridControl& grid = *d->grdPage;
        if (grid.Row() < grid.FixedRows())
            return QString();
        platform::db::DbGate11* db = AccountSetOf(*d);
        d->adoRs = mdlJxc::GetRsByID(int(d->curID), db, d->tableName);
        if (!d->adoRs || d->adoRs->RecordCount() < 1)
            return QString();
        // Columns the grid hides from this user stay out of the text too.
        return mdlJxc::GetTextFromRs(int(d->gridType), d->adoRs.get(), 0,
                                     mdlGridEx::RestrictedColumnKeys(d->gridType, d->msgID))
            .toString();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("GetDetailInfo"));
        return QString();
    }
}

void dlgCustomer::LoadPropPic() {
    PropArea& p = d->prop;
    platform::db::DbGate11* db = AccountSetOf(*d);
    if (!db || !p.TabLstPic)
        return;
    // Only groups that have a parent become tabs; top-level groups are left out.
    QString sql = QStringLiteral("Select ID, Name From HT_FileGroup Where ParentID<>0");
    core::LoggedSteps(QStringLiteral("mdlControl"), QStringLiteral("LoadPropPic")).Run([&] {
        const QString scope = mdlSystem::GetPermGroupFilter(QStringLiteral("HT_FileGroup"), QStringLiteral("ID"), 0, 0, 0);
        if (!scope.isEmpty())
            sql += QStringLiteral(" And ") + scope;
    });
    sql += QStringLiteral(" Order By OrderNo, ID");
    const platform::db::RecordsetPtr rs = db->OpenRs(sql);
    // Leaves before the old tabs are removed, so a refused query keeps both the tabs and the
    // chosen group.
    if (!rs) {
        mdlFile::WriteErrorLog(QStringLiteral("mdlControl"), QStringLiteral("LoadPropPic"), sql, db->ErrorText());
        return;
    }
    // Removing, adding and selecting tabs would each be able to signal a change of tab. A handler
    // that reloads on it, as TabLstPic_Switch does, would lead back into this method while the
    // tabs are half built.
    const QSignalBlocker quiet(p.TabLstPic);
    while (p.TabLstPic->count() > 0)
        p.TabLstPic->removeTab(0);
    // With no groups, the group is set to 0 so that the attachments are read unfiltered, and the
    // bar is hidden.
    if (rs->Eof()) {
        p.curPropGroupID = 0;
        p.TabLstPic->addTab(QStringLiteral("图片1"));
        p.TabLstPic->hide();
        return;
    }
    // "全部" first: files filed without a group stay in sight.
    p.TabLstPic->addTab(QStringLiteral("全部"));
    // The tab's data is the group ID; 0 stands for no filter, as LoadAttachmentsPage adds a
    // condition only for an ID above 0.
    p.TabLstPic->setTabData(0, 0);
    // Falls back to the first tab. With tab data 0, 4, 9 and group 9 remembered, chosen becomes 2;
    // if group 9 is gone it stays 0.
    int chosen = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const long id = long(core::LeadingNumber(PropFieldText(rs, "ID")));
        const int index = p.TabLstPic->addTab(PropFieldText(rs, "Name"));
        p.TabLstPic->setTabData(index, qlonglong(id));
        if (id == p.curPropGroupID)
            chosen = index;
    }
    p.TabLstPic->setCurrentIndex(chosen);
    // Written back from the tab, so a remembered group that has disappeared becomes 0 and does not
    // filter the query that follows.
    p.curPropGroupID = p.TabLstPic->tabData(chosen).toLongLong();
    p.TabLstPic->show();
}

void dlgCustomer::TabLstPic_Switch(int newTab) {
    PropArea& p = d->prop;
    if (newTab < 0)
        return;
    // Stored before the reload, since LoadPropPic rebuilds the tabs and finds the one to select by
    // this ID.
    p.curPropGroupID = p.TabLstPic->tabData(newTab).toLongLong();
    // A copy, because LoadProp may overwrite the ID it is given and d->curID must go on naming the
    // selected record.
    long objID = d->curID;
    if (p.curProp && objID > 0)
        LoadProp(p.curPropPage, objID, false);
}

} // namespace objlist
