#include "bills/frmGridDemo.h"
#include "platform/grid/GridControl.h"
#include "shell/SystemCommands.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace controlsmainwindowtests {

constexpr long kCmdSelectAll = 1064;
constexpr long kCmdCopy = 57634;
constexpr long kCmdCut = 57635;
constexpr long kCmdPaste = 57637;

// The main window's edit commands on a document window of the main window,
// the trial bill: its lines grid and its customer box.
class EditCommandsFromTheMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
        bills::ShowGridDemo(*session.Window().MdiArea());
        QMdiSubWindow* active = session.Window().MdiArea()->activeSubWindow();
        ASSERT_TRUE(active) << "the trial bill is the active window";
        bill = qobject_cast<frmGridDemo*>(active->widget());
        ASSERT_TRUE(bill);
        remarkCol = bill->grdLines().ColIndex(QStringLiteral("Remark"));
        ASSERT_GT(remarkCol, 0);
    }

    // Picks one of the edit commands from the 编辑 menu.
    void PickEdit(long commandID) { EXPECT_TRUE(session.Pick(commandID)) << commandID << " is on the 编辑 menu"; }

    platform::grid::GridControl& Lines() const { return bill->grdLines(); }
    static QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

    testsupport::MainWindowSession session;
    frmGridDemo* bill = nullptr;
    int remarkCol = 0;
};

// The grid passes its focus on to its inner view, so the focused widget is
// never the grid itself; the commands still act on the grid's current cell.
TEST_F(EditCommandsFromTheMainWindow, CutCopyPasteAndSelectAllActOnTheFocusedGrid) {
    platform::grid::GridControl& lines = Lines();
    lines.setFocus();
    ASSERT_NE(session.Window().MdiArea()->activeSubWindow()->focusWidget(), &lines);
    lines.SetTextMatrix(1, remarkCol, QStringLiteral("加急"));
    lines.Select(1, remarkCol);
    Clipboard().setText(QStringLiteral("旧内容"));

    PickEdit(kCmdCopy);
    EXPECT_EQ(Clipboard().text(), QStringLiteral("加急"));

    Clipboard().setText(QStringLiteral("旧内容"));
    PickEdit(kCmdCut);
    EXPECT_EQ(Clipboard().text(), QStringLiteral("加急"));
    EXPECT_EQ(lines.TextMatrix(1, remarkCol), QString());

    lines.Select(2, remarkCol);
    PickEdit(kCmdPaste);
    EXPECT_EQ(lines.TextMatrix(2, remarkCol), QStringLiteral("加急"));

    PickEdit(kCmdSelectAll);
    EXPECT_EQ(lines.Row(), lines.FixedRows());
    EXPECT_EQ(lines.RowSel(), lines.Rows() - 1);
    EXPECT_EQ(lines.ColSel(), lines.Cols() - 1);
}

// With a cell editor open the focus is in the editor, inside the grid: the
// commands work on the editor's selection.
TEST_F(EditCommandsFromTheMainWindow, WithACellEditorOpenTheCommandsWorkOnItsSelection) {
    platform::grid::GridControl& lines = Lines();
    lines.SetTextMatrix(1, remarkCol, QStringLiteral("明天送货"));
    lines.Select(1, remarkCol);
    lines.setFocus();
    lines.EditCell();
    auto* editor = qobject_cast<QLineEdit*>(session.Window().MdiArea()->activeSubWindow()->focusWidget());
    ASSERT_TRUE(editor && lines.isAncestorOf(editor)) << "the editor inside the grid has the focus";
    editor->setSelection(0, 2);

    PickEdit(kCmdCut);
    EXPECT_EQ(Clipboard().text(), QStringLiteral("明天"));
    EXPECT_EQ(editor->text(), QStringLiteral("送货"));

    editor->setCursorPosition(2);
    PickEdit(kCmdPaste);
    EXPECT_EQ(editor->text(), QStringLiteral("送货明天"));
}

// Cut with nothing selected puts an empty text on the clipboard and leaves
// the text box as it was.
TEST_F(EditCommandsFromTheMainWindow, CutWithNothingSelectedChangesNoText) {
    QLineEdit& customer = bill->txtCustomer();
    customer.setFocus();
    customer.setText(QStringLiteral("C001"));
    customer.setCursorPosition(1);
    PickEdit(kCmdCut);
    EXPECT_EQ(customer.text(), QStringLiteral("C001"));
    EXPECT_EQ(Clipboard().text(), QString());
}

} // namespace controlsmainwindowtests
