// The start of a business day typed in the shift-time box: a time of day in
// the form the report window writes into its periods, or nothing.
#include "admin/DayTimeStartInput.h"

#include <gtest/gtest.h>

namespace daytimestartinputtests {

namespace {

TEST(DayTimeStartInputTest, TypedTimesBecomeFullTimesOrAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"08:00:00", "08:00:00"}, {"8:00", "08:00:00"}, {" 02:30:15 ", "02:30:15"}, {"23:59:59", "23:59:59"},
        {"25:00", nullptr},       {"8", nullptr},       {"八点", nullptr},          {"", nullptr},
    };
    for (const auto& [typed, expected] : cases) {
        const std::optional<QString> time = admin::DayTimeStartText(QString::fromUtf8(typed));
        if (expected)
            EXPECT_EQ(time.value_or(QString()).toStdString(), expected) << typed;
        else
            EXPECT_FALSE(time.has_value()) << typed;
    }
}

} // namespace

} // namespace daytimestartinputtests
