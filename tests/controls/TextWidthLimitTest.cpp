#include "ControlsTestSupport.h"

#include "controls/TextWidthLimit.h"

#include <QTest>
#include <gtest/gtest.h>

namespace textwidthlimittests {

namespace {

namespace kind = controls::ctlkind;
using controlstest::PanelWindow;

// What the user can type into an input limited to 10 characters, for a
// one-line box and a remark box alike: typing stops at 10; a longer text the
// program shows stays whole, and typing adds nothing to it.
TEST(TextWidthLimit, TypingStopsAtTheColumnAndAShownTextStaysWhole) {
    PanelWindow panel;
    ControlItems& items = panel.items;
    items.AddCtrl(kind::TextBox, "Code", "", 1020, 220, 2100, 300);
    items.AddCtrl(kind::TextBox, "Remark", "", 1020, 620, 5200, 600, 1);
    for (const char* key : {"Code", "Remark"}) {
        SCOPED_TRACE(key);
        ControlItem& item = *items.GetItem(QString::fromLatin1(key));
        QWidget* box = item.txtBox ? static_cast<QWidget*>(item.txtBox.data()) : item.txtBoxMul.data();
        ASSERT_TRUE(box);
        controls::LimitTextWidth(item, 10);
        QTest::keyClicks(box, QStringLiteral("abcdefghijklmno"));
        EXPECT_EQ(item.Text(), QStringLiteral("abcdefghij"));

        const QString stored = QString(20, QLatin1Char('s'));
        item.SetText(stored);
        EXPECT_EQ(item.Text(), stored);
        QTest::keyClicks(box, QStringLiteral("xyz"));
        EXPECT_EQ(item.Text().size(), 20);

        item.SetText(QString());
        QTest::keyClicks(box, QStringLiteral("abcdefghijklmno"));
        EXPECT_EQ(item.Text(), QStringLiteral("abcdefghij")) << "the limit comes back with a shorter text";
    }
}

} // namespace

} // namespace textwidthlimittests
