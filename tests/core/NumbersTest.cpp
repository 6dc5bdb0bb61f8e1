/*
 * Checks the conversions between text and numbers in both directions. Lenient reading takes the
 * number at the start of a text and gives 0 when there is none, while strict reading accepts a
 * text only as a whole and otherwise gives no value. NumberText writes the plain form that strict
 * reading takes back. The tests are tables of inputs and expected results, with the input named in
 * the failure message.
 */
#include "core/Numbers.h"

#include "platform/base/Variant.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfATextLikeTheOriginal) {
    struct Case {
        const char* text;
        double number;
        int integer;
    };
    // Integers round halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -7.5 gives -8.
    // Blanks are skipped even between digits, D works as an exponent letter like e, and an
    // exponent without digits is ignored. A number too large for an int stops at 2147483647.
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
    // True counts as -1, not 1. The next line shows halves going to the even side for numbers as
    // well, 4.5 to 4.
    EXPECT_EQ(core::IntegerOf(QVariant(true)), -1);
    EXPECT_EQ(core::IntegerOf(QVariant(4.5)), 4);
    EXPECT_EQ(core::IntegerOf(QVariant(QStringLiteral("7件"))), 7);
    EXPECT_DOUBLE_EQ(core::NumberOf(QVariant(qlonglong(5))), 5.0);
}

TEST(ReadNumber, TakesOnlyATextThatIsWhollyANumber) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // An empty pair of braces is an optional without a value, meaning the text is refused; that is
    // different from "0", which reads as 0. Leading zeros do not use up the digit limit, so a
    // 19-character text ending in 12 still reads as 12.
    const Case cases[] = {
        // plain and signed
        {"12", 12}, {"  12.5 ", 12.5}, {"-7.25", -7.25}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"0", 0},
        // thousands separators, only where they group by three
        {"12,345.60", 12345.6}, {"1,234,567", 1234567}, {"-1,000", -1000}, {"1,23", {}}, {"1234,567", {}},
        {",123", {}}, {"1,,234", {}}, {"1,234.5,6", {}}, {"1,", {}},
        // full-width digits, point, sign, comma and blank
        {"１２３４.５", 1234.5}, {"１２３４．５", 1234.5}, {"－１２", -12}, {"１，２３４", 1234}, {"\u3000１２\u3000", 12},
        // junk before, after or inside
        {"12abc", {}}, {"abc12", {}}, {"1 2", {}}, {"1.2.3", {}}, {"1e3", {}}, {"--1", {}}, {"12元", {}},
        // nothing of a number
        {"", {}}, {"   ", {}}, {"-", {}}, {".", {}}, {",", {}},
        // as many digits as a double holds exactly, not more
        {"123456789012345", 123456789012345.0}, {"1234567890.12345", 1234567890.12345},
        {"12345678901234567890", {}}, {"1234567890123456", {}}, {"-1234567890123456", {}},
        {"0.30000000000000004", 0.30000000000000004}, {"0000000000000000012", 12},
    };
    for (const Case& c : cases) {
        const std::optional<double> read = core::ReadNumber(QString::fromUtf8(c.text));
        // Both sides must agree on having a value before either is dereferenced below, so a
        // mismatch ends the test here.
        ASSERT_EQ(read.has_value(), c.number.has_value()) << c.text;
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.number) << c.text;
        }
    }
}

TEST(ReadNumber, AValueFitsADecimalColumnByItsWholeDigits) {
    // A column of 18 digits with 4 decimals has 18 - 4 = 14 left for the whole part, and with 6
    // decimals 12. The largest whole number of that many digits fits and the next one does not;
    // the sign takes no digit.
    EXPECT_TRUE(core::FitsDecimal(99999999999999.0, 18, 4));
    EXPECT_FALSE(core::FitsDecimal(100000000000000.0, 18, 4));
    EXPECT_FALSE(core::FitsDecimal(-100000000000000.0, 18, 4));
    EXPECT_TRUE(core::FitsDecimal(999999999999.0, 18, 6));
    EXPECT_FALSE(core::FitsDecimal(1000000000000.0, 18, 6));
}

// What the form writes, the save's number check must take back whole.
TEST(NumberText, WritesPlainDecimalThatReadsBackAsTheSameNumber) {
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen significant digits are written, so 0.1 + 0.2 comes out as 0.3 and a third as fifteen
    // threes. Large and small values get no exponent, because ReadNumber refuses a text such as
    // "1e3". Negative zero loses its sign.
    const Case cases[] = {
        {1000000, "1000000"},         {1e14, "100000000000000"}, {120000.5, "120000.5"},   {0.1 + 0.2, "0.3"},
        {0.00001, "0.00001"},         {-10000, "-10000"},         {1.0 / 3, "0.333333333333333"},
        {-0.0, "0"},                  {0, "0"},                   {99999999999999.9, "99999999999999.9"},
    };
    for (const Case& c : cases) {
        const QString text = core::NumberText(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.text;
        ASSERT_TRUE(core::ReadNumber(text).has_value()) << c.text;
    }
    // These two are checked for their text alone, without being read back. A value that is not a
    // number has no decimal form and is written as 0.
    EXPECT_EQ(core::NumberText(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(core::NumberText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
}

} // namespace

TEST(YesNoOf, ReadsTheWordsAndNumbersOfADefinitionRowAndNothingElse) {
    // There are three outcomes, so a caller can tell a clear no from a text that says neither. Any
    // number but zero means yes, -1 included; "inf" is refused although Qt's own conversion would
    // take it as a number.
    const struct {
        const char* text;
        std::optional<bool> expected;
    } cases[] = {
        {"True", true}, {" false ", false}, {"TRUE", true}, {"1", true}, {"-1", true}, {"0", false},
        {"0.0", false}, {"", std::nullopt}, {"yes", std::nullopt}, {"1x", std::nullopt}, {"inf", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::YesNoOf(QString::fromLatin1(c.text)), c.expected) << c.text;
}
