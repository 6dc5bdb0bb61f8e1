// The goods grid's statement as values: search condition × chosen groups ×
// the stock-limit view × data scope, each case run on both engines for the
// goods it finds.
#include "GoodsEnginesFixture.h"

#include "controls/WhereConditions.h"
#include "goods/GoodsStatement.h"

namespace goodsstatementtests {

namespace {

using goods::BuildMainStatement;
using goods::MainStatementParts;

// Checks the statement that BuildMainStatement makes from a MainStatementParts, in two ways. The
// parameterised test runs each statement on the engine under test and compares the goods codes it
// finds; the plain test needs no database and compares the text itself. A part left unset keeps
// its default, so a case shows just what it changes, and an empty optional in place of a text
// means that the grid loads nothing.
class GoodsStatementTest : public goodstest::GoodsEngines {};
GOODS_ENGINES(GoodsStatementTest);

// The condition is written in the SQL form of the engine under test, so the same search can run on
// either engine.
QString ContainsCondition(long dbType, const QString& column, const QString& text) {
    controls::WhereConditions conditions(controls::SqlFormOf(dbType));
    conditions.Add(column, controls::Compare::Contains, controls::ColumnType::Text, text);
    return conditions.Text();
}

TEST_P(GoodsStatementTest, EachCombinationFindsItsGoods) {
    // The name condition finds A01 alone. The code condition finds B01 and B02, both in group 2,
    // so a data scope of groups 1 and 3 leaves it nothing.
    const QString nameHasPaper = ContainsCondition(GetParam(), QStringLiteral("Name"), QStringLiteral("纸"));
    const QString codeB = ContainsCondition(GetParam(), QStringLiteral("Code"), QStringLiteral("B"));
    const struct Case {
        const char* what;
        QString condition;
        QString groups;
        QString scope;
        bool showCK;
        QString warehouses;
        QStringList codes;
    } cases[] = {
        {"nothing chosen: every goods", {}, {}, {}, false, {}, {"A01", "A02", "B01", "B02"}},
        {"a group with the one below it", {}, "1,3", {}, false, {}, {"A01", "A02"}},
        {"a search (and-form) ignores the groups", nameHasPaper, "2", {}, false, {}, {"A01"}},
        {"a search without and", "Code='B02'", {}, {}, false, {}, {"B02"}},
        {"the data scope limits the groups", {}, {}, "GroupID In (2,0)", false, {}, {"B01", "B02"}},
        {"the data scope limits a search", codeB, {}, "GroupID In (1,3,0)", false, {}, {}},
        {"stock limits: goods with a limit anywhere", {}, {}, {}, true, {}, {"A01", "B01"}},
        {"stock limits in the chosen groups", {}, "2", {}, true, {}, {"B01"}},
        {"stock limits in the user's warehouses", {}, {}, {}, true, "'总仓'", {"A01"}},
        {"stock limits replace the search", codeB, {}, {}, true, {}, {"A01", "B01"}},
        {"stock limits keep the data scope", {}, {}, "GroupID In (1,3,0)", true, {}, {"A01"}},
    };
    for (const Case& c : cases) {
        MainStatementParts parts;
        parts.condition = c.condition;
        parts.nodeIndexs = c.groups;
        parts.scope = c.scope;
        parts.showCK = c.showCK;
        parts.userCKList = c.warehouses;
        // The blank in front and the wording must stay the same as in the text removed below, or
        // the removal finds nothing.
        parts.orderBy = QStringLiteral(" Order By Code");
        const auto sql = BuildMainStatement(parts);
        ASSERT_TRUE(sql.has_value()) << c.what;
        QStringList codes;
        // The order is cut out before the statement is wrapped, because an Order By inside a
        // derived table is refused by some engines. The outer Order By then gives the fixed
        // sequence that the expected lists are written in.
        for (const QString& row : Rows(QStringLiteral("Select Code From (") + QString(*sql).remove(QStringLiteral(" Order By Code")) +
                                       QStringLiteral(") AS T Order By Code")))
            codes << row;
        EXPECT_EQ(codes, c.codes) << c.what << "\n" << sql->toStdString();
    }
}

TEST(GoodsStatementText, WritesTheConditionAfterOneIsOneAndKeepsTheGridOnAWideTree) {
    MainStatementParts parts;
    parts.condition = QStringLiteral("  and (Code like 'A%')  ");
    parts.scope = QStringLiteral("GroupID In (1,0)");
    parts.orderBy = QStringLiteral("Order By Code");
    // The condition loses its outer blanks and keeps its own "and", which the 1=1 in front makes
    // valid.
    EXPECT_EQ(BuildMainStatement(parts).value_or(QString()),
              QStringLiteral("Select * From v_Pub_CJB Where 1=1 and (Code like 'A%') and GroupID In (1,0) Order By Code"));

    parts = {};
    parts.nodeIndexs = QStringLiteral("4,5");
    // With groups alone there is no 1=1 and nothing trails the list.
    EXPECT_EQ(BuildMainStatement(parts).value_or(QString()), QStringLiteral("Select * From v_Pub_CJB where GroupID In(4,5)"));

    // The stock-limit view of a node with more than 20 groups and no group
    // chosen loads nothing; with 20 it loads.
    parts = {};
    parts.showCK = true;
    parts.selectedNodeChildren = 21;
    EXPECT_FALSE(BuildMainStatement(parts).has_value());
    parts.selectedNodeChildren = 20;
    EXPECT_TRUE(BuildMainStatement(parts).has_value());
}

} // namespace

} // namespace goodsstatementtests
