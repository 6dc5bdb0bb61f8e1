#pragma once

#include <QString>
#include <QVariant>

namespace platform::grid {
class GridControl;
}

// The points where a grid type's formula list (GridList.FuncList) would be
// checked and applied. The list is stored and edited, but no formula is ever
// evaluated: both operations return at once and change nothing.
namespace mdlControl {

// The grid designer's formula check: answers an empty value, shows nothing.
QVariant CheckGridFunc(const QString& strTable, long lID, long lGridType, const QString& strFunc);

// After a record is saved: leaves the record and the grid exactly as they are.
void UpdateGridFunc(const QString& strTable, long lID, long lGridType, platform::grid::GridControl* grid);

} // namespace mdlControl
