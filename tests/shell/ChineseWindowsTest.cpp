/*
 * Starts a main window session, logs in, and gathers the texts of the login, the main window, the
 * options window and the backup window into one list. Each window is read while it is open and
 * then left before the next step. Only at the end is the whole list searched for English, so one
 * run reports on all four windows.
 */
#include "shell/SystemCommands.h"
#include "shell/frmMain.h"
#include "shell/frmOption.h"

#include "UserTexts.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "startup/dlgBackRestore.h"
#include "startup/frmLogin.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using shelltest::UserTexts;
using testsupport::MainWindowSession;

void Append(UserTexts& texts, const UserTexts& more) { texts.insert(texts.end(), more.begin(), more.end()); }

} // namespace

// A user who reads Chinese only meets no English on the main window nor on
// the windows a new user opens first: the login, the appearance options and
// the backup. Qt's own texts (the panes' title buttons) included.
TEST(ChineseWindows, TheMainWindowAndItsFirstWindowsHaveNoEnglishText) {
    MainWindowSession session(testsupport::Engine::StandAlone, false);
    UserTexts texts;
    // The handler is set before Start() because the login is modal and appears inside that call. A
    // failed ASSERT in here leaves only the lambda, not the test.
    session.OnNextModal([&](QDialog& dialog) {
        auto* login = qobject_cast<frmLogin*>(&dialog);
        ASSERT_NE(login, nullptr) << dialog.objectName().toStdString();
        Append(texts, shelltest::TextsOf(dialog, QStringLiteral("登录")));
        MainWindowSession::PlayLogin(dialog, QStringLiteral("Admin"), QString());
    });
    ASSERT_TRUE(session.Start()) << session.ErrorText().toStdString();
    EXPECT_EQ(session.ModalsShown().value(0), QStringLiteral("frmLogin"));

    Append(texts, shelltest::TextsOf(session.Window(), QStringLiteral("主窗口")));

    ASSERT_TRUE(session.Pick(shell::Command::Scheme));
    auto* options = MainWindowSession::OpenWindowOf<frmOption>(QStringLiteral("frmOption"));
    ASSERT_NE(options, nullptr) << MainWindowSession::OpenWindowNames().join('|').toStdString();
    Append(texts, shelltest::TextsOf(*options, QStringLiteral("界面方案")));
    options->cmdCancel->click();

    session.Pick(shell::Command::Backup);
    auto* backup = MainWindowSession::OpenWindowOf<dlgBackRestore>(QStringLiteral("dlgBackRestore"));
    ASSERT_NE(backup, nullptr) << MainWindowSession::OpenWindowNames().join('|').toStdString();
    Append(texts, shelltest::TextsOf(*backup, QStringLiteral("备份")));
    backup->cmdClose_Click();
    MainWindowSession::Settle();

    // An empty list would pass the English check without proving anything, so a minimum number of
    // texts is demanded first.
    EXPECT_GT(texts.size(), 100u) << "the walk reached the menus, tool bars and buttons";
    // The user name is data rather than program wording, and is read here, after the login has
    // taken place.
    const QStringList names = {core::gUserName};
    EXPECT_TRUE(shelltest::HasNoEnglish(texts, names));
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
}
