/*
 * Drives the group picker through its toolbar and double click, and checks which group reaches the
 * receiver. The dialog is set up with Init and SetAllRight before Form_Load, which fills the tree
 * according to the user's scope. The scope is applied twice, when groups are shown and again when
 * one is picked, because a shown or added node may still lie outside it. A refused pick leaves the
 * dialog unaccepted and the receiver uncalled.
 */
#include "GroupTreeFixture.h"

#include "controls/ControlSources.h"
#include "controls/dlgTree.h"
#include "core/Edition.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/SecurityEnvironment.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

namespace grouptreetests {

using platform::tree::Node;

// Records a pick as code, text and ID joined by bars. Group 1 without a code gives "|所有|1".
struct Receiver : GroupPickReceiver {
    QStringList calls;
    void SetControlText(const QString& sCode, const QString& sText, long& lID) override {
        calls << sCode + '|' + sText + '|' + QString::number(lID);
    }
};

class dlgTreeTest : public GroupTreeFixture {
protected:
    // The sources are global and may hold functions that refer to a test's local variables, so
    // they are removed before the next test runs.
    void TearDown() override {
        security::ResetSecurityEnvironment();
        controls::ResetControlSources();
        GroupTreeFixture::TearDown();
    }
    // Opens the picker on a table with the all-groups flag.
    void Open(const QString& table, long currentID, long allRight) {
        // Form_Load comes last, since it uses the table, current group and right set by the two
        // calls before it.
        picker.Init(db, &receiver, table, 12, currentID, QString());
        picker.SetAllRight(allRight);
        picker.Form_Load();
    }
    // The user may see only these customer groups ("|1|2|").
    void LimitCustomerGroups(const QString& ids) {
        // The scope is a list of IDs with a bar on both sides of each, stored under a role number
        // offset by the program's own ID.
        Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (0, %1, '%2')")
                 .arg(120000 + core::gSoftID)
                 .arg(ids));
    }
    void Select(const QString& key) { picker.treeGroup->Nodes().Item(key).SetSelected(true); }
    // Lists nodes in the order of the collection, which is not the order seen on screen: nodes
    // read later stand at the end. The collection counts from 1, and a key ending in "\rT" is the
    // placeholder of an unread group, shown as +.
    QString PickerOutline() {
        QStringList keys;
        for (int i = 1; i <= picker.treeGroup->Nodes().Count(); ++i) {
            const QString key = picker.treeGroup->Nodes().Item(i).Key();
            keys << (key.endsWith("\rT") ? "+" : key);
        }
        return keys.join(',');
    }

    Receiver receiver;
    dlgTree picker;
};

TEST_F(dlgTreeTest, WithEveryGroupAllowedAnyNodeIsPickedAndHandedBack) {
    Open(kTable, 0, 1);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("树形选择"));
    EXPECT_EQ(PickerOutline(), "1K,+");
    EXPECT_FALSE(picker.treeGroup->Nodes().Item("1K").Expanded());
    EXPECT_TRUE(picker.treeGroup->SelectedItem().IsNothing());

    Select("1K");
    // The key is written in lower case here and as Sel elsewhere; both must pick.
    picker.tbrGroup_ButtonClick("sel");
    EXPECT_EQ(receiver.calls, QStringList{QStringLiteral("|所有|1")});
    EXPECT_EQ(picker.GroupID(), 1);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

// The buttons take the shared toolbar pictures of their keys when the
// dialog opens.
TEST_F(dlgTreeTest, TheToolbarButtonsTakeTheSharedPicturesOfTheirKeys) {
    QStringList keys;
    // The third source receives the whole toolbar, so the names collected also show which buttons
    // were offered for a picture, and in which order.
    controls::SetControlSources({nullptr, nullptr, [&keys](QToolBar& toolbar) {
                                     for (QAction* action : toolbar.actions()) {
                                         keys << action->objectName();
                                         QPixmap picture(16, 16);
                                         picture.fill(Qt::red);
                                         action->setIcon(QIcon(picture));
                                     }
                                 }});
    Open(kTable, 0, 1);
    EXPECT_EQ(keys, (QStringList{"GroupAdd", "GroupAddChild", "GroupEdit", "GroupDel", "Sel", "Exit"}));
    for (const char* caption : {"选择", "退出"}) {
        QAction* button = nullptr;
        for (QAction* action : picker.tbrGroup->actions())
            if (action->text() == QString::fromUtf8(caption))
                button = action;
        ASSERT_NE(button, nullptr) << caption;
        EXPECT_TRUE(button->isVisible()) << caption;
        EXPECT_FALSE(button->icon().isNull()) << caption;
    }
}

TEST_F(dlgTreeTest, OpensOnTheCurrentGroupAndReadsLevelsOnExpand) {
    Open(kTable, 6, 0);
    EXPECT_EQ(picker.treeGroup->SelectedItem().Key(), "6K");
    // Opening on 6 reads the levels below 1 and 3. The + is the unread content of 2K.
    EXPECT_EQ(PickerOutline(), "1K,2K,+,3K,7K,6K");
    picker.treeGroup->Nodes().Item("2K").SetExpanded(true);
    // The placeholder gives way to 4K and 5K, which are appended after 6K.
    EXPECT_EQ(PickerOutline(), "1K,2K,3K,7K,6K,4K,5K");
    // Expanding 2K left the selection on 6K, so the double click picks 北京.
    picker.treeGroup_DblClick();
    EXPECT_EQ(receiver.calls, QStringList{QStringLiteral("|北京|6")});
}

TEST_F(dlgTreeTest, TheUsersScopeLimitsWhatIsShownAndPicked) {
    Exec("Insert Into Pub_CusGroup (ID, ParentID, Name, OrderNo) Values (15, 2, '宁波', 3)");
    // 15 contains the digit 5, so a scope check by plain text search would wrongly let group 5
    // through. The bars keep the two apart.
    LimitCustomerGroups("|1|2|15|");
    Open(kTable, 0, 0);
    picker.treeGroup->Nodes().Item("1K").SetExpanded(true);
    picker.treeGroup->Nodes().Item("2K").SetExpanded(true);
    EXPECT_EQ(PickerOutline(), "1K,2K,15K");

    // A group outside the scope (5 while 15 is listed) is refused and the dialog stays.
    Node outside = picker.treeGroup->Nodes().Add("2K", platform::tree::tvwChild, "5K", QStringLiteral("杭州"));
    outside.SetSelected(true);
    ui.AnswerMsgBox(platform::ui::vbOK);
    picker.tbrGroup_ButtonClick("Sel");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown().at(0).text, QStringLiteral("用户无法操作分组[杭州],请选择该分组子节点，重试！"));
    EXPECT_EQ(ui.Shown().at(0).style, platform::ui::vbExclamation);
    EXPECT_TRUE(receiver.calls.isEmpty());
    EXPECT_EQ(picker.result(), 0);

    Select("15K");
    picker.tbrGroup_ButtonClick("Sel");
    EXPECT_EQ(receiver.calls, QStringList{QStringLiteral("|宁波|15")});
}

// A scope that cannot be read would show and let pick every group: the
// dialog shows none and takes no pick, and says why in the log.
TEST_F(dlgTreeTest, AScopeThatCannotBeReadShowsNoGroupsAndTakesNoPick) {
    // Without its table the permission query fails, which differs from a scope that was read and
    // is empty.
    Exec("Drop Table Sys_Permission");
    Open(kTable, 6, 0);
    EXPECT_EQ(picker.treeGroup->Nodes().Count(), 0);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Form_Load"))) << LogText().toStdString();

    // The tree is empty, so a node is added by hand to give the pick a selection. The refusal then
    // comes from the unread scope and not from a missing selection.
    picker.treeGroup->Nodes().Add(QStringLiteral("1K"), QStringLiteral("所有")).SetSelected(true);
    picker.tbrGroup_ButtonClick("Sel");
    EXPECT_TRUE(receiver.calls.isEmpty());
    EXPECT_EQ(picker.result(), 0);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Pick"))) << LogText().toStdString();
    // Unlike a group outside the scope, this refusal is only logged.
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(dlgTreeTest, APickWithNothingSelected) {
    Exec("Delete From Pub_CusGroup");
    Open(kTable, 0, 1);
    picker.treeGroup_DblClick();
    // With every group allowed, an empty selection is handed back as empty texts and ID 0.
    EXPECT_EQ(receiver.calls, QStringList{"||0"});

    LimitCustomerGroups("|1|");
    dlgTree limited;
    limited.Init(db, &receiver, kTable, 12, 0);
    limited.SetAllRight(0);
    limited.Form_Load();
    ui.AnswerMsgBox(platform::ui::vbOK);
    limited.treeGroup_DblClick();
    // Under a limited scope the same empty selection is refused, and the message carries an empty
    // name between its brackets.
    EXPECT_EQ(ui.Shown().at(0).text, QStringLiteral("用户无法操作分组[],请选择该分组子节点，重试！"));
    // The one call is still that of the first dialog.
    EXPECT_EQ(receiver.calls.size(), 1);
}

TEST_F(dlgTreeTest, ADepartmentsAncestorsAreShownButNotPicked) {
    RefuseRight(1811, 5); // may not see other departments
    security::SetSecurityEnvironment({{}, [] { return QStringLiteral("业务部"); }, {}, {}});
    Open("Sys_UGroup", 3, 0);
    // The user's department is 3. Its parent 1 is shown so that 3 has a place in the tree,
    // although 1 itself may not be picked.
    EXPECT_EQ(PickerOutline(), "1K,3K");
    EXPECT_EQ(picker.treeGroup->SelectedItem().Key(), "3K");

    Select("1K");
    ui.AnswerMsgBox(platform::ui::vbOK);
    picker.tbrGroup_ButtonClick("Sel");
    EXPECT_EQ(ui.Shown().size(), 1u);
    Select("3K");
    picker.tbrGroup_ButtonClick("Sel");
    EXPECT_EQ(receiver.calls, QStringList{QStringLiteral("|业务部|3")});
}

TEST_F(dlgTreeTest, ExitAndTheCloseBoxHandNothingBack) {
    Open(kTable, 0, 1);
    Select("1K");
    picker.tbrGroup_ButtonClick("Exit");
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    // A button other than the pick button must not reach the receiver either.
    picker.tbrGroup_ButtonClick("GroupDel");
    picker.close();
    EXPECT_TRUE(receiver.calls.isEmpty());
}

} // namespace grouptreetests
