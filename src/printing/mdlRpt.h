#pragma once

#include "bills/clsOrder.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantMap>

#include <functional>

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
// 1 design without data, 2 export to a workbook the user names. Grid types
// with a voucher print of their own (asset vouchers) print through it, after
// the permission and the questions; other grids print the selected rows.
void PrintPreviewGrid(long& gridType, platform::grid::GridControl* grid, long cmdID, const QString& templatePath,
                      long printMode, long directToPrint);

// A voucher print: answers false for a grid type it does not print, else
// prints (or refuses with its own message) and answers true.
using VoucherPrint = std::function<bool(long gridType, platform::grid::GridControl& grid,
                                        const QString& templatePath, long printMode, long directToPrint)>;
void SetVoucherPrint(VoucherPrint print);

// Opens the preview window on the template with its master and line records
// (mode 0 preview or direct print, 1 design, 2 export to a workbook the user
// names); false when the user cancelled the export's file choice.
bool OpenGridPreview(const QString& templatePath, const platform::db::RecordsetPtr& master,
                     const platform::db::RecordsetPtr& lines, long printMode, long directToPrint);

} // namespace mdlRpt
