#pragma once

#include "bills/clsOrder.h"

#include <QString>
#include <QVariantMap>

class QComboBox;

namespace platform::grid {
class GridControl;
}

namespace platform::report {
class ReportControl;
}

// Template cell user values, the report files of bill types and the print
// of a bill without a window.
namespace mdlRpt {

// Writes the parameters into the cells whose user string names keys: the
// string lower-cased and trimmed; one key gives its value (a missing key
// leaves the cell); keys joined by "|" give their values one after the
// other, the cell emptied when none is known. Failures are logged under
// "CalcRptUserValue".
void CalcRptUserValue(platform::report::ReportControl& control, long flag, const QVariantMap& dicParms);

// Fills the list with the report files registered for the bill type
// (OrderDftRpt, in OrderNo order), the remembered choice restored and the
// default name chosen when it is listed; a bill type without rows lists the
// default name alone. The list is emptied first, so a list that follows the
// chosen bill type shows that type's files only.
void LoadOrderDftRpt(long orderType, const QString& defaultName, QComboBox* cmb);

// Prints one stored bill (found by its Code and OrderType) on the template
// with the given control, straight to the printer. Failures are logged under
// "mdlRpt" / "PrintOrder"; false when the bill was not printed.
bool PrintOrder(const clsOrder& order, platform::report::ReportControl& control, const QString& templatePath);

// Turns the picture cells (user number 1005) into pictures: the cell's text
// is a picture file, or on the attachment server (picture storage mode 1) a
// stored path fetched by its address; the text is cleared.
void LoadImageCells(platform::report::ReportControl& control);

// The selected rows of the grid (at most eight, the user asked about more
// than six) as the records of the template: mode 0 preview (or direct print),
// 1 design without data, 2 export to a workbook the user names. The
// equipment vouchers' own checks and serial numbers are not part of it.
void PrintPreviewGrid(long& gridType, platform::grid::GridControl* grid, long cmdID, const QString& templatePath,
                      long printMode, long directToPrint);

} // namespace mdlRpt
