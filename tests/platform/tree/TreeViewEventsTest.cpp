/*
 * Sends mouse, key, drag and drop events to a visible TreeView and checks which signals it raises.
 * Each test starts from the fixture's tree: 1K, opened, with the children 2K and 3K. Lambdas
 * connected to the signals write into local variables, which are compared once the input has been
 * delivered. Some steps act on the underlying QTreeWidget directly, to tell changes made in the
 * widget from changes made through the Node interface.
 */
#include "platform/tree/TreeView.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace treevieweventstests {

namespace {

using namespace platform::tree;

class TreeViewEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.resize(300, 300);
        auto nodes = tree.Nodes();
        nodes.Add("1K", "所有");
        nodes.Add("1K", tvwChild, "2K", "华东");
        nodes.Add("1K", tvwChild, "3K", "华北");
        // The children need to be on display: visualItemRect gives no usable rectangle for an item
        // inside a closed parent.
        tree.Nodes().Item("1K").SetExpanded(true);
        tree.show();
        // Input is aimed at item positions, so the window has to be on screen and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    // Gives the middle of a node's row in viewport coordinates. It knows the fixture's three nodes
    // only: a key other than 1K and 2K is taken for 3K.
    QPoint CentreOf(const QString& key) {
        QTreeWidget* widget = tree.Widget();
        QTreeWidgetItem* item = widget->topLevelItem(0);
        if (key != "1K") item = item->child(key == "2K" ? 0 : 1);
        return widget->visualItemRect(item).center();
    }
    // Item views receive mouse and drag events through their viewport, so events have to be sent
    // there rather than to the widget.
    QWidget* Viewport() { return tree.Widget()->viewport(); }

    TreeView tree;
};

TEST_F(TreeViewEventsTest, UserClicksRaiseMouseDownNodeClickAndDblClick) {
    QList<QList<int>> downs;
    QStringList clicked;
    int doubleClicks = 0;
    QObject::connect(&tree, &TreeView::MouseDown,
                     [&](int button, int shift, int x, int y) { downs << QList<int>{button, shift, x, y}; });
    QObject::connect(&tree, &TreeView::NodeClick, [&](Node node) { clicked << node.Key(); });
    QObject::connect(&tree, &TreeView::DblClick, [&] { ++doubleClicks; });

    const QPoint at = CentreOf("2K");
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    ASSERT_EQ(downs.size(), 1);
    // The left button arrives as 1 and Ctrl as 2; x and y are the viewport position clicked, the
    // same coordinates HitTest takes below.
    EXPECT_EQ(downs[0], (QList<int>{1, 2, at.x(), at.y()}));
    EXPECT_EQ(clicked, QStringList{"2K"});
    EXPECT_EQ(tree.SelectedItem().Key(), "2K");
    EXPECT_EQ(tree.HitTest(at.x(), at.y()).Key(), "2K");

    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, CentreOf("3K"));
    EXPECT_EQ(doubleClicks, 1);
}

// Moving with the arrow keys chooses the node reached, as a click does; a
// key that moves nowhere chooses nothing again.
TEST_F(TreeViewEventsTest, ArrowKeysChooseTheNodeTheyReach) {
    QStringList clicked;
    QObject::connect(&tree, &TreeView::NodeClick, [&](Node node) { clicked << node.Key(); });
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, CentreOf("1K"));
    tree.Widget()->setFocus();
    QTest::keyClick(tree.Widget(), Qt::Key_Down);
    QTest::keyClick(tree.Widget(), Qt::Key_Down);
    QTest::keyClick(tree.Widget(), Qt::Key_Down);
    QTest::keyClick(tree.Widget(), Qt::Key_Up);
    // The click gives 1K, two Downs give 2K and 3K, the third Down has nowhere to go and adds
    // nothing, and Up gives 2K: four entries from five inputs.
    EXPECT_EQ(clicked, (QStringList{"1K", "2K", "3K", "2K"}));
    EXPECT_EQ(tree.SelectedItem().Key(), "2K");
}

TEST_F(TreeViewEventsTest, WhileBusyUserInputIsIgnored) {
    QStringList clicked;
    int doubleClicks = 0;
    QObject::connect(&tree, &TreeView::NodeClick, [&](Node node) { clicked << node.Key(); });
    QObject::connect(&tree, &TreeView::DblClick, [&] { ++doubleClicks; });
    // Selecting by code raises no NodeClick: the handler is already connected, and the list is
    // still empty at the end.
    tree.Nodes().Item("3K").SetSelected(true);
    {
        // Two guards at once show that busy states may nest; the tree is free again after both
        // have gone. The input has to be sent inside this block, while they exist.
        TreeView::BusyGuard outer(tree);
        TreeView::BusyGuard inner(tree);
        EXPECT_TRUE(tree.IsBusy());
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, CentreOf("2K"));
        QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, CentreOf("2K"));
        // Up from 3K would choose 2K if the key were let through.
        QTest::keyClick(tree.Widget(), Qt::Key_Up);
    }
    EXPECT_FALSE(tree.IsBusy());
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_EQ(doubleClicks, 0);
    EXPECT_EQ(tree.SelectedItem().Key(), "3K");
}

TEST_F(TreeViewEventsTest, UserExpandAndCheckRaiseTheirEvents) {
    QStringList events;
    QObject::connect(&tree, &TreeView::Expand, [&](Node node) { events << "Expand " + node.Key(); });
    QObject::connect(&tree, &TreeView::Collapse, [&](Node node) { events << "Collapse " + node.Key(); });
    QObject::connect(&tree, &TreeView::NodeCheck, [&](Node node) {
        events << QStringLiteral("Check %1 %2").arg(node.Key()).arg(node.Checked());
    });
    // Opening and closing the item through the widget stands in for the user. The fixture left 1K
    // open, so collapsing comes first; expanding an open item would change nothing.
    QTreeWidgetItem* top = tree.Widget()->topLevelItem(0);
    tree.Widget()->collapseItem(top);
    tree.Widget()->expandItem(top);
    EXPECT_TRUE(tree.Nodes().Item("1K").Expanded());

    tree.SetCheckBoxes(true);
    tree.Nodes().Item("3K").SetChecked(true); // by code: no event
    // Changing the widget's item directly does count as user input, unlike SetChecked above. That
    // is why the list below names 2K and not 3K.
    top->child(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(events, (QStringList{"Collapse 1K", "Expand 1K", "Check 2K 1"}));
}

TEST_F(TreeViewEventsTest, DropHighlightFollowsTheNodeAndGoesWithIt) {
    Node target = tree.Nodes().Item("2K");
    tree.SetDropHighlight(target);
    EXPECT_EQ(tree.DropHighlight(), target);
    QTreeWidgetItem* item = tree.Widget()->topLevelItem(0)->child(0);
    // The highlight shows as a background set on the item. An invalid QVariant means no background
    // is set at all, which is what clearing must restore.
    EXPECT_NE(item->data(0, Qt::BackgroundRole), QVariant());
    // An empty Node takes the highlight away.
    tree.SetDropHighlight(Node());
    EXPECT_EQ(item->data(0, Qt::BackgroundRole), QVariant());
    tree.SetDropHighlight(target);
    // Removing the highlighted node must clear the highlight too, instead of leaving it on a node
    // that is gone.
    tree.Nodes().Remove(target);
    EXPECT_TRUE(tree.DropHighlight().IsNothing());
    // A point outside the viewport hits no node and gives Nothing.
    EXPECT_TRUE(tree.HitTest(-5, -5).IsNothing());
}

TEST_F(TreeViewEventsTest, DragOverAndDropCarryTheEffectTheHandlerSets) {
    tree.SetOLEDropManual(true);
    QMimeData data;
    data.setText("rows");
    // The handler hands out whatever this holds, so changing it between two events turns a refusal
    // into a permission.
    long answer = vbDropEffectNone;
    QList<int> states;
    // Starts at a value no assertion expects, so a drop that raises no signal is noticed.
    long dropped = -1;
    QObject::connect(&tree, &TreeView::OLEDragOver,
                     [&](const QMimeData* d, long& effect, int, int, int x, int y, int state) {
                         states << state;
                         if (d) {
                             EXPECT_EQ(d->text(), "rows");
                         }
                         // State 2 comes with the moves. Their x and y must suit HitTest, as a
                         // handler uses them to find the node under the pointer.
                         if (state == 2) {
                             EXPECT_EQ(tree.HitTest(x, y).Key(), "3K");
                         }
                         // The parameter is a reference: what the handler writes here decides
                         // whether the drag event is accepted and with which action.
                         effect = answer;
                     });
    QObject::connect(&tree, &TreeView::OLEDragDrop,
                     [&](const QMimeData*, long& effect, int, int, int, int) { dropped = effect; });

    const QPoint at = CentreOf("3K");
    // The drag enters first; refused there, it still follows the moves.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    // sendEvent returns after the handlers have run, so the answer in force is the one set before
    // the call.
    QCoreApplication::sendEvent(Viewport(), &enter);
    QDragMoveEvent refused(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    answer = vbDropEffectMove;
    QDragMoveEvent allowed(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Viewport(), &allowed);
    EXPECT_TRUE(allowed.isAccepted());
    // Copy and move are both on offer; the handler's vbDropEffectMove has to pick the move.
    EXPECT_EQ(allowed.dropAction(), Qt::MoveAction);

    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Viewport(), &drop);
    EXPECT_EQ(dropped, vbDropEffectMove);
    // Entering gives state 0 and each of the two moves gives 2. The drop adds no further
    // OLEDragOver.
    EXPECT_EQ(states, (QList<int>{0, 2, 2}));
}

} // namespace

} // namespace treevieweventstests
