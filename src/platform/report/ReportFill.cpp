#include "ReportFill.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace platform::report {

int RecordTable::FieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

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

QString FormatNumber(double v, const CellFormat& f) {
    switch (f.numberKind) {
    case NumberFixed:
        return QString::number(v, 'f', f.decimals);
    case NumberPercent:
        return QString::number(v * 100, 'f', f.decimals) + QLatin1Char('%');
    case NumberThousands: {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::DefaultNumberOptions);
        return locale.toString(v, 'f', f.decimals);
    }
    default:
        return QString::number(v, 'g', 15);
    }
}

} // namespace

QString FormatValue(const QVariant& value, const CellFormat& f) {
    if (!value.isValid() || value.isNull())
        return {};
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
    if (f.numberKind != NumberNone) {
        bool ok = false;
        const double v = value.toString().toDouble(&ok);
        if (ok)
            return FormatNumber(v, f);
    }
    return value.toString();
}

namespace {

// What a formula on one filled row can see.
struct FormulaScope {
    const RecordTable* detail = nullptr;
    const std::vector<QVariant>* record = nullptr; // the row's own record (band), else the main record
    const RecordTable* recordTable = nullptr;
    int page = 1, maxPage = 1;
    int pageFirst = 0, pageEnd = 0; // detail records of the page: [first, end)
    const Sheet* out = nullptr;
    const std::vector<int>* templateRow = nullptr;
    PageRange pageRows;
    int bandLast = 0;
};

class Formula {
public:
    Formula(const QString& text, const FormulaScope& scope) : s(text), sc(scope) {}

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
            return QString::number(v.toDouble(), 'g', 15);
        return FormatValue(v, CellFormat());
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

    QVariant FieldValue(const QString& name) const {
        if (!sc.record || !sc.recordTable)
            return {};
        const int index = sc.recordTable->FieldIndex(name);
        return index >= 0 && size_t(index) < sc.record->size() ? sc.record->at(size_t(index)) : QVariant();
    }

    double SumField(const QString& name, int first, int end) const {
        if (!sc.detail)
            return 0;
        const int index = sc.detail->FieldIndex(name);
        double sum = 0;
        for (int i = first; index >= 0 && i < end; ++i)
            sum += sc.detail->rows[size_t(i)][size_t(index)].toDouble();
        return sum;
    }

    double SumCells(int col, int row1, int row2) const {
        if (row2 == 0)
            row2 = sc.bandLast;
        double sum = 0;
        for (int r = sc.pageRows.firstRow; sc.out && r <= sc.pageRows.lastRow; ++r) {
            const int from = (*sc.templateRow)[size_t(r - 1)];
            if (from < row1 || from > row2)
                continue;
            const Cell& cell = sc.out->At(r, col);
            sum += cell.value.isValid() ? cell.value.toDouble() : cell.text.toDouble();
        }
        return sum;
    }

    QVariant Call(const QString& name) {
        QList<QString> args;
        ++at; // (
        int depth = 0;
        QString current;
        for (; at < s.size(); ++at) {
            const QChar ch = s.at(at);
            if (ch == QLatin1Char('(')) {
                ++depth;
            } else if (ch == QLatin1Char(')')) {
                if (depth-- == 0)
                    break;
            } else if (ch == QLatin1Char(',') && depth == 0) {
                args.append(current.trimmed());
                current.clear();
                continue;
            }
            current += ch;
        }
        ++at; // )
        if (!current.trimmed().isEmpty() || !args.isEmpty())
            args.append(current.trimmed());
        const QString fn = name.toLower();
        auto field = [&](int i) { return i < args.size() ? DataFieldOf(args.at(i)) : QString(); };
        if (fn == QLatin1String("page"))
            return sc.page;
        if (fn == QLatin1String("maxpage"))
            return sc.maxPage;
        if (fn == QLatin1String("now"))
            return QDateTime::currentDateTime();
        if (fn == QLatin1String("count"))
            return sc.detail ? int(sc.detail->rows.size()) : 0;
        if (fn == QLatin1String("pagecount"))
            return sc.pageEnd - sc.pageFirst;
        if (fn == QLatin1String("pagesum"))
            return SumField(field(0), sc.pageFirst, sc.pageEnd);
        if (fn == QLatin1String("sum")) {
            if (args.size() == 3)
                return SumCells(args.at(0).toInt(), args.at(1).toInt(), args.at(2).toInt());
            return SumField(field(0), 0, sc.detail ? int(sc.detail->rows.size()) : 0);
        }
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

struct Region {
    int first = 1, last = 0; // template rows, inclusive
    bool Empty() const { return last < first; }
};

class Filler {
public:
    Filler(const Sheet& tmpl, const RecordTable* main, const RecordTable* detail)
        : t(tmpl), mainTable(main), detailTable(detail) {}

    FillResult Run() {
        Layout();
        const int records = detailTable ? int(detailTable->rows.size()) : 0;
        const int perPage = t.DetailRowsPerPage > 0 && band.last >= band.first ? t.DetailRowsPerPage : std::max(records, 1);
        const int pages = band.Empty() ? 1 : std::max(1, (records + perPage - 1) / perPage);
        const int bandRows = band.Empty() ? 0 : band.last - band.first + 1;
        const int fixedRows = header.last + pre.last - pre.first + 1 + foot.last - foot.first + 1;
        const int total = fixedRows * pages + (top.last - top.first + 1) + (bottom.last - bottom.first + 1) +
                          bandRows * records;
        r.sheet = Sheet(0, 0);
        r.sheet.SetCols(t.Cols());
        r.sheet.SetRows(band.Empty() ? t.Rows() : total);
        for (int c = 1; c <= t.Cols(); ++c)
            r.sheet.SetColWidth(c, t.ColWidth(c));
        r.sheet.DetailRowsPerPage = t.DetailRowsPerPage;
        r.sheet.FooterRows = t.FooterRows;
        r.sheet.PreFooterRows = t.PreFooterRows;
        r.sheet.page = t.page;
        r.sheet.fontName = t.fontName;
        r.sheet.fontSize = t.fontSize;
        r.templateRow.assign(size_t(r.sheet.Rows()), 0);
        const std::vector<QVariant>* mainRecord = MainRecord();
        if (band.Empty()) {
            CopyRows({1, t.Rows()}, mainRecord, mainTable ? mainTable : detailTable);
            r.pages.push_back({1, t.Rows()});
            Formulas(0, 1, 1, 0, records);
            r.sheet.SetFixedHeaderRows(std::min(t.FixedHeaderRows(), r.sheet.Rows()));
            return std::move(r);
        }
        const RecordTable* outerTable = mainTable ? mainTable : detailTable;
        for (int p = 0; p < pages; ++p) {
            const int first = p * perPage;
            const int end = std::min(records, first + perPage);
            PageRange range{next, 0};
            CopyRows(header, mainRecord, outerTable);
            if (p == 0)
                CopyRows(top, mainRecord, outerTable);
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
        r.sheet.SetFixedHeaderRows(header.last);
        return std::move(r);
    }

private:
    void Layout() {
        const int h = std::min(t.FixedHeaderRows(), t.Rows());
        const int f = std::clamp(t.FooterRows, 0, t.Rows() - h);
        const int pf = std::clamp(t.PreFooterRows, 0, t.Rows() - h - f);
        header = {1, h};
        foot = {t.Rows() - f + 1, t.Rows()};
        pre = {t.Rows() - f - pf + 1, t.Rows() - f};
        const Region body{h + 1, t.Rows() - f - pf};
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
        top = band.Empty() ? body : Region{body.first, band.first - 1};
        bottom = band.Empty() ? Region{1, 0} : Region{band.last + 1, body.last};
        for (const Merge& m : t.Merges())
            merges.push_back(m);
    }

    const std::vector<QVariant>* MainRecord() const {
        if (mainTable)
            return mainTable->rows.empty() ? nullptr : &mainTable->rows.front();
        if (detailTable && !detailTable->rows.empty())
            return &detailTable->rows.front();
        return nullptr;
    }

    void CopyRows(const Region& region, const std::vector<QVariant>* record, const RecordTable* table) {
        if (region.Empty())
            return;
        const int shift = next - region.first;
        for (int row = region.first; row <= region.last; ++row, ++next) {
            r.sheet.SetRowHeight(next, t.RowHeight(row));
            r.templateRow[size_t(next - 1)] = row;
            rowRecord.resize(size_t(next));
            rowRecord[size_t(next - 1)] = {record, table};
            for (int c = 1; c <= t.Cols(); ++c) {
                const Cell& from = t.At(row, c);
                Cell* to = r.sheet.Edit(next, c);
                *to = from;
                const QString name = DataFieldOf(from.text);
                if (name.isEmpty() || !record || !table)
                    continue;
                const int index = table->FieldIndex(name);
                if (index < 0)
                    continue;
                to->value = (*record)[size_t(index)];
                to->text = FormatValue(to->value, from.format);
            }
        }
        for (const Merge& m : merges)
            if (m.row1 >= region.first && m.row2 <= region.last)
                r.sheet.AddMerge({m.row1 + shift, m.col1, m.row2 + shift, m.col2});
    }

    void Formulas(int pageIndex, int page, int maxPage, int first, int end) {
        const PageRange rows = r.pages[size_t(pageIndex)];
        for (int row = rows.firstRow; row <= rows.lastRow; ++row)
            for (int c = 1; c <= r.sheet.Cols(); ++c) {
                Cell* cell = r.sheet.Edit(row, c);
                QString formula = cell->formula;
                if (formula.isEmpty() && cell->text.startsWith(QLatin1Char('=')))
                    formula = cell->text.mid(1);
                if (formula.isEmpty())
                    continue;
                FormulaScope scope;
                scope.detail = detailTable;
                scope.record = rowRecord[size_t(row - 1)].first;
                scope.recordTable = rowRecord[size_t(row - 1)].second;
                scope.page = page;
                scope.maxPage = maxPage;
                scope.pageFirst = first;
                scope.pageEnd = end;
                scope.out = &r.sheet;
                scope.templateRow = &r.templateRow;
                scope.pageRows = rows;
                scope.bandLast = band.last;
                cell->value = Formula(formula, scope).Evaluate();
                cell->text = FormatValue(cell->value, cell->format);
            }
    }

    const Sheet& t;
    const RecordTable* mainTable;
    const RecordTable* detailTable;
    Region header, top, band, bottom, pre, foot;
    std::vector<Merge> merges;
    std::vector<std::pair<int, int>> pageRecords;
    std::vector<std::pair<const std::vector<QVariant>*, const RecordTable*>> rowRecord;
    FillResult r;
    int next = 1;
};

} // namespace

FillResult Fill(const Sheet& tmpl, const RecordTable* main, const RecordTable* detail) {
    return Filler(tmpl, main, detail).Run();
}

} // namespace platform::report
