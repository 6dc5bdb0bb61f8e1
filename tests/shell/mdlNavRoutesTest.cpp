/*
 * Checks how RouteOf turns a numeric id and two string arguments into a NavRoute, and how
 * ApprovalCondition builds the Where clause for the approval ids. The routing tests need no
 * database: most go through Routed, which passes FieldList as the lookup callback, and then
 * compare fields of the returned route. The approval tests execute the generated condition against
 * real rows, so they prove what it selects and not how it is worded. Both engines run the same
 * CheckApprovalLists, which creates its own table and therefore needs a database without one named
 * Bills.
 */
#include "shell/mdlNavRoutes.h"

#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "support/PgTestDatabase.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using mdlNav::ListCall;
using mdlNav::ListStep;
using mdlNav::NavRoute;
using mdlNav::RouteKind;
using mdlNav::RouteOf;

ListStep Step(ListCall call, long number, const QString& text = {}) { return {call, number, text}; }

// Fixed lookup for the router: Custom2 gives 12, which the dictionary test sees again as the key
// 12K, and any other field gives 0.
int FieldList(const QString& field) { return field == QStringLiteral("Custom2") ? 12 : 0; }

// A missing route is recorded as a failure, but the caller still gets a default NavRoute, so its
// remaining comparisons run instead of dereferencing an empty optional.
NavRoute Routed(long id, const QString& wParam = {}, const QString& lParam = {}) {
    const std::optional<NavRoute> route = RouteOf(id, wParam, lParam, &FieldList);
    EXPECT_TRUE(route.has_value()) << id;
    return route.value_or(NavRoute{});
}

// Every routed id belongs to exactly one kind of row; the counts of the
// router's tables show a dropped or doubled row at once.
TEST(mdlNavRoutesTest, TheTablesRouteTheirIdsByKind) {
    QMap<RouteKind, int> counts;
    // Only ids up to 20000 are scanned, so a route added above that needs a higher bound to be
    // counted. A kind that no id reaches gets no entry in the map.
    for (long id = 0; id <= 20000; ++id)
        if (const auto route = RouteOf(id, {}, {}, &FieldList))
            ++counts[route->kind];
    const QMap<RouteKind, int> expected{
        {RouteKind::NewBill, 41},     {RouteKind::SharedList, 19},  {RouteKind::ListCommand, 14},
        {RouteKind::NewList, 6},      {RouteKind::Dictionary, 17},  {RouteKind::CategorySet, 4},
        {RouteKind::BillBrowser, 8},  {RouteKind::AddRecord, 14},   {RouteKind::Report, 7},
        {RouteKind::ReportByText, 1}, {RouteKind::SysLog, 2},       {RouteKind::UserRights, 1},
        {RouteKind::Permissions, 1},  {RouteKind::Backup, 2},       {RouteKind::Restore, 2},
        {RouteKind::Goods, 1},        {RouteKind::SysSet, 1},       {RouteKind::ChangePassword, 1},
        {RouteKind::SysInfo, 1},      {RouteKind::SalarySet, 1},    {RouteKind::ShareFolder, 1},
        {RouteKind::SysLock, 1},      {RouteKind::Sibling, 5},      {RouteKind::AuthFlag, 44},
        {RouteKind::Reserved, 2},
    };
    EXPECT_EQ(counts, expected);
    // Moving a row from one kind to another breaks the map comparison but leaves this sum at 197,
    // while a lost or added row changes both.
    int total = 0;
    for (int count : counts)
        total += count;
    EXPECT_EQ(total, 197);
    // These ids lie inside the scanned range and must give no route; the counts alone would not
    // show which id had gained one.
    for (long notRouted : {1078L, 1093L, 1829L, 1480L})
        EXPECT_FALSE(RouteOf(notRouted, {}, {}, &FieldList).has_value()) << notRouted;
}

TEST(mdlNavRoutesTest, NewBillsAndListCommandsCarryTheirDefinitions) {
    struct Case { long id; RouteKind kind; long number; };
    // Different ids may share a number: 1056 and 1381 both carry 31.
    const Case cases[] = {
        {1047, RouteKind::NewBill, 52},    {1056, RouteKind::NewBill, 31},     {1381, RouteKind::NewBill, 31},
        {1400, RouteKind::NewBill, 4881}, {1613, RouteKind::NewBill, 10},     {1206, RouteKind::ListCommand, 610},
        {1806, RouteKind::ListCommand, 415}, {1610, RouteKind::ListCommand, 78},
    };
    for (const Case& c : cases) {
        const NavRoute route = Routed(c.id);
        EXPECT_EQ(route.kind, c.kind) << c.id;
        EXPECT_EQ(route.number, c.number) << c.id;
    }
}

TEST(mdlNavRoutesTest, ListRowsGiveTheirSetUpCallsInOrder) {
    const QString types = QStringLiteral("DBTblList");
    // The steps are compared as an ordered vector, so a swapped call fails even if the same calls
    // are present. The position differs by row: SetShowNav follows SetMsgID for 1220 but precedes
    // it for 1243. A keyword in wParam adds a step, as HideProp adds SetShowProp 0 after Init, and
    // a filter in lParam becomes the closing SetSqlCont step.
    struct Case { long id; QString wParam; QString lParam; std::vector<ListStep> steps; };
    const Case cases[] = {
        {1220, {}, {}, {Step(ListCall::InitEx, 4139, types), Step(ListCall::SetMsgID, 1220), Step(ListCall::SetShowNav, 1)}},
        // 1470 opens the list of 1476 under that list's rights id.
        {1470, {}, {}, {{ListCall::InitEx, 402, {}}, Step(ListCall::SetMsgID, 1476)}},
        {1491, {}, QStringLiteral("A=1"),
         {Step(ListCall::Init, 82), Step(ListCall::SetShowProp, 1), Step(ListCall::SetMsgID, 1491),
          Step(ListCall::SetSqlCont, 0, QStringLiteral("A=1"))}},
        {1242, QStringLiteral("HideProp"), {},
         {Step(ListCall::Init, 2), Step(ListCall::SetShowProp, 0), Step(ListCall::SetMsgID, 1242), Step(ListCall::SetPropID, 2)}},
        // Keywords compare exactly.
        {1242, QStringLiteral("hideprop"), {}, {Step(ListCall::Init, 2), Step(ListCall::SetMsgID, 1242), Step(ListCall::SetPropID, 2)}},
        {1243, QStringLiteral("HideNav"), QStringLiteral("B=2"),
         {Step(ListCall::Init, 1), Step(ListCall::SetPropID, 1), Step(ListCall::SetShowNav, 0), Step(ListCall::SetMsgID, 1243),
          Step(ListCall::SetSqlCont, 0, QStringLiteral("B=2"))}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Routed(c.id, c.wParam, c.lParam).steps, c.steps) << c.id;
    EXPECT_EQ(Routed(1243).kind, RouteKind::NewList);
    EXPECT_EQ(Routed(1220).kind, RouteKind::SharedList);
}

TEST(mdlNavRoutesTest, DictionaryKeysNavigationAndExtraRights) {
    // The key is compared with the route's text. Id 1246 depends on its argument: Custom2 is
    // looked up as 12 and gives 12K with navigation hidden, while no argument leaves the key empty
    // and navigation shown. Id 1517 reaches 12K without an argument.
    struct Case { long id; QString wParam; QString key; QString table; bool showNav; bool modal; long extraRight; };
    const QString types = QStringLiteral("Pub_TypeDetail");
    const Case cases[] = {
        {1071, {}, QStringLiteral("Bank"), types, true, false, 0},
        {1295, {}, QStringLiteral("71K"), types, true, false, 1246},
        {1317, {}, QStringLiteral("131K"), QStringLiteral("GZ_GZSZ"), false, false, 0},
        {1500, {}, QStringLiteral("197K"), types, false, true, 0},
        {1246, QStringLiteral("Custom2"), QStringLiteral("12K"), types, false, false, 0},
        {1246, {}, QString(), types, true, false, 0},
        {1517, {}, QStringLiteral("12K"), types, false, false, 0},
    };
    for (const Case& c : cases) {
        const NavRoute route = Routed(c.id, c.wParam);
        EXPECT_EQ(route.kind, RouteKind::Dictionary) << c.id;
        EXPECT_EQ(route.text, c.key) << c.id;
        EXPECT_EQ(route.table, c.table) << c.id;
        EXPECT_EQ(route.showNav, c.showNav) << c.id;
        EXPECT_EQ(route.modal, c.modal) << c.id;
        EXPECT_EQ(route.extraRight, c.extraRight) << c.id;
        // Every dictionary case here reports 1246, whichever id opened it.
        EXPECT_EQ(route.msgID, 1246) << c.id;
    }
}

TEST(mdlNavRoutesTest, ReportByTextTakesTheLeadingWholeNumber) {
    // Reading stops at the first character that is not part of a whole number, so 2.5 gives 2 and
    // 7abc gives 7. Zero, negative, non-numeric and empty input all give -1, and navigation is
    // then shown.
    struct Case { QString wParam; long analysis; bool showNav; };
    const Case cases[] = {
        {QStringLiteral("12"), 12, false}, {QStringLiteral("2.5"), 2, false}, {QStringLiteral("7abc"), 7, false},
        {QStringLiteral("0"), -1, true},   {QStringLiteral("-5"), -1, true},  {QStringLiteral("abc"), -1, true},
        {QString(), -1, true},
    };
    for (const Case& c : cases) {
        const NavRoute route = Routed(1077, c.wParam);
        EXPECT_EQ(route.number, c.analysis) << c.wParam.toStdString();
        EXPECT_EQ(route.showNav, c.showNav) << c.wParam.toStdString();
    }
}

TEST(mdlNavRoutesTest, BrowserAddRecordCategoryAndSiblingRows) {
    const NavRoute browser = Routed(1607);
    EXPECT_EQ(browser.kind, RouteKind::BillBrowser);
    EXPECT_EQ(browser.extraRight, 1474);
    EXPECT_EQ(browser.number, 7);
    EXPECT_TRUE(browser.saveListIndex);
    EXPECT_EQ(browser.msgID, 0);
    const NavRoute auth = Routed(1473);
    EXPECT_TRUE(auth.initAuth);
    EXPECT_EQ(auth.msgID, 1473);

    // The extra parentheses keep the preprocessor from splitting the braced initialiser at its
    // commas into several macro arguments.
    EXPECT_EQ(Routed(1505).record, (mdlNav::AddRecordRow{QStringLiteral("HT_FJ_GSHY"), QStringLiteral("HTB"), 4081, -1, 1506}));
    EXPECT_EQ(Routed(1805).record, (mdlNav::AddRecordRow{QStringLiteral("Equip_IOM"), {}, 6073, 0, 0}));

    const NavRoute category = Routed(1357);
    EXPECT_EQ(category.number, 30);
    EXPECT_TRUE(category.systemDatabase);
    EXPECT_EQ(category.parm, 1);
    EXPECT_FALSE(Routed(1218).systemDatabase);

    const NavRoute contracts = Routed(1711);
    EXPECT_EQ(contracts.kind, RouteKind::Sibling);
    EXPECT_EQ(contracts.steps, (std::vector<ListStep>{Step(ListCall::Init, 34), Step(ListCall::SetAuthState, 2), Step(ListCall::SetMsgID, 1711)}));
    EXPECT_TRUE(Routed(1712).steps.empty());
    EXPECT_EQ(Routed(1249).extraRight, 1249);
    EXPECT_TRUE(Routed(1219, QStringLiteral("x")).passArguments);
    EXPECT_FALSE(Routed(1433).passArguments);
}

// The approval lists match the user's name as a whole list item: a user
// named 王 must not see the records waiting for 王五. Checked on both engines.
void CheckApprovalLists(platform::db::DbGate11& db) {
    ASSERT_TRUE(db.ExecSql(QStringLiteral(
        "Create Table Bills (ID Integer, ParentID Integer, BillMan varchar(50), nextauthman varchar(255), "
        "AuthEdManList varchar(255))")));
    // Row 1 has 王 as BillMan but only 王五 in its lists; row 2 has 王 as the last item of both lists.
    // Row 3 names 王 in every column yet is expected nowhere, because its ParentID is not 0. Row 4
    // stores a name with an apostrophe, doubled for the SQL literal.
    const char* rows[] = {
        "Insert Into Bills Values (1, 0, '王', '王五,李四', '王五')",
        "Insert Into Bills Values (2, 0, '王五', '赵六,王', '李四,王')",
        "Insert Into Bills Values (3, 7, '王', '王', '王')",
        "Insert Into Bills Values (4, 0, 'O''Brien', 'O''Brien', 'O''Brien')",
    };
    for (const char* row : rows)
        ASSERT_TRUE(db.ExecSql(QString::fromUtf8(row))) << db.ErrorText().toStdString();
    // A query that fails also returns an empty list, so the null check on the recordset is what
    // tells it apart from a query that matches nothing, as in the % case.
    const auto idsOf = [&db](long msgID, const QString& user) {
        QList<int> ids;
        auto rs = db.OpenRs(QStringLiteral("Select ID From Bills Where ") +
                            mdlNav::ApprovalCondition(msgID, user, db.DBType) + QStringLiteral(" Order By ID"));
        EXPECT_NE(rs, nullptr) << db.ErrorText().toStdString();
        for (; rs && !rs->Eof(); rs->MoveNext())
            ids.append(rs->Value(QStringLiteral("ID")).toInt());
        return ids;
    };
    EXPECT_EQ(idsOf(1431, QStringLiteral("王")), QList<int>{2});
    EXPECT_EQ(idsOf(1434, QStringLiteral("王")), QList<int>{1});
    EXPECT_EQ(idsOf(1435, QStringLiteral("王")), QList<int>{2});
    // An unescaped apostrophe would end the SQL literal early and make the query fail.
    EXPECT_EQ(idsOf(1431, QStringLiteral("O'Brien")), QList<int>{4});
    // The percent sign has to count as an ordinary character; as a Like wildcard it could match
    // other users' rows.
    EXPECT_EQ(idsOf(1431, QStringLiteral("%")), QList<int>{});
}

TEST(mdlNavRoutesTest, ApprovalListsMatchWholeNamesOnlyInTheFileDatabase) {
    // Declared before db, so that db is destroyed first and the directory is removed after it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("approval.sys"));
    ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(path));
    platform::db::DbGate11 db;
    db.DataSource = path;
    ASSERT_TRUE(db.OpenDB());
    CheckApprovalLists(db);
}

TEST(mdlNavRoutesTest, ApprovalListsMatchWholeNamesOnlyOnTheServer) {
    // Comes before the database is constructed, so a machine without a server skips the test
    // instead of failing at IsReady.
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::PgTestDatabase database;
    ASSERT_TRUE(database.IsReady()) << database.ErrorText().toStdString();
    CheckApprovalLists(database.Db());
}

} // namespace
