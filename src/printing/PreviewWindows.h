#pragma once

#include "platform/db/Recordset.h"

#include <QVariant>

namespace printing {

// Makes the preview window the window registry's opener of print previews
// (WindowKind::PrintPreview). Set-up calls: "Init" (mode, template path,
// main records, line records), "SetDirectToPrint", "SetExportExcel",
// "SetPrinterName", "SetParms" (parameters, title, grid), "AddParm",
// "SetPrintPicture"; or
// "PrintPreviewGrid" (grid type, grid, command id, template path, mode,
// direct-print flag) for the selected rows of a grid. The program calls it
// once at start-up.
void RegisterWindows();

// Records handed over in a set-up call: a recordset, or a list of rows as
// field maps (a detached recordset of them); null for anything else.
platform::db::RecordsetPtr RecordsetArg(const QVariant& value);

} // namespace printing
