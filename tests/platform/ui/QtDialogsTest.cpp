/*
 * Builds the Qt dialogs from request values and inspects them without running them, so no test
 * waits for a user. The Build functions return a finished dialog whose texts, buttons and modes
 * can be read back, and MessageBoxAnswer turns the clicked button into a result number. QtDialogUi
 * is the layer that would show the dialogs, and it is tested for backing out where nobody can
 * answer.
 */
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/QtDialogUi.h"
#include "platform/ui/QtDialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace qtdialogstests {

using namespace platform::ui;

namespace {

// The box's button texts from left to right as laid out on screen.
QStringList TextsLeftToRight(QMessageBox& box) {
    box.show(); // lays the buttons out; show() does not wait
    // The list from buttons() need not follow the layout, which varies with the platform style, so
    // it is sorted by position.
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        // Global coordinates give all buttons a common origin, whichever widget is their parent.
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList texts;
    for (QAbstractButton* button : buttons)
        texts.append(button->text());
    box.hide();
    return texts;
}

// Gives nullptr if no button carries the text; callers have to check before clicking.
QAbstractButton* ButtonWithText(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

TEST(QtMessageBox, ShowsChineseButtonsInWindowsOrder) {
    struct Case {
        int style;
        QStringList texts;
    };
    const Case cases[] = {
        {vbOKOnly, {QStringLiteral("确定")}},
        {vbOKCancel, {QStringLiteral("确定"), QStringLiteral("取消")}},
        {vbAbortRetryIgnore, {QStringLiteral("中止"), QStringLiteral("重试"), QStringLiteral("忽略")}},
        {vbYesNoCancel, {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")}},
        {vbYesNo, {QStringLiteral("是"), QStringLiteral("否")}},
        {vbRetryCancel, {QStringLiteral("重试"), QStringLiteral("取消")}},
    };
    for (const Case& c : cases) {
        // The request holds the text, the style and the caption, in that order.
        const auto box = BuildMessageBox({QStringLiteral("文本"), c.style, QStringLiteral("标题")});
        EXPECT_EQ(TextsLeftToRight(*box), c.texts) << c.style;
    }
}

TEST(QtMessageBox, CarriesCaptionTextIconDefaultAndEscape) {
    const int style = vbYesNoCancel | vbQuestion | vbDefaultButton2;
    // Both a lone CR and a CR LF pair must come out as one LF. The <b> is there to show that the
    // text is not read as markup.
    const auto box = BuildMessageBox({QStringLiteral("第一行\r第二行\r\n第三行 <b>"), style, QStringLiteral("合同管理")});
    EXPECT_EQ(box->windowTitle(), QStringLiteral("合同管理"));
    EXPECT_EQ(box->text(), QStringLiteral("第一行\n第二行\n第三行 <b>")) << "a lone CR breaks the line, as on Windows";
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("否"));
    ASSERT_NE(box->escapeButton(), nullptr);
    // The default button and the Escape button are separate: vbDefaultButton2 makes No the default
    // while Escape still means Cancel.
    EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("取消"));

    const auto yesNo = BuildMessageBox({QStringLiteral("?"), vbYesNo | vbExclamation, QString()});
    // vbExclamation corresponds to Qt's Warning icon.
    EXPECT_EQ(yesNo->icon(), QMessageBox::Warning);
    EXPECT_EQ(yesNo->escapeButton(), nullptr) << "Yes/No must be answered";
}

TEST(QtMessageBox, AnswersTheResultOfTheClickedButton) {
    const int style = vbAbortRetryIgnore | vbCritical;
    // The first element names the pair type; the other two brace lists take it over.
    for (const auto& [text, result] : {std::pair{"中止", vbAbort}, {"重试", vbRetry}, {"忽略", vbIgnore}}) {
        // A new box for each answer, since a box remembers which button was clicked.
        const auto box = BuildMessageBox({QStringLiteral("磁盘错误"), style, QString()});
        QAbstractButton* button = ButtonWithText(*box, QString::fromUtf8(text));
        ASSERT_NE(button, nullptr) << text;
        // click() works on a box that was not shown, so the answer can be read without an event
        // loop.
        button->click();
        EXPECT_EQ(MessageBoxAnswer(*box, style), result) << text;
    }
    const auto unanswered = BuildMessageBox({QStringLiteral("?"), vbYesNoCancel, QString()});
    // With no button clicked the back-out result applies, which is Cancel for this button set.
    EXPECT_EQ(MessageBoxAnswer(*unanswered, vbYesNoCancel), vbCancel);
}

TEST(QtInputDialog, ShowsPromptTitleDefaultAndChineseButtons) {
    const auto dialog = BuildInputDialog({QStringLiteral("请输入名称:"), QStringLiteral("新建"), QStringLiteral("默认")});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新建"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("请输入名称:"));
    EXPECT_EQ(dialog->textValue(), QStringLiteral("默认"));
    // Set explicitly, as Qt would otherwise supply its own button texts.
    EXPECT_EQ(dialog->okButtonText(), QStringLiteral("确定"));
    EXPECT_EQ(dialog->cancelButtonText(), QStringLiteral("取消"));
}

TEST(QtFileDialog, TakesTitleFilterFolderNameAndExtension) {
    QTemporaryDir dir;
    FileDialogRequest request;
    request.mode = FileDialogMode::Save;
    request.title = QStringLiteral("另存为...");
    request.filter = QStringLiteral("电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*");
    // Upper case on purpose: the suffix must be passed on exactly as given.
    request.defaultExtension = QStringLiteral("XLS");
    request.initialFolder = dir.path();
    request.fileName = QStringLiteral("报表.xls");
    const auto save = BuildFileDialog(request);
    EXPECT_EQ(save->windowTitle(), QStringLiteral("另存为..."));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(save->nameFilters(),
              (QStringList{QStringLiteral("电子表格文件(*.xls) (*.xls)"), QStringLiteral("所有文件(*.*) (*)")}));
    // The descriptions already contain their pattern. Without this option the user could see it
    // twice, as in "(*.xls) (*.xls)".
    EXPECT_TRUE(save->testOption(QFileDialog::HideNameFilterDetails));
    EXPECT_EQ(save->defaultSuffix(), QStringLiteral("XLS"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link and then has two spellings.
    EXPECT_EQ(QDir(save->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(save->labelText(QFileDialog::Reject), QStringLiteral("取消"));

    // The request is reused with its other fields unchanged, so the differences below come from
    // mode and multiSelect alone.
    request.mode = FileDialogMode::Open;
    request.multiSelect = true;
    const auto open = BuildFileDialog(request);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    // ExistingFiles allows several files and ExistingFile just one; both refuse names that do not
    // exist, unlike AnyFile for saving.
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFiles);
    request.multiSelect = false;
    EXPECT_EQ(BuildFileDialog(request)->fileMode(), QFileDialog::ExistingFile);

    const auto folder = BuildFolderDialog({QStringLiteral("选择备份文件夹"), dir.path()});
    EXPECT_EQ(folder->windowTitle(), QStringLiteral("选择备份文件夹"));
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(QDir(folder->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
}

TEST(QtDialogUi, NeverWaitsWhereNoOneCanAnswer) {
    // The tests run on the offscreen platform: the dialogs back out at once.
    QtDialogUi ui;
    // The answer follows the button set: backing out of Yes/No means No, and out of a box with OK
    // alone it means OK.
    EXPECT_EQ(ui.ShowMessageBox({QStringLiteral("删除吗?"), vbYesNo, QString()}), vbNo);
    EXPECT_EQ(ui.ShowMessageBox({QStringLiteral("完成"), vbOKOnly, QString()}), vbOK);
    // The result is empty and not the default text "x", so a caller can tell backing out from an
    // accepted default.
    EXPECT_EQ(ui.AskText({QStringLiteral("名称"), QString(), QStringLiteral("x")}), std::nullopt);
    EXPECT_EQ(ui.AskFiles({}), std::nullopt);
    EXPECT_EQ(ui.AskFolder({}), std::nullopt);
}

} // namespace qtdialogstests
