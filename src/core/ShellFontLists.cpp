/*
 * Fills the font name and font size boxes of a picker. Sizes travel as item data in quarter
 * points, which keeps fractions whole: "五号" is 42, or 10.5 points.
 */
#include "ShellFontLists.h"

#include <QComboBox>
#include <QFontDatabase>

#include <array>

namespace mdlSystem {

namespace {

struct NamedSize {
    const char* name;
    int quarterPoints;
};

constexpr std::array<NamedSize, 14> kChineseSizes{{
    {"初号", 168}, {"小初", 144}, {"一号", 105}, {"小一", 96}, {"二号", 87}, {"小二", 72}, {"三号", 63},
    {"小三", 60}, {"四号", 57}, {"小四", 48}, {"五号", 42}, {"小五", 36}, {"六号", 30}, {"小六", 27},
}};

// Counted from 0 in kChineseSizes, so it must follow any change to the table's order. It serves as
// a box index only if the box was empty before loading.
constexpr int kSmallFiveIndex = 11;

} // namespace

void LoadCmbFont(QComboBox& box) {
    for (const QString& family : QFontDatabase::families())
        box.addItem(family);
    // A box that is not editable changes its selection only if the system has this family.
    box.setCurrentText(QStringLiteral("宋体"));
}

void LoadCmbFontSize(QComboBox& box) {
    for (const NamedSize& size : kChineseSizes)
        box.addItem(QString::fromUtf8(size.name), size.quarterPoints);
    box.addItem(QStringLiteral("8"), 32);
    box.addItem(QStringLiteral("9"), 36);
    for (int points = 10; points <= 36; points += 2)
        box.addItem(QString::number(points), points * 4);
    box.setCurrentIndex(kSmallFiveIndex);
}

} // namespace mdlSystem
