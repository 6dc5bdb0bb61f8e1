/*
 * Checks mdlControl::IsValidData, which looks through a panel for the first required input that is
 * empty, reports it in a message box and moves the focus there. RequiredPanel adds an input
 * together with its label, and ChooseThenType plays a user's typing in a combo box. Where a
 * message is expected, its answer is queued in ScriptedUi before the call, because the box opens
 * and closes inside it.
 */
#include "ControlsTestSupport.h"

#include "controls/RequiredFields.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace requiredfieldstests {

namespace {

namespace kind = controls::ctlkind;
using controlstest::PanelWindow;

// A required input of a kind with its caption label "名称*".
struct RequiredPanel : PanelWindow {
    RequiredPanel() : PanelWindow(QString()) {}
    ControlItem* AddRequired(long kindCode, const QString& code, long notNull = 1) {
        items.AddCtrl(kind::Label, code, code + "*", 0, 0, 100, 100);
        items.AddCtrl(kindCode, code, code + "*", 0, 0, 100, 100, 0, 0, notNull);
        return items.GetItem(code);
    }
};

// A combo box with two entries, the first chosen; then the user selects
// all it shows and types `typed` over it (nothing: erases it).
void ChooseThenType(ControlItem& item, const QString& typed) {
    item.cmbBox->addItems({"销售类", "采购类"});
    item.cmbBox->setCurrentIndex(0);
    // Key events sent to the line edit take the path of a user's typing, which SetText from code
    // does not. The combo box must be editable, or lineEdit() is null.
    QLineEdit* edit = item.cmbBox->lineEdit();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, typed);
}

TEST(IsValidData, EmptinessByKind) {
    struct Case {
        const char* what;
        long kindCode;
        std::function<void(ControlItem&)> fill;
        bool valid;
        long notNull = 1;
    };
    // Together the cases fix the rule: an input fails only if it is an enabled text or combo box
    // with NotNull 1. Spaces alone count as empty but a tab does not, and a combo box passes with
    // an entry chosen even if that entry's text is empty. A case that leaves notNull out gets 1.
    const Case cases[] = {
        {"blank text box", kind::TextBox, [](ControlItem& i) { i.SetText("   "); }, false},
        {"text box with text", kind::TextBox, [](ControlItem& i) { i.SetText(" a "); }, true},
        {"tab is not a blank", kind::TextBox, [](ControlItem& i) { i.SetText("\t"); }, true},
        {"disabled empty text box", kind::TextBox, [](ControlItem& i) { i.SetEnabled(false); }, true},
        {"empty combo box", kind::ComboBox, [](ControlItem&) {}, false},
        {"typed combo text", kind::ComboBox, [](ControlItem& i) { i.SetText("不在列表"); }, true},
        {"selected empty entry",
         kind::ComboBox,
         [](ControlItem& i) {
             i.cmbBox->addItem("");
             i.cmbBox->setCurrentIndex(0);
         },
         true},
        {"disabled empty combo box", kind::ComboBox, [](ControlItem& i) { i.SetEnabled(false); }, true},
        // What the user erases is no longer chosen, though no other entry is.
        {"chosen entry erased by the user", kind::ComboBox, [](ControlItem& i) { ChooseThenType(i, {}); }, false},
        {"chosen entry typed over", kind::ComboBox, [](ControlItem& i) { ChooseThenType(i, "other"); }, true},
        {"date picker", kind::DatePicker, [](ControlItem&) {}, true},
        {"check box", kind::CheckBox, [](ControlItem&) {}, true},
        {"NotNull -1", kind::TextBox, [](ControlItem&) {}, true, -1},
        {"NotNull 2", kind::TextBox, [](ControlItem&) {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ui::ScriptedUi ui;
        RequiredPanel panel;
        ControlItem* item = panel.AddRequired(c.kindCode, "Name", c.notNull);
        c.fill(*item);
        if (!c.valid)
            ui.AnswerMsgBox(platform::ui::vbOK);
        EXPECT_EQ(mdlControl::IsValidData(&panel.items), c.valid);
        EXPECT_EQ(ui.Messages(), c.valid ? QStringList() : QStringList{"Name*不能为空"});
        EXPECT_EQ(ui.ScriptProblems(), "");
    }
}

TEST(IsValidData, OnlyTheFirstEmptyFieldIsReportedAndGetsTheFocus) {
    platform::ui::ScriptedUi ui;
    RequiredPanel panel;
    panel.AddRequired(kind::TextBox, "Code")->SetText("A1");
    ControlItem* name = panel.AddRequired(kind::TextBox, "Name");
    panel.AddRequired(kind::ComboBox, "Unit");
    panel.window.show();
    // focusWidget() reports a widget only while a window of the application is active, so the
    // panel is shown and activated first.
    QApplication::setActiveWindow(&panel.window);
    ui.AnswerMsgBox(platform::ui::vbOK);

    EXPECT_FALSE(mdlControl::IsValidData(&panel.items));
    // Unit is empty as well, but the check stops at Name.
    EXPECT_EQ(ui.Messages(), QStringList{"Name*不能为空"});
    EXPECT_EQ(ui.Shown().at(0).style, platform::ui::vbExclamation);
    EXPECT_EQ(QApplication::focusWidget(), name->mCtrl.data());
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST(IsValidData, AHiddenEmptyFieldStillFailsAndTheFailedFocusIsLogged) {
    controlstest::ErrorLogWatch log;
    platform::ui::ScriptedUi ui;
    RequiredPanel panel;
    // A hidden widget cannot take the focus; that failure ends as one log line, and the result is
    // still false.
    panel.AddRequired(kind::TextBox, "Name")->mCtrl->hide();
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_FALSE(mdlControl::IsValidData(&panel.items));
    EXPECT_EQ(ui.Messages(), QStringList{"Name*不能为空"});
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains("mdlControlIsValidData")) << log.Lines()[0].toStdString();
}

TEST(IsValidData, AnEmptyPanelIsValid) {
    platform::ui::ScriptedUi ui;
    RequiredPanel panel;
    // With no inputs, or no panel at all, nothing is required. No answer is queued, because no box
    // may open.
    EXPECT_TRUE(mdlControl::IsValidData(&panel.items));
    EXPECT_TRUE(mdlControl::IsValidData(nullptr));
    EXPECT_TRUE(ui.Shown().empty());
}

} // namespace

} // namespace requiredfieldstests
