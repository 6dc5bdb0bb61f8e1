#pragma once

#include "ReportFill.h"
#include "ReportSheet.h"

#include <QPageLayout>
#include <QRectF>

#include <vector>

class QPainter;
class QPagedPaintDevice;

// Drawing a sheet: on screen in the designer, on paper and into PDF files.
// Sheet pixels are taken at 96 per inch.
namespace platform::report {

inline constexpr double SheetDpi = 96.0;

// Draws rows first..last of the sheet with its top-left corner at the
// painter's origin, in sheet pixels: backgrounds, texts, pictures, barcodes,
// finance digits, slash lines and borders, merged cells as one.
void PaintRows(QPainter& painter, const Sheet& sheet, int firstRow, int lastRow);

// The height in sheet pixels a cell of that format and `width` needs to show
// the text whole, broken into lines at the cell's width.
int WrappedTextHeight(const Sheet& sheet, const CellFormat& format, const QString& text, int width);
// The width in sheet pixels a cell of that format needs to show the text on
// one line, the cell's inner margins included.
int TextWidth(const Sheet& sheet, const CellFormat& format, const QString& text);

// The height in sheet pixels of rows first..last, and the width of the sheet.
int RowsHeight(const Sheet& sheet, int firstRow, int lastRow);
int SheetWidth(const Sheet& sheet);

// Prints the pages (each page range on a new sheet of paper; a range taller
// than the paper goes on as many as it needs), scaled down to the paper's
// width when the sheet is wider. False when the device cannot be painted on.
bool PrintPages(QPagedPaintDevice& device, const Sheet& sheet, const std::vector<PageRange>& pages);

// The paper, orientation and margins of a page setup.
QPageLayout PageLayoutOf(const PageSetup& page);

// The height in sheet pixels that one sheet of the sheet's paper (its page
// setup, less the margins) holds, once the sheet is scaled down to the
// paper's width as PrintPages scales it.
double PaperHeight(const Sheet& sheet);

// The paper pages PrintPages makes of the pages: each a range of rows.
std::vector<PageRange> PaperPages(const Sheet& sheet, const std::vector<PageRange>& pages, double paperHeightPx,
                                  double scale);

} // namespace platform::report
