/*
 * Drives the code and name dialog through its click handlers and through key events, without a
 * modal loop except in the last test. A test calls Init, edits txtCode and txtName, confirms or
 * cancels, and then reads Modal (1 after OK, 2 otherwise) with mstrCode and mstrName. Message
 * boxes are answered by a ScriptedUi, so an answer has to be queued before the click that raises
 * the box. The last test goes through ShowModal and replaces the modal runner, which is shared
 * state and has to be put back.
 */
#include "controls/ModalShow.h"
#include "controls/dlgInputDB.h"

#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace dlginputdbtests {

namespace {

// sendEvent delivers at once and does not take ownership, so the event may live on the stack and
// the handlers have run when this returns.
void PressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

TEST(dlgInputDB, OkKeepsTheTrimmedEntriesAndRefusesAnEmptyName) {
    platform::ui::ScriptedUi ui;
    dlgInputDB box;
    box.Init(QStringLiteral("创建项目库"), QStringLiteral("qm_dbmng"), QString());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("创建项目库"));
    EXPECT_EQ(box.txtCode->text(), "qm_dbmng");
    // Init already leaves 2, the value of a cancelled dialog, so a dialog that is never answered
    // reads as cancelled.
    EXPECT_EQ(box.Modal, 2);

    // The refusal leaves the dialog open for another try: Modal stays 2 and mstrCode still holds
    // what Init proposed.
    ui.AnswerMsgBox(platform::ui::vbOK);
    box.cmdOK_Click();
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("名称不能为空!")});
    EXPECT_EQ(ui.Shown().at(0).style, platform::ui::vbExclamation);
    EXPECT_EQ(box.Modal, 2);
    EXPECT_EQ(box.mstrCode, "qm_dbmng") << "the proposal until OK replaces it";

    box.txtCode->setText(" zt01 ");
    box.txtName->setText(QStringLiteral(" 总部帐套 "));
    box.cmdOK_Click();
    EXPECT_EQ(box.Modal, 1);
    EXPECT_EQ(box.mstrCode, "zt01");
    EXPECT_EQ(box.mstrName, QStringLiteral("总部帐套"));
    EXPECT_EQ(box.result(), QDialog::Accepted);

    // Only plain blanks are cut: a tab or a full-width blank was typed.
    box.Init(QStringLiteral("分组维护"), QString(), QString());
    // The leading blank goes and trimming stops at the tab, so "\tzt02" remains. QString::trimmed
    // would also take the tab and the full-width blank.
    box.txtCode->setText(QStringLiteral(" \tzt02 "));
    box.txtName->setText(QStringLiteral("\u3000分部 "));
    box.cmdOK_Click();
    EXPECT_EQ(box.mstrCode, QStringLiteral("\tzt02"));
    EXPECT_EQ(box.mstrName, QStringLiteral("\u3000分部"));

    box.Init(QStringLiteral("导入"), QString(), QString());
    box.cmdCancel_Click();
    EXPECT_EQ(box.Modal, 2);
    EXPECT_EQ(ui.ScriptProblems(), "");
}

// A name of blanks is no empty field: it is confirmed, and handed back empty.
TEST(dlgInputDB, ANameOfBlanksIsConfirmedAndComesBackEmpty) {
    platform::ui::ScriptedUi ui;
    dlgInputDB box;
    box.Init(QStringLiteral("分组维护"), QStringLiteral("01"), QStringLiteral("华东"));
    // The emptiness test looks at the text as typed: three blanks pass it, and trimming then
    // leaves "".
    box.txtName->setText("   ");
    box.cmdOK_Click();
    EXPECT_EQ(ui.Messages(), QStringList());
    EXPECT_EQ(box.Modal, 1);
    EXPECT_EQ(box.mstrCode, "01");
    EXPECT_EQ(box.mstrName, "");
}

TEST(dlgInputDB, EscAndTheCloseBoxCancelWhileEnterConfirms) {
    platform::ui::ScriptedUi ui;
    dlgInputDB box;
    box.show();
    box.Init(QStringLiteral("导入帐套"), "zt01", QStringLiteral("一号"));
    PressKey(&box, Qt::Key_Escape);
    EXPECT_EQ(box.Modal, 2);
    EXPECT_EQ(box.result(), QDialog::Rejected);

    box.show();
    box.Init(QStringLiteral("导入帐套"), "zt01", QStringLiteral("一号"));
    box.close();
    EXPECT_EQ(box.Modal, 2);

    // The dialog has to be visible again here, because QDialog passes Enter only to a default
    // button that is shown.
    box.show();
    box.Init(QStringLiteral("导入帐套"), QString(), QStringLiteral("二号"));
    box.txtName->setFocus();
    PressKey(box.txtName, Qt::Key_Return);
    EXPECT_EQ(box.Modal, 1) << "an empty code is accepted";
    EXPECT_EQ(box.mstrName, QStringLiteral("二号"));

    // The next use shows what its Init passes, not the last answers.
    box.Init(QStringLiteral("新建帐套"), "zt09", QString());
    EXPECT_EQ(box.txtCode->text(), "zt09");
    EXPECT_EQ(box.txtName->text(), QString());
    EXPECT_EQ(box.Modal, 2);
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST(dlgInputDB, ControlsSitWhereTheirTwipsPlaceThem) {
    dlgInputDB box;
    EXPECT_EQ(box.size(), QSize(298, 136));
    EXPECT_EQ(box.txtName->geometry(), QRect(104, 64, 177, 22));
    EXPECT_EQ(box.cmdCancel->geometry(), QRect(176, 104, 63, 22));
    // Enter in the test above depends on this default button.
    EXPECT_TRUE(box.cmdOK->isDefault());
}

TEST(ModalShow, TheInstalledRunnerPlaysTheDialog) {
    QStringList shown;
    // The runner captures shown by reference, so it has to be reset before this test ends.
    controls::SetModalRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
        // A cast to a reference throws std::bad_cast if some other dialog arrives, which fails the
        // test instead of passing over it.
        dynamic_cast<dlgInputDB&>(dialog).cmdCancel_Click();
    });
    dlgInputDB box;
    box.Init(QStringLiteral("新建帐套"), QString(), QString());
    controls::ShowModal(box);
    controls::ResetModalRunner();
    EXPECT_EQ(shown, QStringList{"dlgInputDB"});
    EXPECT_EQ(box.Modal, 2);
}

} // namespace

} // namespace dlginputdbtests
