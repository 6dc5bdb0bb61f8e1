/*
 * Turns a main-window command id, with the caption of the control it was picked on, into a
 * WindowRequest. MainCommandWindowOf looks the id up in the table held by Makers, and the maker
 * found there puts together the window kind, the function text, the set-up calls and the show
 * mode. Nothing is opened here. Set-up calls are method names as text with loosely typed
 * arguments, so the compiler checks neither the names nor the argument lists, and each list keeps
 * the order in which its row names the calls.
 */
#include "MainCommandWindows.h"

#include "windows/CommandIds.h"

#include "core/RunGlobals.h"
#include "core/SqlText.h"

#include <functional>
#include <map>

namespace shell {

namespace {

using Calls = std::vector<SetUpCall>;

// A misspelt name still compiles, so a new call has to be checked by hand against the window that
// receives it.
SetUpCall Call(const QString& name, QVariantList args = {}) { return {name, std::move(args)}; }
// QVariant has no constructor for long and the conversion would be ambiguous, hence the cast to
// qlonglong here and in the other helpers that take a long.
SetUpCall Init(long softID) { return Call(QStringLiteral("Init"), {qlonglong(softID)}); }
SetUpCall InitEx(long definition) { return Call(QStringLiteral("InitEx"), {qlonglong(definition), QStringLiteral("DBTblList")}); }
SetUpCall MsgID(long id) { return Call(QStringLiteral("SetMsgID"), {qlonglong(id)}); }
// Lets a row name its command; rows whose message id is a bare number, such as 16003, use the long
// overload.
SetUpCall MsgID(Command id) { return MsgID(Id(id)); }
SetUpCall Nav(bool show) { return Call(QStringLiteral("SetShowNav"), {show}); }
SetUpCall Prop(bool show) { return Call(QStringLiteral("SetShowProp"), {show}); }
// Passes the number 1, where Nav and Prop pass a bool.
SetUpCall LoadAll() { return Call(QStringLiteral("SetLoadAll"), {1}); }
SetUpCall Parm(const QString& caption) { return Call(QStringLiteral("SetParm"), {caption}); }
SetUpCall Caption(const QString& caption) { return Call(QStringLiteral("SetCaption"), {caption}); }

// Modeless unless the row says otherwise, as the Pd row does with WindowShow::Modal.
WindowRequest List(const QString& function, Calls setUp, WindowShow show = WindowShow::Modeless) {
    return MakeWindowRequest(WindowKind::ListWindow, function, std::move(setUp), show);
}

// Only an empty caption takes the fallback; a caption of blanks is kept as it is.
QString CaptionOr(const QString& caption, const QString& fallback) {
    return caption.isEmpty() ? fallback : caption;
}

// Adding one record through the input form (modal), with the add
// operation's arguments in their order: operation, parent id, calling grid,
// grid type, table, detail text, parent recordset, group table, rights id,
// database, add-child flag, related id, approval flag, record id.
WindowRequest AddRecord(const QString& function, long parentID, long gridType, const QString& table,
                        long rightsID) {
    // The arguments are positional, so each of the fourteen has to keep its place. The leading 2
    // is the operation; the three empty QVariants stand for the calling grid, the parent recordset
    // and the database, and the four closing zeros run from the add-child flag to the record id.
    return MakeWindowRequest(WindowKind::InputForm, function,
                             {Call(QStringLiteral("ObjectAddEdit"),
                                   {2, qlonglong(parentID), QVariant(), qlonglong(gridType), table, QString(),
                                    QVariant(), QString(), qlonglong(rightsID), QVariant(), 0, 0, 0, 0})},
                             WindowShow::Modal);
}

// The plan reports bring the plans' states up to date before they show.
WindowRequest PlanReport(const QString& function, const QString& planTable, long analysisType) {
    // UpdateJHStateAll has to stay ahead of Init, otherwise the report would be set up before the
    // plan states are renewed; SetClickSql comes after Init.
    return MakeWindowRequest(WindowKind::ReportWindow, function,
                             {Call(QStringLiteral("UpdateJHStateAll"), {planTable}),
                              Call(QStringLiteral("Init"),
                                   {qlonglong(analysisType), QStringLiteral("AnlyList"), QStringLiteral("38"), true}),
                              Call(QStringLiteral("SetClickSql"))});
}

// 会员管理 and the toolbar's 乙方单位 share an id: the caption picks the list.
WindowRequest ListByCaption(const QString& caption) {
    // SetMsgID leads both branches, so the window gets the shared Members id whichever list the
    // caption picks.
    Calls setUp{MsgID(Command::Members)};
    // This caption alone goes through InitEx, with a definition number instead of a soft id:
    // SetMsgID, InitEx(1021), SetShowNav(true), SetShowProp(false).
    if (caption == QStringLiteral("医疗机构")) {
        setUp.insert(setUp.end(), {InitEx(1021), Nav(true)});
    } else {
        // 2 holds for every caption not named below, an empty one included. For example 供应商管理
        // gives Init(1), SetShowProp(false), SetParm("供应商管理"), while 会员管理 gives Init(3).
        long softID = 2;
        if (caption == QStringLiteral("会员管理"))
            softID = 3;
        else if (caption == QStringLiteral("乙方单位") || caption == QStringLiteral("供应商管理") ||
                 caption == QStringLiteral("建设单位"))
            softID = 1;
        setUp.insert(setUp.end(), {Init(softID), Prop(false), Parm(caption)});
    }
    // The 医疗机构 branch sets no SetShowProp of its own and relies on this one.
    setUp.push_back(Prop(false));
    // The fallback changes only the function text: with an empty caption the request is still
    // built with soft id 2 and an empty SetParm.
    return List(CaptionOr(caption, QStringLiteral("会员管理")), std::move(setUp));
}

WindowRequest StockMovement(const QString& caption) {
    const QString function = CaptionOr(caption, QStringLiteral("设备出入库"));
    // Grid type and rights id change together, so they must be edited as a pair: 设备出库 takes 6027
    // with 217338.
    if (caption == QStringLiteral("设备出库"))
        return AddRecord(function, 0, 6027, QStringLiteral("Equip_IOM"), 217338);
    // Any other caption ends here, an empty one too, which then carries the function text 设备出入库
    // with 6073 and 221338.
    return AddRecord(function, 0, 6073, QStringLiteral("Equip_IOM"), 221338);
}

WindowRequest CustomerList(const QString& caption) {
    // SetParm is added for 签约单位 alone. Another caption still shows up in the function text but
    // leaves the list set up by Init(2) only.
    Calls setUp{Init(2)};
    if (caption == QStringLiteral("签约单位"))
        setUp.push_back(Parm(caption));
    return List(CaptionOr(caption, QStringLiteral("客户管理")), std::move(setUp));
}

// The repairs waiting for the logged-in user.
WindowRequest MyRepairs() {
    // The condition is built anew on each call, so after a change of user it names the one now in
    // gUserName. The name passes through SqlLiteralText because it stands between quotes in the
    // SQL text.
    const QString condition = QStringLiteral("WXMan = '") + core::SqlLiteralText(core::gUserName) +
                              QStringLiteral("' And WXState<>'已结束'");
    return List(QStringLiteral("待我维修"), {InitEx(6003), Prop(false), Call(QStringLiteral("SetSqlCont"), {condition}),
                                         Caption(QStringLiteral("待我维修")), MsgID(16003)});
}

using Maker = std::function<WindowRequest(const QString& caption)>;

// The map is built once, on the first call, but its makers run on each lookup, so whatever depends
// on the caption or the current user belongs inside a lambda. If two rows had the same id, only
// one would stay, and the compiler would not complain.
const std::map<long, Maker>& Makers() {
    static const std::map<long, Maker> makers{
        {Id(Command::SystemOptions), [](const QString&) { return MakeWindowRequest(WindowKind::SystemOptions, QStringLiteral("系统选项")); }},
        {Id(Command::SystemLog),
         [](const QString&) {
             return MakeWindowRequest(WindowKind::SystemLog, QStringLiteral("系统日志"),
                                      {Call(QStringLiteral("Init"), {110})});
         }},
        {Id(Command::Persons), [](const QString&) { return List(QStringLiteral("人员资料"), {Init(7)}); }},
        {Id(Command::Statistics),
         [](const QString&) {
             return MakeWindowRequest(WindowKind::ReportWindow, QStringLiteral("统计报表"),
                                      {Call(QStringLiteral("ShowReport"), {-1, true})});
         }},
        {Id(Command::ShowReminders),
         [](const QString&) {
             return MakeWindowRequest(WindowKind::Reminders, QStringLiteral("提醒显示"),
                                      {Call(QStringLiteral("ShowRemindEx"), {QStringLiteral("TipList")})});
         }},
        {Id(Command::FrontDeskMenu),
         [](const QString&) {
             return List(QStringLiteral("资料列表"), {InitEx(4018), Nav(true), Prop(true)});
         }},
        {Id(Command::Goods),
         [](const QString&) {
             return MakeWindowRequest(WindowKind::GoodsWindow, QStringLiteral("商品管理"),
                                      {Call(QStringLiteral("Init"), {0, QVariant(), QVariant()}), MsgID(Command::Goods)});
         }},
        {Id(Command::SystemSettings),
         [](const QString&) {
             // AccountSetDatabaseArg is called when the command is picked, not when the map is
             // built, so the request takes the value of that moment.
             return MakeWindowRequest(WindowKind::Dictionary, QStringLiteral("类别维护"),
                                      {Call(QStringLiteral("Init"), {QString(), AccountSetDatabaseArg(),
                                                                     QStringLiteral("Pub_TypeDetail"), true})});
         }},
        {Id(Command::Members), ListByCaption},
        {Id(Command::CompanySettings),
         [](const QString&) {
             // The empty braces mean no set-up calls; they are written out only to reach the show
             // argument after them.
             return MakeWindowRequest(WindowKind::CompanyInfo, QStringLiteral("公司信息"), {}, WindowShow::Modal);
         }},
        {Id(Command::Staff),
         [](const QString&) {
             return List(QStringLiteral("员工管理"), {MsgID(Command::Staff), Init(7), Prop(false)});
         }},
        {Id(Command::Technicians),
         [](const QString& caption) {
             // The caption serves twice: with its fallback as the function text, and unchanged in
             // SetParm, which therefore gets an empty text when the control has no caption.
             return List(CaptionOr(caption, QStringLiteral("技师管理")),
                         {MsgID(Command::Technicians), InitEx(604), Prop(false), Nav(true), LoadAll(), Parm(caption)});
         }},
        {Id(Command::Tokens),
         [](const QString&) {
             return MakeWindowRequest(WindowKind::CategorySet, QStringLiteral("手牌管理"),
                                      {Call(QStringLiteral("Init"), {261, QVariant(), 0})}, WindowShow::Modal);
         }},
        {Id(Command::RepairPlans),
         [](const QString&) { return PlanReport(QStringLiteral("维修计划"), QStringLiteral("Equip_WXJH"), 6032); }},
        {Id(Command::InspectionPlans),
         [](const QString&) { return PlanReport(QStringLiteral("检修计划"), QStringLiteral("Equip_JYJH"), 6036); }},
        {Id(Command::EquipmentInOut), StockMovement},
        {Id(Command::EquipmentTests),
         [](const QString&) {
             return AddRecord(QStringLiteral("设备试验"), 0, 6026, QStringLiteral("Equip_SYM"), 218138);
         }},
        {Id(Command::Repairs),
         [](const QString&) {
             // The parent id is -1 here, while the other AddRecord rows pass 0.
             return AddRecord(QStringLiteral("维修管理"), -1, 6003, QStringLiteral("Equip_WX"), 218038);
         }},
        {Id(Command::Customers), CustomerList},
        {Id(Command::Pd), [](const QString&) { return List(QStringLiteral("资料列表"), {InitEx(5036)}, WindowShow::Modal); }},
        // The rights of this list are those of command 17072.
        {1705,
         [](const QString& caption) {
             // The table key stays 1705, the id that arrives; only the message id handed to the
             // window is 17072.
             return List(CaptionOr(caption, QStringLiteral("资料列表")),
                         {InitEx(7082), Prop(false), Nav(false), LoadAll(), Parm(caption), MsgID(17072)});
         }},
        {1802,
         [](const QString&) {
             return List(QStringLiteral("设备报修"), {InitEx(6104), Prop(false), Call(QStringLiteral("SetShowSelObj"), {1}),
                                                  Caption(QStringLiteral("设备报修")), MsgID(16104)});
         }},
        {1807, [](const QString&) { return MyRepairs(); }},
    };
    return makers;
}

} // namespace

std::optional<WindowRequest> MainCommandWindowOf(long id, const QString& caption) {
    const auto found = Makers().find(id);
    // An id without a row is a normal answer, not an error: the caller gets nullopt and no maker
    // runs.
    if (found == Makers().end())
        return std::nullopt;
    return found->second(caption);
}

} // namespace shell
