#include "utilities/clsCalc.h"

#include <gtest/gtest.h>

namespace calctests {

namespace {

clsCalc WithParameters(std::initializer_list<std::pair<const char*, double>> parms) {
    clsCalc calc;
    for (const auto& [name, value] : parms) {
        QString n = QString::fromLatin1(name);
        calc.Add(n, value);
    }
    return calc;
}

TEST(Calc, FormulasWithNamedParameters) {
    const clsCalc calc = WithParameters({{"A", 2}, {"B", 3}, {"Rate", 0.5}, {"N", -4}});
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"a*(b+1)", 8}, {"A+A", 4},     {"A", 0},    {"7", 7},         {"", 0},        {"  ", 0}, {"AB+1", 0},
        {"A +1", 0},    {"rate*10", 5}, {"A*N", -8}, {"(A+B)/A", 2.5}, {"A/(B-3)", 0}, {"A+", 0}, {"12.5+A", 14.5},
    };
    for (const auto& c : cases) {
        QString formula = QString::fromLatin1(c.formula);
        EXPECT_DOUBLE_EQ(calc.Value(formula), c.value) << c.formula;
    }
    QString formula = QStringLiteral("a*b");
    calc.Value(formula);
    EXPECT_EQ(formula, QStringLiteral("A*B")) << "the caller's formula comes back upper-cased";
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
    EXPECT_EQ(calc.Items().back().name, QStringLiteral("a")) << "replaced and moved to the end";
    EXPECT_TRUE(calc.Exist(QStringLiteral("A")));
    EXPECT_EQ(calc.Item(QStringLiteral("a"))->Value.toDouble(), 5);
    const auto copy = calc.Clone();
    calc.Remove(1);
    EXPECT_EQ(calc.Count(), 1);
    EXPECT_EQ(copy->Count(), 2);
    copy->Remove(QStringLiteral("AK"));
    EXPECT_FALSE(copy->Exist(QStringLiteral("a")));
}

} // namespace

} // namespace calctests
