/*
 * Calls static rule functions of dlgDBStyle and dlgGridSet with fixed inputs and compares what
 * they return, so no window, session or database is set up. The table-driven tests list their
 * cases in a local struct and loop over them with EXPECT_EQ, which lets later rows run after a
 * mismatch and prints the failing row. The tests share no state and can run in any order.
 */
#include "designers/dlgDBStyle.h"
#include "designers/dlgGridSet.h"

#include "platform/grid/ComboList.h"

#include <gtest/gtest.h>

namespace designerrulestests {

// The designers' rules that need no database: how new layout styles are
// numbered, what a coded property shows and stores, which control kind the
// automatic layout gives a column and where it puts the next one, and the
// right-click menus by mode.
namespace {

TEST(DesignerRules, NewStyleNumbersFollowTheSourceTypeAndTheCounter) {
    struct Case {
        const char* source;
        long counter;
        long expected;
    };
    // The number is the source type followed by the counter, zero-padded so that the result has at
    // least six digits: 4001 with 1 gives 400101, 401 with 1 gives 401001 and 7 with 2 gives
    // 700002. Counter 100 needs three digits and makes 4001100. Blanks around the source are
    // ignored, and 0 is the answer for a source or counter that is refused.
    const Case cases[] = {
        {"4001", 1, 400101},  {"4001", 3, 400103}, {"4001", 99, 400199}, {"4001", 100, 4001100},
        {"401", 1, 401001},   {"7", 2, 700002},    {" 4001 ", 4, 400104},
        {"40015", 1, 0}, // five digits cannot be numbered
        {"abc", 1, 0},        {"4001", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlgDBStyle::NewTypeNumber(QString::fromLatin1(c.source), c.counter), c.expected)
            << c.source << " #" << c.counter;
}

TEST(DesignerRules, CodedPropertiesShowTheirEntryAndStoreTheCode) {
    struct Shown {
        const char* property;
        const char* stored;
        QString shown;
    };
    // An empty stored value reads like code 0, so Style shows 文本型 for both. A code without a text
    // of its own comes back unchanged, as -1 does for Style, and so does the value of RowCount.
    const Shown shown[] = {
        {"Style", "0", QStringLiteral("文本型")},          {"Style", "", QStringLiteral("文本型")},
        {"Style", "3", QStringLiteral("3")},               {"Style", "5", QStringLiteral("图片型")},
        {"Style", "8", QStringLiteral("备注说明行")},      {"Style", "-1", QStringLiteral("-1")},
        {"style", "4", QStringLiteral("4")},               {"HasButton", "", QStringLiteral("无按钮")},
        {"HasButton", "2", QStringLiteral("UpDown按钮")},  {"DataFormat", "", QStringLiteral("短整型2008-08-08")},
        {"DataFormat", "1", QStringLiteral("长整型 2008-08-08 08:08:08")}, {"DataType", "1", QStringLiteral("数字型")},
        {"RowCount", "2", QStringLiteral("2")},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(dlgDBStyle::PropertyShownText(QString::fromLatin1(s.property), QString::fromLatin1(s.stored)), s.shown)
            << s.property << "=" << s.stored;

    struct Chosen {
        const char* property;
        QString entry;
        const char* code;
    };
    // The way back goes through the list offered in the cell, whose entries are not simply the
    // shown texts. Code 5 is shown as 图片型 but chosen as 上传图片型, and 3 is chosen as CheckBox型 but
    // shown as the bare 3. Changing one side therefore does not change the other.
    const Chosen chosen[] = {{"Style", QStringLiteral("上传图片型"), "5"},  {"Style", QStringLiteral("CheckBox型"), "3"},
                             {"Style", QStringLiteral("备注说明行"), "8"},  {"HasButton", QStringLiteral("Button按钮"), "1"},
                             {"DataType", QStringLiteral("数字型"), "1"},  {"DataFormat", QStringLiteral("短整型2008-08-08"), "0"}};
    for (const Chosen& c : chosen)
        EXPECT_EQ(platform::grid::ComboList::Parse(dlgDBStyle::PropertyList(QString::fromLatin1(c.property)))
                      .StoredValue(c.entry),
                  QString::fromLatin1(c.code))
            << c.property;
    // An empty list is the answer for a property that has no coded choices.
    EXPECT_TRUE(dlgDBStyle::PropertyList(QStringLiteral("Title")).isEmpty());
}

TEST(DesignerRules, AutomaticLayoutGuessesTheControlFromKeyTypeAndList) {
    using Style = dlgDBStyle::AutoStyle;
    struct Case {
        const char* key;
        long dataType;
        bool namesList;
        Style expected;
    };
    // The rows pair up to isolate one input each. BillDate gets 2 by its name alone, while
    // billdate gets it only with data type 7; GroupID and groupid both get 1, even against type 7.
    // A named list gives {1, 1}, also for DeliverDate, so it outranks the date guess. {-1, -1} is
    // the result when nothing matches.
    const Case cases[] = {
        {"BillDate", 0, false, {2, -1}},   {"billdate", 0, false, {-1, -1}}, {"billdate", 7, false, {2, -1}},
        {"DeliverDate", 0, true, {1, 1}},  {"GroupID", 0, false, {1, -1}},   {"groupid", 7, false, {1, -1}},
        {"Department", 8, true, {1, 1}},   {"Name", 8, false, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlgDBStyle::AutoFillStyle(QString::fromLatin1(c.key), c.dataType, c.namesList), c.expected) << c.key;
}

TEST(DesignerRules, AutomaticLayoutWrapsOnlyAtTheStoredWidth) {
    struct Case {
        long row, col, cols;
        std::pair<long, long> next;
    };
    // Fields sit two columns apart, starting at column 2. The row changes only when the column
    // equals the width: with width 6, column 6 leads to row 2, column 2, but with width 3, column
    // 4 leads on to 6 although it is already past 3.
    const Case cases[] = {
        {1, 2, 6, {1, 4}}, {1, 4, 6, {1, 6}}, {1, 6, 6, {2, 2}}, // three fields a row
        {1, 2, 2, {2, 2}},                                       // one field a row
        {1, 2, 3, {1, 4}}, {1, 4, 3, {1, 6}},                   // odd: never reached, row 1 goes on
        {1, 2, 0, {1, 4}}, {1, 8, 0, {1, 10}},                  // no width: likewise
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlgDBStyle::NextLayoutCell(c.row, c.col, c.cols), c.next) << c.row << "," << c.col << " of " << c.cols;
}

TEST(DesignerRules, MenuItemsByModeAndCurrentRow) {
    using Items = dlgDBStyle::MenuItems;
    const Items columns{{1, QStringLiteral("显示隐藏列")}};
    // The first argument is the mode, the second turns on the group-style items, and the third
    // adds the delete item, but only together with the second.
    EXPECT_EQ(dlgDBStyle::PopupMenuItemsOf(0, false, false), columns);
    EXPECT_EQ(dlgDBStyle::PopupMenuItemsOf(0, false, true), columns) << "no styles outside the group-style mode";
    EXPECT_EQ(dlgDBStyle::PopupMenuItemsOf(0, true, false),
              (Items{{1, QStringLiteral("显示隐藏列")}, {6, QStringLiteral("增加录入界面样式")}}))
        << "the base type cannot be deleted";
    EXPECT_EQ(dlgDBStyle::PopupMenuItemsOf(0, true, true),
              (Items{{1, QStringLiteral("显示隐藏列")},
                     {6, QStringLiteral("增加录入界面样式")},
                     {7, QStringLiteral("删除界面录入样式")}}));
    const Items layout{{5, QStringLiteral("增加一行")},
                       {4, QStringLiteral("删除选定行")},
                       {3, QStringLiteral("删除选定字段")},
                       {2, QStringLiteral("自动填充")}};
    // In mode 1 neither flag changes the menu, and in mode 2 it stays empty even with both set.
    EXPECT_EQ(dlgDBStyle::PopupMenuItemsOf(1, false, false), layout);
    EXPECT_EQ(dlgDBStyle::PopupMenuItemsOf(1, true, true), layout);
    EXPECT_TRUE(dlgDBStyle::PopupMenuItemsOf(2, true, true).empty());
}

TEST(DesignerRules, ColumnKeysThatAreProtectedExemptOrAddable) {
    // Case is ignored but the whole key must match: groupid is protected, while GroupName and IDs
    // are not, although they contain protected keys.
    for (const char* key : {"ID", "groupid", "GroupID", "OrderNo", "code", "Name", "SeqNo"})
        EXPECT_TRUE(dlgGridSet::IsProtectedKey(QString::fromLatin1(key))) << key;
    for (const char* key : {"Caption", "GroupName", "IDs"})
        EXPECT_FALSE(dlgGridSet::IsProtectedKey(QString::fromLatin1(key))) << key;
    for (const char* key : {"SumHK", "groupname", "PiHao", "Age"})
        EXPECT_TRUE(dlgGridSet::IsExemptKey(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(dlgGridSet::IsExemptKey(QStringLiteral("Memo")));
    // The leading blank belongs to the result and must survive a change to these texts. A type
    // code without a definition, such as 11, gives an empty string.
    EXPECT_EQ(dlgGridSet::FieldTypeText(3), QStringLiteral(" int Default(0)"));
    EXPECT_EQ(dlgGridSet::FieldTypeText(133), QStringLiteral(" datetime DEFAULT (date())"));
    EXPECT_EQ(dlgGridSet::FieldTypeText(200), QStringLiteral(" varchar(100)"));
    EXPECT_TRUE(dlgGridSet::FieldTypeText(11).isEmpty());
}

} // namespace

} // namespace designerrulestests
