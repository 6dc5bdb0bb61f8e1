/*
 * Answers which window or service a command id leads to, as a NavRoute of plain values; nothing is
 * opened and no right is checked here. RouteOf asks one table or helper after another, and the
 * first that knows the id fills a fresh route. The tables are built on first use and then only
 * read, but the approval condition, the report index and the custom-field keys are worked out on
 * each call from run-time values. A route holds its own copies, so changing it leaves the tables
 * as they are.
 */
#include "mdlNavRoutes.h"

#include "core/Numbers.h"
#include "core/SysIni.h"
#include "core/RunGlobals.h"
#include "core/SqlText.h"
#include "core/UserLists.h"
#include "startup/mdlSoftParm.h"
#include "windows/CommandIds.h"

#include <QHash>
#include <utility>

namespace mdlNav {

namespace {

using shell::Command;
using shell::Id;

// The navigation's 物资管理 item beside 商品管理, an id no command design lists.
constexpr long kMaterialsCommand = 1826;

using Pairs = std::initializer_list<std::pair<long, long>>;

// QHash::insert replaces an existing key, so with an id listed twice the later row would win
// without a word.
QHash<long, long> HashOf(Pairs pairs) {
    QHash<long, long> hash;
    for (const auto& [id, value] : pairs)
        hash.insert(id, value);
    return hash;
}

// Several ids may lead to one kind, as 1056 and 1381 both give 31. A kind of 0 cannot be listed:
// RouteOf takes 0 for not found and would look further.
const QHash<long, long>& NewBillKinds() {
    static const QHash<long, long> kinds = HashOf({
        {1047, 52},   {1049, 54},   {1051, 55},   {1056, 31},   {1063, 61},   {1064, 62},  {1079, 35},
        {1080, 33},   {1081, 36},   {1082, 71},   {1083, 2},    {1084, 41},   {1085, 81},  {1086, 42},
        {1087, 43},   {1088, 45},   {1089, 44},   {1090, 51},   {1091, 53},   {1092, 58},  {1094, 57},
        {1095, 63},   {1221, 1},    {1268, 64},   {1381, 31},   {1382, 56},   {1400, 4881}, {1401, 4871},
        {1402, 4841}, {1403, 4831}, {1474, 7},    {1475, 8},    {1485, 6},    {1601, 2453}, {1602, 2451},
        {1603, 5},    {1604, 3},    {1605, 4},    {1611, 9},    {1612, 101},  {1613, 10},
    });
    return kinds;
}

const QHash<long, long>& ListDefinitions() {
    static const QHash<long, long> definitions = HashOf({
        {1206, 610}, {1497, 414}, {1503, 407}, {1504, 408}, {1506, 409}, {1507, 410}, {1508, 404},
        {1509, 411}, {1510, 412}, {1511, 413}, {1513, 416}, {1514, 417}, {1610, 78},  {1806, 415},
    });
    return definitions;
}

ListStep Init(long softID) { return {ListCall::Init, softID, {}}; }
ListStep InitEx(long definition, const QString& table) { return {ListCall::InitEx, definition, table}; }
ListStep MsgID(long id) { return {ListCall::SetMsgID, id, {}}; }
// The yes/no value travels as 1 or 0 in number; ListCallArgs turns it back into a bool for
// SetShowNav and SetShowProp.
ListStep Nav(bool show) { return {ListCall::SetShowNav, show ? 1 : 0, {}}; }
ListStep Prop(bool show) { return {ListCall::SetShowProp, show ? 1 : 0, {}}; }
ListStep Cont(const QString& condition) { return {ListCall::SetSqlCont, 0, condition}; }
ListStep AuthState(long state) { return {ListCall::SetAuthState, state, {}}; }

const QString kRecordTypes = QStringLiteral("DBTblList");

// The steps become calls in exactly this order, and each list is initialised before its message id
// is set. The id given to MsgID is a value of its own and need not be the command's. A static
// table cannot hold the caller's arguments, so 1491, which takes lParam, is built in RouteOf.
const QHash<long, std::vector<ListStep>>& SharedLists() {
    static const QHash<long, std::vector<ListStep>> lists{
        {1220, {InitEx(4139, kRecordTypes), MsgID(1220), Nav(true)}},
        {1244, {Init(7), MsgID(1244), Prop(false)}},
        {1310, {InitEx(7016, kRecordTypes), MsgID(1310)}},
        {1311, {InitEx(7020, kRecordTypes), MsgID(1311)}},
        {1312, {Init(7), MsgID(1312), Prop(true)}},
        {1313, {InitEx(7019, kRecordTypes), MsgID(1313)}},
        {1314, {InitEx(7021, kRecordTypes), MsgID(1314)}},
        {1315, {InitEx(7018, kRecordTypes), MsgID(1315)}},
        {1316, {InitEx(71, {}), MsgID(1316)}},
        // 1470 opens the list of 1476 under that list's rights.
        {1470, {InitEx(402, {}), MsgID(1476)}},
        {1476, {InitEx(402, {}), MsgID(1476)}},
        {1477, {InitEx(401, {}), MsgID(1477)}},
        {1479, {InitEx(404, {}), MsgID(1479)}},
        {1493, {InitEx(406, {}), MsgID(1493)}},
        {1495, {InitEx(403, {}), MsgID(1495)}},
        {1704, {Init(3), MsgID(1704)}},
        {1714, {Init(5), MsgID(1714)}},
        {8111, {InitEx(8111, {}), MsgID(8111)}},
    };
    return lists;
}

struct DictionaryRow {
    long extraRight;
    QString key;
    QString table;
    bool showNav;
    bool modal;
};

// extraRight is a second right on top of the command's own: 1295 and 1296 also need that of 1246.
// The key goes to the window as it stands, with its closing K. Only 1317 names another table than
// Pub_TypeDetail.
const QHash<long, DictionaryRow>& Dictionaries() {
    const QString types = QStringLiteral("Pub_TypeDetail");
    static const QHash<long, DictionaryRow> rows{
        {1067, {0, QStringLiteral("82K"), types, false, false}},
        {1071, {0, QStringLiteral("Bank"), types, true, false}},
        {1295, {1246, QStringLiteral("71K"), types, true, false}},
        {1296, {1246, QStringLiteral("72K"), types, true, false}},
        {1297, {0, QStringLiteral("83K"), types, true, false}},
        {1298, {0, QStringLiteral("81K"), types, true, false}},
        {1317, {0, QStringLiteral("131K"), QStringLiteral("GZ_GZSZ"), false, false}},
        {1406, {0, QStringLiteral("82K"), types, false, false}},
        {1409, {0, QStringLiteral("141K"), types, false, false}},
        {1410, {0, QStringLiteral("142K"), types, false, false}},
        {1416, {0, QStringLiteral("123K"), types, false, false}},
        {1417, {0, QStringLiteral("124K"), types, false, false}},
        {1500, {0, QStringLiteral("197K"), types, false, true}},
    };
    return rows;
}

const QHash<long, QString>& CustomFieldDictionaries() {
    static const QHash<long, QString> fields{
        {1516, QStringLiteral("Custom1")}, {1517, QStringLiteral("Custom2")}, {1518, QStringLiteral("Custom3")}};
    return fields;
}

struct BrowserRow {
    long extraRight;
    long orderType;
    bool initAuth;
    long msgID;
    bool saveListIndex;
};

// Where an extra right is given, it is the id that enters a new bill of the same type: 1607 shows
// type 7 and needs 1474, the new-bill id of kind 7. The row of 1076 sets nothing, which makes
// BillBrowserRequest ask for the browser as it is instead of replacing it.
const QHash<long, BrowserRow>& BillBrowsers() {
    static const QHash<long, BrowserRow> rows{
        {1076, {0, 0, false, 0, false}},    {1404, {0, 41, false, 1404, false}},
        {1405, {0, 31, false, 1405, false}}, {1473, {0, 0, true, 1473, false}},
        {1606, {0, 9, false, 0, true}},      {1607, {1474, 7, false, 0, true}},
        {1608, {1605, 4, false, 0, true}},   {1609, {1221, 1, false, 0, true}},
    };
    return rows;
}

// The rights id at the end of a row is not the route's extraRight: it is handed to the input form,
// and WinCmdMsg does not check it. 1499 and 1505 share table, grid type and right and differ in
// the parent id alone, 0 against -1.
const QHash<long, AddRecordRow>& AddRecords() {
    const QString contract = QStringLiteral("HTB");
    static const QHash<long, AddRecordRow> rows{
        {1478, {QStringLiteral("HT_SJSQD"), {}, 4088, 0, 1507}},
        {1486, {QStringLiteral("HT_FJ_ANLY"), contract, 4072, 0, 1504}},
        {1487, {QStringLiteral("HT_FJ_GQX"), contract, 4074, 0, 1511}},
        {1488, {QStringLiteral("HT_FJ_SGFA"), contract, 4076, 0, 1509}},
        {1492, {QStringLiteral("HT_FJ_GXB"), contract, 4073, 0, 1510}},
        {1494, {QStringLiteral("HT_FJ_DSQD"), contract, 4078, 0, 0}},
        {1498, {QStringLiteral("HT_FJ_GCZJ"), contract, 4080, 0, 1513}},
        {1499, {QStringLiteral("HT_FJ_GSHY"), contract, 4081, 0, 1506}},
        {1501, {contract, QStringLiteral("HT_Group"), 4048, 0, 1491}},
        {1502, {QStringLiteral("HT_FBJH"), contract, 4087, 0, 1503}},
        {1505, {QStringLiteral("HT_FJ_GSHY"), contract, 4081, -1, 1506}},
        {1512, {contract, contract, 4104, -3, 1491}},
        {1804, {QStringLiteral("Equip_IOM"), {}, 6027, 0, 0}},
        {1805, {QStringLiteral("Equip_IOM"), {}, 6073, 0, 0}},
    };
    return rows;
}

struct ReportRow {
    long analysisType;
    QString table;
    bool editionIndex; // the edition's report index, else none
    bool showNav;
    bool debugParm;
};

// The analysis type alone does not identify a report: 1238 and 1309 both use 2, one with
// AnlyListEx and the other with AnlyList.
const QHash<long, ReportRow>& Reports() {
    const QString ex = QStringLiteral("AnlyListEx");
    const QString plain = QStringLiteral("AnlyList");
    static const QHash<long, ReportRow> rows{
        {1237, {1, ex, true, true, false}},       {1238, {2, ex, true, true, false}},
        {1239, {3, ex, true, true, false}},       {1240, {5, ex, true, true, false}},
        {1309, {2, plain, true, true, false}},    {1418, {74, plain, true, false, false}},
        {1656, {315, plain, false, false, true}},
    };
    return rows;
}

const QHash<long, RouteKind>& AdminRows() {
    static const QHash<long, RouteKind> rows{
        {1031, RouteKind::SysLog},        {1293, RouteKind::SysLog},     {1073, RouteKind::UserRights},
        {1186, RouteKind::Backup},        {1247, RouteKind::Backup},     {1187, RouteKind::Restore},
        {1248, RouteKind::Restore},       {1245, RouteKind::Goods},      {1249, RouteKind::Permissions},
        {1266, RouteKind::SysSet},        {1292, RouteKind::ChangePassword}, {1294, RouteKind::SysInfo},
        {1308, RouteKind::SalarySet},     {1419, RouteKind::ShareFolder}, {1906, RouteKind::SysLock},
    };
    return rows;
}

bool IsAuthFlagWithArguments(long id) {
    if (id == 1219 || id == 1619 || id == 1623 || id == 1625 || id == 1827 || id == 1828)
        return true;
    // The gap at 1826 must stay: ReservedRoute asks this function first, so a range from 1811 to
    // 1828 would take the id away from kMaterialsCommand. 1829 is not covered either and gets no
    // route.
    return (id >= 1540 && id <= 1550) || (id >= 1811 && id <= 1825) || (id >= 1830 && id <= 1833) ||
           (id >= 1851 && id <= 1855);
}

NavRoute Route(RouteKind kind) {
    NavRoute route;
    route.kind = kind;
    return route;
}

std::optional<NavRoute> AdminRoute(long id) {
    auto it = AdminRows().constFind(id);
    if (it == AdminRows().cend())
        return std::nullopt;
    NavRoute route = Route(*it);
    switch (route.kind) {
    case RouteKind::SysLog: route.number = 110; break;
    case RouteKind::UserRights: route.modal = true; break;
    // Command 1249 is thus held to two rights, its own and that of UserRights, before the editor
    // opens.
    case RouteKind::Permissions: route.extraRight = Id(Command::UserRights); break;
    case RouteKind::ChangePassword: route.modal = true; break;
    case RouteKind::Goods:
    case RouteKind::SysInfo: route.msgID = id; break;
    case RouteKind::SysSet: route.text = QStringLiteral("01K"); break;
    case RouteKind::SalarySet: route.number = 1; break;
    default: break;
    }
    return route;
}

std::optional<NavRoute> NewListRoute(long id, const QString& wParam, const QString& lParam) {
    const QString hideProp = QStringLiteral("HideProp");
    NavRoute route = Route(RouteKind::NewList);
    std::vector<ListStep>& s = route.steps;
    switch (id) {
    case 1242:
        s = {Init(2)};
        if (wParam == hideProp)
            s.push_back(Prop(false));
        s.insert(s.end(), {MsgID(1242), {ListCall::SetPropID, 2, {}}});
        return route;
    case 1243:
        s = {Init(1), {ListCall::SetPropID, 1, {}}};
        // wParam holds one keyword, so at most one of the two switches is added; any other text
        // adds neither.
        if (wParam == hideProp)
            s.push_back(Prop(false));
        if (wParam == QStringLiteral("HideNav"))
            s.push_back(Nav(false));
        s.insert(s.end(), {MsgID(1243), Cont(lParam)});
        return route;
    case 1432:
        s = {InitEx(8164, kRecordTypes), MsgID(1711), Prop(true), Nav(true)};
        return route;
    case Id(Command::ApprovalsToDo):
    case Id(Command::MyApplications):
    case Id(Command::ApprovalsDone):
        // SetShowNav may be called several times, and the order gives the end state: ApprovalsToDo
        // sends false, MyApplications false then true, ApprovalsDone false, true and again false.
        // The properties start hidden and are shown by the last call.
        s = {Nav(false), Prop(false), {ListCall::SetShowTree, 1, {}}, InitEx(4213, kRecordTypes)};
        if (id != Id(Command::ApprovalsToDo))
            s.push_back(Nav(true));
        if (id == Id(Command::ApprovalsDone))
            s.insert(s.end(), {{ListCall::SetBrowState, 1, {}}, Nav(false)});
        // The rows are approval entries of every record type: a row opens the
        // record of its own type, not a record of the list's.
        s.insert(s.end(), {Cont(ApprovalCondition(id, core::gUserName, core::gDBType)), AuthState(id == Id(Command::ApprovalsToDo) ? 1 : 0),
                           {ListCall::SetAuthAuthBatch, 1, {}}, {ListCall::SetAuthStateZH, 1, {}}, Prop(true)});
        return route;
    default:
        return std::nullopt;
    }
}

// Three sources in turn: the fixed rows, command 1246 with a field name from the caller, and the
// custom fields. Table and message id are preset; a fixed row replaces the table but keeps the
// message id.
std::optional<NavRoute> DictionaryRoute(long id, const QString& wParam, FieldListLookup keyOfField) {
    NavRoute route = Route(RouteKind::Dictionary);
    route.table = QStringLiteral("Pub_TypeDetail");
    route.msgID = Id(Command::TypeLists);
    if (auto it = Dictionaries().constFind(id); it != Dictionaries().cend()) {
        route.extraRight = it->extraRight;
        route.text = it->key;
        route.table = it->table;
        route.showNav = it->showNav;
        route.modal = it->modal;
        return route;
    }
    // A field whose lookup gives 71 becomes the key 71K. Without a lookup function, or when it
    // finds nothing, the key is 0K and a route is still returned.
    const auto keyOf = [keyOfField](const QString& field) {
        return QString::number(keyOfField ? keyOfField(field) : 0) + QStringLiteral("K");
    };
    if (id == 1246) {
        // Without a field name the key is empty and the navigation is shown; with one the key is
        // fixed and the navigation stays hidden.
        route.text = wParam.isEmpty() ? QString() : keyOf(wParam);
        route.showNav = wParam.isEmpty();
        return route;
    }
    if (auto it = CustomFieldDictionaries().constFind(id); it != CustomFieldDictionaries().cend()) {
        route.text = keyOf(*it);
        return route;
    }
    return std::nullopt;
}

std::optional<NavRoute> CategorySetRoute(long id) {
    static const QHash<long, long> typeIDs = HashOf({{1218, 79}, {1303, 21}, {1355, 27}, {1357, 30}});
    // Asked first because value() would give 0 for an unknown id and still make a route.
    if (!typeIDs.contains(id))
        return std::nullopt;
    NavRoute route = Route(RouteKind::CategorySet);
    route.number = typeIDs.value(id);
    // Definitions alone works on the system database and carries parm 1, which later adds a
    // SetParm call; the other ids leave both off.
    route.systemDatabase = id == Id(Command::Definitions);
    route.parm = id == Id(Command::Definitions) ? 1 : 0;
    return route;
}

std::optional<NavRoute> ReportRoute(long id, const QString& wParam) {
    if (id == Id(Command::Statistics)) {
        NavRoute route = Route(RouteKind::ReportByText);
        // The number comes from the front of the text: 74 gives analysis type 74 with the
        // navigation hidden, while zero or less gives -1 with it shown. A half goes to the even
        // neighbour, so 2.5 gives 2 and 3.5 gives 4.
        const double number = core::LeadingNumber(wParam);
        route.number = number > 0 ? long(core::RoundHalfEven(number)) : -1;
        route.showNav = number <= 0;
        return route;
    }
    auto it = Reports().constFind(id);
    if (it == Reports().cend())
        return std::nullopt;
    NavRoute route = Route(RouteKind::Report);
    route.number = it->analysisType;
    route.table = it->table;
    route.text = it->editionIndex ? startup::gRptStrIndex : QString();
    route.showNav = it->showNav;
    // A mere flag: ReportRequest sends gShowDebug and not this 1.
    route.parm = it->debugParm ? 1 : 0;
    return route;
}

std::optional<NavRoute> SiblingRoute(long id) {
    const QString file = SiblingProgramFile(id);
    if (file.isEmpty())
        return std::nullopt;
    NavRoute route = Route(RouteKind::Sibling);
    route.number = id;
    route.text = file;
    // Program 1711 alone has a list to fall back on; with steps left empty, a program that is not
    // found opens nothing.
    if (id == 1711)
        route.steps = {Init(34), AuthState(2), MsgID(1711)};
    return route;
}

std::optional<NavRoute> ReservedRoute(long id) {
    // 1433, 1841 and 1842 take the same handler, but passArguments is false for them and Perform
    // hands over two empty values.
    if (IsAuthFlagWithArguments(id) || id == 1433 || id == 1841 || id == 1842) {
        NavRoute route = Route(RouteKind::AuthFlag);
        route.passArguments = IsAuthFlagWithArguments(id);
        return route;
    }
    if (id == Id(Command::Goods) || id == kMaterialsCommand) {
        NavRoute route = Route(RouteKind::Reserved);
        route.number = id == Id(Command::Goods) ? 16 : 18;
        route.text = QStringLiteral("物资管理");
        return route;
    }
    return std::nullopt;
}

} // namespace

long NewBillKindOf(long msgID) { return NewBillKinds().value(msgID, 0); }

long ListDefinitionOf(long msgID) { return ListDefinitions().value(msgID, 0); }

// An empty name means no such program, and SiblingRoute then makes no route.
QString SiblingProgramFile(long programID) {
    switch (programID) {
    case 2: return QStringLiteral("qvmaterials");
    case 3: return QStringLiteral("qvequipment");
    case 1711: return QStringLiteral("qvcontracts");
    case 1712: return QStringLiteral("qvhotel");
    case 1713: return QStringLiteral("qvcatering");
    default: return {};
    }
}

QString ApprovalCondition(long msgID, const QString& userName, long dbType) {
    // A name counts only as a whole item of the name lists, so 王 does not
    // find the records of 王五.
    const auto holdsName = [&](const QString& column) {
        return core::UserListNamesCondition(column, userName, dbType);
    };
    // For MyApplications and the user 王五 the result is BillMan='王五' And ParentID=0. SqlLiteralText
    // prepares the name for its place between the quotes, so it must not be left out; the other
    // two forms go through UserListNamesCondition, which also takes the database type. Any other
    // id gets the BillMan form as well.
    QString condition;
    if (msgID == Id(Command::ApprovalsToDo))
        condition = holdsName(QStringLiteral("nextauthman"));
    else if (msgID == Id(Command::ApprovalsDone))
        condition = QStringLiteral(" ") + holdsName(QStringLiteral("AuthEdManList"));
    else
        condition = QStringLiteral("BillMan='") + core::SqlLiteralText(userName) + QStringLiteral("'");
    return condition + QStringLiteral(" And ParentID=0");
}

// The order of the tests decides when an id stands in more than one table: a row added to an
// earlier table hides a later one. Each helper returns nothing for an id it does not know. If
// ReservedRoute has nothing either, the result is empty and WinCmdMsg opens nothing.
std::optional<NavRoute> RouteOf(long msgID, const QString& wParam, const QString& lParam, FieldListLookup keyOfField) {
    if (const long kind = NewBillKindOf(msgID)) {
        NavRoute route = Route(RouteKind::NewBill);
        route.number = kind;
        return route;
    }
    if (auto it = SharedLists().constFind(msgID); it != SharedLists().cend()) {
        NavRoute route = Route(RouteKind::SharedList);
        route.steps = *it;
        return route;
    }
    if (msgID == 1491) {
        NavRoute route = Route(RouteKind::SharedList);
        // The caller's lParam becomes the condition, set after the message id. Empty text is
        // passed on too, so the call is made either way.
        route.steps = {Init(82), Prop(true), MsgID(1491), Cont(lParam)};
        return route;
    }
    if (const long definition = ListDefinitionOf(msgID)) {
        NavRoute route = Route(RouteKind::ListCommand);
        // Perform passes on the id and not this number; ListByMsgIDRequest looks the definition up
        // again.
        route.number = definition;
        return route;
    }
    if (auto route = NewListRoute(msgID, wParam, lParam))
        return route;
    if (auto route = DictionaryRoute(msgID, wParam, keyOfField))
        return route;
    if (auto route = CategorySetRoute(msgID))
        return route;
    if (auto it = BillBrowsers().constFind(msgID); it != BillBrowsers().cend()) {
        NavRoute route = Route(RouteKind::BillBrowser);
        route.extraRight = it->extraRight;
        route.number = it->orderType;
        route.initAuth = it->initAuth;
        route.msgID = it->msgID;
        route.saveListIndex = it->saveListIndex;
        return route;
    }
    if (auto it = AddRecords().constFind(msgID); it != AddRecords().cend()) {
        NavRoute route = Route(RouteKind::AddRecord);
        route.record = *it;
        return route;
    }
    if (auto route = ReportRoute(msgID, wParam))
        return route;
    if (auto route = AdminRoute(msgID))
        return route;
    if (auto route = SiblingRoute(msgID))
        return route;
    return ReservedRoute(msgID);
}

} // namespace mdlNav
