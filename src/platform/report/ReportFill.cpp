/*
 * Fills a template sheet with a main record and detail records and works out its formulas. Filler
 * first splits the template rows into header, top, band, bottom, pre-footer and footer, the band
 * being the rows that hold detail fields. It then decides which records go on which page, copies
 * the template rows page by page, runs the formulas over the copied pages, and hands the cells to
 * the result sheet. Formulas come after copying because they can sum cells anywhere on their page,
 * and before the hand-over because that empties the cell list.
 */
#include "ReportFill.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::report {

// Case does not matter, and of two fields with the same name the first wins.
int RecordTable::FieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Base 26 with digits 1 to 26 and no zero, hence the n - 1: 28 gives 'B' from 27 % 26 = 1, then n
// = 27 / 26 = 1 gives 'A', so "AB". Zero or less gives an empty string.
QString ColumnLetters(int col) {
    QString name;
    for (int n = col; n > 0; n = (n - 1) / 26)
        name.prepend(QChar('A' + (n - 1) % 26));
    return name;
}

// The reverse of ColumnLetters: "AB" is 1, then 1 * 26 + 2 = 28. The caller has to pass letters A
// to Z, as nothing is checked here; CellRange's pattern sees to that.
int ColumnNumber(const QString& letters) {
    int col = 0;
    for (const QChar ch : letters)
        col = col * 26 + (ch.toUpper().unicode() - 'A' + 1);
    return col;
}

// The whole text has to be one field reference: "@Name" gives "Name", while "@", "@First Last" and
// "Total @Name" give an empty string. Letters of any script count.
QString DataFieldOf(const QString& text) {
    if (text.size() < 2 || text.at(0) != QLatin1Char('@'))
        return {};
    for (int i = 1; i < text.size(); ++i)
        if (!text.at(i).isLetterOrNumber() && text.at(i) != QLatin1Char('_'))
            return {};
    return text.mid(1);
}

namespace {

bool IsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

// Fixed decimals, with a comma between thousands if asked. Through whole
// numbers written digit by digit into the text, which is many times faster
// than the general conversion, while the scaled value stays below 10^15, where
// a double holds it to a small part of its last digit; the general conversion
// otherwise.
QString Fixed(double v, int decimals, bool thousands = false) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // The range of decimals is tested first because it guards the index into kScale. The negated
    // comparison also sends NaN and infinity to the general conversion.
    if (decimals < 0 || decimals > 6 || !(std::fabs(v) * kScale[decimals] < 1e15)) {
        QString text = QString::number(v, 'f', decimals);
        const int point = text.indexOf(QLatin1Char('.'));
        const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Commas go in from the point leftwards, so the places still to come do not shift. start
        // keeps one from landing right after the sign: "-123" stays as it is.
        for (int at = (point < 0 ? text.size() : point) - 3; thousands && at > start; at -= 3)
            text.insert(at, QLatin1Char(','));
        return text;
    }
    // Half a unit rounds away from zero. A value that rounds to 0, such as -0.001 with two
    // decimals, loses its sign and shows as "0.00".
    const long long scaled = std::llround(v * kScale[decimals]);
    unsigned long long n = scaled < 0 ? 0ull - static_cast<unsigned long long>(scaled) : scaled;
    // Below 10^15: at most 15 digits, 4 commas, the point and the sign.
    char16_t text[32];
    // The text is built from its right end. 1234.5 with two decimals and thousands is scaled to
    // 123450: "50", the point, "234" from its last digit on, a comma as group reaches 3, then "1",
    // giving "1,234.50".
    int at = 32;
    for (int i = 0; i < decimals; ++i, n /= 10)
        text[--at] = char16_t(u'0' + n % 10);
    if (decimals > 0)
        text[--at] = u'.';
    for (int group = 0;; ++group, n /= 10) {
        if (thousands && group > 0 && group % 3 == 0)
            text[--at] = u',';
        text[--at] = char16_t(u'0' + n % 10);
        if (n < 10)
            break;
    }
    if (scaled < 0)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(text + at), 32 - at);
}

// A number as the general format shows it (15 significant digits); whole
// numbers below 10^15, which that format writes without an exponent, through
// the integer conversion, which is many times faster.
QString General(double v) {
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

// A percent is stored as a fraction: 0.256 with one decimal shows as "25.6%".
QString FormatNumber(double v, const CellFormat& f) {
    switch (f.numberKind) {
    case NumberFixed:
        return Fixed(v, f.decimals);
    case NumberPercent:
        return Fixed(v * 100, f.decimals) + QLatin1Char('%');
    case NumberThousands:
        return Fixed(v, f.decimals, true);
    default:
        return General(v);
    }
}

} // namespace

QString FormatValue(const QVariant& value, const CellFormat& f) {
    if (!value.isValid() || value.isNull())
        return {};
    // Dates are dealt with before the number kinds, so a date in a text-format cell still follows
    // dateFormat.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        const QDateTime at = value.toDateTime();
        if (!f.dateFormat.isEmpty())
            return at.toString(f.dateFormat);
        return at.time() == QTime(0, 0) ? at.toString(QStringLiteral("yyyy-MM-dd"))
                                         : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (f.numberKind == NumberText)
        return value.toString();
    if (IsNumber(value))
        return FormatNumber(value.toDouble(), f);
    // Text that reads as a number gets the cell's number format: "12.5" fixed to two decimals
    // shows as "12.50". With NumberNone it stays as it came, so "007" keeps its zeros.
    if (f.numberKind != NumberNone) {
        bool ok = false;
        const double v = value.toString().toDouble(&ok);
        if (ok)
            return FormatNumber(v, f);
    }
    return value.toString();
}

namespace {

// Running totals of detail fields, made once per field a formula sums:
// entry i is the sum of records 0 .. i - 1.
class FieldTotals {
public:
    explicit FieldTotals(const RecordTable* detail) : d(detail) {}
    // Sums the records from first up to but not including end by one subtraction. Field values 5,
    // 7 and 9 give running totals 0, 5, 12, 21, so Sum(name, 1, 3) is 21 - 5 = 16. The caller must
    // keep 0 <= first <= end <= the record count.
    double Sum(const QString& name, int first, int end) {
        if (!d)
            return 0;
        const int index = d->FieldIndex(name);
        if (index < 0)
            return 0;
        std::vector<double>& running = totals[index];
        // Empty means not made yet; a made list has at least the leading 0, even for a table
        // without records.
        if (running.empty()) {
            running.resize(d->rows.size() + 1, 0);
            for (size_t i = 0; i < d->rows.size(); ++i)
                running[i + 1] = running[i] + d->rows[i][size_t(index)].toDouble();
        }
        return running[size_t(end)] - running[size_t(first)];
    }

private:
    const RecordTable* d;
    std::map<int, std::vector<double>> totals;
};

// What a formula on one filled row can see.
struct FormulaScope {
    FieldTotals* totals = nullptr;
    const RecordTable* detail = nullptr;
    const std::vector<QVariant>* record = nullptr; // the row's own record (band), else the main record
    const RecordTable* recordTable = nullptr;
    int page = 1, maxPage = 1;
    int pageFirst = 0, pageEnd = 0; // detail records of the page: [first, end)
    const std::vector<SharedCell>* out = nullptr; // the filled cells, row-major
    int cols = 0;
    const std::vector<int>* templateRow = nullptr;
    PageRange pageRows;
    int bandLast = 0;
};

// Reads a formula in one pass from left to right. at is the place reached, and each reading method
// leaves it just past what it took. The grammar is small: terms joined by &, without arithmetic
// between them.
class Formula {
public:
    Formula(const QString& text, const FormulaScope& scope) : s(text), sc(scope) {}

    // A lone term keeps its type, so a sum stays a number that its cell can format; the first &
    // turns the result into text. "No. " & page() on page 2 gives "No. 2". Reading stops at the
    // first thing after a term that is not &.
    QVariant Evaluate() {
        QVariant result = Term();
        bool joined = false;
        QString joinedText;
        for (Skip(); at < s.size() && s.at(at) == QLatin1Char('&'); Skip()) {
            if (!joined)
                joinedText = Text(result);
            joined = true;
            ++at;
            joinedText += Text(Term());
        }
        return joined ? QVariant(joinedText) : result;
    }

private:
    static QString Text(const QVariant& v) {
        if (IsNumber(v))
            return General(v.toDouble());
        static const CellFormat general;
        return FormatValue(v, general);
    }

    void Skip() {
        while (at < s.size() && s.at(at).isSpace())
            ++at;
    }

    QString Name() {
        const int start = at;
        while (at < s.size() && (s.at(at).isLetterOrNumber() || s.at(at) == QLatin1Char('_')))
            ++at;
        return s.mid(start, at - start);
    }

    // No record, an unknown field or a record too short for it gives an invalid value, shown as
    // empty.
    QVariant FieldValue(const QString& name) const {
        if (!sc.record || !sc.recordTable)
            return {};
        const int index = sc.recordTable->FieldIndex(name);
        return index >= 0 && size_t(index) < sc.record->size() ? sc.record->at(size_t(index)) : QVariant();
    }

    double SumField(const QString& name, int first, int end) const {
        return sc.totals && first < end ? sc.totals->Sum(name, first, end) : 0;
    }

    // Adds one column over this page's filled rows that were copied from template rows row1 to
    // row2. With a band on row 5 copied for 10 records, SumCells(3, 5, 0) adds the 10 cells in
    // column C. Formulas run from the top of the page down, so results in rows above are already
    // in place.
    double SumCells(int col, int row1, int row2) const {
        if (row2 == 0)
            row2 = sc.bandLast;
        double sum = 0;
        if (col < 1 || col > sc.cols)
            return 0;
        for (int r = sc.pageRows.firstRow; sc.out && r <= sc.pageRows.lastRow; ++r) {
            const int from = (*sc.templateRow)[size_t(r - 1)];
            if (from < row1 || from > row2)
                continue;
            const SharedCell& cell = (*sc.out)[size_t(r - 1) * size_t(sc.cols) + size_t(col - 1)];
            // A cell without a value counts by its text, and text that is no number adds 0.
            sum += cell.value.isValid() ? cell.value.toDouble() : cell.text.toDouble();
        }
        return sum;
    }

    // "C5:C0": a column's cells from a row to another (0: the end of the band).
    static bool CellRange(const QString& text, int& col, int& row1, int& row2) {
        static const QRegularExpression range(QStringLiteral("^([A-Za-z]+)(\\d+):([A-Za-z]+)(\\d+)$"));
        const QRegularExpressionMatch m = range.match(text);
        if (!m.hasMatch() || m.captured(1).compare(m.captured(3), Qt::CaseInsensitive) != 0)
            return false;
        col = ColumnNumber(m.captured(1));
        row1 = m.captured(2).toInt();
        row2 = m.captured(4).toInt();
        return true;
    }

    // Whether a function's name is `lower`, its letters in either case.
    static bool IsName(const QString& name, QLatin1StringView lower) {
        if (name.size() != lower.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t ch = name.at(i).unicode();
            if ((ch >= u'A' && ch <= u'Z' ? ch + (u'a' - u'A') : ch) != char16_t(lower.at(i).unicode()))
                return false;
        }
        return true;
    }

    // Comes in with at on the "(" and leaves it past the matching ")". Without a closing bracket
    // the last argument runs to the end and at ends beyond the text, which the at < s.size() tests
    // of the other methods allow for.
    QVariant Call(const QString& name) {
        // The arguments up to the matching ")", split at the commas outside
        // inner brackets.
        QList<QString> args;
        int depth = 0;
        int start = ++at; // after "("
        for (; at < s.size(); ++at) {
            const QChar ch = s.at(at);
            if (ch == QLatin1Char('(')) {
                ++depth;
            } else if (ch == QLatin1Char(')')) {
                if (depth-- == 0)
                    break;
            } else if (ch == QLatin1Char(',') && depth == 0) {
                args.append(s.mid(start, at - start).trimmed());
                start = at + 1;
            }
        }
        const QString last = s.mid(start, at - start).trimmed();
        ++at; // )
        if (!last.isEmpty() || !args.isEmpty())
            args.append(last);
        auto is = [&](const char* lower) { return IsName(name, QLatin1StringView(lower)); };
        // A field argument is written @Field, or "@Field" in quotes.
        auto field = [&](int i) {
            if (i >= args.size())
                return QString();
            QString arg = args.at(i);
            if (arg.size() >= 2 && arg.startsWith(QLatin1Char('"')) && arg.endsWith(QLatin1Char('"')))
                arg = arg.mid(1, arg.size() - 2);
            return DataFieldOf(arg);
        };
        if (is("page"))
            return sc.page;
        if (is("maxpage"))
            return sc.maxPage;
        if (is("now"))
            return QDateTime::currentDateTime();
        if (is("count"))
            return sc.detail ? int(sc.detail->rows.size()) : 0;
        if (is("pagecount"))
            return sc.pageEnd - sc.pageFirst;
        if (is("pagesum") || is("fieldpagecount"))
            return SumField(field(0), sc.pageFirst, sc.pageEnd);
        // sum takes a column number and two template rows, a range such as C5:C0, or a field. The
        // first two add cells of the current page, the field form adds the records of the whole
        // report.
        if (is("sum")) {
            if (args.size() == 3)
                return SumCells(args.at(0).toInt(), args.at(1).toInt(), args.at(2).toInt());
            if (int col = 0, row1 = 0, row2 = 0;
                args.size() == 1 && args.at(0).contains(QLatin1Char(':')) && CellRange(args.at(0), col, row1, row2))
                return SumCells(col, row1, row2);
            return SumField(field(0), 0, sc.detail ? int(sc.detail->rows.size()) : 0);
        }
        // An unknown function gives an invalid value, which shows as an empty cell.
        return {};
    }

    QVariant Term() {
        Skip();
        if (at >= s.size())
            return {};
        const QChar ch = s.at(at);
        if (ch == QLatin1Char('"')) {
            const int end = s.indexOf(QLatin1Char('"'), at + 1);
            const QString text = s.mid(at + 1, (end < 0 ? s.size() : end) - at - 1);
            at = end < 0 ? s.size() : end + 1;
            return text;
        }
        if (ch == QLatin1Char('@')) {
            ++at;
            return FieldValue(Name());
        }
        // A minus is read as a sign at the start of a term. Digits and points are taken together,
        // and a run that is no number, such as 1.2.3, gives 0.
        if (ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('.')) {
            const int start = at++;
            while (at < s.size() && (s.at(at).isDigit() || s.at(at) == QLatin1Char('.')))
                ++at;
            return s.mid(start, at - start).toDouble();
        }
        const QString name = Name();
        Skip();
        if (at < s.size() && s.at(at) == QLatin1Char('('))
            return Call(name);
        if (name.isEmpty())
            ++at; // a character no term starts with
        return name;
    }

    QString s;
    const FormulaScope& sc;
    int at = 0;
};

// An empty region must have last == first - 1, as Run adds up last - first + 1 without asking
// Empty.
struct Region {
    int first = 1, last = 0; // template rows, inclusive
    bool Empty() const { return last < first; }
};

// Good for one Run: its result is moved out, and the row lists are used up. heights,
// r.templateRow, rowRecord and cells grow together in CopyRows, so entry n - 1 of the first three
// and a run of Cols() cells belong to output row n.
class Filler {
public:
    Filler(const Sheet& tmpl, const RecordTable* main, const RecordTable* detail, double pageHeight)
        : t(tmpl), mainTable(main), detailTable(detail), totals(detail), paperHeight(pageHeight) {}

    FillResult Run() {
        Layout();
        const int records = detailTable ? int(detailTable->rows.size()) : 0;
        const std::vector<std::pair<int, int>> shares = band.Empty() ? std::vector<std::pair<int, int>>{}
                                                                      : RecordPages(records);
        const int pages = band.Empty() ? 1 : int(shares.size());
        const int bandRows = band.Empty() ? 0 : band.last - band.first + 1;
        const int fixedRows = header.last + pre.last - pre.first + 1 + foot.last - foot.first + 1;
        const int total = fixedRows * pages + (top.last - top.first + 1) + (bottom.last - bottom.first + 1) +
                          bandRows * records;
        r.sheet = Sheet(0, 0);
        r.sheet.SetCols(t.Cols());
        const int outRows = band.Empty() ? t.Rows() : total;
        cells.reserve(size_t(outRows) * size_t(t.Cols()));
        heights.reserve(size_t(outRows));
        for (int c = 1; c <= t.Cols(); ++c)
            r.sheet.SetColWidth(c, t.ColWidth(c));
        r.sheet.DetailRowsPerPage = t.DetailRowsPerPage;
        r.sheet.FooterRows = t.FooterRows;
        r.sheet.PreFooterRows = t.PreFooterRows;
        r.sheet.page = t.page;
        r.sheet.fontName = t.fontName;
        r.sheet.fontSize = t.fontSize;
        r.templateRow.reserve(size_t(outRows));
        const std::vector<QVariant>* mainRecord = MainRecord();
        if (band.Empty()) {
            const std::vector<Region> parts = BodyPages();
            if (parts.size() > 1) {
                // Has to be the table MainRecord took its record from, since field indexes are
                // looked up in the one and used in the other.
                const RecordTable* table = mainTable ? mainTable : detailTable;
                for (const Region& part : parts) {
                    PageRange range{next, 0};
                    CopyRows(header, mainRecord, table);
                    CopyRows(part, mainRecord, table);
                    CopyRows(pre, mainRecord, table);
                    CopyRows(foot, mainRecord, table);
                    range.lastRow = next - 1;
                    r.pages.push_back(range);
                }
                for (int p = 0; p < int(parts.size()); ++p)
                    Formulas(p, p + 1, int(parts.size()), 0, records);
                Finish();
                r.sheet.SetFixedHeaderRows(header.last);
                return std::move(r);
            }
            CopyRows({1, t.Rows()}, mainRecord, mainTable ? mainTable : detailTable);
            r.pages.push_back({1, t.Rows()});
            Formulas(0, 1, 1, 0, records);
            Finish();
            r.sheet.SetFixedHeaderRows(std::min(t.FixedHeaderRows(), r.sheet.Rows()));
            return std::move(r);
        }
        const RecordTable* outerTable = mainTable ? mainTable : detailTable;
        for (int p = 0; p < pages; ++p) {
            const auto [first, end] = shares[size_t(p)];
            PageRange range{next, 0};
            CopyRows(header, mainRecord, outerTable);
            if (p == 0)
                CopyRows(top, mainRecord, outerTable);
            // detailTable is not null here: Layout finds a band only with a detail table. Records
            // are kept by address, so the table must stay unchanged during the run.
            for (int i = first; i < end; ++i)
                CopyRows(band, &detailTable->rows[size_t(i)], detailTable);
            if (p == pages - 1)
                CopyRows(bottom, mainRecord, outerTable);
            CopyRows(pre, mainRecord, outerTable);
            CopyRows(foot, mainRecord, outerTable);
            range.lastRow = next - 1;
            r.pages.push_back(range);
            pageRecords.push_back({first, end});
        }
        for (int p = 0; p < pages; ++p)
            Formulas(p, p + 1, pages, pageRecords[size_t(p)].first, pageRecords[size_t(p)].second);
        Finish();
        r.sheet.SetFixedHeaderRows(header.last);
        return std::move(r);
    }

private:
    // The limits are applied in order, header, footer, pre-footer, so that the regions cannot
    // overlap when the settings ask for more rows than there are. With 10 rows, 2 header, 3 footer
    // and 2 pre-footer rows, the header is 1-2, the body 3-5, the pre-footer 6-7 and the footer
    // 8-10.
    void Layout() {
        const int h = std::min(t.FixedHeaderRows(), t.Rows());
        const int f = std::clamp(t.FooterRows, 0, t.Rows() - h);
        const int pf = std::clamp(t.PreFooterRows, 0, t.Rows() - h - f);
        header = {1, h};
        foot = {t.Rows() - f + 1, t.Rows()};
        pre = {t.Rows() - f - pf + 1, t.Rows() - f};
        const Region body{h + 1, t.Rows() - f - pf};
        // The band runs from the first to the last body row with a detail field. With fields on
        // rows 4 and 6, row 5 is in it and repeats for each record too.
        band = {1, 0};
        if (detailTable)
            for (int row = body.first; row <= body.last; ++row)
                for (int c = 1; c <= t.Cols(); ++c) {
                    const QString name = DataFieldOf(t.At(row, c).text);
                    if (!name.isEmpty() && detailTable->FieldIndex(name) >= 0) {
                        if (band.Empty())
                            band.first = row;
                        band.last = row;
                        break;
                    }
                }
        // Without a band the whole body counts as top, which is where BodyPages picks it up.
        top = band.Empty() ? body : Region{body.first, band.first - 1};
        bottom = band.Empty() ? Region{1, 0} : Region{band.last + 1, body.last};
        for (const Merge& m : t.Merges())
            merges.push_back(m);
    }

    int Height(const Region& region) const {
        int height = 0;
        for (int row = region.first; row <= region.last; ++row)
            height += t.RowHeight(row);
        return height;
    }

    // The detail records of each page: DetailRowsPerPage a page; without
    // that number all on one page, unless the page is taller than the paper:
    // then as many as fit on each sheet of paper beside the header, the
    // pre-footer and the footer (the rows above the band on the first page,
    // those below it on the last; a last page of its own when they do not
    // fit beside the last records).
    std::vector<std::pair<int, int>> RecordPages(int records) const {
        std::vector<std::pair<int, int>> shares;
        if (t.DetailRowsPerPage > 0) {
            // The test for 0 gives one page even without records. With 25 records and 10 a page
            // the shares are 0-10, 10-20 and 20-25, end not included.
            for (int first = 0; first < records || first == 0; first += t.DetailRowsPerPage)
                shares.emplace_back(first, std::min(records, first + t.DetailRowsPerPage));
            return shares;
        }
        const int bandHeight = Height(band);
        const double fixed = Height(header) + Height(pre) + Height(foot);
        const double whole = fixed + Height(top) + Height(bottom) + double(bandHeight) * records;
        // A page height of zero or less means no paper limit.
        if (paperHeight <= 0 || bandHeight <= 0 || whole <= paperHeight)
            return {{0, records}};
        for (int first = 0; first < records;) {
            const double room = paperHeight - 0.5 - fixed - (first == 0 ? Height(top) : 0);
            // At least one record a page, or a band taller than the room would keep the loop from
            // moving on.
            const int fit = std::max(1, int(room / bandHeight));
            int end = std::min(records, first + fit);
            // With room for 100, a band of 20 and 30 below it, 5 last records need 130. beside is
            // 70 / 20 = 3, so 3 stay here and the other 2 go on to the next page with the rows
            // below.
            if (end == records && (end - first) * bandHeight + Height(bottom) > room) {
                // The rows below the band go on a page of their own when
                // even one record beside them is too many.
                const int beside = int((room - Height(bottom)) / bandHeight);
                if (beside >= 1 && first + beside < records)
                    end = first + beside;
                else if (beside < 1) {
                    shares.emplace_back(first, end);
                    // A share with no records: Run copies no band rows for it but, as it is the
                    // last page, puts the bottom rows there.
                    shares.emplace_back(records, records);
                    return shares;
                }
            }
            shares.emplace_back(first, end);
            first = end;
        }
        return shares;
    }

    // The body of a template without a band cut into the parts that go on
    // one sheet of paper each, below the header and above the pre-footer and
    // footer; one part when it all fits (or nothing but the body would).
    std::vector<Region> BodyPages() const {
        const Region body = top;
        if (paperHeight <= 0 || body.Empty() || Height({1, t.Rows()}) <= paperHeight)
            return {body};
        // A hair below the paper, so that rounding on the device never pushes
        // the last row of a part onto a sheet of its own.
        const double room = paperHeight - 0.5 - Height(header) - Height(pre) - Height(foot);
        if (room <= 0)
            return {body};
        std::vector<Region> parts;
        int start = body.first;
        double used = 0;
        for (int row = body.first; row <= body.last; ++row) {
            const int h = t.RowHeight(row);
            if (used > 0 && used + h > room) {
                int cut = row;
                // A merge is not cut: the part ends above it when it starts
                // below the part's first row.
                for (bool moved = true; moved;) {
                    moved = false;
                    // Moving up can run into another merge, so the search repeats until nothing
                    // moves. With a merge on rows 8 to 10 and no room for row 9, cut goes from 9
                    // to 8. A merge that starts on the part's first row is cut, as moving there
                    // would leave the part empty.
                    for (const Merge& m : t.Merges())
                        if (m.row1 < cut && m.row2 >= cut && m.row1 > start) {
                            cut = m.row1;
                            moved = true;
                        }
                }
                parts.push_back({start, cut - 1});
                start = cut;
                used = Height({cut, row - 1});
            }
            used += h;
        }
        parts.push_back({start, body.last});
        return parts;
    }

    // A main table without records gives null even when there are detail records; data cells
    // outside the band then keep the template's text.
    const std::vector<QVariant>* MainRecord() const {
        if (mainTable)
            return mainTable->rows.empty() ? nullptr : &mainTable->rows.front();
        if (detailTable && !detailTable->rows.empty())
            return &detailTable->rows.front();
        return nullptr;
    }

    // The field index of each template cell's data field in a table (-1 for
    // none), worked out once per table.
    const std::vector<int>& FieldsIn(const RecordTable* table) {
        std::vector<int>& indexes = fieldIndexes[table];
        if (indexes.empty()) {
            indexes.assign(size_t(t.Rows()) * size_t(t.Cols()), -1);
            for (int row = 1; row <= t.Rows(); ++row)
                for (int c = 1; c <= t.Cols(); ++c) {
                    const QString name = DataFieldOf(t.At(row, c).text);
                    if (!name.isEmpty() && table)
                        indexes[size_t(row - 1) * size_t(t.Cols()) + size_t(c - 1)] = table->FieldIndex(name);
                }
        }
        return indexes;
    }

    void CopyRows(const Region& region, const std::vector<QVariant>* record, const RecordTable* table) {
        if (region.Empty())
            return;
        // With next at 12, a region starting on row 5 has a shift of 7, so a merge on template row
        // 5 lands on row 12.
        const int shift = next - region.first;
        const std::vector<int>& fields = FieldsIn(record ? table : nullptr);
        for (int row = region.first; row <= region.last; ++row, ++next) {
            heights.push_back(t.RowHeight(row));
            r.templateRow.push_back(row);
            rowRecord.emplace_back(record, table);
            // Each cell a copy of its template cell; a data cell with the
            // record's value as its own.
            const Cell* from = &t.At(row, 1); // a row's cells lie side by side
            for (int c = 1, source = (row - 1) * t.Cols(); c <= t.Cols(); ++c, ++source, ++from) {
                const int index = record ? fields[size_t(source)] : -1;
                if (index < 0) {
                    cells.emplace_back(from->text, from->value, source);
                    continue;
                }
                // The record has to be as long as its table's field list, as the index is not
                // checked.
                const QVariant& value = (*record)[size_t(index)];
                cells.emplace_back(FormatValue(value, from->format), value, source);
            }
        }
        // A merge is copied only if it lies wholly in the region; one that crosses into the next
        // region is left out.
        for (const Merge& m : merges)
            if (m.row1 >= region.first && m.row2 <= region.last)
                outMerges.push_back({m.row1 + shift, m.col1, m.row2 + shift, m.col2});
    }

    // The rows made so far become the report's sheet, with their merges; the
    // template's cells are what its cells copy.
    void Finish() {
        // Cells point into this list by the source number of CopyRows, so it must be in the same
        // row by row order.
        std::vector<Cell> sources;
        sources.reserve(size_t(t.Rows()) * size_t(t.Cols()));
        for (int row = 1; row <= t.Rows(); ++row)
            for (int c = 1; c <= t.Cols(); ++c)
                sources.push_back(t.At(row, c));
        r.sheet.Adopt(std::move(sources), std::move(cells), std::move(heights));
        // Merges wait until Adopt has given the sheet its rows, as Run made it with none.
        for (const Merge& m : outMerges)
            r.sheet.AddMergeUnchecked(m);
    }

    void Formulas(int pageIndex, int page, int maxPage, int first, int end) {
        const PageRange rows = r.pages[size_t(pageIndex)];
        const int cols = t.Cols();
        for (int row = rows.firstRow; row <= rows.lastRow; ++row)
            for (const int c : FormulaColumns(r.templateRow[size_t(row - 1)])) {
                const int from = r.templateRow[size_t(row - 1)];
                SharedCell* cell = &cells[size_t(row - 1) * size_t(cols) + size_t(c - 1)];
                const Cell& source = t.At(from, c);
                QString formula = source.formula;
                // The template's formula goes before a text that starts with "=". Data that
                // happens to start with "=" is not run, because FormulaColumns looks at the
                // template's text.
                if (formula.isEmpty() && cell->text.startsWith(QLatin1Char('=')))
                    formula = cell->text.mid(1);
                if (formula.isEmpty())
                    continue;
                FormulaScope scope;
                scope.totals = &totals;
                scope.detail = detailTable;
                scope.record = rowRecord[size_t(row - 1)].first;
                scope.recordTable = rowRecord[size_t(row - 1)].second;
                scope.page = page;
                scope.maxPage = maxPage;
                scope.pageFirst = first;
                scope.pageEnd = end;
                scope.out = &cells;
                scope.cols = cols;
                scope.templateRow = &r.templateRow;
                scope.pageRows = rows;
                scope.bandLast = band.last;
                cell->value = Formula(formula, scope).Evaluate();
                cell->text = ResultText((from - 1) * cols + (c - 1), cell->value, source.format);
            }
    }

    // A formula's result as its cell shows it. A number the same template cell
    // showed last (a grand total on every page) is not converted again.
    QString ResultText(int templateCell, const QVariant& value, const CellFormat& format) {
        if (value.typeId() != QMetaType::Double)
            return FormatValue(value, format);
        if (lastNumbers.empty())
            lastNumbers.resize(size_t(t.Rows()) * size_t(t.Cols()));
        LastNumber& last = lastNumbers[size_t(templateCell)];
        const double number = value.toDouble();
        // The format is fixed per template cell, so an equal number means equal text. NaN is
        // unequal to itself and is converted each time.
        if (!last.known || last.number != number)
            last = {true, number, FormatValue(value, format)};
        return last.text;
    }

    // The columns of a template row whose cells hold a formula, worked out
    // once per template.
    const std::vector<int>& FormulaColumns(int templateRow) {
        if (formulaColumns.empty()) {
            formulaColumns.resize(size_t(t.Rows()));
            for (int row = 1; row <= t.Rows(); ++row)
                for (int c = 1; c <= t.Cols(); ++c) {
                    const Cell& cell = t.At(row, c);
                    if (!cell.formula.isEmpty() || cell.text.startsWith(QLatin1Char('=')))
                        formulaColumns[size_t(row - 1)].push_back(c);
                }
        }
        return formulaColumns[size_t(templateRow - 1)];
    }

    // Held by reference, so the template has to outlive Run.
    const Sheet& t;
    const RecordTable* mainTable;
    const RecordTable* detailTable;
    Region header, top, band, bottom, pre, foot;
    std::vector<Merge> merges;
    std::vector<std::pair<int, int>> pageRecords;
    std::vector<std::pair<const std::vector<QVariant>*, const RecordTable*>> rowRecord;
    FieldTotals totals;
    std::map<const RecordTable*, std::vector<int>> fieldIndexes;
    std::vector<std::vector<int>> formulaColumns; // per template row
    struct LastNumber {
        bool known = false;
        double number = 0;
        QString text;
    };
    std::vector<LastNumber> lastNumbers; // per template cell
    std::vector<SharedCell> cells;
    std::vector<int> heights;
    std::vector<Merge> outMerges;
    FillResult r;
    int next = 1;
    double paperHeight = 0;
};

} // namespace

// main and detail may each be null. Without main the first detail record serves the rows outside
// the band.
FillResult Fill(const Sheet& tmpl, const RecordTable* main, const RecordTable* detail, double pageHeight) {
    return Filler(tmpl, main, detail, pageHeight).Run();
}

} // namespace platform::report
