/*
 * Translates a NavRoute into a WindowRequest: the kind of window, a function name, the set-up
 * calls in order, and how the window is shown. WindowRequestOf picks a builder by route kind;
 * NewOrderRequest and ListByMsgIDRequest also serve mdlNav directly. Nothing is opened here: the
 * caller hands the request to shell::OpenWindow. The set-up calls travel as text names with
 * variant arguments, so the compiler cannot check them against the window that receives them.
 */
#include "mdlNavWindows.h"

#include "core/SysIni.h"
#include "windows/CommandIds.h"

namespace mdlNav {

namespace {

using shell::SetUpCall;
using shell::WindowInstance;
using shell::WindowKind;
using shell::WindowRequest;
using shell::WindowShow;

// Has no default case, so a compiler can warn when a new ListCall lacks a name; such a step would
// be sent with an empty name.
QString ListCallName(ListCall call) {
    switch (call) {
    case ListCall::Init: return QStringLiteral("Init");
    case ListCall::InitEx: return QStringLiteral("InitEx");
    case ListCall::SetMsgID: return QStringLiteral("SetMsgID");
    case ListCall::SetShowNav: return QStringLiteral("SetShowNav");
    case ListCall::SetShowProp: return QStringLiteral("SetShowProp");
    case ListCall::SetShowTree: return QStringLiteral("SetShowTree");
    case ListCall::SetPropID: return QStringLiteral("SetPropID");
    case ListCall::SetSqlCont: return QStringLiteral("SetSqlCont");
    case ListCall::SetAuthState: return QStringLiteral("SetAuthState");
    case ListCall::SetAuthAuthBatch: return QStringLiteral("SetAuthAuthBatch");
    case ListCall::SetAuthStateZH: return QStringLiteral("SetAuthStateZH");
    case ListCall::SetBrowState: return QStringLiteral("SetBrowState");
    }
    return {};
}

// InitEx(402, {}) becomes the arguments 402 and an empty text; the text is not left out.
// SetShowTree is not among the yes/no cases and passes its 1 as a number, while Nav(true) passes
// true.
QVariantList ListCallArgs(const ListStep& step) {
    switch (step.call) {
    case ListCall::InitEx: return {qlonglong(step.number), step.text};
    case ListCall::SetSqlCont: return {step.text};
    case ListCall::SetShowNav:
    case ListCall::SetShowProp: return {step.number != 0};
    default: return {qlonglong(step.number)};
    }
}

QString ListFunction() { return QStringLiteral("资料列表"); }

WindowRequest DictionaryRequest(const NavRoute& route) {
    WindowRequest request = MakeWindowRequest(
        WindowKind::Dictionary, QStringLiteral("字典设置"),
        {{QStringLiteral("Init"), {route.text, shell::AccountSetDatabaseArg(), route.table, route.showNav}},
         {QStringLiteral("SetMsgID"), {qlonglong(route.msgID)}}});
    if (route.modal)
        request.show = WindowShow::Modal;
    return request;
}

WindowRequest CategorySetRequest(const NavRoute& route) {
    // An empty variant stands in the argument's place when the system database is not wanted, so
    // the argument behind it keeps its position.
    const QVariant database = route.systemDatabase ? QVariant(shell::SystemDatabaseArg()) : QVariant();
    std::vector<SetUpCall> setUp{{QStringLiteral("Init"), {qlonglong(route.number), database, 0}}};
    if (route.parm != 0)
        setUp.push_back({QStringLiteral("SetParm"), {qlonglong(route.parm)}});
    return MakeWindowRequest(WindowKind::CategorySet, QStringLiteral("类别设置"), std::move(setUp));
}

// The browser is closed first and made again, so each row starts from its
// own set-up; a row without calls shows it as it was last set up.
WindowRequest BillBrowserRequest(const NavRoute& route) {
    std::vector<SetUpCall> setUp;
    // InitAuth and Init exclude each other, with InitAuth first. Command 1404 gives Init with type
    // 41 and SetMsgID with 1404; 1606 gives Init with type 9 alone; 1076 gives no call.
    if (route.initAuth)
        setUp.push_back({QStringLiteral("InitAuth"), {}});
    else if (route.number != 0)
        setUp.push_back({QStringLiteral("Init"), {QVariant(), qlonglong(route.number)}});
    if (route.msgID != 0)
        setUp.push_back({QStringLiteral("SetMsgID"), {qlonglong(route.msgID)}});
    // Worked out before std::move hands the calls over, since setUp can be empty afterwards.
    const WindowInstance instance = setUp.empty() ? WindowInstance::Shared : WindowInstance::Replaced;
    return MakeWindowRequest(WindowKind::BillBrowser, QStringLiteral("单据查询"), std::move(setUp),
                             WindowShow::Modeless, instance);
}

// Adding one record through the input form, with the arguments of the
// add operation in their order: operation, parent id, calling grid, grid
// type, table, detail text, parent recordset, group table, rights id,
// database, add-child flag, related id, approval flag, record id.
WindowRequest AddRecordRequest(const AddRecordRow& row) {
    // The arguments go by position, so none may be dropped or moved; unset ones hold their place
    // as empty variants or 0. For 1505 the call begins 2, -1, empty, 4081, HT_FJ_GSHY.
    return MakeWindowRequest(WindowKind::InputForm, QStringLiteral("资料录入"),
                             {{QStringLiteral("ObjectAddEdit"),
                               {2, qlonglong(row.parentID), QVariant(), qlonglong(row.gridType), row.table, QString(),
                                QVariant(), row.groupTable, qlonglong(row.rightsID), QVariant(), 0, 0, 0, 0}}},
                             WindowShow::Modal, WindowInstance::New);
}

WindowRequest ReportRequest(const NavRoute& route) {
    const QString function = QStringLiteral("统计报表");
    // This kind calls ShowReport instead of Init and takes no table or report index. The text 74
    // in wParam becomes ShowReport(74, false), and a route without a number becomes ShowReport(-1,
    // true).
    if (route.kind == RouteKind::ReportByText)
        return MakeWindowRequest(WindowKind::ReportWindow, function,
                                 {{QStringLiteral("ShowReport"), {qlonglong(route.number), route.showNav}}});
    std::vector<SetUpCall> setUp{
        {QStringLiteral("Init"), {qlonglong(route.number), route.table, route.text, route.showNav}}};
    // parm says whether to make the call; the value sent is the current gShowDebug.
    if (route.parm != 0)
        setUp.push_back({QStringLiteral("SetParm"), {qlonglong(core::gShowDebug)}});
    return MakeWindowRequest(WindowKind::ReportWindow, function, std::move(setUp));
}

} // namespace

// Makes one call for each step, in the same order; empty steps give a request without set-up.
std::vector<SetUpCall> ListSetUp(const std::vector<ListStep>& steps) {
    std::vector<SetUpCall> calls;
    calls.reserve(steps.size());
    for (const ListStep& step : steps)
        calls.push_back({ListCallName(step.call), ListCallArgs(step)});
    return calls;
}

// Asks for a new editor on each call, so starting a second bill does not take over the window of
// the first.
WindowRequest NewOrderRequest(long billKind, long msgID) {
    return MakeWindowRequest(WindowKind::BillEditor, QStringLiteral("单据录入"),
                             {{QStringLiteral("Init"), {QVariant(), qlonglong(billKind), 0, 0, QString()}},
                              {QStringLiteral("SetMsgID"), {qlonglong(msgID)}}},
                             WindowShow::Modeless, WindowInstance::New);
}

// Command 1497 gives InitEx with 414 and an empty text, then SetMsgID with 1497. An id without a
// definition gets SetMsgID alone, so the window is still requested.
WindowRequest ListByMsgIDRequest(long msgID) {
    std::vector<SetUpCall> setUp;
    if (const long definition = ListDefinitionOf(msgID)) {
        setUp.push_back({QStringLiteral("InitEx"), {qlonglong(definition), QString()}});
        // Transfers also asks for the properties, between the initialising and the message id.
        if (msgID == shell::Id(shell::Command::Transfers))
            setUp.push_back({QStringLiteral("SetShowProp"), {true}});
    }
    setUp.push_back({QStringLiteral("SetMsgID"), {qlonglong(msgID)}});
    return MakeWindowRequest(WindowKind::ListWindow, ListFunction(), std::move(setUp));
}

// msgID is the command as it came in and is used for new bills and list commands; the other kinds
// take what they need from the route. Kinds that are services and not windows give nothing.
std::optional<WindowRequest> WindowRequestOf(const NavRoute& route, long msgID) {
    switch (route.kind) {
    case RouteKind::NewBill: return NewOrderRequest(route.number, msgID);
    case RouteKind::SharedList:
        return MakeWindowRequest(WindowKind::ListWindow, ListFunction(), ListSetUp(route.steps));
    case RouteKind::NewList:
        return MakeWindowRequest(WindowKind::ListWindow, ListFunction(), ListSetUp(route.steps), WindowShow::Modeless,
                                 WindowInstance::New);
    case RouteKind::ListCommand: return ListByMsgIDRequest(msgID);
    case RouteKind::Dictionary: return DictionaryRequest(route);
    case RouteKind::CategorySet: return CategorySetRequest(route);
    case RouteKind::BillBrowser: return BillBrowserRequest(route);
    case RouteKind::AddRecord: return AddRecordRequest(route.record);
    case RouteKind::Report:
    case RouteKind::ReportByText: return ReportRequest(route);
    case RouteKind::SysLog:
        return MakeWindowRequest(WindowKind::SystemLog, QStringLiteral("系统日志"),
                                 {{QStringLiteral("Init"), {qlonglong(route.number)}}});
    case RouteKind::Goods:
        return MakeWindowRequest(WindowKind::GoodsWindow, QStringLiteral("商品管理"),
                                 {{QStringLiteral("Init"), {0, QVariant(), QVariant()}},
                                  {QStringLiteral("SetMsgID"), {qlonglong(route.msgID)}}});
    case RouteKind::SysSet:
        return MakeWindowRequest(WindowKind::SystemOptions, QStringLiteral("系统选项"),
                                 {{QStringLiteral("Init"), {route.text}}});
    case RouteKind::SysInfo:
        return MakeWindowRequest(WindowKind::CompanyInfo, QStringLiteral("公司信息"),
                                 {{QStringLiteral("SetMsgID"), {qlonglong(route.msgID)}}});
    case RouteKind::SalarySet:
        return MakeWindowRequest(WindowKind::SalaryAccountSet, QStringLiteral("工资帐套"),
                                 {{QStringLiteral("Init"), {qlonglong(route.number)}}});
    case RouteKind::Sibling:
        // Perform comes here when the program file was not found. Without steps there is no list
        // to open in its place.
        if (route.steps.empty())
            return std::nullopt;
        return MakeWindowRequest(WindowKind::ListWindow, ListFunction(), ListSetUp(route.steps));
    default: return std::nullopt;
    }
}

} // namespace mdlNav
