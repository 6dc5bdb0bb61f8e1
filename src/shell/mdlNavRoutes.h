#pragma once

#include <QString>
#include <optional>
#include <vector>

// The command router's tables: which window or service each routed id
// reaches, with which set-up, in which order. Pure data; mdlNav performs it.
namespace mdlNav {

enum class RouteKind {
    NewBill,      // number: bill kind (OrderList ID)
    SharedList,   // steps on the shared object list window
    NewList,      // steps on a new object list window
    ListCommand,  // ShowListByMsgID; number: TypeList definition id
    Dictionary,   // text: key, table, showNav, modal; message id 1246
    CategorySet,  // number: TypeList ID; systemDatabase; parm (0: none)
    BillBrowser,  // number: bill type (0: none); initAuth; msgID; saveListIndex
    AddRecord,    // record
    Report,       // number: analysis type; table; text: report index; showNav; parm
    ReportByText, // 1077: number: analysis type from wParam, -1 for none; showNav
    SysLog,       // number: grid type
    UserRights,   // 1073: both administrator rights, then the rights window modal
    Permissions,  // the rights window modeless
    Backup,
    Restore,
    Goods,        // msgID
    SysSet,       // text: key
    ChangePassword,
    SysInfo,      // msgID
    SalarySet,    // number: type
    ShareFolder,
    SysLock,
    Sibling,      // number: program id; text: file name; steps: the list when absent
    AuthFlag,     // passArguments
    Reserved,     // number: module; text: caption
};

enum class ListCall {
    Init,
    InitEx,
    SetMsgID,
    SetShowNav,
    SetShowProp,
    SetShowTree,
    SetPropID,
    SetSqlCont,
    SetAuthState,
    SetAuthAuthBatch,
    SetAuthStateZH,
    SetBrowState,
};

// One set-up call of the object list window: number for the numeric and
// yes/no calls, text for Init's table and the condition.
struct ListStep {
    ListCall call;
    long number = 0;
    QString text;
    bool operator==(const ListStep&) const = default;
};

struct AddRecordRow {
    QString table;
    QString groupTable;
    long gridType = 0;
    long parentID = 0;
    long rightsID = 0; // 0: no add check in the input form
    bool operator==(const AddRecordRow&) const = default;
};

struct NavRoute {
    RouteKind kind = RouteKind::Reserved;
    long extraRight = 0; // checked (operation 1) before anything else; 0: none
    long number = 0;
    QString text;
    QString table;
    bool showNav = false;
    bool modal = false;
    bool systemDatabase = false;
    bool initAuth = false;
    bool saveListIndex = false;
    bool passArguments = false;
    long msgID = 0;
    long parm = 0;
    std::vector<ListStep> steps;
    AddRecordRow record;
};

// The route of an id with the caller's arguments as text (absent = empty);
// none for ids the router does not serve. The dictionary rows of the custom
// fields take their key from keyOfField (a TypeList ID, 0 for none).
using FieldListLookup = int (*)(const QString& fieldName);
std::optional<NavRoute> RouteOf(long msgID, const QString& wParam, const QString& lParam, FieldListLookup keyOfField);

// The approval-list condition of 1431 (next approvers), 1434 (entered by)
// and 1435 (approved by) for the user: whole list items only, the name as a
// quoted literal, top-level records only; in the statement form of the
// engine (dbType 0 the file database, else the server).
QString ApprovalCondition(long msgID, const QString& userName, long dbType);

// The bill kind of a new-bill id, 0 for others.
long NewBillKindOf(long msgID);
// The TypeList definition of a list command, 0 for others.
long ListDefinitionOf(long msgID);

// The sibling programs' file names in the program folder.
QString SiblingProgramFile(long programID);

} // namespace mdlNav
