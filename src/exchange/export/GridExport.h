#pragma once

#include <QString>

class QWidget;

namespace platform::grid {
class GridControl;
}

// Exports of a list grid to a file: an .xlsx workbook, an exchange file
// (a copy of the template account set holding the record type's tables) or
// CSV text. A failure is told to the user and logged; the user is offered
// the written file or its folder.
namespace mdlIO {

// Through the export dialog; the caption proposes the file name. The
// exchange file needs a list window as the calling window.
void ProcExport(QWidget* owner, platform::grid::GridControl& grid, const QString& caption);
// Straight to a workbook the user names in the save dialog.
void ProcExportExcel(QWidget* owner, platform::grid::GridControl& grid);
// One column of the grid into a fresh workbook, N values to a sheet row
// (each value followed by an empty column).
void ProcExportCol(QWidget* owner, platform::grid::GridControl& grid, const QString& caption);


} // namespace mdlIO
