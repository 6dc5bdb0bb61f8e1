/*
 * Checks how a scale barcode is split by a pattern, whose letters W, N and E mark the positions of
 * goods code, number and money. The pattern is a global that ParseBarCode reads and, when it is
 * empty, also sets.
 */
#include "core/BarcodeScale.h"

#include <gtest/gtest.h>

namespace {

class BarcodeScaleTest : public ::testing::Test {
protected:
    // The global pattern would otherwise carry over into the next test.
    void TearDown() override { core::ResetBarcodeScale(); }
};

TEST_F(BarcodeScaleTest, PatternLaysOutGoodsCodeNumberAndMoney) {
    // In the first case positions 3 to 7 give 12345, and positions 8 to 12 give 01234, which
    // counts hundredths and becomes 12.34.
    const struct {
        const char* pattern;
        const char* barcode;
        const char* ware;
        double number;
        double money;
    } cases[] = {
        {"FFWWWWWNNNNNC", "2012345012347", "12345", 12.34, 0},
        {"FFWWWWWEEEEEC", "2012345012347", "12345", 0, 12.34},
        {"FWWWWWWNNNNNC", "2012345012347", "012345", 12.34, 0},
        {"FFWWWWWNNNNNEEEEEC", "201234500150123457", "12345", 1.5, 123.45},
        {"FFWWWWWEEEEENNNNNC", "201234500150012347", "12345", 12.34, 1.5},
        {"ffwwwwwnnnnnc", "2012345012347", "", 0, 0},      // lower case marks nothing
        {"FFWWWWWNNNNNC", "20123", "123", 0, 0},            // a short barcode gives what fits
        {"FFWWWWWNNNNNC", "201234501x347", "12345", 0.01, 0}, // a non-digit ends the number
        {"FFWWW", "2012345012347", "123", 0, 0},            // positions beyond the pattern are ignored
        {"FFWWWWWNNNNNC", "", "", 0, 0},
    };
    for (const auto& c : cases) {
        core::gStrBarCodeMode = QString::fromLatin1(c.pattern);
        // Preset values prove that all three results are overwritten, even when the pattern or
        // barcode supplies nothing for them.
        QString ware = QStringLiteral("old");
        double number = -1;
        double money = -1;
        mdlSystem::ParseBarCode(QString::fromLatin1(c.barcode), ware, number, money);
        EXPECT_EQ(ware, QString::fromLatin1(c.ware)) << c.pattern << " " << c.barcode;
        EXPECT_DOUBLE_EQ(number, c.number) << c.pattern << " " << c.barcode;
        EXPECT_DOUBLE_EQ(money, c.money) << c.pattern << " " << c.barcode;
    }
}

TEST_F(BarcodeScaleTest, AnEmptyPatternBecomesTheDefaultAndStays) {
    core::gStrBarCodeMode.clear();
    QString ware;
    double number = 0;
    double money = 0;
    mdlSystem::ParseBarCode(QStringLiteral("2012345012347"), ware, number, money);
    EXPECT_EQ(core::gStrBarCodeMode, QStringLiteral("FFWWWWWNNNNNC"));
    EXPECT_EQ(ware, QStringLiteral("12345"));
    EXPECT_DOUBLE_EQ(number, 12.34);
}

} // namespace
