/*
 * Writes small skin folders into a temporary directory, then lists them and applies their schemes
 * to the running application. A skin changes the application's style sheet, palette and font,
 * which the tests in one process share. Each test that loads one therefore notes the values
 * beforehand and checks afterwards that unloading, or the end of the SkinFramework object, has put
 * them back.
 */
#include "platform/cmdbars/SkinFramework.h"

#include "support/SkinFolderWriter.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace skinframeworktests {

namespace {

using namespace platform::cmdbars;
using testsupport::TestScheme;
using testsupport::WriteSkin;

QStringList NamesOf(const SkinList& skins) {
    QStringList names;
    for (const auto& skin : skins)
        names << skin.name;
    return names;
}

QString AppSheet() { return qApp->styleSheet(); }
QColor AppWindowColour() { return QApplication::palette().color(QPalette::Active, QPalette::Window); }

class SkinFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // directory that could not be made.
        ASSERT_TRUE(root.isValid());
        // Blue brings a window colour and a font size of 15, while Silver gives neither. That
        // difference shows what a change of scheme has to undo.
        WriteSkin(Path("Classic"), QStringLiteral("蓝色经典"),
                  {{"Blue", "NormalSize", "Blue.ini", "#1f4e8c", 15}, {"Silver", "NormalSize", "Silver.ini"}});
    }
    QString Path(const QString& relative) const { return QDir(root.path()).filePath(relative); }

    QTemporaryDir root;
};

TEST_F(SkinFrameworkTest, EnumerationOrdersSkinsByFolderAndKeepsSchemeOrder) {
    WriteSkin(Path("Amber"), QStringLiteral("琥珀"),
              {{"Zeta", "LargeSize", "Z.ini"}, {"Alpha", "NormalSize", "A.ini"}});
    WriteSkin(Path("more/Nested"), QStringLiteral("嵌套"), {{"Blue", "NormalSize", "N.ini"}});
    WriteSkin(Path("Unnamed"), QString(), {});
    // A folder without a skin in it must not appear in the list.
    QDir(root.path()).mkpath(QStringLiteral("NotASkin/Empty"));

    const SkinList flat = EnumerateSkinDirectory(root.path(), false);
    // The order follows the folders Amber, Classic, Unnamed and not the display names. A skin
    // without a name is listed under its folder's name.
    EXPECT_EQ(NamesOf(flat), (QStringList{"琥珀", "蓝色经典", "Unnamed"}));
    ASSERT_EQ(flat[0].schemes.size(), 2u);
    // Zeta stays ahead of Alpha, as written: schemes are not sorted.
    EXPECT_EQ(flat[0].schemes[0].colorScheme, "Zeta");
    EXPECT_EQ(flat[0].schemes[0].fontSize, "LargeSize");
    EXPECT_EQ(flat[0].schemes[0].iniFileName, "Z.ini");
    EXPECT_EQ(flat[0].schemes[1].colorScheme, "Alpha");
    // Compared as QDir, so that two spellings of the same path count as equal.
    EXPECT_EQ(QDir(flat[1].path), QDir(Path("Classic")));

    // The nested skin sorts by its path, more/Nested, ahead of Unnamed. That takes an order that
    // ignores case, since a capital U would otherwise come before a small m.
    EXPECT_EQ(NamesOf(EnumerateSkinDirectory(root.path(), true)), (QStringList{"琥珀", "蓝色经典", "嵌套", "Unnamed"}));
    EXPECT_TRUE(EnumerateSkinDirectory(Path("missing"), true).empty());
    EXPECT_TRUE(EnumerateSkinDirectory(QString(), false).empty());
}

TEST_F(SkinFrameworkTest, ASchemeLoadsAndTheEmptySkinBringsTheApplicationsLookBack) {
    const QString sheetBefore = AppSheet();
    const QColor windowBefore = AppWindowColour();
    const QFont fontBefore = QApplication::font();
    {
        SkinFramework skin;
        // Metrics are not among the default options, so without this line the font size would not
        // change.
        skin.SetApplyOptions(kSkinApplyMetrics | kSkinApplyFrame | kSkinApplyColors);
        ASSERT_TRUE(skin.LoadSkin(Path("Classic"), "Blue.ini"));
        EXPECT_TRUE(skin.HasSkin());
        EXPECT_TRUE(AppSheet().contains("colours Blue.ini"));
        EXPECT_TRUE(AppSheet().contains("frame Blue.ini"));
        EXPECT_EQ(AppWindowColour(), QColor("#1f4e8c"));
        EXPECT_EQ(QApplication::font().pointSize(), 15);

        // A scheme that cannot be read leaves the loaded one in force.
        EXPECT_FALSE(skin.LoadSkin(Path("Classic"), "Missing.ini"));
        EXPECT_FALSE(skin.LoadSkin(Path("Classic"), QString()));
        EXPECT_EQ(skin.IniFileName(), "Blue.ini");
        EXPECT_TRUE(AppSheet().contains("colours Blue.ini"));

        ASSERT_TRUE(skin.LoadSkin(Path("Classic"), "Silver.ini"));
        // The new scheme replaces the old one's sheet instead of adding to it.
        EXPECT_FALSE(AppSheet().contains("Blue.ini"));
        EXPECT_TRUE(AppSheet().contains("colours Silver.ini"));
        EXPECT_EQ(QApplication::font().pointSize(), fontBefore.pointSize());  // no size in that scheme

        ASSERT_TRUE(skin.LoadSkin(QString(), QString()));
        EXPECT_FALSE(skin.HasSkin());
        EXPECT_EQ(AppSheet(), sheetBefore);
        EXPECT_EQ(AppWindowColour(), windowBefore);

        // Loaded once more so that the destructor has a skin to take back at the end of the block.
        ASSERT_TRUE(skin.LoadSkin(Path("Classic"), "Blue.ini"));
    }
    // A skin control that ends takes its skin with it.
    EXPECT_EQ(AppSheet(), sheetBefore);
    EXPECT_EQ(AppWindowColour(), windowBefore);
    EXPECT_EQ(QApplication::font(), fontBefore);
}

TEST_F(SkinFrameworkTest, ApplyOptionsChooseWhatTheSkinChanges) {
    const QColor windowBefore = AppWindowColour();
    const int sizeBefore = QApplication::font().pointSize();
    struct Case {
        int options;
        bool colours, frame, metrics;
    };
    const Case cases[] = {
        {0, false, false, false},
        {kSkinApplyMetrics, false, false, true},
        {kSkinApplyFrame, false, true, false},
        {kSkinApplyColors, true, false, false},
        {kSkinApplyMetrics | kSkinApplyFrame | kSkinApplyColors, true, true, true},
    };
    // One object runs through all the cases, so each step must also remove what the previous
    // options had applied.
    SkinFramework skin;
    EXPECT_EQ(skin.ApplyOptions(), kSkinApplyFrame | kSkinApplyColors);
    ASSERT_TRUE(skin.LoadSkin(Path("Classic"), "Blue.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // Changing the options acts at once, on the skin already loaded.
        skin.SetApplyOptions(c.options);
        EXPECT_EQ(skin.ApplyOptions(), c.options);
        EXPECT_EQ(AppSheet().contains("colours Blue.ini"), c.colours);
        // This works as long as the application's own window colour differs from the skin's.
        EXPECT_EQ(AppWindowColour() == QColor("#1f4e8c"), c.colours);
        EXPECT_EQ(AppSheet().contains("frame Blue.ini"), c.frame);
        // Likewise, the row without metrics proves something only if the usual size is not 15.
        EXPECT_EQ(QApplication::font().pointSize(), c.metrics ? 15 : sizeBefore);
    }
    skin.LoadSkin(QString(), QString());
    EXPECT_EQ(AppWindowColour(), windowBefore);
}

} // namespace

} // namespace skinframeworktests
