/*
 * Checks that GroupTreeOrder turns rows in query order into a list where subgroups follow their
 * parent, with the depth kept as a level.
 */
#include "controls/GroupComboTree.h"

#include <gtest/gtest.h>

namespace groupcombotreetests {

namespace {

using controls::GroupEntry;
using controls::GroupRow;

// Each entry as its name indented by two blanks per level.
QStringList Shown(const QList<GroupEntry>& entries) {
    QStringList shown;
    // Putting the level into the text lets one comparison cover order and depth: level 2 gives
    // four blanks, as in "    A1x".
    for (const GroupEntry& entry : entries) shown << QString(entry.level * 2, QLatin1Char(' ')) + entry.row.name;
    return shown;
}

struct OrderCase {
    const char* what;
    QList<GroupRow> rows; // as the query reads them, in OrderNo order
    QStringList shown;
};

class GroupTreeOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GroupTreeOrderTest, SubgroupsFollowTheirGroupOneLevelDeeper) {
    EXPECT_EQ(Shown(controls::GroupTreeOrder(GetParam().rows)), GetParam().shown) << GetParam().what;
}

// A row holds its own number, its parent's number and its name, with 0 for no parent. In the cycle
// case 7 and 8 name each other, so no top group leads to them: 甲, read first, opens a branch, 乙
// follows one level deeper, and 甲 is not listed again.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupTreeOrderTest,
    ::testing::Values(
        OrderCase{"a subgroup read after a later top group still comes under its own group",
                  {{1, 0, "销售类"}, {2, 0, "采购类"}, {3, 1, "华东区"}},
                  {"销售类", "  华东区", "采购类"}},
        OrderCase{"children keep their order and nest over several levels",
                  {{5, 0, "A"}, {6, 5, "A2"}, {7, 5, "A1"}, {8, 7, "A1x"}, {9, 0, "B"}},
                  {"A", "  A2", "  A1", "    A1x", "B"}},
        OrderCase{"a group whose parent is out of the list starts its own branch",
                  {{3, 1, "华东区"}, {4, 3, "上海"}, {2, 0, "采购类"}},
                  {"华东区", "  上海", "采购类"}},
        OrderCase{"a group that is its own parent stays on the top level",
                  {{4, 4, "自身"}, {5, 4, "下级"}},
                  {"自身", "  下级"}},
        OrderCase{"groups on a parent cycle are listed once each, not lost",
                  {{1, 0, "顶"}, {7, 8, "甲"}, {8, 7, "乙"}},
                  {"顶", "甲", "  乙"}},
        OrderCase{"no rows, no entries", {}, {}}));

} // namespace

} // namespace groupcombotreetests
