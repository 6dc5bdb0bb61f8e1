#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// Style files (*.grd): window designs carried between installations. A
// style file is a database file of this system holding the six definition
// tables of the configuration database (GridList/GridDisp,
// OrderList/OrderField, DBTblList/DBTblField); a new one is a copy of the
// template style.grd of the data folder. One definition is one list row
// with its detail rows.
namespace mdlGridEx {

inline constexpr long kStyleImport = 1;
inline constexpr long kStyleExport = -1;

// Copies one definition between the configuration database (core::gDbSys)
// and db: import (1) from db, export (-1) into db. All of it or nothing: the
// target's detail rows are replaced in one transaction, and only after the
// source's list row and detail rows were read. Imported GridList rows keep
// the target's own ID; imported OrderField/DBTblField rows get new IDs.
// True when the definition was copied; failures are logged.
bool GridDispImpExpSingle(long lMode, long lID, const QString& strListTable, const QString& strDetailTable,
                          const QString& strKey, platform::db::DbGate11& db);

// Imports or exports the designs of one window (a part numbered 0 is
// skipped), asking for the file. An imported grid type is re-applied to the
// grid at once, with the grid's own permission id.
void GridDispImpExp(long lMode, platform::grid::GridControl* grid, long lGridType, long lOrderID, long lTblID);

// Imports every grid type of a file, or exports every grid type (optionally
// filtered: "SoftID In (...)" or "and ...").
void GridDispExpAll(long lMode, QString& strWhere);

// The template of new style files in the data folder.
QString StyleTemplatePath();

} // namespace mdlGridEx
