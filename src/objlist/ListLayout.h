#pragma once

#include <QString>

// The names under which the list window's pane sizes are stored (RegPostion
// rows): the window's name (frmDocument or dlgCustomer), its grid type and
// the container, the group tree's also by the approval settings, so a normal
// list and the approval list of one type keep sizes of their own.
namespace objlist {

QString GroupTreePaneName(const QString& window, long gridType, long needAuth, long authState);
QString PropertyPaneName(const QString& window, long gridType);
QString LeftPaneName(const QString& window, long gridType);

// Command ids a view-only or approval list still offers: the group
// commands (not "分组上移"), the column and property display and the sort set-up.
bool KeptInReadOnlyLists(long id);

} // namespace objlist
