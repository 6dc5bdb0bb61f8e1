/*
 * Makes opening the designer and import/export windows throw, then runs five commands of three
 * dictionary windows and compares what each leaves in the error log. All three windows are set up
 * before the first command: two live on the stack, the third is found among the open windows after
 * a menu pick. A table then pairs a command with the owner and procedure its log line must name,
 * or with an empty text where nothing may be logged.
 */
#include "dictionaries/dlgImpSet.h"
#include "dictionaries/dlgTypeSet.h"
#include "dictionaries/dlgTypeSetEx.h"

#include "core/Connections.h"
#include "platform/base/AppError.h"
#include "shell/frmMain.h"
#include "support/ErrorLogWatch.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "windows/WindowRegistry.h"

#include <functional>

namespace dictionaryfailedcommandtests {

// A command of a dictionary window that fails leaves one error-log line
// naming the window and the procedure that ran it; the salary import's menu passes its failures over, since its
// marks live only in its grid.
namespace {

using testsupport::MainWindowSession;

class DictionaryFailedCommands : public testsupport::MainWindowOnEngines {};

TEST_P(DictionaryFailedCommands, AFailingCommandIsLoggedUnderItsWindowAndProcedure) {
    // Every window these commands open fails to open.
    const auto refuse = [](const shell::WindowRequest&) -> bool {
        throw platform::AppError(5, QStringLiteral("窗口打不开"));
    };
    shell::RegisterWindowOpener(shell::WindowKind::Designer, refuse);
    shell::RegisterWindowOpener(shell::WindowKind::ImportExport, refuse);

    dlgTypeSet editor(&session->Window());
    editor.Init(QStringLiteral("308K"), core::gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), false);
    ASSERT_TRUE(editor.Form_Load());
    ASSERT_TRUE(session->Pick(1303));
    auto* sets = MainWindowSession::OpenWindowOf<dlgTypeSetEx>(QStringLiteral("dlgTypeSetEx"));
    ASSERT_NE(sets, nullptr) << MainWindowSession::OpenWindowNames().join(QLatin1Char(',')).toStdString();
    dlgImpSet import(&session->Window());
    import.Init(8003);
    import.Form_Load();

    struct Case {
        const char* name;
        std::function<void()> run;
        QString logged; // owner and procedure; empty when the failure is passed over
    };
    // The dot after the owner keeps a dlgTypeSet case from matching a line of dlgTypeSetEx, and
    // the open parenthesis marks the end of the procedure's name.
    const Case cases[] = {
        {"type lists: column designer from the menu", [&] { editor.WinCmdMsg(Of(TypeSetCommand::GridColumns)); },
         QStringLiteral("dlgTypeSet.WinCmdMsg(")},
        {"type lists: export button", [&] { editor.tbrTop_ButtonClick(QStringLiteral("Export")); },
         QStringLiteral("dlgTypeSet.tbrTop_ButtonClick(")},
        {"category sets: column designer from the menu", [&] { sets->WinCmdMsg(Of(CategorySetCommand::ItemColumns)); },
         QStringLiteral("dlgTypeSetEx.WinCmdMsg(")},
        {"category sets: item export button", [&] { sets->tbrTop_ButtonClick(QStringLiteral("Export")); },
         QStringLiteral("dlgTypeSetEx.tbrTop_ButtonClick(")},
        {"salary import: column designer from the menu", [&] { import.WinCmdMsg(4); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh watch per case, so the count of exactly one line belongs to the command just
        // run.
        testsupport::ErrorLogWatch log;
        c.run();
        const QStringList lines = log.Lines();
        // With nothing to log the case ends here, as there is no first line to look into.
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.first().contains(c.logged)) << lines.first().toStdString();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("窗口打不开"))) << lines.first().toStdString();
    }
    // This window was opened through the main window, so unlike the two on the stack it has to be
    // closed by hand.
    sets->close();
}

QV_ON_BOTH_ENGINES(Dictionaries, DictionaryFailedCommands);

} // namespace
} // namespace dictionaryfailedcommandtests
