/*
 * Tests the export dialog's file naming and its OK handling. The first test feeds the two static
 * name helpers fixed inputs. The second drives one dialog through a fixed sequence in which later
 * checks rely on the type, folder and name set earlier, with message boxes answered by a scripted
 * UI and settings kept in a temporary directory.
 */
#include "exchange/export/dlgExport.h"
#include "core/mdlReg.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/ScopedEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace exportdialogtests {

namespace {

TEST(ExportDialogTest, NamesAndTargetsFollowTheChosenType) {
    // The bar is dropped from the proposed name because it cannot stand in a Windows file name;
    // the date follows as yyyyMMdd.
    EXPECT_EQ(dlgExport::ProposedName("客户|资料", QDate(2019, 2, 19)), "客户资料20190219");
    EXPECT_EQ(dlgExport::ProposedName("", QDate(2019, 2, 19)), "导出文件20190219");
    // A typed folder is discarded and only the last suffix is replaced, so a.b.c as CSV becomes
    // a.b.csv. An unknown type such as 7 yields an empty path.
    struct Case {
        const char* folder;
        const char* typed;
        long type;
        const char* expected;
    } const cases[] = {
        {"/out", "报表.txt", dlgExport::kExcel, "/out/报表.xlsx"},
        {"/out/", "报表", dlgExport::kCsv, "/out/报表.csv"},
        {"/out", "sub\\报表.xls", dlgExport::kAccess, "/out/报表.mdb"},
        {"/out", "a.b.c", dlgExport::kCsv, "/out/a.b.csv"},
        {"/out", "报表", 7, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlgExport::TargetPath(c.folder, c.typed, c.type), QString::fromUtf8(c.expected)) << c.typed;
}

TEST(ExportDialogTest, TheDialogChecksItsChoiceBeforeItCloses) {
    QTemporaryDir home;
    // Must precede the first SaveRegSetting, so that the settings land in the temporary directory.
    const testsupport::ScopedEnv registry("QV_REGISTRY_DIR", home.path().toUtf8());
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    mdlReg::SaveRegSetting("ExportType", qlonglong(5)); // beyond the list: the first entry
    dlgExport dialog;
    dialog.Init(1, nullptr, "客户");
    EXPECT_EQ(dialog.lstType->currentRow(), 0);
    EXPECT_FALSE(dialog.chkExcelType->isHidden());
    {
        mdlReg::SaveRegSetting("ExportType", QStringLiteral("2x")); // edited by hand: its leading number
        dlgExport edited;
        edited.Init(1, nullptr, "客户");
        EXPECT_EQ(edited.lstType->currentRow(), 2);
    }
    // Selecting the row is enough to update the type; no handler is called here.
    dialog.lstType->setCurrentRow(2);
    EXPECT_EQ(dialog.mlngExportType, dlgExport::kCsv);
    EXPECT_TRUE(dialog.chkExcelType->isHidden());
    EXPECT_TRUE(dialog.lblNote->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.txtFileName->text().startsWith("客户")) << "the name is kept when the type changes";

    dialog.cmbFilePath->addItem(home.path());
    dialog.cmbFilePath->setCurrentIndex(dialog.cmbFilePath->count() - 1);
    dialog.txtFileName->clear();
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.mRet, 0);
    EXPECT_EQ(ui.Messages().last(), "文件名不能为空！请重新输入！");

    // The name carries .csv because CSV is the selected type; typing 已有 below then collides with
    // it.
    QFile existing(home.filePath("已有.csv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    dialog.txtFileName->setText("已有");
    // The answer is queued before the click that raises the question.
    ui.AnswerMsgBox(platform::ui::vbCancel);
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.mRet, 0) << "the overwrite refused";
    ui.AnswerMsgBox(platform::ui::vbOK);
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.mRet, 1);
    EXPECT_EQ(dialog.mstrPath, home.path());
    EXPECT_EQ(dialog.mstrFileName, "已有");
    EXPECT_EQ(mdlReg::GetRegSetting("ExportType", 0).toLongLong(), 2);
}

} // namespace

} // namespace exportdialogtests
