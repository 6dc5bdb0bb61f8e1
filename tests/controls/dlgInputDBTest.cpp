#include "controls/ModalShow.h"
#include "controls/dlgInputDB.h"

#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(dlgInputDB, OkKeepsTheTrimmedEntriesAndRefusesAnEmptyName) {
    platform::ui::ScriptedUi ui;
    dlgInputDB box;
    box.Init(QStringLiteral("创建项目库"), QStringLiteral("qm_dbmng"), QString());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("创建项目库"));
    EXPECT_EQ(box.txtCode->text(), "qm_dbmng");
    EXPECT_EQ(box.Modal, 2);

    box.txtName->setText("   ");
    ui.AnswerMsgBox(platform::ui::vbOK);
    box.cmdOK_Click();
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("名称不能为空!")});
    EXPECT_EQ(ui.Shown().at(0).style, platform::ui::vbExclamation);
    EXPECT_EQ(box.Modal, 2);
    EXPECT_TRUE(box.mstrCode.isEmpty());

    box.txtCode->setText(" zt01 ");
    box.txtName->setText(QStringLiteral(" 总部帐套 "));
    box.cmdOK_Click();
    EXPECT_EQ(box.Modal, 1);
    EXPECT_EQ(box.mstrCode, "zt01");
    EXPECT_EQ(box.mstrName, QStringLiteral("总部帐套"));
    EXPECT_EQ(box.result(), QDialog::Accepted);

    box.Init(QStringLiteral("导入"), QString(), QString());
    box.cmdCancel_Click();
    EXPECT_EQ(box.Modal, 2);
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST(ModalShow, TheInstalledRunnerPlaysTheDialog) {
    QStringList shown;
    controls::SetModalRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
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
