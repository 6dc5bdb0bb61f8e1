// Click rules that only switch, copy or recompute fields of the panel.
#include "PanelFixture.h"

#include <gtest/gtest.h>

namespace eventstest {
namespace {

// Uses a plain test instead of PanelTest, so the fixture opens no database; the PanelHelpers
// constructor gives it an empty panel before the body runs.
class StateRules : public ::testing::Test, public PanelHelpers {
protected:
    void TearDown() override { ResetRuleOptions(); }
    // Text boxes for the targets, all enabled.
    void Targets(std::initializer_list<const char*> fields) {
        for (const char* field : fields)
            Add(kind::TextBox, field);
    }
    // The states come back in the order of the names, so they compare directly with a list of
    // expected values. Add the fields first: Enabled uses the control it finds without a null
    // check.
    std::vector<bool> States(std::initializer_list<const char*> fields) const {
        std::vector<bool> states;
        for (const char* field : fields)
            states.push_back(Enabled(field));
        return states;
    }
};

TEST_F(StateRules, CheckBoxesSwitchTheirFieldsByTheBoxValue) {
    // The order matters: repairStates lists its values in the same order. JHEndDate is last and
    // switches opposite to the seven before it.
    const std::initializer_list<const char*> repair{"PZMan", "SendDate", "WXCust1", "WXDate", "WXCust3", "ReqMan",
                                                    "WXEndDate", "JHEndDate"};
    Targets(repair);
    Targets({"EndDate", "LZDate"});
    ControlItem* outside = Add(kind::CheckBox, "wxcorptype");
    ControlItem* days = Add(kind::CheckBox, "UseDaysFlag");
    ControlItem* leaving = Add(kind::CheckBox, "zzstate");

    struct Case {
        int value;
        std::vector<bool> repairStates;
        bool endDate;
    };
    // The value 2 tells the two rules apart. For wxcorptype just 1 counts as ticked, so 2 acts
    // like 0; for UseDaysFlag 2 acts like 1.
    const Case cases[] = {
        {1, {false, false, false, false, false, false, false, true}, true},
        {0, {true, true, true, true, true, true, true, false}, false},
        {2, {true, true, true, true, true, true, true, false}, true},
    };
    for (const Case& c : cases) {
        outside->SetValue(c.value);
        Click(outside);
        EXPECT_EQ(States(repair), c.repairStates) << "wxcorptype " << c.value;
        days->SetValue(c.value);
        Click(days);
        EXPECT_EQ(Enabled("EndDate"), c.endDate) << "usedaysflag " << c.value;
    }
    // A box's value is a number, never the word "离职": a ticked box disables the date too.
    leaving->SetValue(1);
    Click(leaving);
    EXPECT_FALSE(Enabled("LZDate"));
}

TEST_F(StateRules, CombosSwitchOrCopyByTheirChoice) {
    Targets({"WXEndDate", "LZDate", "flowname", "DateL", "PeriodUnit", "Period", "BYType", "DBName"});
    struct Case {
        const char* field;
        std::vector<std::pair<QString, qlonglong>> entries;
        int chosen;
        std::vector<std::pair<const char*, bool>> enabled;
        // Left as {} both pointers are null, which marks a row that checks switching and expects
        // no copy.
        std::pair<const char*, const char*> copied;
    };
    // A new text box is enabled, so the rows expecting false show that the rule acted; the rows
    // expecting true guard against a rule that disables whatever the choice.
    const Case cases[] = {
        {"wxstate", {{QStringLiteral("进行中"), 1}, {QStringLiteral("已结束"), 2}}, 1, {{"WXEndDate", true}}, {}},
        {"wxstate", {{QStringLiteral("进行中"), 1}, {QStringLiteral("已结束"), 2}}, 0, {{"WXEndDate", false}}, {}},
        {"zzstate", {{QStringLiteral("在职"), 0}, {QStringLiteral("离职"), 1}}, 1, {{"LZDate", true}}, {}},
        {"zzstate", {{QStringLiteral("在职"), 0}, {QStringLiteral("离职"), 1}}, 0, {{"LZDate", false}}, {}},
        {"jhtype", {{QStringLiteral("一次"), 2}}, 0, {{"DateL", false}, {"PeriodUnit", false}, {"Period", false}}, {}},
        {"jhtype", {{QStringLiteral("周期"), 3}}, 0, {{"DateL", true}, {"PeriodUnit", true}, {"Period", true}}, {}},
        {"wxtype", {{QStringLiteral("保养"), 1}}, 0, {{"BYType", true}, {"WXEndDate", true}}, {}},
        {"wxtype", {{QStringLiteral("维修"), 2}}, 0, {{"BYType", false}, {"WXEndDate", false}}, {}},
        {"FlowID", {{QStringLiteral("采购流程"), 7}}, 0, {}, {"flowname", "采购流程"}},
        {"dbid", {{QStringLiteral("合同"), 4001}}, 0, {}, {"DBName", "合同"}},
    };
    for (const Case& c : cases) {
        // Rows share field names such as wxstate, and a field disabled by one row must not affect
        // the next, so each row gets a panel of its own.
        NewPanel();
        Targets({"WXEndDate", "LZDate", "flowname", "DateL", "PeriodUnit", "Period", "BYType", "DBName"});
        Click(Combo(c.field, c.entries, c.chosen));
        for (const auto& [field, enabled] : c.enabled)
            EXPECT_EQ(Enabled(field), enabled) << c.field << " #" << c.chosen << " " << field;
        if (c.copied.first) {
            EXPECT_EQ(Text(c.copied.first), QString::fromUtf8(c.copied.second)) << c.field;
        }
    }
}

TEST_F(StateRules, UnmatchedKeysAndOtherKindsDoNothing) {
    Add(kind::TextBox, "LZDate");
    Add(kind::TextBox, "flowname");
    Field("flowname")->SetText(QStringLiteral("原值"));
    // A text box named like a rule key, an unmatched combo and check box, and a
    // flowid combo on a panel without its target.
    Click(Add(kind::TextBox, "zzstate"));
    Click(Combo("nothing", {{QStringLiteral("离职"), 1}}, 0));
    // Rules go by kind as well as by name: jhtype is tested above as a combo's key, and a check
    // box of that name must change nothing.
    Click(Add(kind::CheckBox, "jhtype"));
    EXPECT_TRUE(Enabled("LZDate"));
    EXPECT_EQ(Text("flowname"), QStringLiteral("原值"));
}

TEST_F(StateRules, PeriodEndDateFollowsStartAndPeriod) {
    struct Case {
        const char* start;
        const char* period;
        const char* unit;
        const char* end; // the expected end, or the unchanged text
    };
    // A day missing in the target month falls back to its last day: 2019-01-31 plus one month is
    // 2019-02-28, and 2020-02-29 plus one year is 2021-02-28. A unit the rule does not handle, an
    // empty or zero period and an unreadable start leave the end date as it was.
    const Case cases[] = {
        {"2019-01-31", "1", "月", "2019-02-28"},
        {"2020-01-31", "1", "月", "2020-02-29"},
        {"2020-02-29", "1", "年", "2021-02-28"},
        {"2019-01-31", "10", "日", "2019-02-10"},
        {"2019-01-31", "2", "小时", "2019-01-31 02:00:00"},
        {"2019-01-31", "1", "周", "unchanged"},
        {"2019-01-31", "", "月", "unchanged"},
        {"2019-01-31", "0", "月", "unchanged"},
        {"不是日期", "1", "月", "unchanged"},
    };
    for (const Case& c : cases) {
        NewPanel();
        Add(kind::TextBox, "DateL")->SetText(QString::fromUtf8(c.start));
        Add(kind::TextBox, "Period")->SetText(QString::fromUtf8(c.period));
        Add(kind::TextBox, "DateN")->SetText(QStringLiteral("unchanged"));
        // The item data is 0 in every row, so the entry's text has to tell the unit.
        ControlItem* unit = Combo("PeriodUnit", {{QString::fromUtf8(c.unit), 0}}, 0);
        Click(unit);
        // Comparing the parsed date keeps the test independent of the format the rule writes. The
        // time is shown unless it is midnight, as with 02:00:00 after two hours, and a text that
        // is no date, such as "unchanged", is compared as it stands.
        const QDateTime end = controls::ReadDate(Text("DateN"));
        const QString shown = end.isValid() ? end.toString(end.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                                                     : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                            : Text("DateN");
        EXPECT_EQ(shown, QString::fromUtf8(c.end)) << c.start << " + " << c.period << c.unit;
    }
}

} // namespace
} // namespace eventstest
