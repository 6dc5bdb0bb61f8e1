#include "objlist/PropTabs.h"

#include <gtest/gtest.h>

namespace {

using objlist::PropTabs;

PropTabs TabsOn(const QStringList& tables) {
    PropTabs tabs;
    for (const QString& table : tables) {
        auto tab = std::make_shared<objlist::clsProp>();
        tab->TableName = table;
        tabs.Add(tab);
    }
    return tabs;
}

// Other windows split the list by position, so nameless tabs after the first
// named one keep their place while nameless tabs before it add nothing.
TEST(PropTabsTableList, StartsAtTheFirstNamedTabAndKeepsLaterEmptyPlaces) {
    const struct {
        QStringList tables;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{"A", "", "B"}, "A||B"},
        {{"", "A"}, "A"},
        {{"", "", "A", "", "B"}, "A||B"},
        {{"A", ""}, "A|"},
        {{"", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabsOn(c.tables).TableList(), QString::fromUtf8(c.expected)) << c.tables.join(',').toStdString();
}

} // namespace
