/*
 * Saves a toolbar's controls to an ini section and reads them back. A position is stored under its
 * own numbered key as id, group flag, visible flag and caption, as in 1136|1_0{修改, and a separate
 * key holds the count. The tests check the written text itself, the merge of a stored layout into
 * a toolbar that already has buttons, and the reading of incomplete or damaged values.
 */
#include "platform/cmdbars/CommandBars.h"
#include "platform/cmdbars/ToolBarLayout.h"
#include "platform/settings/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace toolbarlayouttests {

namespace {

using namespace platform::cmdbars;
using platform::settings::IniFile;

const QString kSection = QStringLiteral("ToolBar");

class ToolBarLayoutTest : public ::testing::Test {
protected:
    // The ini file lies in this directory, so no test may go on without it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Returns the control so that a caller can set hide flags on it in the same statement.
    CommandBarControl* AddButton(long id, const QString& caption, bool beginGroup = false) {
        CommandBarControl* control = toolbar->Add(ControlType::Button, id, caption);
        control->SetBeginGroup(beginGroup);
        return control;
    }

    // "id:caption" of every control, with "|" for a separator and "~" for a
    // control the user hid.
    QStringList Describe(const CommandBar& bar) const {
        QStringList items;
        // A control with both marks, such as the hidden 删除 that begins a group, reads |~1137:删除.
        for (const auto& control : bar.Controls())
            items << QStringLiteral("%1%2%3:%4")
                         .arg(control->BeginGroup() ? QStringLiteral("|") : QString())
                         .arg(control->HideFlags() & kHideCustomize ? QStringLiteral("~") : QString())
                         .arg(control->Id())
                         .arg(control->Caption());
        return items;
    }

    QTemporaryDir dir;
    // Uses dir in its initialiser and must stay declared after it, just as toolbar must follow
    // bars.
    IniFile ini{dir.filePath(QStringLiteral("qvsys.ini"))};
    CommandBars bars;
    CommandBar* toolbar = bars.AddToolBar(QStringLiteral("标准"));
};

TEST_F(ToolBarLayoutTest, WritesEachPositionInTheStoredForm) {
    AddButton(1029, QStringLiteral("系统选项"));
    AddButton(1182, QStringLiteral("类别维护"));
    AddButton(1136, QStringLiteral("修改"), true)->SetHideFlags(kHideCustomize);
    AddButton(9148, QStringLiteral("不保存"));

    // The last argument is an id to leave out of the file.
    ASSERT_TRUE(SaveToolBarLayout(*toolbar, ini, kSection, 9148));

    // The count covers the skipped control too: four controls give a count of 4, but only keys 1
    // to 3 are written. A reader must therefore accept a counted position that has no key.
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("ToolBarCount")), QStringLiteral("4"));
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("ToolBar1")), QStringLiteral("1029|0_1{系统选项"));
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("ToolBar2")), QStringLiteral("1182|0_1{类别维护"));
    // 1_0 stands for a control that begins a group and is hidden by customisation.
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("ToolBar3")), QStringLiteral("1136|1_0{修改"));
    EXPECT_FALSE(ini.Read(kSection, QStringLiteral("ToolBar4")).has_value()) << "the skipped id is not written";
}

TEST_F(ToolBarLayoutTest, KeysOfALongerEarlierToolbarStay) {
    // Left over from a longer layout: saving one control rewrites position 1 and the count and
    // does not clear the rest.
    ini.WriteString(kSection, QStringLiteral("ToolBar4"), QStringLiteral("1075|0_1{导出"));
    ini.WriteString(kSection, QStringLiteral("ToolBar2"), QStringLiteral("1075|0_1{导出"));
    AddButton(1029, QStringLiteral("系统选项"));
    ASSERT_TRUE(SaveToolBarLayout(*toolbar, ini, kSection, 9148));
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("ToolBar4")), QStringLiteral("1075|0_1{导出"));
    // Not read back: the count says one control.
    CommandBars other;
    CommandBar* restored = other.AddToolBar(QStringLiteral("标准"));
    LoadToolBarLayout(*restored, ini, kSection);
    // Key 2 still holds a valid entry, so only the count of 1 keeps it off the toolbar.
    EXPECT_EQ(Describe(*restored), QStringList{QStringLiteral("1029:系统选项")});
}

TEST_F(ToolBarLayoutTest, RoundTripRestoresOrderCaptionsSeparatorsAndHiddenButtons) {
    AddButton(1029, QStringLiteral("系统选项"));
    AddButton(1182, QStringLiteral("类别维护"));
    AddButton(1136, QStringLiteral("修改"), true);
    AddButton(1137, QStringLiteral("删除"), true)->SetHideFlags(kHideCustomize);
    AddButton(57664, QStringLiteral("关于"));
    ASSERT_TRUE(SaveToolBarLayout(*toolbar, ini, kSection, 9148));

    // The next start: the run-time toolbar in another order, one button more.
    CommandBars next;
    CommandBar* restored = next.AddToolBar(QStringLiteral("标准"));
    // 1182, 1136 are missing here and 1075 is not in the file, so loading has to create some
    // controls, move others and leave one alone.
    for (long id : {57664L, 1137L, 1075L, 1029L})
        restored->Add(ControlType::Button, id, QStringLiteral("旧%1").arg(id));
    LoadToolBarLayout(*restored, ini, kSection);

    // The result is as if each stored control were moved to the end in turn: 1075 remains in front
    // and the stored five follow in file order. Their captions come from the file, while 1075
    // keeps its old one.
    EXPECT_EQ(Describe(*restored), (QStringList{QStringLiteral("1075:旧1075"), QStringLiteral("1029:系统选项"),
                                                QStringLiteral("1182:类别维护"), QStringLiteral("|1136:修改"),
                                                QStringLiteral("|~1137:删除"), QStringLiteral("57664:关于")}));
    EXPECT_TRUE(restored->FindControl(1137)->Visible()) << "hidden by customisation, not made invisible";
    EXPECT_FALSE(restored->FindControl(1137)->IsShown());
}

TEST_F(ToolBarLayoutTest, ReadingSkipsMissingAndUnnumberedPositions) {
    // Of the four counted positions, 2 has no key and 4 has no leading number. Position 5 is well
    // formed but lies beyond the count, so 1 and 3 are what remains.
    ini.WriteString(kSection, QStringLiteral("ToolBarCount"), QStringLiteral("4"));
    ini.WriteString(kSection, QStringLiteral("ToolBar1"), QStringLiteral("1182|1_0{类别维护"));
    ini.WriteString(kSection, QStringLiteral("ToolBar3"), QStringLiteral("1075|0_1{导出"));
    ini.WriteString(kSection, QStringLiteral("ToolBar4"), QStringLiteral("abc|0_1{无编号"));
    ini.WriteString(kSection, QStringLiteral("ToolBar5"), QStringLiteral("1076|0_1{超出数量"));
    LoadToolBarLayout(*toolbar, ini, kSection);
    EXPECT_EQ(Describe(*toolbar), (QStringList{QStringLiteral("|~1182:类别维护"), QStringLiteral("1075:导出")}));
}

TEST_F(ToolBarLayoutTest, MissingSectionOrDamagedCountRestoresNothing) {
    // Without a section there is no count either, and the toolbar stays empty.
    LoadToolBarLayout(*toolbar, ini, kSection);
    EXPECT_EQ(toolbar->Count(), 0);
    // A count far beyond the keys present costs nothing and restores what is there.
    ini.WriteString(kSection, QStringLiteral("ToolBarCount"), QStringLiteral("2000000000"));
    // Position 1 is absent, so the gap must not end the reading before this key is reached.
    ini.WriteString(kSection, QStringLiteral("ToolBar2"), QStringLiteral("1182|0_1{类别维护"));
    LoadToolBarLayout(*toolbar, ini, kSection);
    EXPECT_EQ(Describe(*toolbar), QStringList{QStringLiteral("1182:类别维护")});
}

// Checks the parser alone, without a toolbar or a file.
TEST(ToolBarLayoutValue, ReadsEachPartAfterItsFirstMark) {
    struct Case {
        const char* value;
        long id;
        bool beginGroup;
        bool visible;
        const char* caption;
    };
    // A part that is missing falls back to id 0, no group and visible. In 1029|1 the group flag is
    // there but nothing follows it, so the button stays visible.
    const Case cases[] = {
        {"1182|0_1{类别维护", 1182, false, true, "类别维护"},
        {"1182|1_0{类别维护", 1182, true, false, "类别维护"},
        {"57664|0_1{关于_{新}", 57664, false, true, "关于_{新}"},  // the caption runs to the end
        {"1029", 1029, false, true, ""},                          // no marks: plain visible button
        {"1029|1", 1029, true, true, ""},
        {"12ab|1_0{x", 12, true, false, "x"},                      // leading digits only
        {"|1_0{x", 0, true, false, "x"},
        {"", 0, false, true, ""},
        {"99999999999|0_1{x", 0, false, true, "x"},                // beyond any id
    };
    for (const Case& c : cases) {
        // Only the first mark of each kind splits the value, so 关于_{新} keeps its own underscore
        // and brace. An id that cannot be read or does not fit comes out as 0.
        const ToolBarLayoutEntry entry = ParseToolBarLayoutValue(QString::fromUtf8(c.value));
        // The value is added to the message because the rows share these lines and a failure would
        // not tell them apart.
        EXPECT_EQ(entry.id, c.id) << c.value;
        EXPECT_EQ(entry.beginGroup, c.beginGroup) << c.value;
        EXPECT_EQ(entry.visible, c.visible) << c.value;
        EXPECT_EQ(entry.caption, QString::fromUtf8(c.caption)) << c.value;
    }
}

} // namespace

} // namespace toolbarlayouttests
