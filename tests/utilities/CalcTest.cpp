/*
 * Evaluates formulas with clsCalc against named parameters and checks the result, the error window
 * and what happens to the caller's strings. A scripted user interface stands in for the message
 * boxes, so each case can say whether a window must appear. The second test covers the parameter
 * list itself: replacing, looking up, cloning and removing.
 */
#include "utilities/clsCalc.h"

#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>

namespace calctests {

namespace {

clsCalc WithParameters(std::initializer_list<std::pair<const char*, double>> parms) {
    clsCalc calc;
    for (const auto& [name, value] : parms) {
        // Add takes its name by reference and upper-cases it, so it needs a variable that can be
        // changed.
        QString n = QString::fromLatin1(name);
        calc.Add(n, value);
    }
    return calc;
}

TEST(Calc, FormulasWithNamedParameters) {
    const clsCalc calc = WithParameters({{"A", 2}, {"B", 3}, {"Rate", 0.5}, {"N", -4}, {"Tiny", 1e-18}});
    // window: the evaluator shows its own error window before the 0.
    const struct {
        // A lone name is not evaluated: "A" gives 0 without a window although A is 2, while "A+A"
        // gives 4 and "7" gives 7. The blank in "A +1" is enough to make it an error, and B-3 is
        // 0, so that row divides by zero.
        const char* formula;
        double value;
        bool window;
    } cases[] = {
        {"a*(b+1)", 8, false},
        {"A+A", 4, false},
        {"A", 0, false},
        {"7", 7, false},
        {"", 0, false},
        {"  ", 0, false},
        {"AB+1", 0, true},
        {"A +1", 0, true},
        {"rate*10", 5, false},
        {"A*N", -8, false},
        {"(A+B)/A", 2.5, false},
        {"A/(B-3)", 0, true},
        {"A+", 0, true},
        {"12.5+A", 14.5, false},
        {"tiny*1000000000000000000", 1, false},
    };
    platform::ui::ScriptedUi ui;
    for (const auto& c : cases) {
        ui.Reset();
        // An answer is scripted just for the rows that expect a window.
        if (c.window)
            ui.AnswerMsgBox(platform::ui::vbOK);
        QString formula = QString::fromLatin1(c.formula);
        EXPECT_DOUBLE_EQ(calc.Value(formula), c.value) << c.formula;
        const auto shown = ui.ShownOf(platform::ui::DialogKind::MessageBox);
        ASSERT_EQ(shown.size(), c.window ? 1U : 0U) << c.formula;
        if (c.window) {
            EXPECT_EQ(shown[0].caption, QStringLiteral("[逍遥表达式求值控件]发现错误：(")) << c.formula;
        }
        EXPECT_EQ(ui.ScriptProblems(), QString()) << c.formula;
    }
    ui.Reset();
    QString unknown = QStringLiteral("A*C");
    calc.Value(unknown);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].contains(QLatin1Char('C'))) << "the window names what it could not read";
    QString formula = QStringLiteral("a*b");
    calc.Value(formula);
    EXPECT_EQ(formula, QStringLiteral("A*B")) << "the caller's formula comes back upper-cased";
    // A formula that is a single name keeps its case, unlike the one above.
    QString single = QStringLiteral("a");
    calc.Value(single);
    EXPECT_EQ(single, QStringLiteral("a"));
}

TEST(Calc, ParametersAreKeptByNameWithoutCase) {
    clsCalc calc = WithParameters({{"A", 1}, {"B", 2}});
    QString name = QStringLiteral("a");
    calc.Add(name, 5);
    EXPECT_EQ(name, QStringLiteral("A"));
    ASSERT_EQ(calc.Count(), 2);
    // The entry keeps the spelling it was given, "a", although the caller's string now reads "A";
    // lookups therefore have to ignore case.
    EXPECT_EQ(calc.Items().back().name, QStringLiteral("a")) << "replaced and moved to the end";
    EXPECT_TRUE(calc.Exist(QStringLiteral("A")));
    EXPECT_EQ(calc.Item(QStringLiteral("a"))->Value.toDouble(), 5);
    const auto copy = calc.Clone();
    calc.Remove(1);
    EXPECT_EQ(calc.Count(), 1);
    EXPECT_EQ(copy->Count(), 2);
    // Remove takes the key, which is the upper-case name followed by K, whereas Exist and Item
    // above take the bare name.
    copy->Remove(QStringLiteral("AK"));
    EXPECT_FALSE(copy->Exist(QStringLiteral("a")));
}

} // namespace

} // namespace calctests
