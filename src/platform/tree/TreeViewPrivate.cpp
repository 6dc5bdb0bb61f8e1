/*
 * Keeps the node records and the widget's items in step. Each item carries its node's serial in a
 * data role; the serial finds the record in nodes, which owns it, and the record points back to
 * the item. byKey and order hold serials too, so adding or removing a node must update all three
 * containers. The Show methods paint an item from its record, while the On handlers respond to the
 * widget's signals and carry user changes back into the record.
 */
#include "platform/tree/TreeViewPrivate.h"

#include "platform/base/AppError.h"

#include <algorithm>

namespace platform::tree {

void Raise(long number) {
    switch (number) {
    case errnum::ObjectNotSet:
        throw AppError(number, QStringLiteral("对象变量未设置"));
    case errnum::IndexOutOfBounds:
        throw AppError(number, QStringLiteral("索引超出范围"));
    case errnum::ElementNotFound:
        throw AppError(number, QStringLiteral("未找到元素"));
    case errnum::KeyNotUnique:
        throw AppError(number, QStringLiteral("集合中的关键字不唯一"));
    case errnum::NodeRemoved:
        throw AppError(number, QStringLiteral("节点已被删除"));
    // Any number without a case above is raised as InvalidRelationship, so a new error number
    // needs its own case.
    default:
        throw AppError(errnum::InvalidRelationship, QStringLiteral("无效的关系参数"));
    }
}

NodeData& TreeView::Private::Data(quint64 serial) {
    auto found = nodes.find(serial);
    if (found == nodes.end()) Raise(errnum::NodeRemoved);
    // The reference stays valid until this record is removed: nodes holds records by pointer, so
    // adding others does not move it.
    return *found->second;
}

NodeData& TreeView::Private::Of(const Node& node) {
    // Must come before the tree is dereferenced, since a Nothing handle may have a null tree
    // pointer.
    if (node.IsNothing()) Raise(errnum::ObjectNotSet);
    return node.mTree->d->Data(node.mSerial);
}

TreeView::Private& TreeView::Private::TreeOf(const Node& node) {
    if (node.IsNothing()) Raise(errnum::ObjectNotSet);
    return *node.mTree->d;
}

NodeData* TreeView::Private::DataOf(QTreeWidgetItem* item) {
    if (!item) return nullptr;
    auto found = nodes.find(item->data(0, SerialRole).toULongLong());
    // During a removal, items briefly outlive their records. Null lets the signal handlers pass
    // over such items.
    return found == nodes.end() ? nullptr : found->second.get();
}

Node TreeView::Private::HandleOf(QTreeWidgetItem* item) {
    const NodeData* data = DataOf(item);
    return data ? Node(q, data->serial) : Node();
}

Node TreeView::Private::Insert(QTreeWidgetItem* parent, int position, const QString& key, const QString& text,
                               int image, int selectedImage) {
    // Tested before anything is created, so a duplicate key leaves the tree unchanged.
    if (!key.isEmpty() && byKey.contains(key)) Raise(errnum::KeyNotUnique);
    InternalChange change(internal);
    auto data = std::make_unique<NodeData>();
    // The counter only moves forward, so a handle to a removed node cannot come to mean a later
    // one.
    data->serial = nextSerial++;
    data->key = key;
    data->image = image;
    data->selectedImage = selectedImage;
    auto item = std::make_unique<QTreeWidgetItem>();
    item->setText(0, text);
    item->setData(0, SerialRole, data->serial);
    // Replaces Qt's default flags, which include dragging and user checking; ShowCheck adds the
    // latter back when check boxes are on.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The plain pointer is taken before release() hands ownership of the item to the widget.
    data->item = item.get();
    if (parent)
        parent->insertChild(position, item.release());
    else
        widget->insertTopLevelItem(position, item.release());
    const quint64 serial = data->serial;
    // data is empty after the move, hence the serial copied beforehand and the reference to the
    // stored record.
    NodeData& stored = *nodes.emplace(serial, std::move(data)).first->second;
    if (!key.isEmpty()) byKey.insert(key, serial);
    order.push_back(serial);
    ShowIcon(stored);
    ShowCheck(stored);
    // A node opened before it had children shows them once they come.
    if (const NodeData* parentData = DataOf(parent); parentData && parentData->expanded) parent->setExpanded(true);
    // In a sorted parent the text order overrides the position asked for.
    if (KeepsSorted(parent)) SortChildrenOf(parent);
    return Node(q, serial);
}

// Collects the serials of an item and its descendants from the widget's items, so it has to run
// before the item is deleted.
void TreeView::Private::CollectSubtree(QTreeWidgetItem* item, std::unordered_set<quint64>& serials) {
    serials.insert(item->data(0, SerialRole).toULongLong());
    for (int i = 0; i < item->childCount(); ++i) CollectSubtree(item->child(i), serials);
}

void TreeView::Private::Remove(quint64 serial) {
    QTreeWidgetItem* item = Data(serial).item;
    std::unordered_set<quint64> removed;
    CollectSubtree(item, removed);
    // Forget the records first: the widget may report a new current item
    // while the item goes, and nothing may then reach the removed ones.
    for (quint64 gone : removed) {
        auto found = nodes.find(gone);
        if (found == nodes.end()) continue;
        if (!found->second->key.isEmpty()) byKey.remove(found->second->key);
        nodes.erase(found);
    }
    // Drops the whole subtree in one pass and keeps the rest in sequence: taking 2 and 3 from 1,
    // 2, 3, 4 leaves 1, 4, and serial 4 moves from index 4 to 2.
    std::erase_if(order, [&](quint64 s) { return removed.contains(s); });
    if (removed.contains(dropHighlight)) dropHighlight = 0;
    if (removed.contains(shownSelected)) shownSelected = 0;
    {
        InternalChange change(internal);
        delete item; // takes its children with it
    }
    // Brings shownSelected and the icons in line with whichever node is current after the
    // deletion.
    OnCurrentChanged();
}

// Records go before items, as in Remove, so a signal sent during the clearing finds no record.
// nextSerial keeps running, so old handles raise NodeRemoved.
void TreeView::Private::Clear() {
    nodes.clear();
    byKey.clear();
    order.clear();
    dropHighlight = 0;
    shownSelected = 0;
    InternalChange change(internal);
    widget->clear();
}

QIcon TreeView::Private::ImageIcon(int image) const {
    // Images count from 1, so image 3 reads images[2]. Zero, a negative number or one past the end
    // gives an empty icon.
    return image >= 1 && image <= images.size() ? images.at(image - 1) : QIcon();
}

void TreeView::Private::ShowIcon(NodeData& data) {
    InternalChange change(internal);
    const bool selected = widget->currentItem() == data.item;
    // With image 2 and selected image 5, the node shows 5 while current and 2 otherwise; with
    // selected image 0 it shows 2 in both cases.
    const int image = selected && data.selectedImage != 0 ? data.selectedImage : data.image;
    data.item->setIcon(0, ImageIcon(image));
}

void TreeView::Private::ShowCheck(NodeData& data) {
    InternalChange change(internal);
    if (checkBoxes) {
        data.item->setFlags(data.item->flags() | Qt::ItemIsUserCheckable);
        data.item->setCheckState(0, data.checked ? Qt::Checked : Qt::Unchecked);
    } else {
        data.item->setFlags(data.item->flags() & ~Qt::ItemIsUserCheckable);
        // Clearing the flag alone would leave the box visible, since the view draws one for an
        // item that has check state data.
        data.item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void TreeView::Private::ShowDropHighlight(quint64 serial, bool on) {
    auto found = nodes.find(serial);
    if (found == nodes.end()) return;
    InternalChange change(internal);
    QTreeWidgetItem* item = found->second->item;
    if (on) {
        item->setBackground(0, widget->palette().brush(QPalette::Highlight));
        item->setForeground(0, widget->palette().brush(QPalette::HighlightedText));
    } else {
        // An empty variant removes the colour override, so the item returns to the view's own
        // colours.
        item->setData(0, Qt::BackgroundRole, QVariant());
        item->setData(0, Qt::ForegroundRole, QVariant());
    }
}

void TreeView::Private::SortChildrenOf(QTreeWidgetItem* parent) {
    InternalChange change(internal);
    if (parent)
        parent->sortChildren(0, Qt::AscendingOrder);
    else
        widget->sortItems(0, Qt::AscendingOrder);
}

bool TreeView::Private::KeepsSorted(QTreeWidgetItem* parent) {
    // A null parent stands for the top level, which follows the tree's setting; another parent
    // follows its own record.
    if (!parent) return sorted;
    const NodeData* data = DataOf(parent);
    return data && data->sorted;
}

// The list includes the item itself, in display order. SiblingAt counts from that place, and
// EndSibling relies on the list not being empty.
QList<QTreeWidgetItem*> TreeView::Private::SiblingsOf(QTreeWidgetItem* item) {
    QList<QTreeWidgetItem*> siblings;
    if (QTreeWidgetItem* parent = item->parent()) {
        for (int i = 0; i < parent->childCount(); ++i) siblings.append(parent->child(i));
    } else if (QTreeWidget* tree = item->treeWidget()) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) siblings.append(tree->topLevelItem(i));
    }
    return siblings;
}

Node TreeView::Private::SiblingAt(const Node& node, int offset) {
    QTreeWidgetItem* item = Of(node).item;
    const QList<QTreeWidgetItem*> siblings = SiblingsOf(item);
    const qsizetype at = siblings.indexOf(item) + offset;
    // In a list of 3, offset -1 from place 0 gives -1 and offset 1 from place 2 gives 3; both lie
    // outside and return Nothing.
    if (at < 0 || at >= siblings.size()) return Node();
    return TreeOf(node).HandleOf(siblings.at(at));
}

Node TreeView::Private::EndSibling(const Node& node, bool last) {
    const QList<QTreeWidgetItem*> siblings = SiblingsOf(Of(node).item);
    return TreeOf(node).HandleOf(last ? siblings.constLast() : siblings.constFirst());
}

// Moves the selected image from the node that showed it to the current one. It does not test
// internal, so selections made by code update the icons too. shownSelected is a serial, so a node
// removed meanwhile is simply not found.
void TreeView::Private::OnCurrentChanged() {
    if (auto previous = nodes.find(shownSelected); previous != nodes.end()) ShowIcon(*previous->second);
    NodeData* current = DataOf(widget->currentItem());
    shownSelected = current ? current->serial : 0;
    if (current) ShowIcon(*current);
}

void TreeView::Private::OnItemChanged(QTreeWidgetItem* item) {
    if (internal > 0 || !checkBoxes) return;
    NodeData* data = DataOf(item);
    if (!data) return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // The widget reports text, icon and colour changes through the same signal, so only a mark
    // that differs from the record goes on.
    if (checked == data->checked) return;
    data->checked = checked;
    // While busy the new mark is still recorded; only the signal is held back.
    if (busy == 0) emit q->NodeCheck(Node(q, data->serial));
}

// Runs after the widget has opened or closed the item, whereas SetExpanded raises its signal
// first. The record is updated before the signal, so a handler asking for the same state changes
// nothing.
void TreeView::Private::OnExpandedByUser(QTreeWidgetItem* item, bool expanded) {
    if (internal > 0) return;
    NodeData* data = DataOf(item);
    if (!data || data->expanded == expanded) return;
    data->expanded = expanded;
    // The handle is made before the signal and the record is not touched after it, since a handler
    // may remove the node.
    const Node node(q, data->serial);
    if (expanded)
        emit q->Expand(node);
    else
        emit q->Collapse(node);
}

} // namespace platform::tree
