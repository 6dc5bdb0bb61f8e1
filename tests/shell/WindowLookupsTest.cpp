#include "FakeListDocument.h"
#include "shell/WindowLookups.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using testsupport::FakeListDocument;

class WindowLookupsTest : public ::testing::Test {
protected:
    WindowLookupsTest() { main.setCentralWidget(mdi); }

    FakeListDocument* Open(long softID, long msgID = 0, long authState = 0) {
        auto* document = new FakeListDocument(softID, msgID, authState);
        QMdiSubWindow* frame = mdi->addSubWindow(document);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        return document;
    }
    QDialog* Own(const QString& name) {
        auto* dialog = new QDialog(&main);
        dialog->setObjectName(name);
        return dialog;
    }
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
    for (QWidget* window : Windows())
        shell::UnloadWindow(window);
    EXPECT_TRUE(Windows().empty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(document.isNull() && report.isNull() && editor.isNull()) << "unloaded windows are gone";
}

} // namespace
