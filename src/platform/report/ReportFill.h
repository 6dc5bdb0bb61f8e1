#pragma once

#include "ReportSheet.h"

#include <QStringList>
#include <QVariant>

#include <vector>

// Filling a template with records: the template sheet stays as it is, the
// report is a second sheet.
//
// Regions of the template, from the top: the fixed header rows (on every
// page), the body, the pre-footer rows and the footer rows (both on every
// page, the pre-footer above the footer). In the body, the detail band is the
// run of rows from the first to the last row holding a data field of the
// detail records; it is repeated for every detail record. Body rows above the
// band print once, on the first page; rows below it once, on the last page.
// A page holds DetailRowsPerPage records (0: all of them).
//
// Cell contents:
// - "@Field" (the whole text): a field's value; in the band the current
//   detail record's, elsewhere the main record's (or, with no main record,
//   the first detail record's). Field names are compared without regard to
//   case; a name that no record has leaves the text as it stands.
// - a formula (the cell's formula, or a text starting with "="): terms joined
//   by "&": "text", numbers, @Field, Page(), MaxPage(), Now(),
//   Sum(@Field) (every detail record), PageSum(@Field) (the page's records),
//   Count(), PageCount() (records in all / on the page), FieldPageCount("@Field")
//   (the same as PageSum), and Sum(col, row1, row2) or Sum(C5:C0): the filled
//   cells of the page in that column whose template row lies in row1..row2, a
//   row 0 standing for the end of the band.
//
// Every filled cell keeps its template cell's format and user values.
namespace platform::report {

// Records as the fill reads them: field names and rows of values.
struct RecordTable {
    QStringList fields;
    std::vector<std::vector<QVariant>> rows;
    int FieldIndex(const QString& name) const; // -1 when absent
};

struct PageRange {
    int firstRow = 1;
    int lastRow = 0;
};

struct FillResult {
    Sheet sheet;
    std::vector<PageRange> pages;
    std::vector<int> templateRow; // per filled row (index row - 1): the template row it came from
};

// main may be null (a single recordset), detail may be null (nothing but the
// main record); with both null the template is copied with its formulas
// evaluated and its data fields left alone.
//
// pageHeight is the height in sheet pixels one sheet of paper holds (0: no
// limit). A template without a detail band whose rows are taller than that is
// cut into pages between its body rows (never inside a merge), each page with
// the header, pre-footer and footer rows, so that every sheet of paper carries
// its page number and the page count.
FillResult Fill(const Sheet& tmpl, const RecordTable* main, const RecordTable* detail, double pageHeight = 0);

// The text a value shows in a cell of that format.
QString FormatValue(const QVariant& value, const CellFormat& format);

// Column names as the sheet shows them: 1 A, 26 Z, 27 AA, 28 AB, ...
QString ColumnLetters(int col);
int ColumnNumber(const QString& letters);

// The field a cell's text names ("@Field" → "Field"), or an empty text.
QString DataFieldOf(const QString& text);

} // namespace platform::report
