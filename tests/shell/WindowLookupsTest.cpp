/*
 * Checks how the program finds and unloads its open windows, first on a bare main window with an
 * MDI area, then on the real main window in a running session. The fixture's helpers create
 * documents and dialogs, and the look-ups search a freshly gathered list of loaded windows by ids
 * or by object name. Unloading is checked twice: a window must drop out of the look-ups at once,
 * and its object must be destroyed once deferred deletions are delivered.
 */
#include "FakeListDocument.h"
#include "shell/WindowLookups.h"
#include "shell/frmMain.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using testsupport::FakeListDocument;

// setCentralWidget hands the MDI area to `main`, and the dialogs from Own are its children too, so
// whatever a test leaves open is destroyed with `main`. Nothing here may delete `mdi` itself.
class WindowLookupsTest : public ::testing::Test {
protected:
    WindowLookupsTest() { main.setCentralWidget(mdi); }

    // Delete-on-close is set on the frame, not on the document. Closing the frame therefore
    // destroys both, as the document is its child.
    FakeListDocument* Open(long softID, long msgID = 0, long authState = 0) {
        auto* document = new FakeListDocument(softID, msgID, authState);
        QMdiSubWindow* frame = mdi->addSubWindow(document);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        return document;
    }
    // The dialog is never shown: having `main` as its owner is enough for it to be listed.
    QDialog* Own(const QString& name) {
        auto* dialog = new QDialog(&main);
        dialog->setObjectName(name);
        return dialog;
    }
    // Gathered anew on each call, so a look-up after an unload sees the current windows.
    std::vector<QWidget*> Windows() const { return shell::LoadedWindows(main, *mdi); }

    QMainWindow main;
    QMdiArea* mdi = new QMdiArea;
};

TEST_F(WindowLookupsTest, ListWindowsAreFoundBySoftIDOrByMessageAndApprovalState) {
    FakeListDocument* first = Open(4);
    Open(4);
    FakeListDocument* approvals = Open(9, 14139, 2);
    Own(QStringLiteral("frmDocument")); // a top-level window of that name is no list window

    EXPECT_EQ(shell::FindListDocument(Windows(), 4, 0, 0, {}), first) << "the one loaded first";
    // The message id passed is 1550, but 4139 in wParam leads to the document opened with 14139,
    // which is 10000 more. The approval state 2 has to match as well.
    EXPECT_EQ(shell::FindListDocument(Windows(), 7, 1550, 2, QStringLiteral("4139")), approvals)
        << "the grid type in wParam gives the message id";
    EXPECT_EQ(shell::FindListDocument(Windows(), 7, 1550, 1, QStringLiteral("4139")), nullptr) << "state differs";
    EXPECT_EQ(shell::FindListDocument(Windows(), 7, 14139, 2, {}), approvals);
    EXPECT_EQ(shell::FindListDocument(Windows(), 7, 0, 2, {}), nullptr) << "message id 0 matches by soft id only";
    EXPECT_EQ(shell::FindListDocument(Windows(), 7, 1550, 2, QStringLiteral("abc")), nullptr)
        << "no number in wParam: message id 1550 itself";
}

TEST_F(WindowLookupsTest, WindowsByNameAndUnloading) {
    QPointer<QWidget> document = Open(4);
    QPointer<QDialog> report = Own(QStringLiteral("frmReport"));
    QPointer<QDialog> editor = Own(QStringLiteral("dlgOrder"));
    EXPECT_EQ(shell::FindWindowByName(Windows(), QStringLiteral("frmReport")), report.data());
    EXPECT_EQ(shell::FindWindowByName(Windows(), QStringLiteral("FRMREPORT")), nullptr) << "names compare exactly";
    EXPECT_EQ(shell::FindIOWindow(Windows(), 0, 0), nullptr);

    shell::UnloadWindow(editor);
    EXPECT_EQ(shell::FindWindowByName(Windows(), QStringLiteral("dlgOrder")), nullptr);
    // The loop runs over one list gathered before the first unload, so windows closing on the way
    // do not disturb it.
    for (QWidget* window : Windows())
        shell::UnloadWindow(window);
    EXPECT_TRUE(Windows().empty());
    // No event loop runs in this test, so deletions put off with deleteLater wait until this call
    // delivers them. Without it the QPointers could still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(document.isNull() && report.isNull() && editor.isNull()) << "unloaded windows are gone";
}

// Windows of the program whoever owns them: a window owned by another
// window, one owned by a control inside a document, and one with no owner.
// A widget without an owner that was never shown is some code's helper,
// not a window of the program.
TEST_F(WindowLookupsTest, WindowsOfAnyOwnerAreFoundInLoadOrderAndUnloaded) {
    QPointer<QWidget> document = Open(4);
    QPointer<QDialog> report = Own(QStringLiteral("frmReport"));
    QPointer<QDialog> picker = new QDialog(report);
    picker->setObjectName(QStringLiteral("dlgPicker"));
    QPointer<QDialog> lookup = new QDialog(document);
    lookup->setObjectName(QStringLiteral("dlgLookup"));
    QPointer<QDialog> order = new QDialog;
    order->setObjectName(QStringLiteral("dlgOrder"));
    order->show();
    // Never shown, yet listed, because its owner is.
    QPointer<QDialog> ownedByOrder = new QDialog(order);
    ownedByOrder->setObjectName(QStringLiteral("dlgOrderPicker"));
    QWidget helper;
    helper.setObjectName(QStringLiteral("dlgHelper"));

    // Not the order of creation: `lookup` was made after `report` and `picker` but comes second,
    // right behind the document that owns it.
    const std::vector<QWidget*> expected{document, lookup, report, picker, order, ownedByOrder};
    EXPECT_EQ(Windows(), expected) << "documents, then owned windows depth first, then windows without an owner";
    EXPECT_EQ(shell::FindWindowByName(Windows(), QStringLiteral("dlgPicker")), picker.data());
    EXPECT_EQ(shell::FindWindowByName(Windows(), QStringLiteral("dlgOrder")), order.data());
    EXPECT_EQ(shell::FindWindowByName(Windows(), QStringLiteral("dlgHelper")), nullptr);

    shell::UnloadWindow(order);
    EXPECT_EQ(shell::FindWindowByName(Windows(), QStringLiteral("dlgOrderPicker")), nullptr)
        << "an unloaded window takes the windows it owns with it";
    // The list holds owners ahead of the windows they own, so `picker` is unloaded after `report`.
    // This relies on objects outliving their owner's unload until the deferred deletions below.
    for (QWidget* window : Windows())
        shell::UnloadWindow(window);
    EXPECT_TRUE(Windows().empty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(document.isNull() && report.isNull() && picker.isNull() && lookup.isNull() && order.isNull() &&
                ownedByOrder.isNull());
}

// The main window's look-ups in the running program: the bill editor is
// unloaded by name whoever owns it, and leaving the program closes every
// window, those without an owner too.
TEST(MainWindowLookups, SeeWindowsOfAnyOwnerAndCloseThemAtExit) {
    testsupport::MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    // Every dialog is shown, since one without an owner counts as a window of the program only
    // once it has been shown.
    const auto shown = [](QWidget* owner, const QString& name) {
        QPointer<QDialog> dialog = new QDialog(owner);
        dialog->setObjectName(name);
        dialog->show();
        return dialog;
    };
    QPointer<QDialog> report = shown(&window, QStringLiteral("frmReport"));
    QPointer<QDialog> picker = shown(report, QStringLiteral("dlgPicker"));
    QPointer<QDialog> order = shown(nullptr, QStringLiteral("dlgOrder"));
    QPointer<QDialog> search = shown(nullptr, QStringLiteral("dlgFindOrder"));

    EXPECT_EQ(window.GetActiveFormByName(QStringLiteral("dlgPicker")), picker.data());
    EXPECT_EQ(window.GetActiveFormByName(QStringLiteral("dlgFindOrder")), search.data());
    window.UnloadDlg(QStringLiteral("dlgOrder"));
    window.UnloadDlg(QStringLiteral("frmReport"));
    // Lets pending deletions finish before the pointers are read.
    testsupport::MainWindowSession::Settle();
    EXPECT_TRUE(order.isNull()) << "the bill editor was unloaded";
    EXPECT_FALSE(report.isNull()) << "other names stay open";

    // The answer has to be in place before Exit is picked, as no user is there to give it.
    session.Ui().AnswerMsgBox(platform::ui::vbOK);
    session.Pick(shell::Command::Exit);
    EXPECT_FALSE(window.isVisible());
    // `picker` would go with its owner `report`, but `search` has no owner, so only the exit
    // itself can have closed it.
    EXPECT_TRUE(report.isNull() && picker.isNull() && search.isNull())
        << "still open: " << session.OpenWindowNames().join('|').toStdString();
}

} // namespace
