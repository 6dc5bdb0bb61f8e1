/*
 * Exercises the query bar, the navigation pane and the reading of set-up calls as plain objects,
 * mostly through tables of cases. Each table is a struct whose rows are fed to one TEST_P body, so
 * a new case is usually one more row. BarFixture and GroupTree build the widgets and nodes the
 * objects work on, afresh for each case, so no state passes from one case to the next. The
 * expected values spell out conventions the rest of the list window meets: query kinds, key
 * suffixes, and empty strings for no restriction.
 */
#include "objlist/ListOpening.h"
#include "objlist/NavPane.h"
#include "objlist/QueryBar.h"

#include "platform/tree/TreeView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

// The list window's parts with an owner of their own, without a database:
// which inputs the query bar shows and what they ask for, the group and
// navigation selection of the left pane, and how the registry's set-up
// calls become one typed opening.
namespace {

using objlist::ListDefinition;
using objlist::ListOpening;
using shell::SetUpCall;

// ---- the query bar -------------------------------------------------------------------

// A bar with its controls, as the window builds them (value list shown,
// text box and card reader hidden).
struct BarFixture {
    // Parent of all the controls, which it deletes with itself. It is never shown, so the tests
    // ask isHidden, a widget's own flag; isVisible would be false for every control.
    QWidget host;
    objlist::QueryBar bar;
    BarFixture() {
        bar.frameSqlDate = new QWidget(&host);
        bar.frameSqlValue = new QWidget(&host);
        bar.dtpStart = new QDateEdit(&host);
        bar.dtpEnd = new QDateEdit(&host);
        bar.cmbValue = new QComboBox(&host);
        bar.cmbValue->setEditable(true);
        bar.txtValue = new QLineEdit(&host);
        bar.cmdReadCard = new QPushButton(&host);
        bar.frameSqlDate->hide();
        bar.txtValue->hide();
        bar.cmdReadCard->hide();
    }
};

struct ColumnCase {
    const char* what;
    long dataType;
    // 0 asks for a date range, 1 for a value.
    long queryKind;
    bool dateShown;
};

class QueryBarColumn : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(QueryBarColumn, ShowsTheInputsOfItsKind) {
    const ColumnCase& c = GetParam();
    BarFixture f;
    // A column chosen after another of the other kind: the frames swap.
    f.bar.ShowColumn(QStringLiteral("Before"), c.dataType == objlist::kQueryDateType ? 8 : 7);
    // Both start hidden in the fixture. Showing them first means the checks below pass only if the
    // bar really hides them again.
    f.bar.txtValue->show();
    f.bar.cmdReadCard->show();
    f.bar.ShowColumn(QStringLiteral("Col"), c.dataType);
    // Brings back the value list in place of the text box and the card reader; ShowColumn is
    // responsible for the two frames.
    f.bar.ShowValueList();
    EXPECT_EQ(f.bar.queryKind, c.queryKind) << c.what;
    EXPECT_EQ(f.bar.cmbFieldTag, QStringLiteral("Col")) << c.what;
    EXPECT_EQ(!f.bar.frameSqlDate->isHidden(), c.dateShown) << c.what;
    EXPECT_EQ(!f.bar.frameSqlValue->isHidden(), !c.dateShown) << c.what;
    EXPECT_FALSE(f.bar.cmbValue->isHidden()) << c.what;
    EXPECT_TRUE(f.bar.txtValue->isHidden()) << c.what;
    EXPECT_TRUE(f.bar.cmdReadCard->isHidden()) << c.what;
}

// Only type 7 gives the date range. Every other type here, 0 for no type included, falls to the
// value inputs.
INSTANTIATE_TEST_SUITE_P(Cases, QueryBarColumn,
                         ::testing::Values(ColumnCase{"date", 7, 0, true}, ColumnCase{"text", 8, 1, false},
                                           ColumnCase{"number", 3, 1, false}, ColumnCase{"money", 5, 1, false},
                                           ColumnCase{"no type", 0, 1, false}));

struct InputCase {
    const char* what;
    bool textBoxShown; // the text box instead of the value list
    // An index can remain set although the text was changed afterwards, so index and text are
    // given separately.
    int current;       // the list's current entry (-1 typed)
    const char* typed; // the list's edit text (typed) or the text box's
    bool picked;       // the entry's data is handed on
};

class QueryBarInputRead : public ::testing::TestWithParam<InputCase> {};

TEST_P(QueryBarInputRead, ReadsTheValueShown) {
    const InputCase& c = GetParam();
    BarFixture f;
    f.bar.ShowColumn(QStringLiteral("State"), 8);
    f.bar.showSelGroup = 1;
    // The data follow the index from the second entry on: entry 1 carries 11 and entry 2 carries
    // 12, which is why the check below expects 10 + current. The first entry carries 0 and stands
    // for no particular value.
    f.bar.cmbValue->addItem(QStringLiteral("所有"), 0);
    f.bar.cmbValue->addItem(QStringLiteral("在用"), 11);
    f.bar.cmbValue->addItem(QStringLiteral("停用"), 12);
    f.bar.cmbValue->setCurrentIndex(c.current);
    // Must come after setCurrentIndex, which writes the entry's own text into the edit field. Set
    // in this order, the text can differ from the entry while the index stays.
    f.bar.cmbValue->setEditText(QString::fromUtf8(c.typed));
    if (c.textBoxShown) {
        f.bar.cmbValue->hide();
        f.bar.txtValue->show();
        f.bar.txtValue->setText(QString::fromUtf8(c.typed));
    }
    const objlist::QueryBarInput input = f.bar.Input();
    EXPECT_EQ(input.queryKind, 1) << c.what;
    EXPECT_EQ(input.key, QStringLiteral("State")) << c.what;
    EXPECT_EQ(input.showSelGroup, 1) << c.what;
    EXPECT_EQ(input.valueListShown, !c.textBoxShown) << c.what;
    EXPECT_EQ(input.valueText, QString::fromUtf8(c.typed)) << c.what;
    // An invalid QVariant means that no entry was picked and only the text counts.
    EXPECT_EQ(input.pickedData.isValid(), c.picked) << c.what;
    if (c.picked) {
        EXPECT_EQ(input.pickedData.toInt(), 10 + c.current) << c.what;
    }
}

// Data are handed on only when the shown text is still that of the current entry. Index 1 with
// "在用" gives 11, while index 2 with "停" gives none, since that entry reads "停用". The first entry
// gives none even though its text matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryBarInputRead,
    ::testing::Values(InputCase{"an entry picked", false, 1, "在用", true},
                      InputCase{"the first entry stands for all", false, 0, "所有", false},
                      InputCase{"typed over a picked entry", false, 2, "停", false},
                      InputCase{"typed into the list", false, -1, "在", false},
                      InputCase{"the text box", true, 2, "A-100", false}));

TEST(QueryBarDates, ReadsTheRangeOfADateColumn) {
    BarFixture f;
    f.bar.ShowColumn(QStringLiteral("SignDate"), 7);
    f.bar.dtpStart->setDate(QDate(2020, 3, 1));
    f.bar.dtpEnd->setDate(QDate(2020, 3, 31));
    const objlist::QueryBarInput input = f.bar.Input();
    EXPECT_EQ(input.queryKind, 0);
    EXPECT_EQ(input.start, QDate(2020, 3, 1));
    // The end date is handed on as entered, with no day added to include it.
    EXPECT_EQ(input.end, QDate(2020, 3, 31));
}

// ---- the navigation pane ----------------------------------------------------------------

// 所有(1K) > 华东(2K) > 上海(3K); 华北(4K) under 所有 as well.
struct GroupTree {
    platform::tree::TreeView tree;
    GroupTree() {
        auto nodes = tree.Nodes();
        // Added without a relative, so it becomes a top node; the others name their parent's key
        // first.
        nodes.Add(QStringLiteral("1K"), QStringLiteral("所有"));
        nodes.Add(QStringLiteral("1K"), platform::tree::tvwChild, QStringLiteral("2K"), QStringLiteral("华东"));
        nodes.Add(QStringLiteral("2K"), platform::tree::tvwChild, QStringLiteral("3K"), QStringLiteral("上海"));
        nodes.Add(QStringLiteral("1K"), platform::tree::tvwChild, QStringLiteral("4K"), QStringLiteral("华北"));
    }
    platform::tree::Node Item(const char* key) { return tree.Nodes().Item(QString::fromLatin1(key)); }
};

struct GroupCase {
    const char* what;
    long before;         // the group selected before
    const char* key;     // the node clicked
    bool selected;       // it became the selected group
    // The group number is the node's key without its K.
    long group;          // the selected group after
    const char* subtree; // its subtree after
};

class NavPaneGroup : public ::testing::TestWithParam<GroupCase> {};

// The return value tells whether the selection changed.
TEST_P(NavPaneGroup, SelectsTheClickedGroup) {
    const GroupCase& c = GetParam();
    GroupTree t;
    objlist::NavPane pane;
    pane.curGroupIndex = c.before;
    // A value that none of the nodes could produce. Finding "9" afterwards proves that the subtree
    // was left untouched rather than worked out again.
    pane.nodeIndexs = QStringLiteral("9");
    EXPECT_EQ(pane.SelectGroup(QString::fromLatin1(c.key), t.Item(c.key)), c.selected) << c.what;
    EXPECT_EQ(pane.curGroupIndex, c.group) << c.what;
    EXPECT_EQ(pane.nodeIndexs, QString::fromLatin1(c.subtree)) << c.what;
}

// The subtree lists subgroups before the group itself, so 2K with its child 3K gives "3,2". The
// only top node gives an empty list, meaning no restriction, and the group already selected
// returns false with everything as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavPaneGroup,
    ::testing::Values(GroupCase{"a group with a subgroup", -1, "2K", true, 2, "3,2"},
                      GroupCase{"a leaf group", 2, "3K", true, 3, "3"},
                      GroupCase{"the top node stands for all groups", 3, "1K", true, 1, ""},
                      GroupCase{"the selected group again changes nothing", 2, "2K", false, 2, "9"}));

// The counterpart to the top node above: having no parent is not enough to stand for all groups.
// With 1K beside it, 5K must give its own number and not the empty list.
TEST(NavPaneTopGroups, ALastTopGroupBesideOthersIsAGroupOfItsOwn) {
    platform::tree::TreeView tree;
    tree.Nodes().Add(QStringLiteral("1K"), QStringLiteral("华东"));
    tree.Nodes().Add(QStringLiteral("5K"), QStringLiteral("华南"));
    objlist::NavPane pane;
    ASSERT_TRUE(pane.SelectGroup(QStringLiteral("5K"), tree.Nodes().Item(QStringLiteral("5K"))));
    EXPECT_EQ(pane.nodeIndexs, QStringLiteral("5"));
}

struct NavCase {
    const char* what;
    const char* key;
    // The table being listed; it can change the name of the field that is filtered.
    const char* table;
    const char* expected;
};

class NavigationCondition : public ::testing::TestWithParam<NavCase> {};

TEST_P(NavigationCondition, FiltersByTheClickedValue) {
    const NavCase& c = GetParam();
    platform::tree::TreeView tree;
    auto nodes = tree.Nodes();
    // The field name comes from the tag of the parent and the value from the text of the clicked
    // child, so 7C under this node gives Department='财务部'.
    nodes.Add(QStringLiteral("12K"), QStringLiteral("部门")).SetTag(QStringLiteral("Department"));
    nodes.Add(QStringLiteral("12K"), platform::tree::tvwChild, QStringLiteral("7C"), QStringLiteral("财务部"));
    // Ends in C like a value but has no parent to supply a field, so no condition can be built.
    nodes.Add(QStringLiteral("8C"), QStringLiteral("孤立"));
    nodes.Add(QStringLiteral("x"), QStringLiteral("其他"));
    const QString key = QString::fromLatin1(c.key);
    EXPECT_EQ(objlist::NavigationNodeCondition(key, nodes.Item(key), QString::fromLatin1(c.table),
                                               controls::SqlForm::Access)
                  .toStdString(),
              std::string(c.expected))
        << c.what;
}

// The results come in two shapes: a value gives a piece starting with " and ", to be appended to a
// condition, whereas a code list gives a bare 1=1. An empty result means the node does not filter.
// For Equipment the tag Department is turned into UseDepartMent.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationCondition,
    ::testing::Values(NavCase{"a value filters its list's field", "7C", "Customer", " and (Department='财务部')"},
                      NavCase{"the equipment's own department field", "7C", "Equipment", " and (UseDepartMent='财务部')"},
                      NavCase{"a code list lists all", "12K", "Customer", "1=1"},
                      NavCase{"a value without its list", "8C", "Customer", ""},
                      NavCase{"any other node", "x", "Customer", ""}));

// ---- the typed opening -----------------------------------------------------------------

class NoReceiver : public shell::ListPickReceiver {
public:
    // Does nothing; the test only needs an address to compare with.
    void SetControlText(const QString&, const QString&, long) override {}
};

TEST(ListOpeningOfSetUp, ReadsTheDefinitionAndTheSettings) {
    NoReceiver receiver;
    // Each call is a name with its arguments. The last name is unknown and must be passed over
    // without disturbing the others. Numbers come both as int and as qlonglong and are read alike.
    const ListOpening o = objlist::OpeningOfSetUp(
        {{QStringLiteral("InitEx"), {qlonglong(41), QStringLiteral("DBTblList")}},
         {QStringLiteral("SetShowProp"), {false}},
         {QStringLiteral("SetShowNav"), {true}},
         {QStringLiteral("SetMsgID"), {qlonglong(1133)}},
         {QStringLiteral("SetSqlCont"), {QStringLiteral("Flag=1")}},
         {QStringLiteral("SetHideToolBar"), {1}},
         {QStringLiteral("SetMulInsert"), {qlonglong(2)}},
         {QStringLiteral("NoSuchSetting"), {qlonglong(5)}}},
        &receiver);
    EXPECT_EQ(o.definition, ListDefinition::Table);
    EXPECT_EQ(o.definitionID, 41);
    EXPECT_EQ(o.definitionTable, QStringLiteral("DBTblList"));
    EXPECT_EQ(o.receiver, &receiver);
    // An optional holding false is a setting the caller made, which is not the same as an empty
    // one.
    EXPECT_EQ(o.showProp, std::optional<bool>(false));
    EXPECT_EQ(o.showNav, std::optional<bool>(true));
    EXPECT_EQ(o.msgID, std::optional<long>(1133));
    EXPECT_EQ(o.sqlCont, std::optional<QString>(QStringLiteral("Flag=1")));
    EXPECT_EQ(o.hideToolBar, std::optional<long>(1));
    EXPECT_EQ(o.mulInsert, std::optional<long>(2));
    // What the caller did not set keeps the definition's.
    EXPECT_FALSE(o.caption || o.showTree || o.propID || o.authState || o.browState || o.loadAll || o.needAuth);
}

struct OpeningCase {
    const char* what;
    std::vector<SetUpCall> setUp;
    ListDefinition definition;
    long definitionID;
    const char* table;
    // Kept apart from an empty text, so a case can demand that no caption was set at all.
    const char* caption; // nullptr: none given
};

class ListOpeningCases : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(ListOpeningCases, Read) {
    const OpeningCase& c = GetParam();
    const ListOpening o = objlist::OpeningOfSetUp(c.setUp, nullptr);
    EXPECT_EQ(o.definition, c.definition) << c.what;
    EXPECT_EQ(o.definitionID, c.definitionID) << c.what;
    EXPECT_EQ(o.definitionTable, QString::fromLatin1(c.table)) << c.what;
    // Compares presence first; the text is read only in cases that expect one.
    EXPECT_EQ(o.caption.has_value(), c.caption != nullptr) << c.what;
    if (c.caption) {
        EXPECT_EQ(*o.caption, QString::fromUtf8(c.caption)) << c.what;
    }
}

// The two calls that choose the definition: Init takes a soft id, InitEx the id of a table row
// and, if given, the table's name.
const QString kInit = QStringLiteral("Init");
const QString kInitEx = QStringLiteral("InitEx");

// Calls are applied in order and a later one replaces what an earlier one set. After InitEx with 3
// and OrderList, Init with 4 leaves SoftParm, 4 and an empty table name, so nothing of the first
// definition survives. An argument left out reads as 0 or as an empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListOpeningCases,
    ::testing::Values(
        OpeningCase{"nothing asked", {}, ListDefinition::None, 0, "", nullptr},
        OpeningCase{"a soft id", {{kInit, {qlonglong(6)}}}, ListDefinition::SoftParm, 6, "", nullptr},
        OpeningCase{"a table row without its table reads TypeList later",
                    {{kInitEx, {qlonglong(3)}}},
                    ListDefinition::Table,
                    3,
                    "",
                    nullptr},
        OpeningCase{"the later definition counts",
                    {{kInitEx, {qlonglong(3), QStringLiteral("OrderList")}}, {kInit, {qlonglong(4)}}},
                    ListDefinition::SoftParm,
                    4,
                    "",
                    nullptr},
        OpeningCase{"a missing argument reads 0", {{kInit, {}}}, ListDefinition::SoftParm, 0, "", nullptr},
        OpeningCase{"SetParm and SetCaption both name the caption, the later counts",
                    {{kInit, {qlonglong(4)}},
                     {QStringLiteral("SetCaption"), {QStringLiteral("客户")}},
                     {QStringLiteral("SetParm"), {QStringLiteral("选择客户")}}},
                    ListDefinition::SoftParm,
                    4,
                    "",
                    "选择客户"}));

} // namespace
