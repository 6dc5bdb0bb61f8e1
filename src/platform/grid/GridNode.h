#pragma once

#include "platform/grid/GridTypes.h"

#include <QString>

namespace platform::grid {

class GridControl;

// An outline node: a row marked IsSubtotal, seen as a tree node. A light
// handle (grid + row) that follows its row through the node's own moves.
// A default-constructed node, or one a relation did not find, is invalid
// and answers Row() -1.
class GridNode {
public:
    GridNode() = default;
    GridNode(GridControl* grid, int row);

    bool IsValid() const;
    int Row() const;
    int Level() const;
    // Number of direct child nodes.
    int Children() const;
    QString Text() const;             // the text in the outline column
    bool Expanded() const;
    void SetExpanded(bool expanded);  // raises the grid's collapse events

    // The related node (NodeRelation), invalid when there is none.
    GridNode GetNode(int relation) const;
    // Inserts a node row in that relation (NodeFirstChild, NodeLastChild,
    // NodeNextSibling, NodePreviousSibling, ...) and returns it.
    GridNode AddNode(int relation, const QString& text = QString());
    // Moves the node with its descendants among its siblings (NodeMove); the
    // moved row becomes the grid's current and selected row.
    void Move(int moveTo);
    // Removes the node's row and its descendants.
    void RemoveNode();

private:
    GridControl* mGrid = nullptr;
    int mRow = -1;
};

} // namespace platform::grid
