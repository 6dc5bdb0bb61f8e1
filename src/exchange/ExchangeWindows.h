#pragma once

class QWidget;

// The import and export windows as the window registry's ImportExport kind:
// the set-up calls of a request ("ProcExport", "ProcExportCol",
// "ProcImport", "ProcImportProp", "ProcImportTree", "GridImportMtl",
// "InitEx", "ProcImportTable", ...) run the operations of this folder on
// the calling window's grid.
namespace exchange {

void RegisterWindows();

// The main window, owner of the dialogs shown here; null without one.
QWidget* MainWindowWidget();

} // namespace exchange
