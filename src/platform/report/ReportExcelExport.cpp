/*
 * Turns a filled report sheet into an Excel workbook through libxlsxwriter. ExportXlsx walks the
 * sheet cell by cell, asks Formats for the workbook format that matches each cell's look, writes a
 * number, a text or a blank, and then lays the merges over the result. The sheet counts rows and
 * columns from 1 and the library from 0, hence the "- 1" at the calls. The file reaches the disk
 * in workbook_close, which also ends the life of the formats.
 */
#include "ReportExcelExport.h"

#include <xlsxwriter.h>

#include <QDataStream>
#include <QHash>

namespace platform::report {

namespace {

// The mask drops the alpha byte of 0xAARRGGBB: opaque red, 0xFFFF0000, becomes 0xFF0000.
lxw_color_t Rgb(const QColor& color) { return lxw_color_t(color.rgb() & 0xFFFFFF); }

uint8_t BorderStyle(int style) {
    switch (style) {
    case 1: return LXW_BORDER_THIN;
    case 2: return LXW_BORDER_MEDIUM;
    case 3: return LXW_BORDER_THICK;
    case 4: return LXW_BORDER_DOTTED;
    case 5: return LXW_BORDER_DASHED;
    case 6: return LXW_BORDER_DASH_DOT;
    default: return LXW_BORDER_NONE;
    }
}

// With two decimals this gives "0.00", "0.00%" or "#,##0.00"; with zero or fewer the point goes
// too. An empty result tells Of to leave the number format alone.
QByteArray NumberFormat(const CellFormat& f) {
    const QByteArray decimals = f.decimals > 0 ? "." + QByteArray(f.decimals, '0') : QByteArray();
    switch (f.numberKind) {
    case NumberFixed: return "0" + decimals;
    case NumberPercent: return "0" + decimals + "%";
    case NumberThousands: return "#,##0" + decimals;
    case NumberText: return "@";
    default: return {};
    }
}

// One workbook format per distinct cell format, made on first use.
class Formats {
public:
    Formats(lxw_workbook* book, const Sheet& sheet) : wb(book), s(sheet) {}

    // The format belongs to the workbook, so the pointer is good until workbook_close and is not
    // freed here.
    lxw_format* Of(const CellFormat& f) {
        const QByteArray key = Key(f);
        if (auto it = made.find(key); it != made.end())
            return *it;
        lxw_format* format = workbook_add_format(wb);
        const QByteArray font = (f.fontName.isEmpty() ? s.fontName : f.fontName).toUtf8();
        format_set_font_name(format, font.constData());
        format_set_font_size(format, f.fontSize > 0 ? f.fontSize : s.fontSize);
        if (f.bold)
            format_set_bold(format);
        if (f.italic)
            format_set_italic(format);
        if (f.underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        // Values other than 2 and 3 align left, numbers included, which Excel would otherwise set
        // to the right.
        format_set_align(format, f.hAlign == 2 ? LXW_ALIGN_CENTER : f.hAlign == 3 ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
        // Horizontal and vertical alignment are kept apart in the library, so this second call
        // does not undo the first.
        format_set_align(format, f.vAlign == 1   ? LXW_ALIGN_VERTICAL_TOP
                                 : f.vAlign == 3 ? LXW_ALIGN_VERTICAL_BOTTOM
                                                 : LXW_ALIGN_VERTICAL_CENTER);
        if (f.wrap)
            format_set_text_wrap(format);
        if (f.foreColor.isValid() && f.foreColor != QColor(Qt::black))
            format_set_font_color(format, Rgb(f.foreColor));
        if (f.backColor.isValid()) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, Rgb(f.backColor));
        }
        const QByteArray number = NumberFormat(f);
        if (!number.isEmpty())
            format_set_num_format(format, number.constData());
        const auto& b = f.borders;
        format_set_left(format, BorderStyle(b[EdgeLeft].style));
        format_set_top(format, BorderStyle(b[EdgeTop].style));
        format_set_right(format, BorderStyle(b[EdgeRight].style));
        format_set_bottom(format, BorderStyle(b[EdgeBottom].style));
        format_set_left_color(format, Rgb(b[EdgeLeft].color));
        format_set_top_color(format, Rgb(b[EdgeTop].color));
        format_set_right_color(format, Rgb(b[EdgeRight].color));
        format_set_bottom_color(format, Rgb(b[EdgeBottom].color));
        made.insert(key, format);
        return format;
    }

private:
    // Every field that Of reads has to be in the key, or two formats that differ in it would share
    // one workbook format. dateFormat, slash, financeType and barcodeType stay out because Of
    // makes no use of them.
    static QByteArray Key(const CellFormat& f) {
        QByteArray key;
        QDataStream out(&key, QIODevice::WriteOnly);
        out << f.numberKind << f.decimals << f.fontName << f.fontSize << f.bold << f.italic << f.underline << f.hAlign
            << f.vAlign << f.wrap << f.foreColor << f.backColor;
        for (const Border& b : f.borders)
            out << b.style << b.color;
        return key;
    }

    lxw_workbook* wb;
    const Sheet& s;
    QHash<QByteArray, lxw_format*> made;
};

// Strings of digits are not numeric here and go out as text.
bool IsNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ExportXlsx(const Sheet& sheet, const QString& path, QString* error) {
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("无法创建文件「") + path + QStringLiteral("」");
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    Formats formats(book, sheet);
    for (int c = 1; c <= sheet.Cols(); ++c)
        worksheet_set_column_pixels(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), sheet.ColWidth(c), nullptr);
    for (int r = 1; r <= sheet.Rows(); ++r) {
        worksheet_set_row_pixels(ws, lxw_row_t(r - 1), sheet.RowHeight(r), nullptr);
        for (int c = 1; c <= sheet.Cols(); ++c) {
            const Cell& cell = sheet.At(r, c);
            // A cell covered by a merge is left out unless it is the top left one;
            // worksheet_merge_range formats the whole range later.
            if (const Merge* m = sheet.MergeAt(r, c); m && (m->row1 != r || m->col1 != c))
                continue;
            lxw_format* format = formats.Of(cell.format);
            // A number in a text-format cell goes out as its shown text.
            const bool number = IsNumeric(cell.value) && cell.format.numberKind != NumberText;
            if (number)
                worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), cell.value.toDouble(), format);
            else if (!cell.text.isEmpty())
                worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), cell.text.toUtf8().constData(), format);
            else
                worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), format);
        }
    }
    for (const Merge& m : sheet.Merges()) {
        const Cell& cell = sheet.At(m.row1, m.col1);
        worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                              lxw_col_t(m.col2 - 1), cell.text.toUtf8().constData(), formats.Of(cell.format));
    }
    // The book is freed here even on failure, so neither it nor ws nor a format may be used
    // afterwards. A path that cannot be written shows up as the result of this call.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}

} // namespace platform::report
