#pragma once

#include "ReportSheet.h"

#include <QString>

namespace platform::report {

// Writes the sheet as a one-sheet .xlsx workbook: texts, typed numbers with
// their number formats, fonts, alignment, colours, borders, merges, column
// widths and row heights. False with the reason when the file cannot be
// written.
bool ExportXlsx(const Sheet& sheet, const QString& path, QString* error = nullptr);

} // namespace platform::report
