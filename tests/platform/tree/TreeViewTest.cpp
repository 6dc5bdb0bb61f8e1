/*
 * Exercises the node collection of TreeView through code alone: placing, finding, removing,
 * opening, selecting and sorting nodes. Two orders run side by side and are compared throughout:
 * the order on screen, reached through Child and Next, and the 1-based index, which follows the
 * order of addition. Node values act as handles that stay tied to their node while indexes shift.
 * Where the display matters, the tests also look at the QTreeWidget behind the tree.
 */
#include "platform/tree/TreeView.h"

#include "platform/base/AppError.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace treeviewtests {

namespace {

using namespace platform::tree;

// The keys of the nodes as the widget shows them, depth first.
QStringList ShownKeys(TreeView& tree) {
    QStringList keys;
    // A std::function, because the lambda has to call itself for the children and an auto variable
    // cannot be used in its own initializer.
    std::function<void(const Node&)> walk = [&](const Node& node) {
        // Siblings are walked by the loop and children by recursion, so a node's whole subtree is
        // listed before its next sibling. An empty Node ends the loop.
        for (Node n = node; n; n = n.Next()) {
            keys << n.Key();
            if (n.Child()) walk(n.Child());
        }
    };
    // Item 1 need not be the first node shown, so the walk climbs to its root and then to the
    // first sibling there. The count is checked first because Item fails with an error on an empty
    // tree.
    if (tree.Nodes().Count() > 0) walk(tree.Nodes().Item(1).Root().FirstSibling());
    return keys;
}

// Runs the action and gives the number of the AppError it throws, or 0 if it throws nothing. Other
// exception types pass through and fail the test.
long ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::AppError& error) {
        return error.Number();
    }
    return 0;
}

TEST(TreeView, RelationshipsPlaceNodesWhileIndexesKeepTheOrderOfAddition) {
    TreeView tree;
    auto nodes = tree.Nodes();
    nodes.Add("A", "a");
    // tvwChild puts the new node under the relative; the four after it place theirs among the
    // relative's siblings. Under A the order grows from A2 to A1 A2, A1 A2 A3, A0 A1 A2 A3 and
    // finally A0 A1 A2 A3 A4.
    nodes.Add("A", tvwChild, "A2", "a2");
    nodes.Add("A2", tvwPrevious, "A1", "a1");
    nodes.Add("A2", tvwNext, "A3", "a3");
    nodes.Add("A1", tvwFirst, "A0", "a0");
    nodes.Add("A0", tvwLast, "A4", "a4");
    // The relative may be given by index as well: 1 is A, so B becomes its next sibling at the top
    // level.
    nodes.Add(1, tvwNext, "B", "b");
    nodes.Add(Node(), tvwChild, "C", "c"); // no relative: top level, last

    EXPECT_EQ(ShownKeys(tree), (QStringList{"A", "A0", "A1", "A2", "A3", "A4", "B", "C"}));
    QStringList byIndex;
    for (int i = 1; i <= nodes.Count(); ++i) byIndex << nodes.Item(i).Key();
    EXPECT_EQ(byIndex, (QStringList{"A", "A2", "A1", "A3", "A0", "A4", "B", "C"}));
    // A3 was the fourth node added, although it is shown fifth.
    EXPECT_EQ(nodes.Item("A3").Index(), 4);
}

TEST(TreeView, NavigatesRelativesOfANode) {
    TreeView tree;
    auto nodes = tree.Nodes();
    nodes.Add("R", "根");
    nodes.Add("R", tvwChild, "X", "甲");
    nodes.Add("R", tvwChild, "Y", "乙");
    nodes.Add("Y", tvwChild, "Y1", "乙一");
    const Node y = nodes.Item("Y");
    const Node x = nodes.Item("X");

    EXPECT_EQ(y.Parent().Key(), "R");
    EXPECT_EQ(nodes.Item("R").Child(), x);
    // Counts direct children only: X and Y, not Y1 below Y.
    EXPECT_EQ(nodes.Item("R").Children(), 2);
    EXPECT_EQ(x.Next(), y);
    EXPECT_TRUE(y.Next().IsNothing());
    EXPECT_EQ(y.Previous(), x);
    EXPECT_TRUE(x.Previous().IsNothing());
    EXPECT_EQ(y.FirstSibling(), x);
    EXPECT_EQ(x.LastSibling(), y);
    EXPECT_EQ(nodes.Item("Y1").Root().Key(), "R");
    // The path joins the texts, not the keys, from the root down with backslashes.
    EXPECT_EQ(nodes.Item("Y1").FullPath(), QStringLiteral("根\\乙\\乙一"));
    EXPECT_TRUE(nodes.Item("R").Parent().IsNothing());
}

TEST(TreeView, KeysAreExactAndMayHoldLineBreaks) {
    TreeView tree;
    auto nodes = tree.Nodes();
    // A carriage return and a letter follow the parent's key, so the two keys differ only after
    // the third character.
    const QString placeholder = QStringLiteral("12K") + QChar(13) + 'T';
    nodes.Add("12K", "组");
    nodes.Add("12K", tvwChild, placeholder, QString());
    // Differs from 12K in case alone and is still accepted as a new key.
    nodes.Add("12k", "小写");

    EXPECT_EQ(nodes.Item(placeholder).Parent().Key(), "12K");
    EXPECT_EQ(nodes.Item("12k").Text(), QStringLiteral("小写"));
    EXPECT_TRUE(nodes.Exists(placeholder));
    EXPECT_FALSE(nodes.Exists("12K\rt"));
    // Nodes without a key are allowed, as many as needed.
    nodes.Add(QString(), "x");
    nodes.Add(QString(), "y");
    // Three nodes with keys and two without.
    EXPECT_EQ(nodes.Count(), 5);
}

TEST(TreeView, RaisesTheCollectionErrors) {
    TreeView tree;
    auto nodes = tree.Nodes();
    Node a = nodes.Add("A", "a");
    Node b = nodes.Add("B", "b");
    // The handle outlives its node, which is removed on the next line; using it later must report
    // NodeRemoved rather than ObjectNotSet, the error of an empty Node.
    Node gone = nodes.Add("A", tvwChild, "G", "g");
    nodes.Remove("G");

    // The actions run in the loop below, after G is gone. Two nodes remain, which makes 3 an index
    // past the end. No failing action may change the tree, or the cases after it would start from
    // something else.
    const struct {
        const char* what;
        std::function<void()> action;
        long number;
    } cases[] = {
        {"duplicate key on Add", [&] { nodes.Add("A", "again"); }, errnum::KeyNotUnique},
        {"duplicate key on SetKey", [&] { b.SetKey("A"); }, errnum::KeyNotUnique},
        {"index 0", [&] { nodes.Item(0); }, errnum::IndexOutOfBounds},
        {"index past the end", [&] { nodes.Remove(3); }, errnum::IndexOutOfBounds},
        {"missing key", [&] { nodes.Item("Z"); }, errnum::ElementNotFound},
        {"missing relative", [&] { nodes.Add("Z", tvwChild, "C", "c"); }, errnum::ElementNotFound},
        {"bad relationship", [&] { nodes.Add(a, 7, "C", "c"); }, errnum::InvalidRelationship},
        {"Nothing node", [&] { Node().Text(); }, errnum::ObjectNotSet},
        {"removed node", [&] { gone.Text(); }, errnum::NodeRemoved},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.action), c.number) << c.what;
    // A failed Add leaves nothing behind.
    EXPECT_EQ(nodes.Count(), 2);
}

TEST(TreeView, RemovingANodeTakesItsSubtreeAndRenumbersTheRest) {
    TreeView tree;
    auto nodes = tree.Nodes();
    nodes.Add("A", "a");
    nodes.Add("A", tvwChild, "A1", "a1");
    nodes.Add("B", "b");
    nodes.Add("A1", tvwChild, "A11", "a11");
    // Taken while B has index 3, to show that the handle still means B after the indexes move.
    Node b = nodes.Item("B");

    nodes.Remove("A");
    // A goes with A1 and with A11 below that, so one of four nodes is left and B moves from index
    // 3 to 1.
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_EQ(nodes.Item(1), b);
    EXPECT_EQ(b.Index(), 1);
    EXPECT_FALSE(nodes.Exists("A11"));
    nodes.Add("A1", "again"); // its key is free again
    // The new A1 was added without a relative, so it stands at the top level beside B.
    EXPECT_EQ(tree.Widget()->topLevelItemCount(), 2);

    nodes.Clear();
    EXPECT_EQ(nodes.Count(), 0);
    EXPECT_EQ(tree.Widget()->topLevelItemCount(), 0);
    EXPECT_TRUE(tree.SelectedItem().IsNothing());
}

TEST(TreeView, SettingExpandedRaisesExpandFirstSoHandlersCanAddChildren) {
    TreeView tree;
    auto nodes = tree.Nodes();
    Node group = nodes.Add("1K", "组");
    QStringList events;
    QObject::connect(&tree, &TreeView::Expand, [&](Node node) {
        events << "Expand " + node.Key();
        EXPECT_TRUE(node.Expanded()) << "already counts as open inside the handler";
        // The handler fills the group as it opens. Should Expand be raised a second time, this
        // would add 2K twice and fail with KeyNotUnique.
        node.Tree()->Nodes().Add(node, tvwChild, "2K", "子");
        node.SetExpanded(true); // the loaders do this again: no second event
    });
    QObject::connect(&tree, &TreeView::Collapse, [&](Node node) { events << "Collapse " + node.Key(); });

    group.SetExpanded(true);
    EXPECT_EQ(events, QStringList{"Expand 1K"});
    EXPECT_TRUE(tree.Widget()->topLevelItem(0)->isExpanded());
    // The node is open already, so this raises nothing; the list gains only the Collapse that
    // follows.
    group.SetExpanded(true);
    group.SetExpanded(false);
    EXPECT_EQ(events, (QStringList{"Expand 1K", "Collapse 1K"}));
    EXPECT_FALSE(tree.Widget()->topLevelItem(0)->isExpanded());

    // A node opened without children shows the children added later opened.
    Node leaf = nodes.Add("3K", "叶");
    // The Expand handler has to go before another node opens: it would try to add 2K again, a key
    // still in use under 1K.
    QObject::disconnect(&tree, nullptr, nullptr, nullptr);
    leaf.SetExpanded(true);
    nodes.Add(leaf, tvwChild, "4K", "新");
    EXPECT_TRUE(leaf.Expanded());
    // Row 1 is 3K, after 1K in row 0.
    EXPECT_TRUE(tree.Widget()->topLevelItem(1)->isExpanded());
}

TEST(TreeView, EnsureVisibleOpensTheAncestors) {
    TreeView tree;
    auto nodes = tree.Nodes();
    nodes.Add("A", "a");
    nodes.Add("A", tvwChild, "B", "b");
    nodes.Add("B", tvwChild, "C", "c");
    QStringList opened;
    QObject::connect(&tree, &TreeView::Expand, [&](Node node) { opened << node.Key(); });
    nodes.Item("C").EnsureVisible();
    // The parent opens first and then its parent, from the inside out. C itself stays closed,
    // since only what hides it needs opening.
    EXPECT_EQ(opened, (QStringList{"B", "A"}));
    EXPECT_FALSE(nodes.Item("C").Expanded());
}

TEST(TreeView, SelectionTagsChecksAndSelectedImage) {
    TreeView tree;
    // Single-colour pictures let a plain image comparison tell which icon a node shows.
    QPixmap red(8, 8), blue(8, 8);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    tree.SetImageList({QIcon(red), QIcon(blue)});
    auto nodes = tree.Nodes();
    // Image numbers count from 1: the node shows 1, red, and while selected 2, blue. The next node
    // has no selected image.
    Node a = nodes.Add("A", "a", 1, 2);
    Node b = nodes.Add("B", "b", 1);
    a.SetTag(1);
    b.SetTag(2.5);
    tree.SetTag("Pub_CusGroup");
    EXPECT_EQ(a.Tag(), QVariant(1));
    EXPECT_EQ(tree.Tag().toString(), "Pub_CusGroup");

    auto iconKey = [&](int row) { return tree.Widget()->topLevelItem(row)->icon(0).pixmap(8, 8).toImage(); };
    EXPECT_EQ(iconKey(0), red.toImage());
    a.SetSelected(true);
    EXPECT_TRUE(a.Selected());
    EXPECT_EQ(tree.SelectedItem(), a);
    EXPECT_EQ(iconKey(0), blue.toImage()) << "a selected node shows its selected image";
    tree.SetSelectedItem(b);
    // Selecting b takes the selection from a, which returns to its normal image.
    EXPECT_EQ(iconKey(0), red.toImage());
    EXPECT_EQ(iconKey(1), red.toImage()) << "without a selected image the image stays";

    tree.SetCheckBoxes(true);
    b.SetChecked(true);
    EXPECT_TRUE(b.Checked());
    EXPECT_EQ(tree.Widget()->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_FALSE(a.Checked());
}

TEST(TreeView, SortedNodesKeepTextOrderWhileIndexesDoNot) {
    TreeView tree;
    auto nodes = tree.Nodes();
    Node top = nodes.Add("T", "top");
    // Sorting is switched on before there are children, so each one added below has to find its
    // place by text.
    top.SetSorted(true);
    nodes.Add(top, tvwChild, "c", "c");
    nodes.Add(top, tvwChild, "a", "a");
    nodes.Add(top, tvwChild, "b", "b");
    EXPECT_EQ(top.Child().Key(), "a");
    EXPECT_EQ(top.Child().Next().Key(), "b");
    // Index 1 is the parent and c was its first child added, so c is number 2 even though it is
    // shown last.
    EXPECT_EQ(nodes.Item(2).Key(), "c");
}

} // namespace

} // namespace treeviewtests
