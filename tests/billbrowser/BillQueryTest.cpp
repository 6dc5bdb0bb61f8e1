// The statements of the bill browser and the source-bill picker as values,
// and each of them run on both engines against the template account set.
#include "bills/BillsDbTest.h"
#include "billbrowser/BillQuery.h"
#include "billbrowser/ProjectSettlement.h"
#include "core/Connections.h"

#include <gtest/gtest.h>

namespace billquerytests {

using namespace billbrowser;

namespace {

// Pins down how bill searches become SQL text plus bound values, then checks that both database
// engines accept the result. The first tests hand filters, source choices and field slots to the
// statement builders and compare text and parameters without running anything. The engine tests
// then send statements from the same builders through the shared connection and look at row
// counts. The piece order matters throughout, because each ? takes its value by position and the
// condition pieces start with " And " so that they can be appended to what precedes them. The last
// test is separate and checks a plain yes/no rule for project settlements.
QDateTime At(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

// ---- the browser's filter text ------------------------------------------------

struct FilterCase {
    const char* name;
    ListFilter filter;
    const char* sql;
    // Values in the order of the ? marks in sql. A case that expects no ? leaves this empty, so a
    // value bound without a placeholder fails the comparison too.
    QVariantList params;
};

// The text is decoded as UTF-8 because cases pass Chinese; the field name is plain ASCII, for
// which Latin-1 is enough. The false and the empty variant mean that no list item stands behind
// the text.
ConditionValue Text(const char* field, const char* text) {
    return {QString::fromLatin1(field), ConditionKind::TextBox, QString::fromUtf8(text), false, {}};
}
// selected tells a picked item from typed text. With 现金 picked and data 3 the expected value is
// 3.0, taken from the data and not from the caption.
ConditionValue Combo(const char* field, const char* text, bool selected, QVariant data) {
    return {QString::fromLatin1(field), ConditionKind::ComboBox, QString::fromUtf8(text), selected, std::move(data)};
}

TEST(BrowserFilter, EachFilterBindsItsValue) {
    // Each case starts from a fresh default filter on JXC_IOCK and changes just what it tests. The
    // change runs after the table is set, so a case can also replace the table.
    const auto with = [](auto change) {
        ListFilter f;
        f.table = QStringLiteral("JXC_IOCK");
        change(f);
        return f;
    };
    const std::vector<FilterCase> cases{
        {"nothing set: void bills hidden", with([](ListFilter&) {}), " And FlagE>-1", {}},
        {"audited", with([](ListFilter& f) { f.auditIndex = 1; }), " And CheckFlag>0 And FlagE>-1", {}},
        {"not audited", with([](ListFilter& f) { f.auditIndex = 2; }), " And CheckFlag=0 And FlagE>-1", {}},
        {"maker", with([](ListFilter& f) { f.maker = QStringLiteral("O'Brien"); }), " And BillMan=? And FlagE>-1",
         {QStringLiteral("O'Brien")}},
        {"maker 所有 is none", with([](ListFilter& f) { f.maker = QStringLiteral("所有"); }), " And FlagE>-1", {}},
        {"code trimmed, exact", with([](ListFilter& f) { f.code = QStringLiteral("  RK01 "); }),
         " And Code=? And FlagE>-1", {QStringLiteral("RK01")}},
        {"outstanding on stock bills",
         with([](ListFilter& f) { f.outstandingOnly = true; }), " And (TotalPrice-YSFMoney-YTMoney)>0 And FlagE>-1", {}},
        {"outstanding ignored on orders",
         with([](ListFilter& f) {
             // The same flag adds the open-money piece on JXC_IOCK in the case above; on JXC_Order
             // it must leave no trace, so both fields are set here.
             f.outstandingOnly = true;
             f.table = QStringLiteral("JXC_Order");
         }),
         " And FlagE>-1", {}},
        {"void only", with([](ListFilter& f) { f.voidOnly = true; }), " And FlagE=-1", {}},
        {"panel hidden: conditions ignored",
         with([](ListFilter& f) { f.conditions = {Text("Remark", "x")}; }), " And FlagE>-1", {}},
        {"condition kinds",
         with([](ListFilter& f) {
             // Without this flag the conditions are skipped altogether, as the previous case
             // shows.
             f.useConditions = true;
             // Seven conditions give four pieces. "50%" is wrapped to "%50%%", SKType "2" becomes
             // the number 2.0, the picked FKType gives its data 3.0, and the typed Vender becomes
             // a Like. The FKType combo without a picked item, the Other kind and the field name
             // containing ";" add nothing.
             f.conditions = {Text("Remark", "50%"),         Text("SKType", "2"),
                             Combo("FKType", "现金", true, 3), Combo("FKType", "typed", false, {}),
                             Combo("Vender", "宏达", false, {}), {QStringLiteral("BillDate"), ConditionKind::Other,
                                                                  QStringLiteral("2026-01-01"), false, {}},
                             Text("Remark;Drop", "x")};
         }),
         " And FlagE>-1 And Remark like ? And SKType=? And FKType=? And Vender like ?",
         {QStringLiteral("%50%%"), 2.0, 3.0, QStringLiteral("%宏达%")}},
        {"a coded field typed with letters finds nothing, not its leading digits",
         with([](ListFilter& f) {
             // An unreadable code must turn into 1=0, which matches no row. Dropping the piece
             // would list every bill the rest of the filter lets through, and reading leading
             // digits would search "2abc" as 2.
             f.useConditions = true;
             f.conditions = {Text("SKType", "2abc"), Text("FKType", "abc")};
         }),
         " And FlagE>-1 And 1=0 And 1=0", {}},
    };
    for (const FilterCase& c : cases) {
        // Text and values are compared separately, and with EXPECT, so one wrong case still lets
        // the remaining ones report.
        const Statement s = GetSqlContent(c.filter);
        EXPECT_EQ(s.sql, QString::fromLatin1(c.sql)) << c.name;
        EXPECT_EQ(s.params, c.params) << c.name;
    }
}

TEST(BrowserFilter, ASearchRefusesTheFirstCodedFieldTypedWithLetters) {
    ListFilter f;
    f.useConditions = true;
    // Remark is free text and SKType "2" is a number, so both pass. FKType and InOutType are both
    // unreadable, and the answer is the one that comes first in the list.
    f.conditions = {Text("Remark", "abc"), Text("SKType", "2"), Text("FKType", "2abc"), Text("InOutType", "x")};
    EXPECT_EQ(UnreadableCodedCondition(f), QStringLiteral("FKType"));
    // A picked item counts as readable whatever its caption, since its data 3 is what gets
    // searched.
    f.conditions = {Text("Remark", "abc"), Text("SKType", "2"), Combo("FKType", "现金", true, 3)};
    EXPECT_EQ(UnreadableCodedCondition(f), QString());
    f.conditions = {Text("FKType", "abc")};
    f.useConditions = false;
    EXPECT_EQ(UnreadableCodedCondition(f), QString()) << "a hidden panel is not searched";
}

TEST(BrowserFilter, ListStatementBoundsTheDaysInclusivelyAndOrdersCommandLists) {
    ListFilter f;
    // The three values are the order type and the two day bounds; the FlagE test is a literal in
    // the text and binds nothing. The closing 0 asks for no ordering, unlike 1404 below.
    const Statement plain = ListStatement(QStringLiteral("JXC_IOCK"), 41, At("2026-01-10T00:00:00"),
                                          At("2026-01-12T23:59:59"), f, 0);
    EXPECT_EQ(plain.sql, QStringLiteral("Select * From JXC_IOCK Where OrderType=? And BillDate>=? And BillDate<=? "
                                        "And FlagE>-1"));
    EXPECT_EQ(plain.params.size(), 3);
    const Statement settle =
        ListStatement(QStringLiteral("JXC_IOCK"), 41, At("2026-01-10T00:00:00"), At("2026-01-12T23:59:59"), f, 1404);
    EXPECT_TRUE(settle.sql.endsWith(QStringLiteral(" Order By CustomerCode, Customer, Vender, BillDate")));
    // A table name cannot be bound as a parameter and has to stand in the text itself, so the name
    // check is what keeps "; Drop Table X" out of the statement.
    EXPECT_TRUE(ListStatement(QStringLiteral("JXC_IOCK; Drop Table X"), 41, {}, {}, f, 0).sql.isEmpty())
        << "a table name that is not a plain name gives no statement";
}

// ---- the picker's source ------------------------------------------------------

TEST(PickerSource, CallingTypeAndKindChooseTheTableAndTheSourceType) {
    struct Case {
        long calling;
        long kind;
        const char* table;
        const char* condition;
        long sourceType;
    };
    // The calling bill type and the kind decide together: 1 with kind 9 reads approved orders of
    // type 9, while 1 with kind 0 reads the vendor's orders of type 5. Two type placeholders stand
    // where one caller accepts two source types, yet sourceType still holds a single one, such as
    // 31 for caller 33. An empty condition means that the source adds no restriction of its own.
    const Case cases[] = {
        {1, 9, "JXC_Order", "AuthStatus=? And (OrderType=?)", 9},
        {1, 2, "JXC_Order", "(OrderType=?)", 2},
        {1, 0, "JXC_Order", "Vender=? And (OrderType=?)", 5},
        {2, 0, "JXC_Order", "Customer=? And (OrderType=?)", 3},
        {5, 0, "JXC_Order", "(OrderType=?)", 7},
        {5, 1, "JXC_Order", "(OrderType=?)", 4},
        {31, 4, "JXC_Order", "(OrderType=?)", 1},
        {31, 0, "JXC_Order", "Vender=? And (OrderType=?)", 1},
        {33, 0, "JXC_IOCK", "Vender=? And (OrderType=? Or OrderType=?)", 31},
        {42, 0, "JXC_IOCK", "Customer=? And (OrderType=? Or OrderType=?)", 41},
        {51, 6, "JXC_Order", "(OrderType=?)", 6},
        {51, 0, "JXC_Order", "(OrderType=?)", 7},
        {71, 101, "JXC_SQD", "(OrderType=?)", 101},
        {71, 0, "JXC_IOCK", "Vender=? And (OrderType=?)", 31},
        {81, 0, "JXC_IOCK", "Customer=? And (OrderType=? Or OrderType=?)", 41},
        {101, 0, "JXC_IOCK", "(OrderType=?)", 31},
        {4702, 4701, "SC_JHD", "", 4701},
        {4702, 0, "JXC_OrderCJB", "", 4701},
        {4703, 0, "SC_YSD", "C.SCCJ=?", 0},
        {4704, 0, "SC_JGD", "SCCJ=?", 4702},
    };
    for (const Case& c : cases) {
        const SourceChoice choice = SourceOf(c.calling, c.kind, QStringLiteral("V"), QStringLiteral("C"));
        ASSERT_TRUE(choice.supported) << c.calling;
        EXPECT_EQ(choice.table, QString::fromLatin1(c.table)) << c.calling << "/" << c.kind;
        EXPECT_EQ(choice.condition.sql, QString::fromLatin1(c.condition)) << c.calling << "/" << c.kind;
        EXPECT_EQ(choice.sourceType, c.sourceType) << c.calling << "/" << c.kind;
        // Of the rows above, just {71, 0} expects this to be true; {71, 101} reads JXC_SQD and
        // keeps its type.
        EXPECT_EQ(choice.relTypeBecomes31, c.calling == 71 && c.kind != 101) << c.calling;
    }
    EXPECT_FALSE(SourceOf(56, 0, {}, {}).supported) << "a stock-taking bill takes no source bills";
    // With calling type -1 the table comes from the last argument, and it must be a plain name:
    // the space in "HTB x" makes the choice unsupported.
    EXPECT_EQ(SourceOf(-1, 0, {}, {}, QStringLiteral("HT_SJSQD")).table, QStringLiteral("HT_SJSQD"));
    EXPECT_FALSE(SourceOf(-1, 0, {}, {}, QStringLiteral("HTB x")).supported);
    // The loop above compares the condition's text only, so the bound values are checked here: the
    // approval status first, then the type, as their placeholders stand.
    const SourceChoice order = SourceOf(1, 9, {}, {});
    EXPECT_EQ(order.condition.params, (QVariantList{QStringLiteral("办理审结"), qlonglong(9)}));
}

TEST(PickerSource, StockSourcesOfReturnsListEveryUnfinishedBillOthersOnlyOpenMoney) {
    // Caller 33 and caller 71 both read JXC_IOCK here, so the open-money test has to depend on the
    // caller and not on the table.
    const RelListing forReturn = RelListStatement(SourceOf(33, 0, QStringLiteral("V"), {}), 33, {}, false, 0, {});
    EXPECT_FALSE(forReturn.statement.sql.contains(QStringLiteral("YUSFK)>0")));
    const RelListing forPayment = RelListStatement(SourceOf(71, 0, QStringLiteral("V"), {}), 71, {}, true, 18,
                                                   QStringLiteral("Admin"));
    EXPECT_TRUE(forPayment.statement.sql.contains(QStringLiteral("(TotalPrice-YSFMoney-YTMoney-YUSFK)>0")));
    EXPECT_TRUE(forPayment.statement.sql.endsWith(
        QStringLiteral(" And CheckFlag>0 And FlagE>-1 And BillMan=? Order By ID")));
    EXPECT_EQ(forPayment.tableProp, QStringLiteral("JXC_IOCKCJB"));
    EXPECT_EQ(forPayment.gridTypeProp, 120);
    // This listing reads its bill columns through the alias M, so the flags, the maker and the
    // ordering all need the prefix, where the payment listing above has bare names.
    const RelListing lines = RelListStatement(SourceOf(4702, 0, {}, {}), 4702, {}, true, 18, QStringLiteral("Admin"));
    EXPECT_TRUE(lines.statement.sql.endsWith(
        QStringLiteral(" And M.CheckFlag>0 And M.FlagE>-1 And M.BillMan=? Order By M.ID")))
        << lines.statement.sql.toStdString();
    EXPECT_EQ(lines.gridTypeProp, 0);
}

// ---- the picker's field conditions --------------------------------------------

TEST(PickerFieldCondition, EachSlotKindGivesItsPiece) {
    struct Case {
        const char* name;
        FieldSlot slot;
        FieldOptions options;
        const char* sql;
        QVariantList params;
        // Defaults to false, so a case that leaves it out also checks that nothing was refused.
        bool refused = false;
    };
    // Cases without item data pass an empty variant. That matters for the numeric column CKID:
    // "abc" with no item adds no piece, while 总仓 with data 7 searches for 7.
    const auto slot = [](const char* key, const char* text, int dataType = 8, QVariant data = {}) {
        return FieldSlot{false, QString::fromLatin1(key), QString::fromUtf8(text), std::move(data), dataType};
    };
    FieldOptions like;
    like.sqlLike = true;
    FieldOptions barcode;
    barcode.barcodeRange = true;
    FieldOptions ownDept;
    ownDept.allDepartments = false;
    // With allDepartments off, this name replaces whatever was typed. Even 销售, a part of 销售部, is
    // reported as refused and searched as the full name with =, not Like.
    ownDept.ownDepartment = QStringLiteral("销售部");
    const std::vector<Case> cases{
        {"number column by item data", slot("CKID", "总仓", 3, 7), {}, " And CKID=?", {7.0}},
        {"double column", slot("Agio", "九折", 5, 2), {}, " And Agio=?", {2.0}},
        {"number typed without an item", slot("CKID", "abc", 3), {}, "", {}},
        {"boolean adds nothing", slot("IsSys", "是", 11, 1), {}, "", {}},
        {"group by item data", slot("GroupID", "办公", 8, 4), {}, " And GroupID=?", {4.0}},
        {"barcode range", slot("BarCode", "690", 8), barcode, " And CusText1<=? And CusText2>=?",
         {QStringLiteral("690"), QStringLiteral("690")}},
        {"barcode without the option", slot("BarCode", "690", 8), {}, " And BarCode=?", {QStringLiteral("690")}},
        {"list separated by ;", slot("Vender", "宏达;美家;", 8), {}, " And (Vender like ? Or Vender like ?)",
         {QStringLiteral("%宏达%"), QStringLiteral("%美家%")}},
        {"like", slot("Remark", "O'x", 8), like, " And Remark like ?", {QStringLiteral("%O'x%")}},
        {"exact", slot("Remark", "O'x", 8), {}, " And Remark=?", {QStringLiteral("O'x")}},
        {"所有 adds nothing", slot("Remark", "所有", 8), {}, "", {}},
        {"empty adds nothing", slot("Remark", "", 8), {}, "", {}},
        {"department when all are allowed", slot("OutDepartment", "销售", 8), {}, " And OutDepartment like ?",
         {QStringLiteral("%销售%")}},
        {"another department refused: own one, exact", slot("OutDepartment", "财务部", 8), ownDept,
         " And OutDepartment=?", {QStringLiteral("销售部")}, true},
        {"own department, exact", slot("OutDepartment", "销售", 8), ownDept, " And OutDepartment=?",
         {QStringLiteral("销售部")}, true},
        {"key that is no plain name", slot("Remark)--", "x", 8), {}, "", {}},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a refusal in one cannot show up as the result of the next.
        bool refused = false;
        const Statement s = GetSqlFieldCondition({c.slot}, c.options, &refused);
        EXPECT_EQ(s.sql, QString::fromLatin1(c.sql)) << c.name;
        EXPECT_EQ(s.params, c.params) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
    FieldSlot hidden = slot("Remark", "x");
    hidden.hidden = true;
    EXPECT_TRUE(GetSqlFieldCondition({hidden}, {}).sql.isEmpty());
    // Each list keeps its own brackets. And binds tighter than Or, so without them the middle two
    // tests would pair up and a row matching just the first vendor would pass whatever its
    // customer.
    const Statement two = GetSqlFieldCondition({slot("Vender", "a;b"), slot("Customer", "c;d")}, {});
    EXPECT_EQ(two.sql, QStringLiteral(" And (Vender like ? Or Vender like ?) And (Customer like ? Or Customer like ?)"));
}

TEST(PickerFieldCondition, DateRangeLeadsAndNoDateFieldMeansNoCondition) {
    // The field piece begins with " And ", which is why it can follow the date range directly. It
    // is already built when the "M." qualifier is passed, so the prefix reaches BillDate but not
    // Vender.
    const Statement fields = GetSqlFieldCondition({FieldSlot{false, QStringLiteral("Vender"), QStringLiteral("V"), {}, 8}}, {});
    const Statement s = GetSqlCondition(QStringLiteral("BillDate"), At("2026-01-01T00:00:00"),
                                        At("2026-01-31T23:59:59"), fields, QStringLiteral("M."));
    EXPECT_EQ(s.sql, QStringLiteral("M.BillDate>=? And M.BillDate<=? And Vender=?"));
    EXPECT_EQ(s.params.size(), 3);
    // Without a date field the field conditions are dropped as well, not returned with a leading
    // And.
    EXPECT_TRUE(GetSqlCondition(QString(), {}, {}, fields).sql.isEmpty());
}

// ---- the statements on the engines --------------------------------------------

class StatementsOnEngines : public billstest::BillsDbTest {
protected:
    // Returns -1 when the statement does not run, so callers can tell a failure from an empty
    // result; comparing with >= 0 means "it ran", however many rows came back.
    int Rows(const Statement& s) {
        auto rs = core::gDbAdo->OpenRsParams(s.sql, s.params);
        EXPECT_TRUE(rs) << s.sql.toStdString() << " " << core::gDbAdo->ErrorText().toStdString();
        return rs ? int(rs->RecordCount()) : -1;
    }
};

TEST_P(StatementsOnEngines, DayBoundsTakeTheFirstAndLastInstantsAndTypedTextStaysAValue) {
    // Clears the table first, so the counts below depend on these four bills alone: A and B on the
    // two edges of the range, C one second past it, D inside it but void.
    Exec("Delete From JXC_IOCK");
    Exec("Insert Into JXC_IOCK (OrderType, Code, BillDate, TotalPrice, FlagE) Values (41, 'A', '2026-03-01 00:00:00', 10, 0)");
    Exec("Insert Into JXC_IOCK (OrderType, Code, BillDate, TotalPrice, FlagE) Values (41, 'B', '2026-03-02 23:59:59', 10, 0)");
    Exec("Insert Into JXC_IOCK (OrderType, Code, BillDate, TotalPrice, FlagE) Values (41, 'C', '2026-03-03 00:00:00', 10, 0)");
    Exec("Insert Into JXC_IOCK (OrderType, Code, BillDate, TotalPrice, FlagE) Values (41, 'D', '2026-03-02 10:00:00', 10, -1)");
    ListFilter f;
    const QDateTime start = DayStart(QDate(2026, 3, 1));
    const QDateTime end = DayEnd(QDate(2026, 3, 2));
    // Expects A and B. 1404 also makes the engine run the Order By over the customer and vendor
    // columns.
    EXPECT_EQ(Rows(ListStatement(QStringLiteral("JXC_IOCK"), 41, start, end, f, 1404)), 2)
        << "a bill at the first instant of the first day is listed";
    // Now D is the single match; A and B drop out because their FlagE is 0.
    f.voidOnly = true;
    EXPECT_EQ(Rows(ListStatement(QStringLiteral("JXC_IOCK"), 41, start, end, f, 0)), 1);
    f.voidOnly = false;
    // Pasted into the text, this would close the quote and add an Or that is true for every row,
    // listing the bills that are not void. Bound as a value it is merely a code that no bill has.
    f.code = QStringLiteral("x' Or '1'='1");
    EXPECT_EQ(Rows(ListStatement(QStringLiteral("JXC_IOCK"), 41, start, end, f, 0)), 0);
    f.code.clear();
    f.useConditions = true;
    f.conditions = {Text("Remark", "#'"), Text("SKType", "0")};
    EXPECT_EQ(Rows(ListStatement(QStringLiteral("JXC_IOCK"), 41, start, end, f, 0)), 0);
    EXPECT_GE(Rows(ApprovalListStatement(start, end)), 0);
    EXPECT_GE(Rows(ApprovalItemsStatement(1, QStringLiteral("HT001"))), 0);
}

TEST_P(StatementsOnEngines, EveryPickerListingRunsWithASearchCondition) {
    const long callings[][2] = {{1, 9}, {1, 0}, {2, 0}, {31, 0}, {33, 0}, {41, 0}, {42, 0}, {45, 0},
                                {51, 0}, {71, 101}, {71, 0}, {81, 0}, {101, 0}, {4702, 0}, {4703, 0}};
    for (const auto& [calling, kind] : callings) {
        const SourceChoice choice = SourceOf(calling, kind, QStringLiteral("宏达钢铁贸易公司"), QStringLiteral("C"));
        // The same qualifier goes to the field conditions and to the date range. In a listing that
        // joins tables, a bare column name found in more than one of them would be ambiguous to
        // the engine.
        const QString q = QualifierOf(choice, calling);
        const Statement search = GetSqlCondition(
            QStringLiteral("BillDate"), DayStart(QDate(2020, 1, 1)), DayEnd(QDate(2030, 1, 1)),
            GetSqlFieldCondition({FieldSlot{false, QStringLiteral("BillMan"), QStringLiteral("Admin"), {}, 8}},
                                 FieldOptions{false, false, true, {}, q}),
            q);
        const RelListing listing = RelListStatement(choice, calling, search, true, 18, QStringLiteral("Admin"));
        // An empty listing passes; what is tested is that the engine accepts the combined
        // statement.
        EXPECT_GE(Rows(listing.statement), 0) << calling << "/" << kind;
    }
    // Unlike the loop, this needs real data: exactly one matching order of this vendor must exist
    // in the template account set, so changing that data can break the count.
    const RelListing receipt = RelListStatement(SourceOf(31, 0, QStringLiteral("宏达钢铁贸易公司"), {}), 31, {}, false, 18, {});
    EXPECT_EQ(Rows(receipt.statement), 1) << "the template's open purchase order of the vendor";
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, so this
// line has to stay for the engine tests to run.
BILLS_ENGINES(StatementsOnEngines);

} // namespace

// ---- the project settlement's required items --------------------------------


TEST(ProjectSettlement, PipelineProjectsNeedNoTankCleaningOthersNoPipelineTable) {
    struct Case {
        long needAuth;
        const char* caption;
        const char* kind;
        bool required;
    };
    // An item is required only when needAuth is exactly 1; 0 and 2 both give false. On top of
    // that, 罐清洗 is waived for 管线 projects and 管线表 is asked of them but not of 土建. Other captions
    // such as 合同审核 do not need a project kind, as the case with an empty one shows.
    const Case cases[] = {
        {1, "罐清洗", "管线", false}, {1, "管线表", "管线", true},  {1, "管线表", "土建", false},
        {1, "罐清洗", "土建", true},  {0, "合同审核", "土建", false}, {1, "合同审核", "", true},
        {2, "合同审核", "土建", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(billbrowser::IsSettlementItemRequired(c.needAuth, QString::fromUtf8(c.caption), QString::fromUtf8(c.kind)),
                  c.required)
            << c.caption << " / " << c.kind;
}

} // namespace billquerytests
