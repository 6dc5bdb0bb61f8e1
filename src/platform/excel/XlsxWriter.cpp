// .xlsx written through libxlsxwriter into a scratch file beside the target,
// which replaces the target only once the workbook is complete.
#include "ExcelFiles.h"
#include "XlsxDrawing.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

namespace platform::excel {

namespace {

// Sheet names may not hold []:*?/\ nor pass 31 characters, and must differ.
QString SheetNameFor(const QString& wanted, int index, QStringList& taken) {
    QString name = wanted;
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        name.replace(bad, QLatin1Char('_'));
    // The cut comes before the trim, so a blank left at the end by cutting is removed too. A name
    // of nothing but blanks ends up empty and becomes "Sheet3" for index 2.
    name = name.left(31).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Sheet%1").arg(index + 1);
    QString unique = name;
    // Case is ignored because Excel treats "Data" and "data" as the same sheet name. The suffix
    // has to fit within the 31 characters: for n = 2 the name keeps 29 characters before "_2", for
    // n = 10 it keeps 28 before "_10".
    for (int n = 2; taken.contains(unique, Qt::CaseInsensitive); ++n)
        unique = name.left(31 - 1 - int(QString::number(n).size())) + QLatin1Char('_') + QString::number(n);
    taken << unique;
    return unique;
}

// Takes the date and clock time as they stand in the value, with no time zone conversion.
// Milliseconds become a fraction of the seconds, so 12:30:05.250 gives 5.25.
lxw_datetime DateTimeOf(const QDateTime& at) {
    return {at.date().year(), at.date().month(), at.date().day(), at.time().hour(), at.time().minute(),
            at.time().second() + at.time().msec() / 1000.0};
}

// Puts sheets into one open workbook, which it neither opens nor closes. WriteSheet sends each
// cell through WriteCell, which asks FormatFor for its format, so formats are shared across all
// sheets of the book.
class Writer {
public:
    explicit Writer(lxw_workbook* book) : mBook(book) {}

    // Returns the workbook format for a style, creating it on first use, or null when the style is
    // all defaults. The value matters only for dates without a number format of their own: Excel
    // stores a date as a plain number, and without a date format the cell would show that number.
    lxw_format* FormatFor(const CellStyle* style, const QVariant& value) {
        CellStyle wanted = style ? *style : CellStyle();
        if (wanted.numberFormat.isEmpty()) {
            if (value.typeId() == QMetaType::QDate)
                wanted.numberFormat = QStringLiteral("yyyy-mm-dd");
            else if (value.typeId() == QMetaType::QDateTime)
                wanted.numberFormat = value.toDateTime().time() == QTime(0, 0) ? QStringLiteral("yyyy-mm-dd")
                                                                               : QStringLiteral("yyyy-mm-dd hh:mm:ss");
        }
        if (wanted == CellStyle())
            return nullptr;
        // Equal styles share one format, so the workbook gains one per distinct style and not one
        // per cell. The search is linear, which makes its cost grow with the number of distinct
        // styles.
        for (const auto& [known, format] : mFormats)
            if (known == wanted)
                return format;
        lxw_format* format = workbook_add_format(mBook);
        if (wanted.bold)
            format_set_bold(format);
        if (wanted.italic)
            format_set_italic(format);
        if (wanted.underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (!wanted.fontName.isEmpty())
            format_set_font_name(format, wanted.fontName.toUtf8().constData());
        if (wanted.fontSize > 0)
            format_set_font_size(format, wanted.fontSize);
        // A negative colour means none was chosen and leaves the library's default in place.
        if (wanted.fontColor >= 0)
            format_set_font_color(format, lxw_color_t(wanted.fontColor));
        if (wanted.fillColor >= 0)
            format_set_bg_color(format, lxw_color_t(wanted.fillColor));
        if (wanted.border > 0)
            format_set_border(format, uint8_t(wanted.border));
        switch (wanted.hAlign) {
        case HAlign::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(format, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
        case HAlign::General: break;
        }
        if (wanted.vAlign == VAlign::Top)
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        else if (wanted.vAlign == VAlign::Center)
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        if (wanted.wrap)
            format_set_text_wrap(format);
        if (!wanted.numberFormat.isEmpty())
            format_set_num_format(format, wanted.numberFormat.toUtf8().constData());
        mFormats.emplace_back(wanted, format);
        return format;
    }

    // Writes one cell by the type of its value and passes on the library's error code. WriteSheet
    // also calls it a second time for the first cell of a merged range, so it must be repeatable.
    lxw_error WriteCell(lxw_worksheet* ws, const Sheet& sheet, int r, int c) {
        const QVariant value = sheet.Value(r, c);
        lxw_format* format = FormatFor(sheet.Style(r, c), value);
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            // An empty cell is written only to carry a format; with neither value nor format it
            // stays out of the file.
            return format ? worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), format) : LXW_NO_ERROR;
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Excel holds numbers as doubles, so 64-bit integers beyond 2^53 may lose their last
            // digits here.
            return worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), value.toDouble(), format);
        case QMetaType::Bool:
            return worksheet_write_boolean(ws, lxw_row_t(r), lxw_col_t(c), value.toBool(), format);
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDateTime at = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                     : value.toDateTime();
            // The workbook's date numbers start in 1900, so earlier dates, and invalid ones, are
            // written as the sheet's text for the cell.
            if (at.isValid() && at.date().year() >= 1900) {
                lxw_datetime when = DateTimeOf(at);
                return worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &when, format);
            }
            return worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), sheet.Text(r, c).toUtf8().constData(),
                                          format);
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            if (text.isEmpty())
                return format ? worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), format) : LXW_NO_ERROR;
            return worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.constData(), format);
        }
        }
    }

    // Adds one sheet and fills it; false as soon as the sheet, a cell or a merge is refused, which
    // makes WriteXlsx drop the whole file. Merges must come after the cells, because they write
    // over the first cell of their range.
    bool WriteSheet(const Sheet& sheet, const QString& name) {
        lxw_worksheet* ws = workbook_add_worksheet(mBook, name.toUtf8().constData());
        if (!ws)
            return false;
        for (const auto& [col, width] : sheet.columnWidths) {
            lxw_row_col_options options{};
            // Width and hidden state go into the same call, since a later call for the same column
            // would replace both.
            options.hidden = sheet.hiddenColumns.count(col) ? 1 : 0;
            worksheet_set_column_opt(ws, lxw_col_t(col), lxw_col_t(col), width, nullptr, &options);
        }
        // Hidden columns without a width of their own still need an entry, which takes the default
        // width.
        for (int col : sheet.hiddenColumns)
            if (!sheet.columnWidths.count(col)) {
                lxw_row_col_options options{};
                options.hidden = 1;
                worksheet_set_column_opt(ws, lxw_col_t(col), lxw_col_t(col), LXW_DEF_COL_WIDTH, nullptr, &options);
            }
        // The union of rows with a height and hidden rows, so that each row is set once with both
        // properties together.
        std::set<int> rows;
        for (const auto& entry : sheet.rowHeights)
            rows.insert(entry.first);
        rows.insert(sheet.hiddenRows.begin(), sheet.hiddenRows.end());
        for (int row : rows) {
            lxw_row_col_options options{};
            options.hidden = sheet.hiddenRows.count(row) ? 1 : 0;
            const auto height = sheet.rowHeights.find(row);
            worksheet_set_row_opt(ws, lxw_row_t(row), height == sheet.rowHeights.end() ? LXW_DEF_ROW_HEIGHT
                                                                                         : height->second,
                                  nullptr, &options);
        }
        for (int r = 0; r < sheet.RowCount(); ++r)
            for (int c = 0; c < sheet.ColumnCount(); ++c)
                if (WriteCell(ws, sheet, r, c) != LXW_NO_ERROR)
                    return false;
        // The loop above covers only the grid of values. Styled cells beyond it are added here as
        // blanks: with 3 rows and 2 columns, a style at row 5, column 0 is written now, while one
        // at row 1, column 1 already was.
        for (const auto& [at, style] : sheet.Styles())
            if (!sheet.Value(at.first, at.second).isValid() &&
                (at.first >= sheet.RowCount() || at.second >= sheet.ColumnCount()))
                worksheet_write_blank(ws, lxw_row_t(at.first), lxw_col_t(at.second), FormatFor(&style, {}));
        for (const CellRange& range : sheet.merges) {
            // The library refuses to merge a single cell, and that error would fail the whole
            // sheet.
            if (range.lastRow == range.firstRow && range.lastCol == range.firstCol)
                continue;
            const QVariant first = sheet.Value(range.firstRow, range.firstCol);
            lxw_format* format = FormatFor(sheet.Style(range.firstRow, range.firstCol), first);
            if (worksheet_merge_range(ws, lxw_row_t(range.firstRow), lxw_col_t(range.firstCol), lxw_row_t(range.lastRow),
                                      lxw_col_t(range.lastCol), "", format) != LXW_NO_ERROR)
                return false;
            // The merge call puts its own text, here an empty one, into the first cell, so the
            // real value is written again on top.
            if (first.isValid() && WriteCell(ws, sheet, range.firstRow, range.firstCol) != LXW_NO_ERROR)
                return false;
        }
        const PageMargins& m = sheet.margins;
        worksheet_set_margins(ws, m.left, m.right, m.top, m.bottom);
        // The writer has no call for these two that takes 0.
        ws->margin_header = std::max(0.0, m.header);
        ws->margin_footer = std::max(0.0, m.footer);
        if (sheet.landscape)
            worksheet_set_landscape(ws);
        if (!sheet.rowBreaks.empty()) {
            mBreaks.emplace_back();
            for (int row : sheet.rowBreaks)
                if (row > 0)
                    mBreaks.back().push_back(lxw_row_t(row));
            mBreaks.back().push_back(0);
            worksheet_set_h_pagebreaks(ws, mBreaks.back().data());
        }
        if (!sheet.colBreaks.empty()) {
            mColBreaks.emplace_back();
            for (int col : sheet.colBreaks)
                if (col > 0 && col < 16384)
                    mColBreaks.back().push_back(lxw_col_t(col));
            mColBreaks.back().push_back(0);
            worksheet_set_v_pagebreaks(ws, mColBreaks.back().data());
        }
        if (sheet.hidden)
            worksheet_hide(ws);
        return true;
    }

private:
    lxw_workbook* mBook;
    // The formats belong to the workbook and are freed when it closes, so these pointers must not
    // be used after that.
    std::vector<std::pair<CellStyle, lxw_format*>> mFormats;
    // One list per sheet with breaks. Growing the outer vector moves the inner ones without moving
    // their data, so pointers already handed out stay valid.
    std::vector<std::vector<lxw_row_t>> mBreaks; // kept until the workbook closes
    std::vector<std::vector<lxw_col_t>> mColBreaks;
};

} // namespace

// Builds the book in a scratch file, adds drawings if a sheet has shapes, then puts the file in
// the target's place. Every failure is reported as WriteFailed with the target's path, never the
// scratch name.
ExcelFailure WriteXlsx(const Workbook& book, const QString& path) {
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return Failure(ExcelError::WriteFailed, path);
    // The same folder keeps the final rename on one volume, and the random id keeps two saves of
    // one target from sharing a scratch file.
    const QString scratch = target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + target.fileName() +
                            QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    const QByteArray scratchName = QFile::encodeName(scratch);
    lxw_workbook_options options{};
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(scratchName.constData(), &options);
    if (!wb)
        return Failure(ExcelError::WriteFailed, path);
    bool ok = true;
    {
        Writer writer(wb);
        QStringList taken;
        // A workbook must hold at least one sheet, so an empty book gets one with the library's
        // default name.
        if (book.sheets.empty())
            ok = workbook_add_worksheet(wb, nullptr) != nullptr;
        for (size_t i = 0; ok && i < book.sheets.size(); ++i)
            ok = writer.WriteSheet(book.sheets[i], SheetNameFor(book.sheets[i].name, int(i), taken));
        for (const DefinedName& name : book.names) {
            // Excel formulas start with "=", so a reference such as Sheet1!$A$1 is passed as
            // =Sheet1!$A$1. The result is not checked: a name the library refuses is left out and
            // the save goes on.
            QString formula = name.reference.startsWith(QLatin1Char('=')) ? name.reference
                                                                          : QLatin1Char('=') + name.reference;
            workbook_define_name(wb, name.name.toUtf8().constData(), formula.toUtf8().constData());
        }
        // The close stands before "&& ok" so that it runs even after a failure, as it also frees
        // the workbook. It is what writes the file, so the drawing step has to wait for it.
        ok = workbook_close(wb) == LXW_NO_ERROR && ok;
    }
    if (ok && std::any_of(book.sheets.begin(), book.sheets.end(), [](const Sheet& s) { return !s.shapes.empty(); }))
        ok = AddDrawingParts(scratch, book);
    if (ok) {
        // QFile::rename does not overwrite an existing file, so the old target has to go first.
        QFile::remove(path);
        ok = QFile::rename(scratch, path);
    }
    if (!ok) {
        QFile::remove(scratch);
        return Failure(ExcelError::WriteFailed, path);
    }
    return {};
}

// Chooses the format by the ending, ignoring case: "Report.CSV" is written as CSV, any other name
// as xlsx. CSV holds a single table, so only the first sheet is saved, or an empty one if the book
// has none.
ExcelFailure SaveWorkbook(const Workbook& book, const QString& path) {
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        static const Sheet empty;
        return WriteCsv(book.sheets.empty() ? empty : book.sheets.front(), path);
    }
    return WriteXlsx(book, path);
}

} // namespace platform::excel
