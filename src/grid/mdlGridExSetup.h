#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::grid {
class GridControl;
}

// Grids set up from their grid type: the run's cache of definitions
// (grid::gDicGridDisp), the set-up itself, the stored column widths, the
// row-number column and the two column-hiding rules (cost columns, and the
// confidential columns an account-set option lists per grid type).
namespace mdlGridEx {

// Reads an account-set option, creating it with the default when missing
// (mdlSystem::GetParmValue of start-up, which lives above this layer and
// installs itself). Without one the option is read from Pub_ParmSet of
// core::gDbAdo and nothing is created.
using ParmValueReader = std::function<QString(const QString& code, const QString& defaultValue)>;
void SetParmValueReader(ParmValueReader reader);

// Caches one definition per GridList row of the edition's soft ids (the
// SoftParm list start-up read, e.g. "1,4"), without columns; columns load on
// a type's first set-up.
void InitGridDispFromDB(const QString& strGridListIndex);

// Sets the grid up from its grid type (0 does nothing): columns, captions
// when `caption`, Tag = the type, captions through the language layer, and
// cost and confidential columns hidden from users without the right. The
// permission id (the command that governs the window, 0 for none) is kept
// with the grid, so later reloads hide the same columns.
void InitGridByType(platform::grid::GridControl& grid, long gridType, bool caption, long permID);

// Re-reads the type's definition and re-applies it to the grid's columns,
// keeping rows and cells. permID 0 means the id the grid was set up with.
void ReloadGridDisp(platform::grid::GridControl& grid, long gridType, long permID);

// Stores the grid's column widths as the type's widths, then reloads the
// definition with the grid's own permission id.
void SaveGridColWidth(platform::grid::GridControl* grid, long gridType);

// The permission id the grid was set up with (0 when none).
long GridPermID(const platform::grid::GridControl& grid);

// Column 0 is 125 twips per digit of Rows, plus 125.
void GridFitRowNoCol(platform::grid::GridControl& grid);

// Without operation 6 of command 1245 the column `key` and "SumCost" are hidden.
void HideCostCols(platform::grid::GridControl& grid, const QString& key);

// Without operation 6 of permID the columns listed in the option
// "fieldcrypt<grid type>" ("Price|Cost|") are hidden.
void HideCryptCols(platform::grid::GridControl& grid, long gridType, long permID);

// The keys those two rules hide from the current user (HideCostCols with
// "CostPrice", HideCryptCols with the type and permission id).
QStringList CostColumnKeys(const QString& key);
QStringList CryptColumnKeys(long gridType, long permID);
QStringList RestrictedColumnKeys(long gridType, long permID);

} // namespace mdlGridEx
