/*
 * Checks conversion factors between units, rates to a base currency and the interval codes for
 * time words. The lookups read two global dictionaries, one for units and one for currencies,
 * which the fixture fills before each test and clears afterwards so that nothing carries over.
 */
#include "core/UnitsCurrencies.h"

#include "platform/base/AppError.h"

#include <gtest/gtest.h>

namespace {

class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResetUnitCaches();
        Add(core::gDicUnit, "箱", "个", 12);
        Add(core::gDicUnit, "盒", "个", 6);
        Add(core::gDicUnit, "吨", "千克", 1000);
        Add(core::gDicMoney, "美元", "人民币", 7.1);
    }
    void TearDown() override { core::ResetUnitCaches(); }
    // The factor says how many base units make one of the named unit, so 箱 with 12 stands for
    // twelve 个. The entry must be stored under UnitKey, the key form of the dictionary.
    static void Add(core::UnitDictionary& dictionary, const QString& name, const QString& base, double factor) {
        core::clsUnit unit;
        unit.name = name;
        unit.BaseUnit = base;
        unit.dXS = factor;
        dictionary.insert(core::UnitKey(name), unit);
    }
};

TEST_F(UnitsTest, FactorBetweenTwoUnits) {
    struct Case {
        const char* from;
        const char* to;
        double factor;
    };
    // With a shared base the result is the first factor divided by the second: 箱 to 盒 is 12 / 6 =
    // 2. Different bases or an unknown name give 0, but equal names give 1 even when unknown, as
    // with 件.
    const Case cases[] = {
        {"箱", "个", 12},      {"个", "箱", 1.0 / 12}, {"箱", "箱", 1},   {"个", "个", 1},
        {"箱", "盒", 2},       {"盒", "箱", 0.5},      {"箱", "吨", 0},   {"件", "个", 0},
        {"件", "件", 1},       {"箱 ", "个", 0},       {"箱 ", "箱 ", 1}, // a trailing blank is another name
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(mdlJxc::GetUnitXS(QString::fromUtf8(c.from), QString::fromUtf8(c.to)), c.factor)
            << c.from << " -> " << c.to;
}

TEST_F(UnitsTest, AZeroFactorOfTheTargetUnitIsAnError) {
    Add(core::gDicUnit, "空", "个", 0);
    try {
        mdlJxc::GetUnitXS(QStringLiteral("箱"), QStringLiteral("空"));
        FAIL() << "a division by zero reaches the caller";
    } catch (const platform::AppError& e) {
        // 12 / 0 has to surface as error 11, the VB division by zero, and not as an infinite
        // factor.
        EXPECT_EQ(e.Number(), 11);
    }
    // The other way round the zero is the dividend, 0 / 12, which is a plain 0 and no error.
    EXPECT_EQ(mdlJxc::GetUnitXS(QStringLiteral("空"), QStringLiteral("箱")), 0);
}

TEST_F(UnitsTest, FactorsAndRatesToTheBase) {
    QString base;
    EXPECT_DOUBLE_EQ(mdlJxc::GetBaseUnitXS(QStringLiteral("吨"), base), 1000);
    EXPECT_EQ(base, "千克");
    // An unknown name gets factor 1 and itself as base. The variable still holds 千克 from the call
    // before, so this also shows that it is overwritten.
    EXPECT_DOUBLE_EQ(mdlJxc::GetBaseUnitXS(QStringLiteral("件"), base), 1);
    EXPECT_EQ(base, "件");
    EXPECT_DOUBLE_EQ(mdlJxc::GetBaseMoneyXS(QStringLiteral("美元"), base), 7.1);
    EXPECT_EQ(base, "人民币");
    EXPECT_DOUBLE_EQ(mdlJxc::GetBaseMoneyXS(QStringLiteral("箱"), base), 1) << "units are not currencies";
    EXPECT_EQ(base, "箱");
}

TEST_F(UnitsTest, BeforeAnyAccountSetEveryNameIsItsOwnBase) {
    // The fixture has already filled the dictionaries, so they are emptied again here.
    core::ResetUnitCaches();
    QString base;
    EXPECT_EQ(mdlJxc::GetUnitXS(QStringLiteral("箱"), QStringLiteral("个")), 0);
    EXPECT_EQ(mdlJxc::GetBaseUnitXS(QStringLiteral("箱"), base), 1);
    EXPECT_EQ(base, "箱");
}

TEST(DateAddInterval, TimeUnitWords) {
    EXPECT_EQ(mdlJxc::GetDateAddInterval(QStringLiteral("年")), "yyyy");
    EXPECT_EQ(mdlJxc::GetDateAddInterval(QStringLiteral("月")), "m");
    EXPECT_EQ(mdlJxc::GetDateAddInterval(QStringLiteral("日")), "d");
    EXPECT_EQ(mdlJxc::GetDateAddInterval(QStringLiteral("小时")), "h");
    // A word outside the four known ones gives an empty text, not a default interval, and so do a
    // null variant and a number.
    EXPECT_EQ(mdlJxc::GetDateAddInterval(QStringLiteral("周")), "");
    EXPECT_EQ(mdlJxc::GetDateAddInterval(QVariant()), "");
    EXPECT_EQ(mdlJxc::GetDateAddInterval(QVariant(1)), "");
}

} // namespace
