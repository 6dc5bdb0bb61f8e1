#pragma once

#include "ReportSheet.h"

#include <QString>

namespace platform::report {

// The first sheet of a workbook (.xlsx, .xls, CSV) as a template sheet:
// cell texts, merges, column widths and row heights. False with the reader's
// reason when the file cannot be read.
bool ReadWorkbookSheet(const QString& path, Sheet& sheet, QString* error = nullptr);

} // namespace platform::report
