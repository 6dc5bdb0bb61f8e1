#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class QMimeData;
class QTreeWidget;

// A keyed tree view: nodes addressed by a string key (any text, line breaks
// included) or by their 1-based index in order of addition, each with a Tag,
// an image and a selected image from the tree's image list, a check mark and
// an expanded state. Failures raise platform::AppError with the numbers below.
namespace platform::tree {

namespace errnum {
inline constexpr long ObjectNotSet = 91;       // a call on a Nothing node handle
inline constexpr long IndexOutOfBounds = 35600; // no node at that index
inline constexpr long ElementNotFound = 35601;  // no node with that key (or the relative is missing)
inline constexpr long KeyNotUnique = 35602;     // another node already has that key
inline constexpr long NodeRemoved = 35605;      // the handle's node has been removed
inline constexpr long InvalidRelationship = 35606; // a relationship outside 0..4
} // namespace errnum

// Where Nodes().Add places the new node relative to its relative.
enum Relationship : int {
    tvwFirst = 0,    // first sibling of the relative
    tvwLast = 1,     // last sibling of the relative
    tvwNext = 2,     // right after the relative
    tvwPrevious = 3, // right before the relative
    tvwChild = 4,    // last child of the relative
};

// Drop effects of OLEDragOver / OLEDragDrop.
enum DropEffect : long { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };

class TreeView;

// A handle to one node, cheap to copy. A default-constructed handle is
// "Nothing" (IsNothing(), explicit bool false); calling a member on it raises
// ObjectNotSet, on a handle whose node was removed NodeRemoved.
class Node {
public:
    Node() = default;

    bool IsNothing() const;
    explicit operator bool() const { return !IsNothing(); }
    bool operator==(const Node& other) const { return mTree == other.mTree && mSerial == other.mSerial; }
    bool operator!=(const Node& other) const { return !(*this == other); }

    TreeView* Tree() const { return mTree; }

    QString Key() const;
    void SetKey(const QString& key); // KeyNotUnique when another node has it
    QString Text() const;
    void SetText(const QString& text);
    QVariant Tag() const;
    void SetTag(const QVariant& tag);
    int Image() const;         // 0 = none
    void SetImage(int image);
    int SelectedImage() const; // 0 = the Image
    void SetSelectedImage(int image);
    int Index() const;         // 1-based, in order of addition

    Node Parent() const;       // Nothing for a top-level node
    Node Child() const;        // the first child, or Nothing
    int Children() const;
    Node Next() const;         // the next sibling, or Nothing
    Node Previous() const;
    Node FirstSibling() const;
    Node LastSibling() const;
    Node Root() const;         // the top-level ancestor (the node itself on the top level)
    QString FullPath() const;  // texts from the top level down, joined by "\"

    bool Expanded() const;
    // Setting true on a collapsed node raises TreeView::Expand synchronously
    // (handlers may add children) and then opens it; false raises Collapse.
    void SetExpanded(bool expanded);
    bool Selected() const;
    void SetSelected(bool selected);
    bool Checked() const;
    void SetChecked(bool checked); // does not raise NodeCheck
    bool Sorted() const;
    void SetSorted(bool sorted);   // children kept in text order
    void EnsureVisible();          // opens the ancestors (raising Expand) and scrolls to it

private:
    friend class TreeView;
    friend class NodeCollection;
    Node(TreeView* tree, quint64 serial) : mTree(tree), mSerial(serial) {}

    QPointer<TreeView> mTree;
    quint64 mSerial = 0;
};

// The tree's nodes by key and by index (1..Count, order of addition; removing
// a node renumbers those after it).
class NodeCollection {
public:
    int Count() const;

    // A top-level node added last.
    Node Add(const QString& key = {}, const QString& text = {}, int image = 0, int selectedImage = 0);
    // A node placed by relationship to a relative given as node, key or index.
    Node Add(const Node& relative, int relationship, const QString& key = {}, const QString& text = {},
             int image = 0, int selectedImage = 0);
    Node Add(const QString& relativeKey, int relationship, const QString& key, const QString& text = {},
             int image = 0, int selectedImage = 0);
    Node Add(int relativeIndex, int relationship, const QString& key = {}, const QString& text = {},
             int image = 0, int selectedImage = 0);

    Node Item(const QString& key) const; // ElementNotFound when absent
    Node Item(int index) const;          // IndexOutOfBounds when outside 1..Count
    bool Exists(const QString& key) const;

    // Removes the node with all its descendants.
    void Remove(const QString& key);
    void Remove(int index);
    void Remove(const Node& node);
    void Clear();

private:
    friend class TreeView;
    explicit NodeCollection(TreeView* tree) : mTree(tree) {}
    TreeView* mTree;
};

class TreeView : public QWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    NodeCollection Nodes();

    // The tree's own Tag (the group trees keep their table's name here).
    QVariant Tag() const;
    void SetTag(const QVariant& tag);

    // Images numbered from 1, as nodes' Image and SelectedImage give them.
    void SetImageList(const QList<QIcon>& images);
    QList<QIcon> ImageList() const;

    void SetCheckBoxes(bool on);
    bool CheckBoxes() const;
    void SetSorted(bool sorted); // top-level nodes kept in text order
    bool Sorted() const;

    Node SelectedItem() const; // Nothing when no node is selected
    void SetSelectedItem(const Node& node);
    Node DropHighlight() const;
    void SetDropHighlight(const Node& node); // Nothing removes the highlight
    // The node at a point of the tree's viewport (pixels), or Nothing.
    Node HitTest(int x, int y) const;

    // Accept drops from other controls: OLEDragOver and OLEDragDrop are raised.
    void SetOLEDropManual(bool on);

    // Busy while a long load lets the event loop run: user input on the
    // tree is ignored and no user event is raised meanwhile. Guards nest.
    bool IsBusy() const;
    class BusyGuard {
    public:
        explicit BusyGuard(TreeView& tree);
        ~BusyGuard();
        BusyGuard(const BusyGuard&) = delete;
        BusyGuard& operator=(const BusyGuard&) = delete;

    private:
        QPointer<TreeView> mTree;
    };

    // The widget underneath, for layouts, focus and tests that click.
    QTreeWidget* Widget() const;

signals:
    // The user chose a node: clicked it, or moved to it with the keyboard.
    void NodeClick(platform::tree::Node node);
    // The user ticked or unticked a node's check box.
    void NodeCheck(platform::tree::Node node);
    // A node opens (user or SetExpanded); handlers may add its children.
    void Expand(platform::tree::Node node);
    void Collapse(platform::tree::Node node);
    // Mouse button (1 left, 2 right, 4 middle), shift state (1 Shift, 2 Ctrl, 4 Alt), viewport pixels.
    void MouseDown(int button, int shift, int x, int y);
    void DblClick();
    // effect arrives as the proposed drop effect; handlers set it (vbDropEffect*).
    void OLEDragOver(const QMimeData* data, long& effect, int button, int shift, int x, int y, int state);
    void OLEDragDrop(const QMimeData* data, long& effect, int button, int shift, int x, int y);

private:
    friend class Node;
    friend class NodeCollection;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::tree
