/*
 * Runs adding, renaming, moving, loading and deleting groups on a real PostgreSQL server, and is
 * skipped where none is available. It is one continuous sequence: later steps rely on the IDs 1, 2
 * and 3 given out by the earlier adds and on the selection these leave behind. Dialogs are filled
 * in by a modal runner and message boxes are answered from a script, so nothing waits for a user.
 */
#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "controls/GroupTreeSearch.h"
#include "controls/ModalShow.h"
#include "controls/dlgInputDB.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "security/UserPermissions.h"
#include "support/PgTestDatabase.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace grouptreetests {

using platform::tree::Node;

QString Column(platform::db::DbGate11& db, const QString& sql) {
    QStringList values;
    auto rs = db.OpenRs(sql);
    // A failed query returns its error as the value, so the comparison in the test prints the
    // reason.
    if (!rs) return "failed: " + db.ErrorText();
    for (; !rs->Eof(); rs->MoveNext()) values << rs->Value(0).toString();
    return values.join(',');
}

// The same operations against the server: statements in the server's form,
// bound names, identity columns given explicit IDs.
TEST(GroupTreeServer, LoadsEditsAndMovesAGroupTable) {
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::PgTestDatabase server;
    ASSERT_TRUE(server.IsReady()) << server.ErrorText().toStdString();
    platform::db::DbGate11& db = server.Db();
    ASSERT_TRUE(db.ExecSql("Create Table TestGroup (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, ParentID int DEFAULT 0, "
                           "Code varchar(50), Name varchar(100), OrderNo int DEFAULT 0, IsHide int DEFAULT 0, "
                           "RelKey varchar(255))"))
        << db.ErrorText().toStdString();
    ASSERT_TRUE(db.ExecSql("Create Table TestItems (ID int, GroupID int, GroupName varchar(50))"));
    security::ResetPermissions();
    platform::ui::ScriptedUi ui;
    platform::tree::TreeView tree;
    // The tag names the table that the tree operations read and write.
    tree.SetTag("TestGroup");

    controls::SetModalRunner([](QDialog& dialog) {
        // A reference cast throws if some other dialog is opened, so an unexpected dialog cannot
        // pass unnoticed.
        auto& input = dynamic_cast<dlgInputDB&>(dialog);
        input.txtCode->setText("01");
        // An add opens with an empty name and gets 华东's, whose quote must survive the way into the
        // statement. A rename opens with the old name and gets 华北.
        input.txtName->setText(input.txtName->text().isEmpty() ? QStringLiteral("华东's") : QStringLiteral("华北"));
        input.cmdOK_Click();
    });
    mdlIndex::IndexAdd(tree, &db, 1); // the root
    mdlIndex::IndexAdd(tree, &db, 1); // 华东's under it
    ASSERT_TRUE(db.ExecSql("Insert Into TestItems Values (1, 2, 'x')"));
    // The second add left 2K selected, so this renames group 2 and also replaces the name x stored
    // with its item.
    mdlIndex::IndexReName(tree, &db, "TestItems");
    EXPECT_EQ(Column(db, "Select Name + '|' + RelKey From TestGroup Where ID=2"), QStringLiteral("华北|,2"));
    EXPECT_EQ(Column(db, "Select GroupName From TestItems"), QStringLiteral("华北"));

    tree.Nodes().Item("1K").SetSelected(true);
    controls::SetModalRunner([](QDialog& dialog) {
        auto& input = dynamic_cast<dlgInputDB&>(dialog);
        input.txtName->setText(QStringLiteral("华南"));
        input.cmdOK_Click();
    });
    mdlIndex::IndexAdd(tree, &db, 1);
    tree.Nodes().Item("3K").SetSelected(true);
    // Group 3 was added under 1 after 2, so moving in makes 2 its parent.
    mdlIndex::IndexMove(tree, &db, 0);
    EXPECT_EQ(Column(db, "Select ParentID From TestGroup Order By ID"), "0,1,2");

    // Emptying the tree first means that the nodes checked next come from the table, not from the
    // earlier edits.
    mdlIndex::ClearNodes(tree);
    mdlIndex::LoadIndexAll(tree, &db, Node(), 0, true, QString());
    EXPECT_EQ(tree.Nodes().Count(), 3);
    EXPECT_EQ(tree.Nodes().Item("3K").Parent().Key(), "2K");
    EXPECT_EQ(mdlIndex::GetParentIndexS(&db, 3, "TestGroup"), "2,1");

    tree.Nodes().Item("2K").SetSelected(true);
    ui.AnswerMsgBox(platform::ui::vbOK);
    // 2K still has the child 3K, so the delete is refused; once 3K is gone, two rows remain.
    mdlIndex::IndexDel(tree, &db, "TestItems", true, false);
    EXPECT_EQ(ui.Shown().back().text, QStringLiteral("不能删除此目录,请先删除该目录的子目录!\r\r"));
    tree.Nodes().Item("3K").SetSelected(true);
    ui.AnswerMsgBox(platform::ui::vbOK);
    mdlIndex::IndexDel(tree, &db, "TestItems", true, false);
    EXPECT_EQ(Column(db, "Select Count(*) From TestGroup"), "2");
    controls::ResetModalRunner();
    EXPECT_EQ(ui.ScriptProblems(), "");
}

} // namespace grouptreetests
