#pragma once

// The tree's records behind its widget; shared by the files of this folder
// only.

#include "platform/tree/TreeView.h"
#include "platform/tree/TreeWidgetInner.h"

#include <QHash>
#include <QTreeWidgetItem>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::tree {

// Raises the tree's error with its description.
[[noreturn]] void Raise(long number);

// The widget item's data role that holds the node's serial.
inline constexpr int SerialRole = Qt::UserRole + 1;

struct NodeData {
    quint64 serial = 0;
    QTreeWidgetItem* item = nullptr;
    QString key;
    QVariant tag;
    int image = 0;
    int selectedImage = 0;
    bool expanded = false;
    bool checked = false;
    bool sorted = false;
};

// Counts a change the tree makes itself, so the widget's own signals for it
// are not taken for the user's.
class InternalChange {
public:
    explicit InternalChange(int& depth) : mDepth(depth) { ++mDepth; }
    ~InternalChange() { --mDepth; }
    InternalChange(const InternalChange&) = delete;
    InternalChange& operator=(const InternalChange&) = delete;

private:
    int& mDepth;
};

struct TreeView::Private {
    TreeView* q = nullptr;
    TreeWidgetInner* widget = nullptr;
    QVariant tag;
    QList<QIcon> images;
    std::unordered_map<quint64, std::unique_ptr<NodeData>> nodes;
    QHash<QString, quint64> byKey; // non-empty keys only
    std::vector<quint64> order;    // order of addition
    quint64 nextSerial = 1;
    quint64 shownSelected = 0;     // the node whose icon shows the selected image
    quint64 dropHighlight = 0;
    bool checkBoxes = false;
    bool sorted = false;
    int busy = 0;
    int internal = 0;

    NodeData& Data(quint64 serial);          // NodeRemoved when gone
    // The record of a handle: ObjectNotSet for Nothing, NodeRemoved when gone.
    static NodeData& Of(const Node& node);
    static Private& TreeOf(const Node& node); // ObjectNotSet for Nothing
    NodeData* DataOf(QTreeWidgetItem* item); // null for none
    Node HandleOf(QTreeWidgetItem* item);    // Nothing for none

    Node Insert(QTreeWidgetItem* parent, int position, const QString& key, const QString& text, int image,
                int selectedImage);
    void Remove(quint64 serial);
    void Clear();

    void ShowIcon(NodeData& data);
    void ShowCheck(NodeData& data);
    void ShowDropHighlight(quint64 serial, bool on);
    void SortChildrenOf(QTreeWidgetItem* parent); // null: the top level
    bool KeepsSorted(QTreeWidgetItem* parent);

    // Slots of the widget's signals.
    void OnCurrentChanged();
    void OnItemChanged(QTreeWidgetItem* item);
    void OnExpandedByUser(QTreeWidgetItem* item, bool expanded);

    // The sibling offset places away from a node, or Nothing.
    static Node SiblingAt(const Node& node, int offset);
    // The first or last of a node's siblings (itself included).
    static Node EndSibling(const Node& node, bool last);
    // The items beside one (itself included), in order.
    static QList<QTreeWidgetItem*> SiblingsOf(QTreeWidgetItem* item);

private:
    QIcon ImageIcon(int image) const;
    void CollectSubtree(QTreeWidgetItem* item, std::unordered_set<quint64>& serials);
};

} // namespace platform::tree
