/*
 * Reads and changes one node through a handle that holds a guarded tree pointer and a serial.
 * Members reach the node through Private::Of, which looks the record up again by serial and raises
 * for a Nothing handle or a removed node. Text, place and selection come from the widget item;
 * key, tag, images, check mark and expanded state come from the record.
 */
#include "platform/tree/TreeView.h"

#include "platform/tree/TreeViewPrivate.h"

namespace platform::tree {

bool Node::IsNothing() const { return mTree.isNull() || mSerial == 0; }

QString Node::Key() const { return TreeView::Private::Of(*this).key; }

void Node::SetKey(const QString& key) {
    NodeData& data = TreeView::Private::Of(*this);
    // Without this return, the uniqueness test would find the node's own key and raise.
    if (key == data.key) return;
    auto& byKey = mTree->d->byKey;
    if (!key.isEmpty() && byKey.contains(key)) Raise(errnum::KeyNotUnique);
    // The map changes only after the test, so a raise leaves map and record as they were. An empty
    // new key just takes the node out of the map.
    if (!data.key.isEmpty()) byKey.remove(data.key);
    if (!key.isEmpty()) byKey.insert(key, data.serial);
    data.key = key;
}

QString Node::Text() const { return TreeView::Private::Of(*this).item->text(0); }

void Node::SetText(const QString& text) {
    NodeData& data = TreeView::Private::Of(*this);
    InternalChange change(mTree->d->internal);
    data.item->setText(0, text);
}

QVariant Node::Tag() const { return TreeView::Private::Of(*this).tag; }
void Node::SetTag(const QVariant& tag) { TreeView::Private::Of(*this).tag = tag; }

int Node::Image() const { return TreeView::Private::Of(*this).image; }

void Node::SetImage(int image) {
    NodeData& data = TreeView::Private::Of(*this);
    data.image = image;
    mTree->d->ShowIcon(data);
}

int Node::SelectedImage() const { return TreeView::Private::Of(*this).selectedImage; }

void Node::SetSelectedImage(int image) {
    NodeData& data = TreeView::Private::Of(*this);
    data.selectedImage = image;
    mTree->d->ShowIcon(data);
}

int Node::Index() const {
    const NodeData& data = TreeView::Private::Of(*this);
    const auto& order = mTree->d->order;
    // Searched on each call because removals shift positions: with serials 4, 7, 9 in order,
    // serial 7 has index 2.
    return static_cast<int>(std::find(order.begin(), order.end(), data.serial) - order.begin()) + 1;
}

Node Node::Parent() const { return mTree->d->HandleOf(TreeView::Private::Of(*this).item->parent()); }

Node Node::Child() const {
    QTreeWidgetItem* item = TreeView::Private::Of(*this).item;
    return item->childCount() > 0 ? mTree->d->HandleOf(item->child(0)) : Node();
}

int Node::Children() const { return TreeView::Private::Of(*this).item->childCount(); }

Node Node::Next() const { return TreeView::Private::SiblingAt(*this, 1); }
Node Node::Previous() const { return TreeView::Private::SiblingAt(*this, -1); }
Node Node::FirstSibling() const { return TreeView::Private::EndSibling(*this, false); }
Node Node::LastSibling() const { return TreeView::Private::EndSibling(*this, true); }

Node Node::Root() const {
    QTreeWidgetItem* item = TreeView::Private::Of(*this).item;
    while (item->parent()) item = item->parent();
    return mTree->d->HandleOf(item);
}

QString Node::FullPath() const {
    QStringList texts;
    // Climbing and prepending puts the top level first: "c" under "b" under "a" gives a\b\c.
    for (QTreeWidgetItem* item = TreeView::Private::Of(*this).item; item; item = item->parent()) texts.prepend(item->text(0));
    return texts.join(QLatin1Char('\\'));
}

bool Node::Expanded() const { return TreeView::Private::Of(*this).expanded; }

void Node::SetExpanded(bool expanded) {
    NodeData& data = TreeView::Private::Of(*this);
    if (data.expanded == expanded) return;
    // The record changes before the signal, so a handler that asks for the same state again
    // returns above instead of recursing.
    data.expanded = expanded;
    // Copied because a handler may remove the node, delete the tree or overwrite this handle.
    const QPointer<TreeView> tree = mTree;
    const quint64 serial = mSerial;
    // Handlers of Expand add the children before the node opens.
    if (expanded)
        emit tree->Expand(*this);
    else
        emit tree->Collapse(*this);
    if (!tree || !tree->d->nodes.contains(serial)) return; // a handler removed it
    // Marked internal so that OnExpandedByUser does not treat the widget's signal as the user's
    // action.
    InternalChange change(tree->d->internal);
    tree->d->Data(serial).item->setExpanded(expanded);
}

bool Node::Selected() const {
    const NodeData& data = TreeView::Private::Of(*this);
    return mTree->d->widget->currentItem() == data.item;
}

void Node::SetSelected(bool selected) {
    NodeData& data = TreeView::Private::Of(*this);
    QTreeWidget* widget = mTree->d->widget;
    if (selected)
        widget->setCurrentItem(data.item);
    else if (widget->currentItem() == data.item)
        widget->setCurrentItem(nullptr);
}

bool Node::Checked() const { return TreeView::Private::Of(*this).checked; }

void Node::SetChecked(bool checked) {
    NodeData& data = TreeView::Private::Of(*this);
    // The mark is recorded even while check boxes are off, and appears once they are turned on.
    data.checked = checked;
    mTree->d->ShowCheck(data);
}

bool Node::Sorted() const { return TreeView::Private::Of(*this).sorted; }

void Node::SetSorted(bool sorted) {
    NodeData& data = TreeView::Private::Of(*this);
    data.sorted = sorted;
    // Switching sorting off leaves the children in their present order.
    if (sorted) mTree->d->SortChildrenOf(data.item);
}

void Node::EnsureVisible() {
    // Works from the nearest ancestor upwards. Those already open return at once from SetExpanded,
    // so they raise no second Expand.
    for (Node parent = Parent(); parent; parent = parent.Parent()) parent.SetExpanded(true);
    if (IsNothing()) return;
    mTree->d->widget->scrollToItem(TreeView::Private::Of(*this).item);
}

} // namespace platform::tree
