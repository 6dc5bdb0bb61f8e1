#pragma once

#include <QString>

namespace platform::tree {
class TreeView;
}

// The check trees of group permissions: the groups of a group table that the
// user selected in the user tree may see, stored as "|3|12|" in his group
// row (nothing ticked, "|": every group visible).
namespace mdlIndex {

// Ticks exactly the groups stored for the user (userID above 0, else the
// selected user node). Nothing happens when no leaf user is selected.
void LoadUserGroupPerm(platform::tree::TreeView& userTree, platform::tree::TreeView& groupTree, long groupPermID, long userID);

// Stores the ticked groups for the user, tells the user it is saved and
// reloads his dictionary entry. Warns when no leaf user is selected.
void SaveUserGroupPerm(platform::tree::TreeView& userTree, platform::tree::TreeView& groupTree, long groupPermID, long userID);

// "selall" ticks, "unselall" clears, "unsel" inverts every node (compared
// lower-cased); any other mode does nothing.
void SelectTree(platform::tree::TreeView& tree, const QString& mode);

} // namespace mdlIndex
