#pragma once

#include <QIcon>
#include <QList>

namespace controls {

// The shared images of group trees: 1 a group, 2 an opened (selected) group.
QList<QIcon> TreeIcons();

} // namespace controls
