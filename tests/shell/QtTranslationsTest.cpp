/*
 * Installs Qt's Chinese translation and reads back what message boxes, a text field's menu and the
 * file dialog then show. The fixture installs it before each test, and a failure there stops the
 * test. The translation belongs to the whole application, so the test that takes it away also has
 * to put it back.
 */
#include "shell/QtTranslations.h"

#include "UserTexts.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/QtDialogs.h"
#include "support/ErrorLogWatch.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using shelltest::HasNoEnglish;

// "是(&Y)" reads 是 on the button.
QString Shown(QString text) {
    // Cuts the bracketed form whole and otherwise the bare "&", so "&Yes" reads "Yes".
    static const QRegularExpression kAccelerator(QStringLiteral("\\(&\\w\\)|&"));
    return text.remove(kAccelerator);
}

QStringList ButtonTexts(QMessageBox& box) {
    box.show(); // lays the buttons out; show() does not wait
    QList<QAbstractButton*> buttons = box.buttons();
    // The order of buttons() is not the order on screen, which depends on the platform's style.
    // Sorting by the global x position gives the texts from left to right, and needs the layout
    // that show() made.
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList texts;
    for (QAbstractButton* button : buttons)
        texts.append(Shown(button->text()));
    box.hide();
    return texts;
}

// Without a translation translate() gives back its source text, so "&Yes" here means that Qt
// speaks English.
QString QtYes() { return QCoreApplication::translate("QPlatformTheme", "&Yes"); }

class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shell::InstallQtTranslations()) << shell::QtTranslationsFolder().toStdString(); }
};

} // namespace

TEST_F(QtTranslationsTest, MessageBoxesAnswerInChinese) {
    using namespace platform::ui;
    struct Case {
        int style;                       // the program's own boxes
        QMessageBox::StandardButtons qt; // a box with Qt's standard buttons
        QStringList texts;
    };
    const Case cases[] = {
        {vbYesNo, QMessageBox::Yes | QMessageBox::No, {QStringLiteral("是"), QStringLiteral("否")}},
        {vbOKCancel, QMessageBox::Ok | QMessageBox::Cancel, {QStringLiteral("确定"), QStringLiteral("取消")}},
    };
    for (const Case& c : cases) {
        const auto box = BuildMessageBox({QStringLiteral("继续吗?"), c.style | vbQuestion, QStringLiteral("标题")});
        EXPECT_EQ(ButtonTexts(*box), c.texts) << c.style;
        EXPECT_TRUE(HasNoEnglish(shelltest::TextsOf(*box, QStringLiteral("消息框"))));

        QMessageBox standard(QMessageBox::Question, QStringLiteral("标题"), QStringLiteral("继续吗?"), c.qt);
        EXPECT_EQ(ButtonTexts(standard), c.texts) << "Qt's standard buttons " << c.style;
    }
}

TEST_F(QtTranslationsTest, TheTextFieldMenuAndTheFileDialogSpeakChinese) {
    QLineEdit field(QStringLiteral("合同"));
    // createStandardContextMenu() hands the menu over to the caller, so the unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    const shelltest::UserTexts entries = shelltest::MenuTexts(*menu, QStringLiteral("文本框菜单"));
    // The count matters because an empty list would also pass HasNoEnglish.
    EXPECT_GE(entries.size(), 6u) << "undo, redo, cut, copy, paste, delete, select all";
    EXPECT_TRUE(HasNoEnglish(entries));

    QTemporaryDir folder;
    platform::ui::FileDialogRequest request;
    request.title = QStringLiteral("打开");
    request.filter = QStringLiteral("所有文件(*.*)|*.*");
    request.initialFolder = folder.path();
    const auto dialog = platform::ui::BuildFileDialog(request);
    EXPECT_TRUE(HasNoEnglish(shelltest::TextsOf(*dialog, QStringLiteral("文件对话框"))));
}

TEST_F(QtTranslationsTest, WithoutTheFileQtSpeaksEnglishAndOneLineIsLogged) {
    EXPECT_NE(QtYes(), QStringLiteral("&Yes"));
    // Watching starts before the failing install, so that its log line is caught.
    const testsupport::ErrorLogWatch log;
    // Runs also when the ASSERT below leaves the test early; otherwise the application would stay
    // without its translation.
    const auto reinstall = qScopeGuard([] { shell::InstallQtTranslations(); });
    QTemporaryDir empty;
    EXPECT_FALSE(shell::InstallQtTranslations(empty.path()));
    EXPECT_EQ(QtYes(), QStringLiteral("&Yes")) << "the translation installed before is gone";
    ASSERT_EQ(log.Lines().size(), 1);
    // The line must name the full path that was tried, not just the file.
    EXPECT_TRUE(log.Lines().front().contains(empty.path() + QStringLiteral("/qtbase_zh_CN.qm"))) << log.Lines().front().toStdString();

    EXPECT_TRUE(shell::InstallQtTranslations());
    EXPECT_NE(QtYes(), QStringLiteral("&Yes"));
    EXPECT_EQ(log.Lines().size(), 1) << "a translation found logs nothing";
}
