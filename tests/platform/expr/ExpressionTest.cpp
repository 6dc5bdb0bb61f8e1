/*
 * Runs Evaluate over two tables of texts, one whose rows must give a value and one whose rows must
 * fail. A result is checked as a whole: success with its value, or an error number together with a
 * zero value and a message that is not empty.
 */
#include "platform/expr/Expression.h"

#include <gtest/gtest.h>

namespace expressiontests {

namespace {

using platform::expr::EvalErrorNumber;
using platform::expr::Evaluate;

// The rows pin grouping as well as values: 8-3-2 is 3, not 7, and 16/4/2 is 2, not 8, so equal
// operators group from the left.
TEST(Expression, ValuesOfArithmeticTexts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"7", 7},      {"2*(3+1)", 8},    {"1+2*3", 7}, {"(1+2)*3", 9}, {"10/4", 2.5},       {"8-3-2", 3},
        {"16/4/2", 2}, {"-3+5", 2},       {"--2", 2},   {"2*-3", -6},   {" 1 + 2 ", 3},      {"0.5+.25", 0.75},
        {"3.", 3},     {"-(2+3)*2", -10}, {"+4", 4},    {"1.5*2", 3},   {"100-0.01", 99.99},
    };
    for (const auto& c : cases) {
        const auto result = Evaluate(QString::fromLatin1(c.text));
        EXPECT_TRUE(result.Ok()) << c.text << " " << result.errorText.toStdString();
        EXPECT_DOUBLE_EQ(result.value, c.value) << c.text;
    }
}

TEST(Expression, ErrorsAreNumberedAndGiveZero) {
    const struct {
        QString text;
        EvalErrorNumber error;
    } cases[] = {
        {"", EvalErrorNumber::Malformed},
        {"1+", EvalErrorNumber::Malformed},
        {"(1+2", EvalErrorNumber::Malformed},
        {"1+2)", EvalErrorNumber::Malformed},
        {"1,5", EvalErrorNumber::Malformed}, // the locale's decimal comma is not a number
        {"2 3", EvalErrorNumber::Malformed},
        {"1/0", EvalErrorNumber::DivisionByZero},
        {"1/(2-2)", EvalErrorNumber::DivisionByZero},
        {"A+1", EvalErrorNumber::UnknownName},
        {"1+单价", EvalErrorNumber::UnknownName},
        {QString(1000, u'(') + "1" + QString(1000, u')'), EvalErrorNumber::Malformed},
        {QString(1000, u'-') + "1", EvalErrorNumber::Malformed},
    };
    // The two rows of 1000 characters are well formed apart from their depth, so they require a
    // nesting limit that answers with an error.
    for (const auto& c : cases) {
        const auto result = Evaluate(c.text);
        EXPECT_EQ(result.error, c.error) << c.text.left(20).toStdString();
        EXPECT_EQ(result.value, 0) << c.text.left(20).toStdString();
        EXPECT_FALSE(result.errorText.isEmpty());
    }
    // The message quotes only the unknown name, not the whole text.
    EXPECT_EQ(Evaluate("1+单价").errorText, QStringLiteral("未知的名称：单价"));
}

} // namespace

} // namespace expressiontests
