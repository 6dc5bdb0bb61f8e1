#pragma once

#include <QString>
#include <QVariant>

namespace platform::grid {
class GridControl;
}

// A grid type's formula list (GridList.FuncList): formulas separated by ";",
// each the Set part of an update of the grid type's table.
namespace mdlControl {

// The grid designer's formula check: runs each formula before the last ";"
// as an update of record lID (the designer passes -1) inside a transaction
// that is rolled back, so no record changes whatever a formula's own
// condition says, and tells the user "公式完全正确" or "公式有错误：请仔细检查" with each failing
// statement and its cause. Answers an empty value.
QVariant CheckGridFunc(const QString& strTable, long lID, long lGridType, const QString& strFunc);

// After a record is saved: the list is not applied to saved records; the
// record and the grid stay exactly as they are.
void UpdateGridFunc(const QString& strTable, long lID, long lGridType, platform::grid::GridControl* grid);

} // namespace mdlControl
