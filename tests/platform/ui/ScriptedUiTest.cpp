/*
 * Lets code that asks the user through the ordinary dialog functions run with nobody at the
 * screen, and checks what it asked. A test creates a ScriptedUi, queues answers on it, calls
 * functions such as MsgBox or OpenFileDialog, and then reads the recorded dialogs and the list of
 * script problems. The two sides meet in the active user interface, which a ScriptedUi takes over
 * while it lives and gives back at its end, so it has to exist before the first dialog call.
 */
#include "platform/ui/DialogOwner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedUi.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace scripteduitests {

using namespace platform::ui;

TEST(ScriptedUi, AnswersMessageBoxesInOrderAndRecordsWhatWasShown) {
    ScriptedUi ui;
    SetApplicationTitle(QStringLiteral("QV合同管理"));
    // Answers are used up in the order they are queued, so the first box below gets vbYes and the
    // second vbCancel.
    ui.AnswerMsgBox(vbYes).AnswerMsgBox(vbCancel);

    EXPECT_EQ(MsgBox(QStringLiteral("确定要删除吗?"), vbYesNo | vbQuestion), vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("保存修改吗?"), vbYesNoCancel, QStringLiteral("提示")), vbCancel);

    // An ASSERT rather than an EXPECT, because the lines below index into the list and must not
    // run when it is shorter.
    ASSERT_EQ(ui.Shown().size(), 2u);
    const ShownDialog& first = ui.Shown()[0];
    EXPECT_EQ(first.kind, DialogKind::MessageBox);
    EXPECT_EQ(first.text, QStringLiteral("确定要删除吗?"));
    EXPECT_EQ(first.caption, QStringLiteral("QV合同管理")) << "no caption shows the application title";
    EXPECT_EQ(first.style, vbYesNo | vbQuestion);
    EXPECT_EQ(ui.Shown()[1].caption, QStringLiteral("提示"));
    EXPECT_EQ(ui.Messages(), (QStringList{QStringLiteral("确定要删除吗?"), QStringLiteral("保存修改吗?")}));
    // The report is empty only when no dialog lacked an answer and no queued answer was left over.
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

TEST(ScriptedUi, UnexpectedDialogsBackOutAndAreReported) {
    ScriptedUi ui;
    // Without a queued answer a box returns the button that changes least: No for yes/no, Cancel
    // where there is one, Abort for abort/retry/ignore, and OK when it stands alone.
    EXPECT_EQ(MsgBox(QStringLiteral("覆盖吗?"), vbYesNo), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("继续吗?"), vbOKCancel), vbCancel);
    EXPECT_EQ(MsgBox(QStringLiteral("磁盘错误"), vbAbortRetryIgnore), vbAbort);
    EXPECT_EQ(MsgBox(QStringLiteral("完成")), vbOK);
    // InputBox returns a plain string, so backing out can only show as an empty one; the file and
    // folder dialogs return an optional and give nullopt.
    EXPECT_EQ(InputBox(QStringLiteral("名称")), QString());
    EXPECT_EQ(OpenFileDialog({}), std::nullopt);
    EXPECT_EQ(SaveFileDialog({}), std::nullopt);
    EXPECT_EQ(BrowseForFolder(), std::nullopt);

    ASSERT_EQ(ui.Shown().size(), 8u);
    for (const ShownDialog& shown : ui.Shown())
        EXPECT_FALSE(shown.answeredByScript);
    // The report holds one line per problem in the order of the calls, so eight unanswered dialogs
    // give eight lines and the first names the first question.
    const QStringList problems = ui.ScriptProblems().split(QLatin1Char('\n'));
    EXPECT_EQ(problems.size(), 8);
    EXPECT_TRUE(problems.front().contains(QStringLiteral("覆盖吗?"))) << problems.front().toStdString();
}

TEST(ScriptedUi, ReportsAnswersThatDoNotFitOrAreLeftOver) {
    ScriptedUi ui;
    ui.AnswerMsgBox(vbRetry).AnswerMsgBox(vbOK).AnswerInput(QStringLiteral("x")).CancelFolder();
    // An answer the box has no button for is still returned as scripted. The mismatch, vbRetry (4)
    // on a yes/no box, appears only in the report, so a test has to read ScriptProblems to notice
    // it.
    EXPECT_EQ(MsgBox(QStringLiteral("删除吗?"), vbYesNo), vbRetry);
    const QString problems = ui.ScriptProblems();
    EXPECT_TRUE(problems.contains(QStringLiteral("answer 4 is no button"))) << problems.toStdString();
    // Two message box answers were queued and one box was shown, which leaves one; the input and
    // folder answers were not asked for at all.
    EXPECT_TRUE(problems.contains(QStringLiteral("1 unused message box"))) << problems.toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("1 unused input box"))) << problems.toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("1 unused folder dialog"))) << problems.toStdString();

    // Reset drops the unused answers together with the record and the problems; otherwise the
    // three leftovers would be reported again.
    ui.Reset();
    EXPECT_EQ(ui.ScriptProblems(), QString());
    EXPECT_TRUE(ui.Shown().empty());
}

TEST(ScriptedUi, InputBoxGivesTheTextOrNothingOnCancel) {
    ScriptedUi ui;
    // InputBox and InputText draw on the same queue: the text goes to the first call, the two
    // cancels to the second and third, and the empty text to the last.
    ui.AnswerInput(QStringLiteral("北京分公司")).CancelInput().CancelInput().AnswerInput(QString());
    EXPECT_EQ(InputBox(QStringLiteral("请输入名称"), QStringLiteral("新建"), QStringLiteral("默认")),
              QStringLiteral("北京分公司"));
    EXPECT_EQ(InputBox(QStringLiteral("请输入名称")), QString());
    // InputText keeps apart what InputBox merges: a cancel is nullopt, while an empty text that
    // was confirmed is an empty string.
    EXPECT_EQ(InputText(QStringLiteral("请输入名称")), std::nullopt);
    EXPECT_EQ(InputText(QStringLiteral("请输入名称")), QString()) << "an empty answer is no cancel";

    const ShownDialog& first = ui.Shown().front();
    EXPECT_EQ(first.kind, DialogKind::InputBox);
    EXPECT_EQ(first.text, QStringLiteral("请输入名称"));
    EXPECT_EQ(first.caption, QStringLiteral("新建"));
    EXPECT_EQ(first.defaultText, QStringLiteral("默认"));
}

TEST(ScriptedUi, FileAndFolderDialogsRecordTheirSetUp) {
    ScriptedUi ui;
    ui.AnswerOpenFiles({QStringLiteral("/d/a.bak"), QStringLiteral("/d/b.bak")})
        .AnswerSaveFile(QStringLiteral("/out/报表.xls"))
        .CancelSaveFile()
        .AnswerFolder(QStringLiteral("/backup"));

    FileDialogRequest open;
    open.title = QStringLiteral("选用备份文件");
    open.filter = QStringLiteral("备份文件(*.bak)|*.bak|所有文件(*.*)|*.*");
    open.defaultExtension = QStringLiteral("bak");
    open.initialFolder = QStringLiteral("/d");
    open.multiSelect = true;
    EXPECT_EQ(OpenFileDialog(open), (QStringList{QStringLiteral("/d/a.bak"), QStringLiteral("/d/b.bak")}));

    FileDialogRequest save;
    save.fileName = QStringLiteral("报表.xls");
    EXPECT_EQ(SaveFileDialog(save), QStringLiteral("/out/报表.xls"));
    // The second call meets the queued cancel. It is recorded all the same, which is why two save
    // dialogs are counted below.
    EXPECT_EQ(SaveFileDialog(save), std::nullopt);
    EXPECT_EQ(BrowseForFolder(QString(), QStringLiteral("/home")), QStringLiteral("/backup"));

    // The record follows the calls: index 0 is the open dialog, 1 and 2 are the save dialogs and 3
    // is the folder dialog.
    const ShownDialog& shownOpen = ui.Shown()[0];
    EXPECT_EQ(shownOpen.kind, DialogKind::OpenFile);
    EXPECT_EQ(shownOpen.caption, QStringLiteral("选用备份文件"));
    EXPECT_EQ(shownOpen.filter, open.filter);
    EXPECT_EQ(shownOpen.defaultExtension, QStringLiteral("bak"));
    EXPECT_EQ(shownOpen.initialFolder, QStringLiteral("/d"));
    EXPECT_TRUE(shownOpen.multiSelect);
    const ShownDialog& shownSave = ui.Shown()[1];
    EXPECT_EQ(shownSave.kind, DialogKind::SaveFile);
    EXPECT_EQ(shownSave.caption, QStringLiteral("另存为")) << "an empty title gets the dialog's own";
    // The proposed file name is recorded in the same field as the default text of an input box.
    EXPECT_EQ(shownSave.defaultText, QStringLiteral("报表.xls"));
    EXPECT_EQ(ui.Shown()[3].caption, QStringLiteral("浏览文件夹"));
    EXPECT_EQ(ui.Shown()[3].initialFolder, QStringLiteral("/home"));
    EXPECT_EQ(ui.ShownOf(DialogKind::SaveFile).size(), 2u);
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

TEST(ScriptedUi, ShellActionsAreRecordedNotRun) {
    ScriptedUi ui;
    EXPECT_TRUE(ShellOpen(QStringLiteral("  http://www.example.com  ")));
    EXPECT_TRUE(StartProgram(QStringLiteral("/prog/绿化.bat"), {QStringLiteral("/s")}, QStringLiteral("/prog")));
    // The setting acts on later calls; the two actions above have already returned true. The
    // failing one is still recorded, so three entries follow.
    ui.SetShellActionsSucceed(false);
    EXPECT_FALSE(ShellOpen(QStringLiteral("/prog/说明.txt")));

    ASSERT_EQ(ui.Shown().size(), 3u);
    EXPECT_EQ(ui.Shown()[0].kind, DialogKind::ShellOpen);
    EXPECT_EQ(ui.Shown()[0].text, QStringLiteral("http://www.example.com")) << "blanks around the target dropped";
    EXPECT_EQ(ui.Shown()[1].kind, DialogKind::StartProgram);
    EXPECT_EQ(ui.Shown()[1].text, QStringLiteral("/prog/绿化.bat"));
    EXPECT_EQ(ui.Shown()[1].arguments, QStringList{QStringLiteral("/s")});
    EXPECT_EQ(ui.Shown()[1].initialFolder, QStringLiteral("/prog"));
    EXPECT_EQ(ui.ScriptProblems(), QString()) << "shell actions need no answers";
}

TEST(ScriptedUi, InstallsItselfForItsScopeAndRestoresWhatWasBefore) {
    ScriptedUi outer;
    SetApplicationTitle(QStringLiteral("外层"));
    {
        ScriptedUi inner;
        SetApplicationTitle(QStringLiteral("内层"));
        MsgBox(QStringLiteral("里面"));
        // Compared by address, since the active interface must be this very object and not merely
        // an equal one.
        EXPECT_EQ(&ActiveUi(), &inner);
        ASSERT_EQ(inner.Shown().size(), 1u);
        EXPECT_EQ(inner.Shown()[0].caption, QStringLiteral("内层"));
    }
    // The end of the inner scope gives back both the interface and the application title that were
    // in force before it.
    EXPECT_EQ(&ActiveUi(), &outer);
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("外层"));
    MsgBox(QStringLiteral("外面"));
    // The box shown in the inner scope went to the inner record alone, so the outer one holds a
    // single message.
    EXPECT_EQ(outer.Messages(), QStringList{QStringLiteral("外面")});
}

// Start-up names its first window; while it shows and no window is active,
// every box opens over it. Hidden (a double-click closes the splash early)
// or no longer named, it owns nothing.
TEST(ScriptedUi, RecordsTheWindowABoxOpensOver) {
    ScriptedUi ui;
    QWidget splash;
    splash.setObjectName(QStringLiteral("frmSplash"));
    // An active window would take part in choosing the owner, and the results below would no
    // longer depend on the splash alone.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    {
        const ScopedStartupWindow startup(&splash);
        MsgBox(QStringLiteral("隐藏时"));
        splash.show();
        MsgBox(QStringLiteral("显示时"));
        splash.close();
        MsgBox(QStringLiteral("关闭后"));
        // Shown again so that the last box meets a visible window that is no longer named. Its
        // empty owner then comes from the end of the scope and not from the window being hidden.
        splash.show();
    }
    MsgBox(QStringLiteral("启动后"));
    QStringList owners;
    for (const ShownDialog& shown : ui.Shown())
        owners << shown.owner;
    EXPECT_EQ(owners, (QStringList{QString(), QStringLiteral("frmSplash"), QString(), QString()}));
}

} // namespace scripteduitests
