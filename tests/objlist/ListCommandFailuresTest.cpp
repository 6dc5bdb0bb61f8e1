#include "ListTestWindows.h"
#include "support/ErrorLogWatch.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "objlist/dlgCustomer.h"

#include "platform/base/AppError.h"
#include "windows/CommandIds.h"
#include "windows/WindowRegistry.h"

#include <gtest/gtest.h>

// A command whose work fails leaves its trace where the work's own
// procedure logs it: one error-log line under the window and that
// procedure's name. The dispatcher's own steps (opening another window for
// the list) report nothing, and the window stays usable either way.
namespace {

using objlist::dlgCustomer;
using testsupport::MainWindowSession;

struct FailingCommand {
    const char* what;
    shell::Command command;
    shell::WindowKind failing; // the window the command's work opens, made to fail
    const char* logged;        // the error-log line's owner and procedure; empty: none
};

class ListCommandFailures : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, ListCommandFailures);

TEST_P(ListCommandFailures, LeaveALineUnderTheWindowAndTheProcedure) {
    const FailingCommand cases[] = {
        {"add", shell::Command::AddRecord, shell::WindowKind::InputForm, "dlgCustomer.ObjectAddDelEx"},
        {"copy and add", shell::Command::AddSimilarRecord, shell::WindowKind::InputForm, "dlgCustomer.ObjectAddDelEx"},
        {"edit", shell::Command::EditRecord, shell::WindowKind::InputForm, "dlgCustomer.ObjectAddDelEx"},
        {"navigation lists", shell::Command::NavigationSettings, shell::WindowKind::Dictionary,
         "dlgCustomer.LoadNavigate"},
        {"property tab settings", shell::Command::PropTabs, shell::WindowKind::Designer, ""},
    };
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    const int rows = listtest::DataRows(*window);
    ASSERT_GT(rows, 0);
    for (const FailingCommand& c : cases) {
        SCOPED_TRACE(c.what);
        int opened = 0;
        shell::RegisterWindowOpener(c.failing, [&opened](const shell::WindowRequest&) -> bool {
            ++opened;
            throw platform::AppError(5, QStringLiteral("窗口打不开"));
        });
        const testsupport::ErrorLogWatch log;
        window->WinCmdMsg(shell::Id(c.command));
        MainWindowSession::Settle();
        EXPECT_EQ(opened, 1) << "the command reached its window";
        const QStringList lines = log.Lines();
        if (*c.logged == '\0') {
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(lines[0].contains(QString::fromLatin1(c.logged))) << lines[0].toStdString();
            EXPECT_TRUE(lines[0].contains(QStringLiteral("窗口打不开"))) << lines[0].toStdString();
        }
        // Nothing was added or lost.
        EXPECT_EQ(listtest::DataRows(*window), rows);
        shell::UnregisterWindowOpener(c.failing);
    }
}

} // namespace
