/*
 * Fills a list control with the rows of a database table picked by a selection key.
 * LoadTableSourcedList walks kTableLists, runs the loader of the row holding the key and hands its
 * AfterList back unchanged. The loaders differ in their SQL and conditions and share AddRowsOf and
 * AddTable, which pass the work to the combo loaders of mdlControl. Their statements run on the
 * account set, except that RecordTypes reads core::gDbSys, while RateTypes takes its entries from
 * memory.
 */
#include "TableSourcedLists.h"

#include "DropDownGlobals.h"

#include "controls/ComboLists.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "security/DataScope.h"
#include "startup/mdlSoftParm.h"

#include <QStringList>

#include <initializer_list>

namespace lists {

namespace {

// Grid type of the input form whose flow-step box lists the steps of flow 1.
constexpr int kFlowStepContext = 6085;
// The stock change types: list 72 of Pub_TypeDetail.
constexpr int kChangeTypeListID = 72;
// From this account-set structure version on, departments are the user groups.
constexpr long kFirstVersionWithUserGroupDepartments = 15;

constexpr bool kRemember = true;

// A borrowed pointer, fetched anew for each load, so a list reads from the account set that is
// open at that moment.
platform::db::DbGate11* AccountSet() { return core::gDbAdo.get(); }

// The shared loaders, with the remembered choice of the control's form.
void AddRowsOf(ListControl& c, platform::db::DbGate11* db, const QString& sql, const QString& textColumn) {
    QString rememberUnderFormName;
    mdlControl::LoadComboListBySql(c.Widget(), db, sql, textColumn, rememberUnderFormName, kRemember);
}

void AddRows(ListControl& c, const QString& sql) { AddRowsOf(c, AccountSet(), sql, QStringLiteral("Name")); }

void AddTable(ListControl& c, const char* table) {
    QString rememberUnderFormName;
    mdlControl::LoadComboListByTable(c.Widget(), AccountSet(), QString::fromLatin1(table), QStringLiteral("Name"),
                                     rememberUnderFormName, kRemember);
}

// The count is checked first because an empty list has no row 0 to select.
void SelectFirstWhenFilled(ListControl& c) {
    if (c.ListCount() > 0)
        c.SetListIndex(0);
}

// The warehouses the user may see; a limited user's list replaces whatever
// the box held.
AfterList Warehouses(ListControl& c, int) {
    // The scope comes back as a condition on the ID column, ready to stand after "where".
    const QString scope =
        mdlSystem::GetPermGroupFilter(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0, 0);
    // An empty scope means no restriction. It needs its own statement, since "where" directly
    // followed by "Order By" is not valid SQL.
    if (scope.isEmpty()) {
        AddRows(c, QStringLiteral("Select * From JXC_CK   Order By OrderNo"));
        return AfterList::Stop;
    }
    c.Clear();
    AddRows(c, QStringLiteral("Select * From JXC_CK where ") + scope + QStringLiteral("  Order By OrderNo"));
    // Only the restricted list gets a preselected row; the full list above leaves the selection to
    // the loader.
    SelectFirstWhenFilled(c);
    return AfterList::Stop;
}

AfterList FlowSteps(ListControl& c, int context) {
    // For any other context nothing is loaded, and Lookup tells the caller so, although the key
    // was found.
    if (context != kFlowStepContext)
        return AfterList::Lookup;
    AddRows(c, QStringLiteral("Select * From OA_FlowDetail where ObjID=1 Order By OrderNo"));
    return AfterList::Stop;
}

AfterList BillMakers(ListControl& c, int) {
    // ParentID<>0 drops the users with ParentID 0 and also those whose ParentID is Null, since a
    // comparison with Null is not true.
    AddRows(c, QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"));
    // Set after the load, so the box ends up showing the logged-in user whatever the load did to
    // its text.
    c.SetText(core::gUserName);
    return AfterList::Stop;
}

AfterList Employees(ListControl& c, int) {
    // The cap works on the ID order: with more than 80 users, those with the higher IDs are
    // missing from the list.
    AddRows(c, QStringLiteral("Select Top 80 ID,Code,Name  From Sys_Users Order By ID"));
    return AfterList::Stop;
}

// The first rows the table gives, as many as the cap allows.
AfterList Customers(ListControl& c, int) {
    // The flag switches both the table and the cap: 80 rows of Member, or 50 of Pub_Customer.
    // Without an Order By, the database decides which rows these are.
    if (gIsMember == 1)
        AddRows(c, QStringLiteral("Select Top 80 ID,Code,Name From Member"));
    else
        AddRows(c, QStringLiteral("Select Top 50 ID,Code,Name From Pub_Customer"));
    return AfterList::Stop;
}

AfterList Vendors(ListControl& c, int) {
    AddRows(c, QStringLiteral("Select Top 80 ID,Code,Name From Pub_Vender"));
    // Lookup is returned although rows were added, unlike the customer list, which ends with Stop.
    return AfterList::Lookup;
}

AfterList RateTypes(ListControl& c, int) {
    // Without the dictionary the control is left as it was, yet the key still counts as handled.
    if (!gDicRateType)
        return AfterList::Stop;
    for (const RateType& rate : *gDicRateType)
        c.AddItem(rate.name, rate.ID);
    SelectFirstWhenFilled(c);
    return AfterList::Stop;
}

AfterList SizeGroups(ListControl& c, int) {
    // The "no size group" entry carries 0 and is added before the table is read, so that it comes
    // ahead of the groups.
    c.AddItem(QStringLiteral("无尺码组设置"), 0);
    AddRows(c, QStringLiteral("Select * From FZ_SizeGroup "));
    return AfterList::Stop;
}

AfterList ColorGroups(ListControl& c, int) {
    c.AddItem(QStringLiteral("无颜色组设置"), 0);
    AddRows(c, QStringLiteral("Select * From FZ_ColorGroup "));
    return AfterList::Stop;
}

AfterList ChangeTypes(ListControl& c, int inOutType) {
    // Here the context is the in/out sense, and 0 stands for no restriction. A sense of 1 gives
    // "Where InOutType=1 And ObjID=72"; with 0 only the ObjID condition remains.
    if (inOutType != 0)
        AddRows(c, QStringLiteral("Select * From Pub_TypeDetail Where InOutType=%1 And ObjID=%2 Order By OrderNo")
                       .arg(inOutType)
                       .arg(kChangeTypeListID));
    else
        AddRows(c, QStringLiteral("Select * From Pub_TypeDetail Where  ObjID=%1 Order By OrderNo").arg(kChangeTypeListID));
    return AfterList::Stop;
}

AfterList Contracts(ListControl& c, int) {
    // The contract list applies only while this setting is 1; otherwise no query runs.
    if (core::gHTProjName != 1)
        return AfterList::Lookup;
    AddRows(c, QStringLiteral("Select ID,Code,Name From HTB Order By BeginDate Desc "));
    return AfterList::Stop;
}

// The edition's record types. Their IDs are edition data, taken only as
// whole numbers; an empty or unreadable list loads nothing.
AfterList RecordTypes(ListControl& c, int) {
    QStringList ids;
    // Empty parts are skipped, so "3, 7,,9" yields 3, 7 and 9; the blank before the 7 goes with
    // trimmed().
    for (const QString& part : startup::gDBIDIndex.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        // One unreadable part gives up the whole list: "3,x" loads nothing rather than record type
        // 3 alone.
        if (!ok)
            return AfterList::Stop;
        // The number is written out again from the parsed value, so the text of the setting itself
        // never reaches the statement; "007" becomes 7.
        ids << QString::number(id);
    }
    // "In ()" with nothing between the brackets is not valid SQL, so an empty list must stop here.
    if (ids.isEmpty())
        return AfterList::Stop;
    AddRowsOf(c, core::gDbSys.get(),
              QStringLiteral("Select * From DBTblList Where ID In (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'),
              QStringLiteral("Caption"));
    return AfterList::Stop;
}

AfterList Departments(ListControl& c, int) {
    if (core::gDBVer < kFirstVersionWithUserGroupDepartments)
        return AfterList::Lookup;
    AddRows(c, QStringLiteral("Select * From Sys_UGroup Order By ParentID,ID"));
    return AfterList::Stop;
}

AfterList PermissionGroups(ListControl& c, int) {
    AddRows(c, QStringLiteral("Select * From Sys_PermGroup Order By ParentID,ID"));
    return AfterList::Stop;
}

// Whole tables in their OrderNo order.
template <const char* Table, AfterList Then>
AfterList WholeTable(ListControl& c, int) {
    AddTable(c, Table);
    return Then;
}

// These names are arrays and not literals at the point of use, because a string literal cannot be
// a template argument.
constexpr char kColors[] = "FZ_Color";
constexpr char kSizes[] = "FZ_Size";
constexpr char kCardTypes[] = "Mem_CardType";
constexpr char kBanks[] = "Pub_Bank";
constexpr char kPayrollSets[] = "GZ_ZTB";
constexpr char kDiscountKinds[] = "Mem_YHType";
constexpr char kMemberGrades[] = "Mem_Grade";
constexpr char kWorkshops[] = "SC_CJB";
constexpr char kFlows[] = "OA_FlowList";

struct TableListDef {
    // This is only a view of the keys. The arrays behind it live as long as kTableLists because
    // the table is initialised directly from braces; an entry assigned later from a temporary list
    // would dangle.
    std::initializer_list<const char*> keys;
    AfterList (*load)(ListControl& control, int context);
};

// Keys are written in lower case and compared exactly, so the caller has to pass a lowered key. No
// key stands in two rows; if one did, the earlier row would win.
const TableListDef kTableLists[] = {
    {{"flowcurstep"}, &FlowSteps},
    {{"billman"}, &BillMakers},
    {{"inck", "outck", "ckname", "ckset"}, &Warehouses},
    {{"color"}, &WholeTable<kColors, AfterList::Stop>},
    {{"sizeex"}, &WholeTable<kSizes, AfterList::Stop>},
    {{"memcardtype"}, &WholeTable<kCardTypes, AfterList::Stop>},
    {{"inaccount", "outaccount", "accountcode", "accountname"}, &WholeTable<kBanks, AfterList::Stop>},
    {{"pzempman", "oldempman", "newempman", "empman"}, &Employees},
    {{"customer", "j_corpname"}, &Customers},
    {{"vender", "fbvender", "y_corpname"}, &Vendors},
    {{"ztid"}, &WholeTable<kPayrollSets, AfterList::Lookup>},
    {{"yhtype"}, &WholeTable<kDiscountKinds, AfterList::Stop>},
    {{"memgrade"}, &WholeTable<kMemberGrades, AfterList::Stop>},
    {{"ratetype"}, &RateTypes},
    {{"sizegroupid"}, &SizeGroups},
    {{"colorgroupid"}, &ColorGroups},
    {{"changetype"}, &ChangeTypes},
    {{"sccj"}, &WholeTable<kWorkshops, AfterList::Lookup>},
    {{"projname"}, &Contracts},
    {{"flowid"}, &WholeTable<kFlows, AfterList::Stop>},
    {{"dbid"}, &RecordTypes},
    {{"department"}, &Departments},
    {{"permid"}, &PermissionGroups},
};

} // namespace

std::optional<AfterList> LoadTableSourcedList(const QString& selectionKey, ListControl& control, int context) {
    for (const TableListDef& def : kTableLists)
        for (const char* key : def.keys)
            if (selectionKey == QLatin1String(key))
                return def.load(control, context);
    // No value means that the key has no table list, which the caller can tell apart from a loader
    // that ran and added nothing.
    return std::nullopt;
}

} // namespace lists
