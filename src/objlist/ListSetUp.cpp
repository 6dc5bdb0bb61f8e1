/*
 * Fills the window's state from definition rows in the system database, then from what the caller
 * asks for. Init reads a SoftParm row and InitEx a row of a table the caller names; unless the ID
 * is 0, both end in InitDBTbl, which takes the grid type they arrived at to find a DBTblList row
 * whose values replace theirs. Open runs one of the two and lays the given options over the
 * result. Later writes win, so a setter called before Init or InitEx can have its value
 * overwritten.
 */
#include "dlgCustomer.h"

#include "ListOpening.h"
#include "ListState.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/StructureVersions.h"
#include "platform/db/DbGate11.h"

#include <QRegularExpression>

// The set-up interface: what a caller tells the window before it loads. A
// definition row that is missing, or lacks a column, leaves the members it
// would have given as they were; nothing here reports an error.
namespace objlist {

namespace {

// The row's text of a column; nothing changes when the row or column is missing.
void ReadText(const platform::db::RecordsetPtr& rs, const char* column, QString& member) {
    const QString name = QString::fromLatin1(column);
    if (!rs || rs->Eof() || !rs->HasField(name))
        return;
    // A Null in a column that exists empties the member; only a missing row or column keeps the
    // old value.
    const QVariant value = rs->Value(name);
    member = value.isNull() ? QString() : value.toString();
}

// A number column read as the numeric value of its text (empty gives 0),
// rounded to a whole number with halves to the even neighbour.
void ReadNumber(const platform::db::RecordsetPtr& rs, const char* column, long& member) {
    QString text;
    const QString name = QString::fromLatin1(column);
    // Tested here as well as in ReadText: there a missing column merely leaves text empty, which
    // would then be turned into 0 and overwrite the member.
    if (!rs || rs->Eof() || !rs->HasField(name))
        return;
    ReadText(rs, column, text);
    // A text of 2.5 gives 2 and 3.5 gives 4.
    member = static_cast<long>(core::RoundHalfEven(core::LeadingNumber(text)));
}

platform::db::RecordsetPtr OpenDefinition(const QString& sql, const QVariantList& params) {
    if (!core::gDbSys)
        return nullptr;
    platform::db::RecordsetPtr rs;
    // A definition that cannot be read leaves the window's defaults: the
    // list then loads empty or reports its own load failure.
    core::PassOver([&] { rs = core::gDbSys->OpenRsParams(sql, params); });
    return rs;
}

} // namespace

void dlgCustomer::Init(long lType, ListPickReceiver* frmP) {
    d->softID = lType;
    d->receiver = frmP;
    // With a receiver the grid type starts at the ID plus 10, so ID 5 gives 15; a GridType column
    // in the definition row replaces it below.
    if (frmP)
        d->gridType = lType + 10;
    // ID 0 names no definition: what was set above stands, and no other member is touched.
    if (lType == 0)
        return;
    const platform::db::RecordsetPtr rs =
        OpenDefinition(QStringLiteral("Select * From SoftParm Where SoftID=?"), {qlonglong(lType)});
    ReadText(rs, "Caption", d->caption);
    ReadText(rs, "TableGroup", d->tableGroup);
    ReadText(rs, "TableName", d->tableName);
    ReadText(rs, "ViewName", d->viewName);
    ReadText(rs, "ParentKey", d->parentKey);
    ReadNumber(rs, "GridType", d->gridType);
    d->tabPropInfo = QStringLiteral("TabPropInfo");
    ReadText(rs, "StrIndex", d->strIndex);
    ReadText(rs, "StrNavIndex", d->nav.navIndex);
    d->showNav = true;
    d->showProp = true;
    d->sqlCont.clear();
    d->hideToolBarTop = 0;
    // Last, because the lookup goes by the grid type just read.
    InitDBTbl();
}

void dlgCustomer::InitEx(long lType, QString& strTable, ListPickReceiver* frmP) {
    d->softID = lType;
    d->receiver = frmP;
    if (frmP)
        d->gridType = lType + 10;
    if (lType == 0)
        return;
    // The parameter is a reference, so the caller's own string receives this default too.
    if (strTable.isEmpty())
        strTable = QStringLiteral("TypeList");
    // The callers name the definition table; only a plain table name is read.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A table name cannot be bound to a question mark and so becomes part of the statement text; a
    // name that does not match gives a null row, and the reads below change nothing.
    const platform::db::RecordsetPtr rs =
        plainName.match(strTable).hasMatch()
            ? OpenDefinition(QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where ID=?"), {qlonglong(lType)})
            : nullptr;
    ReadText(rs, "Name", d->caption);
    ReadText(rs, "TableGroup", d->tableGroup);
    // Kept even when no row was read; ObjectAddDelEx compares it with OrderList to decide whether
    // records open in the bill editor.
    d->defTable = strTable;
    if (strTable == QLatin1String("DBTblList") || strTable == QLatin1String("OrderList")) {
        if (strTable == QLatin1String("OrderList"))
            ReadNumber(rs, "OrderType", d->orderType);
        // Replaces the Name read above wherever the row has a Caption column, even an empty one.
        ReadText(rs, "Caption", d->caption);
        ReadText(rs, "TGField", d->parentKey);
        ReadText(rs, "tblName", d->tableName);
        ReadText(rs, "TableView", d->viewName);
        ReadText(rs, "TGField", d->tgField);
        if (strTable == QLatin1String("OrderList"))
            ReadText(rs, "StrNavIndex", d->nav.navIndex);
    } else {
        ReadText(rs, "ParentKey", d->parentKey);
        ReadText(rs, "TableName", d->tableName);
        ReadText(rs, "ViewName", d->viewName);
    }
    ReadNumber(rs, "GridType", d->gridType);
    ReadNumber(rs, "GridTypeG", d->gridTypeG);
    d->tabPropInfo = QStringLiteral("TabPropInfo");
    d->showNav = false;
    d->showProp = true;
    d->sqlCont.clear();
    d->hideToolBarTop = 0;
    InitDBTbl();
}

void dlgCustomer::InitDBTbl() {
    // Set before the early returns, so it holds the grid type whether or not a DBTblList row is
    // found.
    d->gridTypeBase = d->gridType;
    if (core::gSysVer <= 1)
        return;
    const platform::db::RecordsetPtr rs =
        OpenDefinition(QStringLiteral("Select * From DBTblList Where GridType=?"), {qlonglong(d->gridType)});
    if (!rs || rs->RecordCount() <= 0)
        return;
    // The record type's row decides the navigation lists, also when it holds
    // none: a user who unticked every list sees none at the next opening.
    ReadText(rs, "StrNavIndex", d->nav.navIndex);
    ReadNumber(rs, "MsgID", d->msgID);
    ReadText(rs, "ParentPath", d->parentPath);
    ReadText(rs, "RptFileName", d->rptFileName);
    ReadText(rs, "TGField", d->tgField);
    ReadText(rs, "PropIDList", d->propIDList);
}

// The definition comes first: Init and InitEx clear sqlCont, zero hideToolBarTop and fix showNav
// and showProp, so options applied earlier would be lost. For example, InitEx sets showNav to
// false, and a given showNav of true then turns it on.
void dlgCustomer::Open(const ListOpening& opening) {
    if (opening.definition == ListDefinition::SoftParm) {
        core::ResumeStep([&] { Init(opening.definitionID, opening.receiver); });
    } else if (opening.definition == ListDefinition::Table) {
        // A copy, since InitEx may write its default name into the string and opening is const.
        QString table = opening.definitionTable;
        core::ResumeStep([&] { InitEx(opening.definitionID, table, opening.receiver); });
    }
    const auto set = [](const auto& given, auto& member) {
        if (given)
            member = *given;
    };
    set(opening.caption, d->caption);
    set(opening.sqlCont, d->sqlCont);
    set(opening.msgID, d->msgID);
    set(opening.showNav, d->showNav);
    set(opening.showProp, d->showProp);
    set(opening.showTree, d->showTree);
    set(opening.propID, d->propID);
    set(opening.authState, d->authState);
    set(opening.authStateZH, d->authStateZH);
    set(opening.authBatch, d->authBatch);
    set(opening.browState, d->browState);
    set(opening.needAuth, d->needAuth);
    set(opening.loadAll, d->loadAll);
    set(opening.showSelObj, d->showSelObj);
    set(opening.hideToolBar, d->hideToolBarTop);
    set(opening.mulInsert, d->isMulInsert);
}

void dlgCustomer::SetCaption(const QString& strCaption) { d->caption = strCaption; }
void dlgCustomer::SetParm(const QString& sCaption) { d->caption = sCaption; }
// Has to follow Init or InitEx, which clear the condition when they read a definition.
void dlgCustomer::SetSqlCont(const QString& strCont) { d->sqlCont = strCont; }
void dlgCustomer::SetGroupList(const QString& strGroupList) { d->groupList = strGroupList; }
void dlgCustomer::SetAuthState(long lAuthState) { d->authState = lAuthState; }
void dlgCustomer::SetAuthStateZH(long lAuthStateZH) { d->authStateZH = lAuthStateZH; }
void dlgCustomer::SetAuthAuthBatch(long lAuthBatch) { d->authBatch = lAuthBatch; }
void dlgCustomer::SetBrowState(long lBrowState) { d->browState = lBrowState; }
void dlgCustomer::SetNeedAuth(long lNeedAuth) { d->needAuth = lNeedAuth; }
void dlgCustomer::SetHideToolBar(long lHideToolBarTop) { d->hideToolBarTop = lHideToolBarTop; }
void dlgCustomer::SetHideTreeGroup(long lHideTreeGroup) { d->hideTreeGroup = lHideTreeGroup; }
void dlgCustomer::SetShowSelObj(long lShowSelObj) { d->showSelObj = lShowSelObj; }
void dlgCustomer::SetPropID(long lPropID) { d->propID = lPropID; }
void dlgCustomer::SetShowToolBar(long lShowToolBarTop) { d->showToolBarTop = lShowToolBarTop; }
void dlgCustomer::SetMsgID(long lMsgID) { d->msgID = lMsgID; }
void dlgCustomer::SetShowProp(bool bShow) { d->showProp = bShow; }
void dlgCustomer::SetShowNav(bool bShow) { d->showNav = bShow; }
void dlgCustomer::SetShowTree(long bShow) { d->showTree = bShow; }
void dlgCustomer::SetLoadAll(long lLoadAll) { d->loadAll = lLoadAll; }
void dlgCustomer::SetMulInsert(long lngIsMulInsert) { d->isMulInsert = lngIsMulInsert; }
// Changes the ID alone; no definition is read again for it.
void dlgCustomer::SetSoftID(long softID) { d->softID = softID; }

QString dlgCustomer::GetTableGroup() const { return d->tableGroup; }
long dlgCustomer::GetGridTye() const { return d->gridType; }
QString dlgCustomer::GetTableName() const { return d->tableName; }
QString dlgCustomer::GetTablePropList() const {
    return d->prop.colProp ? d->prop.colProp->TableList() : QString();
}
long dlgCustomer::GetShowSelObj() const { return d->showSelObj; }
long dlgCustomer::SoftID() const { return d->softID; }
long dlgCustomer::GetMsgID() const { return d->msgID; }
long dlgCustomer::GetAuthState() const { return d->authState; }

} // namespace objlist
