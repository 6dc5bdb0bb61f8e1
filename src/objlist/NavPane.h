#pragma once

#include "controls/WhereConditions.h"

#include <QString>

class QCheckBox;
class QSplitter;
class QTabWidget;
class QToolBar;
namespace platform::tree {
class Node;
class TreeView;
}

// The navigation pane left of the list: the group tree with its toolbar,
// the navigation tree of code lists and "导航自动组合分组查询". The window
// builds the controls; the pane keeps the selected group and navigation
// value and the conditions they give.
namespace objlist {

struct NavPane {
    // ---- state -------------------------------------------------------------------
    QString navIndex;        // the navigation code lists, "12,15" (Pub_TypeList IDs)
    QString navText;         // text of the last clicked navigation node
    long curGroupIndex = -1; // ID of the selected group; -1 none, 0 all
    QString nodeIndexs;      // the selected group and its descendants, "3,5,9"
    long sqlUnion = 0;       // a navigation value also filters by the selected group

    // ---- controls ----------------------------------------------------------------
    QTabWidget* tabNav = nullptr;
    QSplitter* elcLeft = nullptr;
    QToolBar* tbrGroup = nullptr;
    platform::tree::TreeView* treeGroup = nullptr;
    platform::tree::TreeView* treeNavigate = nullptr;
    QCheckBox* chkSqlUnion = nullptr;

    // The group node of nodeKey becomes the selected group with its
    // subtree (none for the node that stands for all groups); false, with
    // nothing changed, when it is the selected group already.
    bool SelectGroup(const QString& nodeKey, const platform::tree::Node& node);
};

// The condition of a clicked navigation node: a value node (key "...C")
// filters the field of its code list (the parent's tag, through
// NavigationField for table) for its text, a code-list node ("...K") lists
// all ("1=1"), any other node (or a value node without its list) nothing.
QString NavigationNodeCondition(const QString& nodeKey, const platform::tree::Node& node, const QString& table,
                                controls::SqlForm form);

} // namespace objlist
