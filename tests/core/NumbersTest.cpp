#include "core/Numbers.h"

#include "platform/base/Variant.h"

#include <gtest/gtest.h>

namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfATextLikeTheOriginal) {
    struct Case {
        const char* text;
        double number;
        int integer;
    };
    const Case cases[] = {
        {"", 0, 0},          {"abc", 0, 0},        {"12abc", 12, 12},     {"  42  ", 42, 42},
        {"1 2 3", 123, 123}, {"-7.5", -7.5, -8},   {"2.5", 2.5, 2},       {"3.5", 3.5, 4},
        {"-2.5", -2.5, -2},  {"0.5", 0.5, 0},      {"1.5", 1.5, 2},       {".25x", 0.25, 0},
        {"1e3", 1000, 1000}, {"1D2", 100, 100},    {"1e", 1, 1},          {"1e+x", 1, 1},
        {"+5", 5, 5},        {"5-3", 5, 5},        {"1.2.3", 1.2, 1},     {"-", 0, 0},
        {"9999999999", 9999999999.0, 2147483647}, {"１２", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(core::LeadingNumber(QString::fromUtf8(c.text)), c.number) << c.text;
        EXPECT_EQ(core::LeadingInteger(QString::fromUtf8(c.text)), c.integer) << c.text;
    }
}

TEST(LeadingNumber, ValuesOfEveryKindBecomeNumbers) {
    EXPECT_EQ(core::IntegerOf(QVariant()), 0);
    EXPECT_EQ(core::IntegerOf(platform::Null()), 0);
    EXPECT_EQ(core::IntegerOf(QVariant(true)), -1);
    EXPECT_EQ(core::IntegerOf(QVariant(4.5)), 4);
    EXPECT_EQ(core::IntegerOf(QVariant(QStringLiteral("7件"))), 7);
    EXPECT_DOUBLE_EQ(core::NumberOf(QVariant(qlonglong(5))), 5.0);
}

} // namespace
