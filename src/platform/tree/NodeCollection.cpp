/*
 * Adds, finds and removes tree nodes named by key, by 1-based index or by handle. The key and
 * index forms turn their argument into a handle through Item, which raises when there is no match.
 * Changes to records and widget items are left to the tree's private part.
 */
#include "platform/tree/TreeView.h"

#include "platform/tree/TreeViewPrivate.h"

namespace platform::tree {

int NodeCollection::Count() const { return static_cast<int>(mTree->d->order.size()); }

Node NodeCollection::Add(const QString& key, const QString& text, int image, int selectedImage) {
    return mTree->d->Insert(nullptr, mTree->d->widget->topLevelItemCount(), key, text, image, selectedImage);
}

Node NodeCollection::Add(const Node& relative, int relationship, const QString& key, const QString& text,
                         int image, int selectedImage) {
    auto& d = *mTree->d;
    if (relationship < tvwFirst || relationship > tvwChild) Raise(errnum::InvalidRelationship);
    // Without a relative the relationship, though already range-checked, has no effect, and the
    // node goes last on the top level.
    if (relative.IsNothing()) return Add(key, text, image, selectedImage);
    // The lookup below goes by serial alone in this tree's records, so a handle of another tree
    // must be refused first.
    if (relative.mTree != mTree) Raise(errnum::ElementNotFound);
    QTreeWidgetItem* item = d.Data(relative.mSerial).item;
    if (relationship == tvwChild) return d.Insert(item, item->childCount(), key, text, image, selectedImage);
    QTreeWidgetItem* parent = item->parent();
    const int position = parent ? parent->indexOfChild(item) : d.widget->indexOfTopLevelItem(item);
    const int siblings = parent ? parent->childCount() : d.widget->topLevelItemCount();
    // With the relative at position 2 of 5 siblings, first gives 0, last 5, next 3 and previous 2,
    // which pushes the relative to 3.
    const int at = relationship == tvwFirst  ? 0
                   : relationship == tvwLast ? siblings
                   : relationship == tvwNext ? position + 1
                                             : position;
    return d.Insert(parent, at, key, text, image, selectedImage);
}

Node NodeCollection::Add(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                         int image, int selectedImage) {
    return Add(Item(relativeKey), relationship, key, text, image, selectedImage);
}

Node NodeCollection::Add(int relativeIndex, int relationship, const QString& key, const QString& text, int image,
                         int selectedImage) {
    return Add(Item(relativeIndex), relationship, key, text, image, selectedImage);
}

Node NodeCollection::Item(const QString& key) const {
    auto found = mTree->d->byKey.constFind(key);
    // Nodes without a key are not entered in byKey, so an empty key cannot name one.
    if (key.isEmpty() || found == mTree->d->byKey.constEnd()) Raise(errnum::ElementNotFound);
    return Node(mTree, *found);
}

Node NodeCollection::Item(int index) const {
    if (index < 1 || index > Count()) Raise(errnum::IndexOutOfBounds);
    // order holds serials in order of addition, wherever the nodes sit in the tree; index 1 reads
    // order[0].
    return Node(mTree, mTree->d->order[static_cast<size_t>(index - 1)]);
}

bool NodeCollection::Exists(const QString& key) const { return !key.isEmpty() && mTree->d->byKey.contains(key); }

void NodeCollection::Remove(const QString& key) { mTree->d->Remove(Item(key).mSerial); }

void NodeCollection::Remove(int index) { mTree->d->Remove(Item(index).mSerial); }

void NodeCollection::Remove(const Node& node) {
    if (node.IsNothing()) Raise(errnum::ObjectNotSet);
    if (node.mTree != mTree) Raise(errnum::ElementNotFound);
    mTree->d->Remove(node.mSerial);
}

void NodeCollection::Clear() { mTree->d->Clear(); }

} // namespace platform::tree
