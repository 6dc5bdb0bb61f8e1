/*
 * Wraps an inner QTreeWidget and turns its callbacks and signals into the tree's own signals. Two
 * counters steer this traffic: internal marks changes made by the code itself, and busy holds back
 * click and check events during a long load. Settings that affect how nodes look are applied by
 * repainting every node from its record.
 */
#include "platform/tree/TreeView.h"

#include "platform/tree/TreeViewPrivate.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace platform::tree {

TreeView::TreeView(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    d->q = this;
    d->widget = new TreeWidgetInner(this);
    d->widget->setObjectName(QStringLiteral("tree"));
    d->widget->setColumnCount(1);
    d->widget->header()->hide();
    d->widget->setSelectionMode(QAbstractItemView::SingleSelection);
    d->widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->widget);
    // Focus given to the outer widget passes to the inner one, where keyboard input is handled.
    setFocusProxy(d->widget);

    TreeWidgetInner* inner = d->widget;
    inner->isBusy = [this] { return d->busy > 0; };
    inner->mouseDown = [this](int button, int shift, int x, int y) { emit MouseDown(button, shift, x, y); };
    inner->dblClick = [this] { emit DblClick(); };
    inner->keyNavigated = [this](QTreeWidgetItem* item) {
        if (Node node = d->HandleOf(item)) emit NodeClick(node);
    };
    // The effect travels by reference through the signal, so the value a directly connected
    // handler sets gets back to the inner widget.
    inner->dragOver = [this](const QMimeData* data, long& effect, int button, int shift, int x, int y, int state) {
        emit OLEDragOver(data, effect, button, shift, x, y, state);
    };
    inner->dragDrop = [this](const QMimeData* data, long& effect, int button, int shift, int x, int y) {
        emit OLEDragDrop(data, effect, button, shift, x, y);
    };
    connect(inner, &QTreeWidget::currentItemChanged, this, [this] { d->OnCurrentChanged(); });
    connect(inner, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { d->OnItemChanged(item); });
    connect(inner, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { d->OnExpandedByUser(item, true); });
    connect(inner, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { d->OnExpandedByUser(item, false); });
    connect(inner, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (d->busy > 0) return;
        if (Node node = d->HandleOf(item)) emit NodeClick(node);
    });
}

TreeView::~TreeView() {
    // The widget goes first, while the records its callbacks reach still exist.
    ++d->internal;
    // Cuts the signal connections made in the constructor, so that items being destroyed cannot
    // call the handlers. The stored callbacks are not connections and are not affected by this.
    d->widget->disconnect(this);
    // Deleting the child here also takes it off this widget's child list, so the QWidget
    // destructor does not delete it again.
    delete d->widget;
    d->widget = nullptr;
}

NodeCollection TreeView::Nodes() { return NodeCollection(this); }

QVariant TreeView::Tag() const { return d->tag; }
void TreeView::SetTag(const QVariant& tag) { d->tag = tag; }

void TreeView::SetImageList(const QList<QIcon>& images) {
    d->images = images;
    // Records hold image numbers, not icons, so each node must look its icon up in the new list.
    for (auto& [serial, data] : d->nodes) d->ShowIcon(*data);
}
QList<QIcon> TreeView::ImageList() const { return d->images; }

void TreeView::SetCheckBoxes(bool on) {
    d->checkBoxes = on;
    // The marks stay in the records, so switching the boxes off and on again brings them back.
    for (auto& [serial, data] : d->nodes) d->ShowCheck(*data);
}
bool TreeView::CheckBoxes() const { return d->checkBoxes; }

void TreeView::SetSorted(bool sorted) {
    d->sorted = sorted;
    if (sorted) d->SortChildrenOf(nullptr);
}
bool TreeView::Sorted() const { return d->sorted; }

Node TreeView::SelectedItem() const { return d->HandleOf(d->widget->currentItem()); }

void TreeView::SetSelectedItem(const Node& node) {
    if (node.IsNothing()) {
        d->widget->setCurrentItem(nullptr);
        return;
    }
    Node selected = node;
    selected.SetSelected(true);
}

Node TreeView::DropHighlight() const {
    // Serial 0 stands for no highlight and has no record, so it gives Nothing.
    if (!d->nodes.contains(d->dropHighlight)) return Node();
    return Node(const_cast<TreeView*>(this), d->dropHighlight);
}

void TreeView::SetDropHighlight(const Node& node) {
    // The lookup comes first so that a removed node raises before the old highlight is touched.
    const quint64 serial = node.IsNothing() ? 0 : d->Data(node.mSerial).serial;
    if (serial == d->dropHighlight) return;
    d->ShowDropHighlight(d->dropHighlight, false);
    d->dropHighlight = serial;
    d->ShowDropHighlight(serial, true);
}

Node TreeView::HitTest(int x, int y) const { return d->HandleOf(d->widget->itemAt(x, y)); }

void TreeView::SetOLEDropManual(bool on) {
    d->widget->setAcceptDrops(on);
    // In a scroll area the viewport receives the drag events, so it has to accept drops as well.
    d->widget->viewport()->setAcceptDrops(on);
    d->widget->setDropIndicatorShown(false);
}

bool TreeView::IsBusy() const { return d->busy > 0; }

// A count instead of a flag, so an inner guard that ends does not clear the busy state of an outer
// one.
TreeView::BusyGuard::BusyGuard(TreeView& tree) : mTree(&tree) { ++tree.d->busy; }

TreeView::BusyGuard::~BusyGuard() {
    // The event loop runs during a load, so the tree may be deleted before its guard; the pointer
    // is then null.
    if (mTree) --mTree->d->busy;
}

QTreeWidget* TreeView::Widget() const { return d->widget; }

} // namespace platform::tree
