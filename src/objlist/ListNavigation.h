#pragma once

#include "platform/tree/TreeView.h"

#include <QString>

// What the type-list editor hands back when the user has chosen the code
// lists of a list window's navigation tree (passed as the request's
// receiver, a NavIndexReceiver*).
namespace objlist {

class NavIndexReceiver {
public:
    virtual ~NavIndexReceiver() = default;
    // The ticked code lists, "12,15" (Pub_TypeList IDs).
    virtual void SetNavIndex(const QString& navIndex) = 0;
};

// The field a navigation value filters for a table: the departments of the
// equipment and employee tables are kept in fields of their own.
QString NavigationField(const QString& field, const QString& table);

// Whether a group node stands for every group: the single top node of its
// tree (an "所有" root), not a top node beside others.
bool StandsForAllGroups(const platform::tree::Node& node);

} // namespace objlist
