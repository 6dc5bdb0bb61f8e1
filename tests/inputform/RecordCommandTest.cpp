/*
 * Drives the main window through a test session: it puts the equipment-test command on a toolbar,
 * picks it and works in the input form that opens. The form is modal, so what is done inside it
 * stands in a handler given to OnNextModal before the pick. The handler leaves its findings in
 * local variables, which are checked once the dialog has closed. The first test then looks for the
 * stored trial and its line in the database, the second for icons on the form's buttons.
 */
#include "support/mainwindow/MainWindowSession.h"

#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

// Adding a record as the user does: the command opens the input form of its
// record type through the window registry, the user fills it and presses
// OK, and the new record with its line is in the account set.
namespace {

using SessionEngine = testsupport::Engine;
using testsupport::MainWindowSession;

class RecordCommand : public ::testing::TestWithParam<SessionEngine> {};

// Gives -1 when the query fails or returns no row, so a failure is not mistaken for an empty
// table. It reads through the global connection, so call it only once the session is ready.
long CountOf(const QString& sql) {
    const auto rs = core::gDbAdo->OpenRs(sql);
    return rs && !rs->Eof() ? rs->Value(0).toLongLong() : -1;
}

TEST_P(RecordCommand, TheTrialCommandAddsATrialWithItsEquipmentLine) {
    if (GetParam() == SessionEngine::Network)
        QV_SKIP_WITHOUT_PG_SERVER();
    MainWindowSession session(GetParam());
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    // Taken before the command, so the check for one more trial does not depend on how many the
    // account set starts with.
    const long trials = CountOf("Select Count(*) From Equip_SYM");
    QString caption;
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        // A failed ASSERT inside the handler leaves only the handler; the test body after the pick
        // still runs.
        ASSERT_NE(form, nullptr);
        caption = dialog.windowTitle();
        form->CtrlItems()->GetItem("Name")->SetText(QStringLiteral("塔吊载荷试验"));
        form->CmdBars_Execute(shell::Id(shell::Command::PropAdd));
        platform::grid::GridControl& grid = *form->grdPage;
        // Fills the last row of the grid, so the add command above must come first to provide the
        // new line.
        grid.SetTextMatrix(grid.Rows() - 1, grid.ColIndex("ObjID"), "1001");
        form->tbrTop_ButtonClick("OK");
    });
    // The command stands in the toolbar's catalogue only: the user adds its button first.
    ASSERT_TRUE(session.AddToolbarButton(QStringLiteral("Object"), QStringLiteral("设备试验")));
    ASSERT_TRUE(session.Pick(shell::Command::EquipmentTests));
    // last() must not be called on an empty list, so the test stops here if no dialog came up.
    ASSERT_FALSE(session.ModalsShown().isEmpty());
    EXPECT_EQ(session.ModalsShown().last(), QStringLiteral("dlgInputEx"));
    EXPECT_EQ(caption, QStringLiteral("设备试验_增加"));
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << session.Ui().Messages().join('|').toStdString();
    EXPECT_EQ(CountOf("Select Count(*) From Equip_SYM"), trials + 1);
    EXPECT_EQ(CountOf("Select Count(*) From Equip_SYM Where Name='塔吊载荷试验' And BillMan='Admin'"), 1);
    // The join from PID to the trial's ID shows that the line was stored under this trial, with
    // the equipment entered in the grid.
    EXPECT_EQ(CountOf("Select Count(*) From Equip_SYD D Inner Join Equip_SYM M On D.PID=M.ID "
                      "Where M.Name='塔吊载荷试验' And D.ObjID=1001"),
              1);
}

// The form's toolbars show the program's shared pictures beside their
// captions, as the list window's toolbars do.
TEST_P(RecordCommand, TheFormsToolbarsShowTheSharedPictures) {
    if (GetParam() == SessionEngine::Network)
        QV_SKIP_WITHOUT_PG_SERVER();
    MainWindowSession session(GetParam());
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    QStringList withoutPicture;
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        // Missing icons are collected by key, so one failure names all the buttons concerned.
        for (const char* key : {"OK", "Cancel", "Design"})
            if (form->TopButton(QString::fromLatin1(key))->icon().isNull())
                withoutPicture << QString::fromLatin1(key);
        for (const char* key : {"Add", "Edit", "Delete", "Export"})
            if (form->PropButton(QString::fromLatin1(key))->icon().isNull())
                withoutPicture << QString::fromLatin1(key);
        EXPECT_EQ(form->tbrTop->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << "the captions stay";
        form->tbrTop_ButtonClick("Cancel");
    });
    ASSERT_TRUE(session.AddToolbarButton(QStringLiteral("Object"), QStringLiteral("设备试验")));
    ASSERT_TRUE(session.Pick(shell::Command::EquipmentTests));
    // The list of missing icons is also empty when the handler never ran; this check rules that
    // out.
    ASSERT_FALSE(session.ModalsShown().isEmpty());
    EXPECT_TRUE(withoutPicture.isEmpty()) << withoutPicture.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordCommand, ::testing::Values(SessionEngine::StandAlone, SessionEngine::Network),
                         [](const auto& info) { return info.param == SessionEngine::StandAlone ? "File" : "Server"; });

} // namespace
