/*
 * Draws a sheet's rows through a QPainter and works out how they divide into paper pages.
 * PrintPages opens the device, derives one scale from sheet pixels to device pixels, lets
 * PaperPages cut the ranges between rows, then calls PaintRows for each piece. PaintRows builds a
 * short-lived Painter that lays out column and row edges and hands the cells to PaintCell. The
 * measuring functions use the same CellFont and repeat PaintCell's inner margins as plain numbers,
 * so a changed margin must be changed in both places.
 */
#include "ReportRender.h"

#include "ReportBarcode.h"
#include "ReportFonts.h"
#include "platform/ui/FontFamilies.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

// Widths are in sheet pixels and grow with the painter's scale; the dotted and dashed styles are
// one pixel wide.
QPen BorderPen(const Border& b) {
    QPen pen(b.color.isValid() ? b.color : QColor(Qt::black));
    pen.setWidthF(b.style == 2 ? 2 : b.style == 3 ? 3 : 1);
    switch (b.style) {
    case 4: pen.setStyle(Qt::DotLine); break;
    case 5: pen.setStyle(Qt::DashLine); break;
    case 6: pen.setStyle(Qt::DashDotLine); break;
    case 7: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

// The cell's font at its point size on the sheet. The painter works in sheet
// pixels (96 an inch) and scales them to the device, while a font's point
// size is taken at the device's own resolution: the size is brought back to
// sheet pixels so that a 10-point cell prints 10 points high on any device.
QFont CellFont(const Sheet& sheet, const CellFormat& f, double deviceDpi) {
    QFont font(ReportFontFamily(platform::ui::InstalledFontFamily(f.fontName.isEmpty() ? sheet.fontName : f.fontName),
                                f.bold));
    const double points = f.fontSize > 0 ? f.fontSize : sheet.fontSize;
    // On a 1200 dpi printer 10 points become 10 * 96 / 1200 = 0.8; PrintPages' scale of 12.5
    // brings that back to 10 points on paper.
    font.setPointSizeF(deviceDpi > 0 ? points * SheetDpi / deviceDpi : points);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Glyphs straight from the font's character map: the shaper's alternate
    // forms (CJK fonts give Latin digits after letters their own glyphs) have
    // no character behind them in a PDF, so "HT2026702" would read back as
    // "HT".
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

Qt::Alignment Alignment(const CellFormat& f) {
    Qt::Alignment a = f.hAlign == 2 ? Qt::AlignHCenter : f.hAlign == 3 ? Qt::AlignRight : Qt::AlignLeft;
    a |= f.vAlign == 1 ? Qt::AlignTop : f.vAlign == 3 ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

// Finance cells: eleven digit places from hundreds of millions to cents.
constexpr int FinancePlaces = 11;

// Splits the cell into eleven equal slots and centres one character in each. The grid pen is set
// between save and restore so that the digits keep the cell's own text colour.
void PaintFinance(QPainter& p, const QRectF& rect, const Cell& cell) {
    const double slot = rect.width() / FinancePlaces;
    QPen grid(QColor(160, 160, 160));
    p.save();
    p.setPen(grid);
    for (int i = 1; i < FinancePlaces; ++i)
        p.drawLine(QPointF(rect.left() + i * slot, rect.top()), QPointF(rect.left() + i * slot, rect.bottom()));
    p.restore();
    QString digits;
    if (cell.format.financeType == 1) {
        digits = QStringLiteral("亿千百十万千百十元角分");
    } else {
        const double value = cell.value.isValid() ? cell.value.toDouble() : cell.text.toDouble();
        // Amounts are drawn in whole cents without their sign; zero, or text that is no number,
        // leaves the slots blank.
        if (value != 0)
            digits = QString::number(std::llround(std::fabs(value) * 100));
        if (digits.size() > FinancePlaces)
            digits = digits.right(FinancePlaces);
        // Padding on the left puts the cents in the last slot: 1234.5 gives "123450", which fills
        // slots 6 to 11 after five blanks.
        digits = digits.rightJustified(FinancePlaces, QLatin1Char(' '));
    }
    for (int i = 0; i < FinancePlaces && i < digits.size(); ++i)
        p.drawText(QRectF(rect.left() + i * slot, rect.top(), slot, rect.height()), Qt::AlignCenter,
                   QString(digits.at(i)));
}

// Holds references to the painter and the sheet, so it must not outlive either; PaintRows makes
// one for a single call.
class Painter {
public:
    Painter(QPainter& painter, const Sheet& sheet)
        : p(painter), s(sheet), deviceDpi(painter.device() ? painter.device()->logicalDpiY() : SheetDpi) {
        // colX[c] is the right edge of column c and colX[0] is 0, so column c runs from colX[c -
        // 1] to colX[c].
        colX.assign(size_t(s.Cols()) + 2, 0);
        for (int c = 1; c <= s.Cols(); ++c)
            colX[size_t(c)] = colX[size_t(c - 1)] + s.ColWidth(c);
    }

    // Expects 1 <= first <= last <= Rows(), which PaintRows has ensured; the row table is sized
    // from the difference.
    void Rows(int first, int last) {
        std::vector<double> rowY(size_t(last - first + 2), 0);
        for (int r = first; r <= last; ++r)
            rowY[size_t(r - first + 1)] = rowY[size_t(r - first)] + s.RowHeight(r);
        // Row tops are relative to `first`: for rows 3..5 of 24 pixels, top(3) is 0 and top(6),
        // the lower end of the band, is 72.
        auto top = [&](int r) { return r < first ? 0.0 : rowY[size_t(std::min(r, last + 1) - first)]; };
        for (int r = first; r <= last; ++r)
            for (int c = 1; c <= s.Cols(); ++c) {
                int r2 = r, c2 = c;
                if (const Merge* m = s.MergeAt(r, c)) {
                    // A merge is drawn once, from its top left cell or, if it began above this
                    // band, from the band's first row. With a page break after row 4, a merge of
                    // rows 2..6 is drawn as 2..4 and again as 5..6.
                    const bool anchor = (m->row1 == r || r == first) && m->col1 == c;
                    if (!anchor)
                        continue;
                    r2 = std::min(m->row2, last);
                    c2 = m->col2;
                }
                const QRectF rect(colX[size_t(c - 1)], top(r), colX[size_t(c2)] - colX[size_t(c - 1)],
                                  top(r2 + 1) - top(r));
                // The continued part of a merge also takes its text and format from the merge's
                // first row, so both pages show the same content.
                const Cell& anchorCell = s.MergeAt(r, c) ? s.At(s.MergeAt(r, c)->row1, c) : s.At(r, c);
                PaintCell(rect, anchorCell);
            }
    }

private:
    // Paints from back to front: fill, content, slash, borders. A cell shows one kind of content,
    // a picture before a barcode, then finance digits, then text. Font and pen are set anew for
    // each cell because the slash and the borders leave their own pen behind.
    void PaintCell(const QRectF& rect, const Cell& cell) {
        const CellFormat& f = cell.format;
        if (f.backColor.isValid())
            p.fillRect(rect, f.backColor);
        p.setFont(CellFont(s, f, deviceDpi));
        p.setPen(f.foreColor.isValid() ? f.foreColor : QColor(Qt::black));
        // Two pixels left and right, one above and below; WrappedTextHeight counts on exactly
        // these margins.
        const QRectF inner = rect.adjusted(2, 1, -2, -1);
        // A picture that cannot be loaded leaves the cell without content, while a barcode that
        // cannot be made falls back to its text.
        if (!cell.picture.isEmpty()) {
            const QImage image = Picture(cell.picture);
            if (!image.isNull())
                p.drawImage(inner, image);
        } else if (f.barcodeType > 0 && !cell.text.isEmpty()) {
            const QImage code = BarcodeImage(f.barcodeType, cell.text);
            if (!code.isNull())
                p.drawImage(inner, code);
            else
                p.drawText(inner, Alignment(f), cell.text);
        } else if (f.financeType > 0) {
            // Takes the full rectangle, not the inner one, so that the grid lines reach the cell's
            // borders.
            PaintFinance(p, rect, cell);
        } else if (!cell.text.isEmpty()) {
            int flags = int(Alignment(f));
            if (f.wrap)
                flags |= Qt::TextWordWrap;
            p.drawText(inner, flags, cell.text);
        }
        if (f.slash == 1 || f.slash == 2) {
            p.setPen(QPen(Qt::black, 1));
            if (f.slash == 1)
                p.drawLine(rect.topLeft(), rect.bottomRight());
            else
                p.drawLine(rect.bottomLeft(), rect.topRight());
        }
        const auto& b = f.borders;
        auto edge = [&](const Border& border, QPointF a, QPointF z) {
            if (border.style <= 0)
                return;
            p.setPen(BorderPen(border));
            p.drawLine(a, z);
        };
        edge(b[EdgeLeft], rect.topLeft(), rect.bottomLeft());
        edge(b[EdgeTop], rect.topLeft(), rect.topRight());
        edge(b[EdgeRight], rect.topRight(), rect.bottomRight());
        edge(b[EdgeBottom], rect.bottomLeft(), rect.bottomRight());
    }

    // Null images are kept too, so a file that fails to load is tried once per Painter and not for
    // every cell naming it.
    QImage Picture(const QString& path) {
        auto it = pictures.find(path);
        if (it == pictures.end())
            it = pictures.insert(path, QImage(path));
        return *it;
    }

    QPainter& p;
    const Sheet& s;
    double deviceDpi;
    std::vector<double> colX;
    QHash<QString, QImage> pictures;
};

} // namespace

void PaintRows(QPainter& painter, const Sheet& sheet, int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, sheet.Rows());
    // Also covers a sheet without rows, where lastRow has become 0.
    if (firstRow > lastRow)
        return;
    Painter(painter, sheet).Rows(firstRow, lastRow);
}

int WrappedTextHeight(const Sheet& sheet, const CellFormat& format, const QString& text, int width) {
    // Measured on a device of the sheet's resolution, with the margins the
    // drawing keeps inside a cell.
    QImage device(1, 1, QImage::Format_ARGB32);
    // 96 / 0.0254 rounds to 3780 dots per metre, which makes the image report 96 dpi, the
    // resolution CellFont is given below.
    device.setDotsPerMeterX(int(std::lround(SheetDpi / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(SheetDpi / 0.0254)));
    const QFontMetricsF metrics(CellFont(sheet, format, SheetDpi), &device);
    // The 4 and the 2 are PaintCell's margins: a 72-pixel column breaks its text at 68. The width
    // stays at least 1 for very narrow columns, and the great height keeps the text from being
    // bounded downwards.
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, std::max(width - 4, 1), 1e6), Qt::TextWordWrap | Alignment(format), text);
    return int(std::ceil(needed.height())) + 2;
}

int TextWidth(const Sheet& sheet, const CellFormat& format, const QString& text) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(int(std::lround(SheetDpi / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(SheetDpi / 0.0254)));
    const QFontMetricsF metrics(CellFont(sheet, format, SheetDpi), &device);
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The widest of the text's own lines counts, plus 8 pixels, of which PaintCell's margins take
    // 4.
    return int(std::ceil(widest)) + 8;
}

int RowsHeight(const Sheet& sheet, int firstRow, int lastRow) {
    int height = 0;
    for (int r = std::max(firstRow, 1); r <= std::min(lastRow, sheet.Rows()); ++r)
        height += sheet.RowHeight(r);
    return height;
}

int SheetWidth(const Sheet& sheet) {
    int width = 0;
    for (int c = 1; c <= sheet.Cols(); ++c)
        width += sheet.ColWidth(c);
    return width;
}

QPageLayout PageLayoutOf(const PageSetup& page) {
    return QPageLayout(QPageSize(page.paper > 0 ? QPageSize::PageSizeId(page.paper) : QPageSize::A4),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.marginLeft, page.marginTop, page.marginRight, page.marginBottom),
                       QPageLayout::Millimeter);
}

double PaperHeight(const Sheet& sheet) {
    const QRectF area = PageLayoutOf(sheet.page).paintRect(QPageLayout::Inch);
    const double width = area.width() * SheetDpi, height = area.height() * SheetDpi;
    const int sheetWidth = SheetWidth(sheet);
    // Shrinking to the paper's width makes more rows fit: A4 upright with 10 mm margins is about
    // 718 by 1047 pixels, so a sheet 1436 wide gets about 2094 pixels of height.
    return sheetWidth > width && width > 0 ? height * sheetWidth / width : height;
}

// Fills paper greedily, never splitting a row or joining two ranges. `paperHeightPx` must be in
// the unit that row heights have after `scale`. Rows 1..10 of 24 pixels at scale 1 on 100 pixels
// give 1..4, 5..8 and 9..10.
std::vector<PageRange> PaperPages(const Sheet& sheet, const std::vector<PageRange>& pages, double paperHeightPx,
                                  double scale) {
    std::vector<PageRange> paper;
    for (const PageRange& page : pages) {
        int start = page.firstRow;
        double used = 0;
        for (int r = page.firstRow; r <= page.lastRow; ++r) {
            const double h = sheet.RowHeight(r) * scale;
            // The test for used > 0 keeps a row taller than the paper from leaving an empty range
            // before it; such a row starts a page of its own.
            if (used > 0 && used + h > paperHeightPx) {
                paper.push_back({start, r - 1});
                start = r;
                used = 0;
            }
            used += h;
        }
        paper.push_back({start, page.lastRow});
    }
    return paper;
}

bool PrintPages(QPagedPaintDevice& device, const Sheet& sheet, const std::vector<PageRange>& pages) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The area comes from the device's own layout, whereas PaperHeight reads the sheet's page
    // setup; the two agree only if the caller has given the device PageLayoutOf(sheet.page).
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double toDevice = device.logicalDpiX() / SheetDpi;
    const double width = SheetWidth(sheet) * toDevice;
    // At 1200 dpi toDevice is 12.5; a sheet twice as wide as the printable area is halved, giving
    // 6.25. Narrower sheets are not enlarged.
    const double scale = toDevice * (width > area.width() && width > 0 ? area.width() / width : 1.0);
    const std::vector<PageRange> paper = PaperPages(sheet, pages, area.height(), scale);
    for (size_t i = 0; i < paper.size(); ++i) {
        // begin() has already opened the first page.
        if (i > 0)
            device.newPage();
        // Saved and restored for each page, or the scales would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        PaintRows(painter, sheet, paper[i].firstRow, paper[i].lastRow);
        painter.restore();
    }
    painter.end();
    return true;
}

} // namespace platform::report
