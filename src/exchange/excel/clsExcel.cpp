#include "clsExcel.h"

#include "core/ErrorLog.h"
#include "core/Twips.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using platform::excel::CellRange;
using platform::excel::CellStyle;
using platform::excel::Shape;
using platform::excel::Sheet;

namespace {

constexpr int kLastRow = 1'048'575;
constexpr int kLastCol = 16'383;
constexpr double kDefaultColumnWidth = 8.43; // characters
constexpr double kDefaultRowHeight = 15;     // points
constexpr double kMostColumnWidth = 255;     // characters
constexpr double kMostRowHeight = 409;       // points

// A workbook read from a file keeps its columns as the file stores them,
// with the padding; the wrapper works in the characters a person sets.
platform::excel::OpenResult ReadBook(const QString& path) {
    platform::excel::ReadLimits limits;
    limits.looks = true;
    platform::excel::OpenResult opened = platform::excel::OpenExcelFile(path, limits);
    if (opened.book)
        for (Sheet& sheet : opened.book->sheets)
            for (auto& entry : sheet.columnWidths)
                entry.second = platform::excel::CharactersFromFileWidth(entry.second);
    return opened;
}

// A column's pixels as spreadsheets draw a width in characters of a
// 7-pixel digit with 5 pixels of padding (less below one character).
double ColumnPixels(double characters) {
    return characters >= 1 ? std::round(characters * 7) + 5 : std::round(characters * 12);
}

double CharactersOfPixels(double pixels) { return pixels >= 12 ? (pixels - 5) / 7 : pixels / 12; }

double ColumnPoints(const Sheet& sheet, int col) {
    if (sheet.hiddenColumns.count(col))
        return 0;
    const auto width = sheet.columnWidths.find(col);
    return ColumnPixels(width == sheet.columnWidths.end() ? kDefaultColumnWidth : width->second) * 0.75;
}

double RowPoints(const Sheet& sheet, int row) {
    if (sheet.hiddenRows.count(row))
        return 0;
    const auto height = sheet.rowHeights.find(row);
    return height == sheet.rowHeights.end() ? kDefaultRowHeight : height->second;
}

// Where column col (row) begins: every one before it at its own size.
double ColumnsBefore(const Sheet& sheet, int col) {
    const double standard = ColumnPoints(Sheet(), 0);
    double points = standard * col;
    for (const auto& entry : sheet.columnWidths)
        if (entry.first < col)
            points += ColumnPoints(sheet, entry.first) - standard;
    for (int hidden : sheet.hiddenColumns)
        if (hidden < col && !sheet.columnWidths.count(hidden))
            points -= standard;
    return points;
}

double RowsBefore(const Sheet& sheet, int row) {
    double points = kDefaultRowHeight * row;
    for (const auto& entry : sheet.rowHeights)
        if (entry.first < row)
            points += RowPoints(sheet, entry.first) - kDefaultRowHeight;
    for (int hidden : sheet.hiddenRows)
        if (hidden < row && !sheet.rowHeights.count(hidden))
            points -= kDefaultRowHeight;
    return points;
}

// "B5", "A1:C9", "C:C", "B:D", "1:5" (with or without "$") as a block.
std::optional<CellRange> ParseAddress(QString text) {
    text.remove(QLatin1Char('$'));
    const QStringList ends = text.trimmed().split(QLatin1Char(':'));
    CellRange range;
    if (ends.size() == 1) {
        if (!platform::excel::ParseCellRef(ends[0], range.firstRow, range.firstCol))
            return std::nullopt;
        range.lastRow = range.firstRow;
        range.lastCol = range.firstCol;
    } else if (ends.size() != 2) {
        return std::nullopt;
    } else if (!platform::excel::ParseCellRef(ends[0], range.firstRow, range.firstCol) ||
               !platform::excel::ParseCellRef(ends[1], range.lastRow, range.lastCol)) {
        bool firstRow = false, lastRow = false;
        const int r1 = ends[0].toInt(&firstRow), r2 = ends[1].toInt(&lastRow);
        const int c1 = platform::excel::ColumnFromLetters(ends[0]), c2 = platform::excel::ColumnFromLetters(ends[1]);
        if (firstRow && lastRow && r1 >= 1 && r2 >= 1 && r1 <= kLastRow + 1 && r2 <= kLastRow + 1)
            range = {r1 - 1, 0, r2 - 1, kLastCol};
        else if (c1 >= 0 && c2 >= 0)
            range = {0, c1, kLastRow, c2};
        else
            return std::nullopt;
    }
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstCol > range.lastCol)
        std::swap(range.firstCol, range.lastCol);
    if (range.lastCol > kLastCol || range.lastRow > kLastRow)
        return std::nullopt;
    return range;
}

// The sheet a reference names ("'My sheet'!$A$1" gives My sheet), cut off
// the reference; empty when it names none.
QString TakeSheetName(QString& reference) {
    if (reference.startsWith(QLatin1Char('=')))
        reference.remove(0, 1);
    const qsizetype bang = reference.lastIndexOf(QLatin1Char('!'));
    if (bang < 0)
        return {};
    QString sheet = reference.left(bang);
    reference = reference.mid(bang + 1);
    if (sheet.size() >= 2 && sheet.startsWith(QLatin1Char('\'')) && sheet.endsWith(QLatin1Char('\'')))
        sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return sheet;
}

// A name a workbook can define: a letter, "_" or "\" first, then letters,
// digits, "_", "." and "\", and nothing a cell address could be.
bool IsNameText(const QString& name) {
    if (name.isEmpty() || name.size() > 255)
        return false;
    if (!name[0].isLetter() && name[0] != QLatin1Char('_') && name[0] != QLatin1Char('\\'))
        return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('.') && c != QLatin1Char('\\'))
            return false;
    int row = 0, col = 0;
    static const QRegularExpression r1c1(QStringLiteral("^(?:[Rr]\\d*)?(?:[Cc]\\d*)?$"));
    return !platform::excel::ParseCellRef(name, row, col) && !r1c1.match(name).hasMatch();
}

// A sheet name a workbook takes beside the names it has.
bool IsFreeSheetName(const platform::excel::Workbook& book, const QString& name) {
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    return !name.trimmed().isEmpty() && name.size() <= 31 && !name.contains(forbidden) &&
           !name.startsWith(QLatin1Char('\'')) && !name.endsWith(QLatin1Char('\'')) && book.SheetIndex(name) < 0;
}

QString QuotedSheet(const QString& name) {
    return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The name a copy takes: its own when free, else "Name (2)", "Name (3)", ...
QString CopyName(const platform::excel::Workbook& book, const QString& name) {
    if (IsFreeSheetName(book, name))
        return name;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString candidate = name.left(31 - int(suffix.size())) + suffix;
        if (IsFreeSheetName(book, candidate))
            return candidate;
    }
}

QString NameText(const QVariant& value) {
    return value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15) : value.toString();
}

bool StartsWithNamePrefix(const QString& text) {
    return text.left(4).compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0;
}

platform::excel::HAlign AlignmentOf(long code) {
    return code == 1 ? platform::excel::HAlign::Left
                     : code == 4 ? platform::excel::HAlign::Center : platform::excel::HAlign::Right;
}

double NormalAngle(double degrees) {
    const double turned = std::fmod(degrees, 360.0);
    return turned < 0 ? turned + 360 : turned;
}

} // namespace

void clsExcel::OpenExcel(const QString& fileName, bool isVisible) {
    (void)isVisible; // nothing is shown: there is no application window
    platform::excel::OpenResult opened = ReadBook(fileName);
    if (!opened.Ok())
        return;
    mBook = std::move(opened.book);
    mPath = fileName;
    mChanged = false;
    mImportSource = false;
}

bool clsExcel::OpenExcelBook(const QString& path, bool visible, bool importSource) {
    (void)visible; // nothing is shown: there is no application window
    platform::excel::OpenResult opened = ReadBook(path);
    if (!opened.Ok()) {
        platform::ui::MsgBox(opened.failure.text, platform::ui::vbExclamation);
        return false;
    }
    mBook = std::move(opened.book);
    mPath = path;
    mChanged = false;
    mImportSource = importSource;
    return true;
}

void clsExcel::NewExcelBook(const QString& path) {
    mBook.emplace();
    mBook->AddSheet(QStringLiteral("Sheet1"));
    mPath = path;
    mChanged = true;
    mImportSource = false;
}

QString clsExcel::SavePath() const {
    const QFileInfo info(mPath);
    if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return mPath;
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xlsx");
}

bool clsExcel::CloseExcel(bool save) {
    if (!mBook)
        return false;
    bool ok = true;
    if (save && mChanged && !mImportSource) {
        const platform::excel::ExcelFailure failure = platform::excel::WriteXlsx(*mBook, SavePath());
        if (failure) {
            mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsExcel")), QStringLiteral("CloseExcel"),
                                   SavePath(), failure.text);
            ok = false;
        }
    }
    mBook.reset();
    mChanged = false;
    return ok;
}

Sheet* clsExcel::SheetAt(long sheet) {
    return mBook && sheet >= 1 && sheet <= long(mBook->sheets.size()) ? &mBook->sheets[size_t(sheet - 1)] : nullptr;
}

const Sheet* clsExcel::SheetAt(long sheet) const { return const_cast<clsExcel*>(this)->SheetAt(sheet); }

int clsExcel::ColumnOf(const QVariant& col) {
    int c = -1;
    if (col.typeId() == QMetaType::QString) {
        bool number = false;
        const int n = col.toString().toInt(&number);
        c = number ? n - 1 : platform::excel::ColumnFromLetters(col.toString().trimmed());
    } else {
        c = col.toInt() - 1;
    }
    return c >= 0 && c <= kLastCol ? c : -1;
}

std::optional<CellRange> clsExcel::RangeOf(long sheet, const QString& address) const {
    const Sheet* s = SheetAt(sheet);
    if (!s || address.trimmed().isEmpty())
        return std::nullopt;
    QString text = address.trimmed();
    const QString named = TakeSheetName(text);
    if (!named.isEmpty() && named.compare(s->name, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (const auto direct = ParseAddress(text))
        return direct;
    if (!named.isEmpty())
        return std::nullopt;
    for (const auto& name : mBook->names)
        if (name.name.compare(text, Qt::CaseInsensitive) == 0) {
            QString reference = name.reference;
            const QString on = TakeSheetName(reference);
            if (!on.isEmpty() && on.compare(s->name, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            return ParseAddress(reference);
        }
    return std::nullopt;
}

int clsExcel::KeyColumn(long sheet, const QString& key) const {
    const auto range = RangeOf(sheet, key);
    return range ? range->firstCol : -1;
}

bool clsExcel::DefineName(const QString& name, const Sheet& sheet, const QString& address) {
    if (!IsNameText(name))
        return false;
    const QString reference = QuotedSheet(sheet.name) + QLatin1Char('!') + address;
    for (auto& existing : mBook->names)
        if (existing.name.compare(name, Qt::CaseInsensitive) == 0) {
            existing.reference = reference;
            mChanged = true;
            return true;
        }
    mBook->names.push_back({name, reference});
    mChanged = true;
    return true;
}

long clsExcel::SheetCount() const { return mBook ? long(mBook->sheets.size()) : 0; }

QString clsExcel::SheetName(long sheet) const {
    const Sheet* s = SheetAt(sheet);
    return s ? s->name : QString();
}

bool clsExcel::SetPageBreakByRow(long sheet, long row) {
    Sheet* s = SheetAt(sheet);
    if (!s || row < 2 || row > kLastRow + 1)
        return false; // there is no page above the first row
    s->rowBreaks.insert(int(row) - 1);
    mChanged = true;
    return true;
}

bool clsExcel::SetPageBreakByCol(long sheet, long col) {
    Sheet* s = SheetAt(sheet);
    if (!s || col < 2 || col > kLastCol + 1)
        return false;
    s->colBreaks.insert(int(col) - 1);
    mChanged = true;
    return true;
}

std::optional<CellRange> clsExcel::FindCell(const QString&) const { return std::nullopt; }

QVariant clsExcel::GetCell(long sheet, long row, const QVariant& col) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    return s && c >= 0 && row >= 1 && row <= kLastRow + 1 ? s->Value(int(row) - 1, c) : QVariant();
}

QVariant clsExcel::GetCellValue(long sheet, long rowStart, long colStart, long colEnd, long rowEnd) const {
    const Sheet* s = SheetAt(sheet);
    if (!s || rowStart < 1 || rowEnd < 1 || colStart < 1 || colEnd < 1 || rowStart > kLastRow + 1 ||
        rowEnd > kLastRow + 1 || colStart > kLastCol + 1 || colEnd > kLastCol + 1)
        return {};
    if (rowStart == rowEnd && colStart == colEnd)
        return s->Value(int(rowStart) - 1, int(colStart) - 1);
    QVariantList rows;
    for (long r = std::min(rowStart, rowEnd); r <= std::max(rowStart, rowEnd); ++r) {
        QVariantList cells;
        for (long c = std::min(colStart, colEnd); c <= std::max(colStart, colEnd); ++c)
            cells << s->Value(int(r) - 1, int(c) - 1);
        rows << QVariant(cells);
    }
    return rows;
}

QVariant clsExcel::GetCellByColumn(long sheet, long row, long col) const { return GetCell(sheet, row, qlonglong(col)); }

QVariant clsExcel::GetCellByKey(long sheet, const QString& key, long row) const {
    const int c = KeyColumn(sheet, key);
    return c < 0 ? QVariant() : GetCellByColumn(sheet, row, c + 1);
}

long clsExcel::GetColumnByKey(long sheet, const QString& key) const { return KeyColumn(sheet, key) + 1; }

QVariant clsExcel::GetCellByName(long sheet, const QString& name) const {
    const QString full = StartsWithNamePrefix(name) ? name : QStringLiteral("NAME") + name;
    const auto range = RangeOf(sheet, full);
    if (!range)
        return {};
    return GetCellValue(sheet, range->firstRow + 1, range->firstCol + 1, range->lastCol + 1, range->lastRow + 1);
}

QVariant clsExcel::GetHead(long sheet, const QString& col) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0)
        return {};
    QVariantList rows;
    for (int r = 0; r < std::max(s->RowCount(), 1); ++r)
        rows << QVariant(QVariantList{s->Value(r, c)});
    return rows;
}

QVariant clsExcel::GetHeadByColumn(long sheet, long col) const { return GetHead(sheet, QString::number(col)); }

void clsExcel::WriteToCellByKey(const QVariant& value, long sheet, const QString& key, long row, long alignment,
                                bool wrap) {
    const int c = KeyColumn(sheet, key);
    if (c >= 0)
        WriteToCellByColumn(value, sheet, c + 1, row, alignment, wrap);
}

void clsExcel::WriteToCellByColumn(const QVariant& value, long sheet, long col, long row, long alignment, bool wrap) {
    WriteToCell(value, sheet, QString::number(col), row, alignment, wrap);
}

void clsExcel::WriteToCell(const QVariant& value, long sheet, const QString& col, long row, long alignment,
                           bool wrap) {
    if (!SetCell(sheet, row, col, value))
        return;
    ForBlock(sheet, row, col, row, col, [&](CellStyle& style) {
        style.vAlign = platform::excel::VAlign::Center;
        style.hAlign = AlignmentOf(alignment);
        style.wrap = wrap;
    });
}

void clsExcel::WriteCellNameByKey(const QVariant& value, long sheet, const QString& key, long row) {
    const int c = KeyColumn(sheet, key);
    if (c >= 0)
        WriteCellNameByColumn(value, sheet, c + 1, row);
}

void clsExcel::WriteCellNameByColumn(const QVariant& value, long sheet, long col, long row) {
    WriteCellName(value, sheet, QString::number(col), row);
}

void clsExcel::WriteCellName(const QVariant& value, long sheet, const QString& col, long row) {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0 || row < 1 || row > kLastRow + 1)
        return;
    DefineName(QStringLiteral("NAME") + NameText(value), *s,
               QStringLiteral("$%1$%2").arg(platform::excel::ColumnLetters(c)).arg(row));
}

QString clsExcel::GetCellName(long sheet, const QString& col, long row) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0 || row < 1)
        return {};
    const CellRange cell{int(row) - 1, c, int(row) - 1, c};
    for (const auto& name : mBook->names)
        if (RangeOf(sheet, name.name) == cell)
            return StartsWithNamePrefix(name.name) ? name.name.mid(4) : name.name;
    return {};
}

QString clsExcel::GetCellNameByColumn(long sheet, long col, long row) const {
    return GetCellName(sheet, QString::number(col), row);
}

void clsExcel::WriteToHead(const QVariant& value, long sheet, const QString& col) {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0)
        return;
    const QString letters = platform::excel::ColumnLetters(c);
    DefineName(NameText(value), *s, QStringLiteral("$%1:$%1").arg(letters));
}

void clsExcel::WriteToHeadByColumn(const QVariant& value, long sheet, long col) {
    WriteToHead(value, sheet, QString::number(col));
}

void clsExcel::SetColumnWidthByKey(long sheet, const QString& startKey, const QString& endKey, double twips) {
    const int first = KeyColumn(sheet, startKey);
    if (first < 0)
        return;
    const int last = KeyColumn(sheet, endKey);
    if (last < 0)
        return;
    SetColumnWidth(sheet, first + 1, last + 1, twips);
}

double clsExcel::GetColumnWidthByKey(long sheet, const QString& key) const {
    const int c = KeyColumn(sheet, key);
    return c < 0 ? 0 : GetColumnWidth(sheet, c + 1);
}

void clsExcel::SetColumnWidthByColumn(long sheet, long colStart, long colEnd, double twips) {
    SetColumnWidth(sheet, qlonglong(colStart), qlonglong(colEnd), twips);
}

double clsExcel::GetColumnWidthByColumn(long sheet, long col) const { return GetColumnWidth(sheet, qlonglong(col)); }

bool clsExcel::SetColumnWidth(long sheet, const QVariant& colStart, const QVariant& colEnd, double twips) {
    Sheet* s = SheetAt(sheet);
    int c1 = ColumnOf(colStart), c2 = ColumnOf(colEnd);
    const double characters = CharactersOfPixels(twips / core::kTwipsPerPixel);
    if (!s || c1 < 0 || c2 < 0 || twips < 0 || characters > kMostColumnWidth)
        return false;
    if (c1 > c2)
        std::swap(c1, c2);
    for (int c = c1; c <= c2; ++c)
        s->columnWidths[c] = characters;
    mChanged = true;
    return true;
}

double clsExcel::GetColumnWidth(long sheet, const QVariant& col) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0)
        return 0;
    const auto width = s->columnWidths.find(c);
    return ColumnPixels(width == s->columnWidths.end() ? kDefaultColumnWidth : width->second) * core::kTwipsPerPixel;
}

bool clsExcel::SetRowHeight(long sheet, long rowStart, long rowEnd, double twips) {
    Sheet* s = SheetAt(sheet);
    const double points = twips / 20; // 20 twips a point
    if (!s || rowStart < 1 || rowEnd < 1 || rowStart > kLastRow + 1 || rowEnd > kLastRow + 1 || points < 0 ||
        points > kMostRowHeight)
        return false;
    for (long r = std::min(rowStart, rowEnd); r <= std::max(rowStart, rowEnd); ++r)
        s->rowHeights[int(r) - 1] = points;
    mChanged = true;
    return true;
}

double clsExcel::GetRowHeight(long sheet, long row) const {
    const Sheet* s = SheetAt(sheet);
    if (!s || row < 1 || row > kLastRow + 1)
        return 0;
    const auto height = s->rowHeights.find(int(row) - 1);
    return (height == s->rowHeights.end() ? kDefaultRowHeight : height->second) * 20;
}

long clsExcel::AddShape(long sheet, Shape shape, bool toBack) {
    Sheet* s = SheetAt(sheet);
    if (!s)
        return 0;
    mChanged = true;
    if (toBack) {
        s->shapes.insert(s->shapes.begin(), std::move(shape));
        return 1;
    }
    s->shapes.push_back(std::move(shape));
    return long(s->shapes.size());
}

Shape* clsExcel::ShapeAt(long sheet, long number) {
    Sheet* s = SheetAt(sheet);
    return s && number >= 1 && number <= long(s->shapes.size()) ? &s->shapes[size_t(number - 1)] : nullptr;
}

namespace {

// The box of a shape drawn from one corner to the other, either way round.
Shape Spanning(Shape::Kind kind, double beginX, double beginY, double endX, double endY, double weight) {
    Shape shape;
    shape.kind = kind;
    shape.left = std::min(beginX, endX);
    shape.top = std::min(beginY, endY);
    shape.width = std::abs(endX - beginX);
    shape.height = std::abs(endY - beginY);
    shape.flipH = endX < beginX;
    shape.flipV = endY < beginY;
    shape.lineWeight = weight;
    return shape;
}

} // namespace

long clsExcel::AddLine(long sheet, double beginX, double beginY, double endX, double endY) {
    return AddShape(sheet, Spanning(Shape::Kind::Line, beginX, beginY, endX, endY, 1.2));
}

long clsExcel::AddLightLine(long sheet, double beginX, double beginY, double endX, double endY) {
    return AddShape(sheet, Spanning(Shape::Kind::Line, beginX, beginY, endX, endY, 0.75));
}

long clsExcel::AddRectangle(long sheet, double beginX, double beginY, double endX, double endY) {
    return AddShape(sheet, Spanning(Shape::Kind::Rectangle, beginX, beginY, endX, endY, 1.2));
}

long clsExcel::AddEllipse(long sheet, double beginX, double beginY, double endX, double endY) {
    return AddShape(sheet, Spanning(Shape::Kind::Ellipse, beginX, beginY, endX, endY, 1.2));
}

long clsExcel::AddArc(long sheet, double leftRect, double topRect, double rightRect, double bottomRect, double xStart,
                      double yStart, double xEnd, double yEnd) {
    // The points tell which quarter of the rectangle's ellipse to draw: one
    // further apart across than down makes the arc over the top, else the
    // arc down the side.
    Shape arc;
    arc.kind = Shape::Kind::Arc;
    arc.width = std::abs(rightRect - leftRect) / 2;
    arc.height = std::abs(bottomRect - topRect) / 2;
    arc.left = (leftRect + rightRect - 2) / 2;
    arc.lineWeight = 1.2;
    arc.adjustments = {NormalAngle(-90), NormalAngle(0)}; // the arc shape's own start and end
    if (std::abs(yStart - yEnd) < std::abs(xStart - xEnd)) {
        arc.top = topRect;
        arc.adjustments[0] = NormalAngle(180);
        arc.flipV = xStart < xEnd;
    } else {
        arc.top = topRect - 1;
        arc.adjustments[1] = NormalAngle(-90);
        if (yStart < yEnd) {
            arc.flipH = true;
            arc.left -= std::abs(rightRect - leftRect) / 2;
        }
    }
    return AddShape(sheet, std::move(arc));
}

long clsExcel::AddText(long sheet, double beginX, double beginY, const QString& text) {
    Shape box;
    box.kind = Shape::Kind::TextBox;
    box.left = beginX;
    box.top = beginY;
    box.text = text;
    box.fontSize = 9;
    // The box takes the size of its text: wide characters a full size wide,
    // others a little over half, inside the box's inner margins.
    constexpr double kSideInset = 7.2, kEndInset = 3.6, kLineSpacing = 1.2;
    const QStringList lines = text.split(QLatin1Char('\n'));
    double widest = 0;
    for (const QString& line : lines) {
        double width = 0;
        for (QChar c : line)
            width += box.fontSize * (c.unicode() >= 0x2E80 ? 1.0 : 0.55);
        widest = std::max(widest, width);
    }
    box.width = widest + 2 * kSideInset;
    box.height = double(lines.size()) * box.fontSize * kLineSpacing + 2 * kEndInset;
    box.fontColor = platform::excel::PaletteColor(5);
    box.fillColor = 0xFFFFFF;
    box.fillTransparency = 0.5;
    box.lineVisible = false;
    return AddShape(sheet, std::move(box), true);
}

bool clsExcel::MergeCellsEx(long sheet, const QString& colStart, long rowStart, const QString& colEnd, long rowEnd) {
    Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(colStart), c2 = ColumnOf(colEnd);
    if (!s || rowStart < 1 || rowEnd < rowStart || c1 < 0 || c2 < c1 || rowEnd > kLastRow + 1)
        return false;
    const CellRange range{int(rowStart) - 1, c1, int(rowEnd) - 1, c2};
    for (const auto& merged : s->merges)
        if (!(merged.lastRow < range.firstRow || merged.firstRow > range.lastRow || merged.lastCol < range.firstCol ||
              merged.firstCol > range.lastCol))
            return false; // merges may not overlap
    s->merges.push_back(range);
    mChanged = true;
    return true;
}

bool clsExcel::MergeCells(long sheet, long colStart, long rowStart, long colEnd, long rowEnd) {
    return MergeCellsEx(sheet, QString::number(colStart), rowStart, QString::number(colEnd), rowEnd);
}

bool clsExcel::SetCell(long sheet, long row, const QVariant& col, const QVariant& value) {
    Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || row < 1 || row > kLastRow + 1 || c < 0)
        return false;
    s->SetValue(int(row) - 1, c, value);
    mChanged = true;
    return true;
}

bool clsExcel::SetCellText(long sheet, long rowStart, long colStart, long rowEnd, long colEnd, const QVariant& value) {
    Sheet* s = SheetAt(sheet);
    if (!s || rowStart < 1 || colStart < 1 || rowEnd < rowStart || colEnd < colStart || rowEnd > kLastRow + 1 ||
        colEnd > kLastCol + 1)
        return false;
    for (long r = rowStart; r <= rowEnd; ++r)
        for (long c = colStart; c <= colEnd; ++c)
            s->SetValue(int(r) - 1, int(c) - 1, value);
    mChanged = true;
    return true;
}

template <typename Each>
bool clsExcel::ForBlock(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, Each each) {
    Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(col1), c2 = ColumnOf(col2);
    if (!s || row1 < 1 || row2 < row1 || c1 < 0 || c2 < c1 || row2 > kLastRow + 1)
        return false;
    for (int r = int(row1) - 1; r < int(row2); ++r)
        for (int c = c1; c <= c2; ++c) {
            CellStyle style = s->Style(r, c) ? *s->Style(r, c) : CellStyle();
            each(style);
            s->SetStyle(r, c, style);
        }
    mChanged = true;
    return true;
}

bool clsExcel::SetCellStateEx(long sheet, long rowStart, long colStart, long rowEnd, long colEnd, long alignment,
                              bool wrap) {
    return SetCellState(sheet, rowStart, QString::number(colStart), rowEnd, QString::number(colEnd), alignment, wrap);
}

bool clsExcel::SetCellState(long sheet, long rowStart, const QString& colStart, long rowEnd, const QString& colEnd,
                            long alignment, bool wrap) {
    return ForBlock(sheet, rowStart, colStart, rowEnd, colEnd, [&](CellStyle& style) {
        style.vAlign = platform::excel::VAlign::Center;
        style.hAlign = AlignmentOf(alignment);
        style.wrap = wrap;
    });
}

bool clsExcel::IsRowHidden(long sheet, long row) const {
    const Sheet* s = SheetAt(sheet);
    return s && row >= 1 && s->hiddenRows.count(int(row) - 1) > 0;
}

bool clsExcel::SetCellColorEx(long sheet, long rowStart, const QVariant& colStart, long rowEnd, const QVariant& colEnd,
                              long colorIndex) {
    // An index outside the palette changes no fill; the font colour goes
    // back to automatic all the same.
    const long fill = colorIndex == -4142 ? -1L : platform::excel::PaletteColor(int(colorIndex));
    const bool known = colorIndex == -4142 || fill >= 0;
    return ForBlock(sheet, rowStart, colStart, rowEnd, colEnd, [&](CellStyle& style) {
        if (known)
            style.fillColor = fill;
        style.fontColor = -1;
    });
}

bool clsExcel::SetCellColor(long sheet, long rowStart, const QString& colStart, long rowEnd, const QString& colEnd,
                            long colorIndex) {
    return SetCellColorEx(sheet, rowStart, colStart, rowEnd, colEnd, colorIndex);
}

bool clsExcel::SetFontBold(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, bool bold) {
    return ForBlock(sheet, row1, col1, row2, col2, [bold](CellStyle& style) { style.bold = bold; });
}

bool clsExcel::SetCellName(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2,
                           const QString& name) {
    const Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(col1), c2 = ColumnOf(col2);
    if (!s || row1 < 1 || c1 < 0 || c2 < c1 || row2 < row1 || row2 > kLastRow + 1)
        return false;
    return DefineName(name, *s,
                      QStringLiteral("$%1$%2:$%3$%4")
                          .arg(platform::excel::ColumnLetters(c1), QString::number(row1),
                               platform::excel::ColumnLetters(c2), QString::number(row2)));
}

std::optional<double> clsExcel::Edge(long sheet, const QVariant& col, long row, bool horizontal, bool far) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0 || row < 1 || row > kLastRow + 1)
        return std::nullopt;
    const int r = int(row) - 1;
    if (horizontal)
        return ColumnsBefore(*s, c) + (far ? ColumnPoints(*s, c) : 0);
    return RowsBefore(*s, r) + (far ? RowPoints(*s, r) : 0);
}

std::optional<double> clsExcel::GetCellLeft(long sheet, const QString& col, long row) const {
    return Edge(sheet, col, row, true, false);
}

std::optional<double> clsExcel::GetCellLeftByColumn(long sheet, long col, long row) const {
    return GetCellLeft(sheet, QString::number(col), row);
}

double clsExcel::GetCellLeftByKey(long sheet, const QString& key, long row) const {
    const int c = KeyColumn(sheet, key);
    return c < 0 ? 0 : GetCellLeftByColumn(sheet, c + 1, row).value_or(0);
}

std::optional<double> clsExcel::GetCellTop(long sheet, const QString& col, long row) const {
    return Edge(sheet, col, row, false, false);
}

std::optional<double> clsExcel::GetCellTopByColumn(long sheet, long col, long row) const {
    return GetCellTop(sheet, QString::number(col), row);
}

double clsExcel::GetCellTopByKey(long sheet, const QString& key, long row) const {
    const int c = KeyColumn(sheet, key);
    return c < 0 ? 0 : GetCellTopByColumn(sheet, c + 1, row).value_or(0);
}

std::optional<double> clsExcel::GetCellRight(long sheet, const QString& col, long row) const {
    return Edge(sheet, col, row, true, true);
}

std::optional<double> clsExcel::GetCellRightByColumn(long sheet, long col, long row) const {
    return GetCellRight(sheet, QString::number(col), row);
}

double clsExcel::GetCellRightByKey(long sheet, const QString& key, long row) const {
    const int c = KeyColumn(sheet, key);
    return c < 0 ? 0 : GetCellRightByColumn(sheet, c + 1, row).value_or(0);
}

std::optional<double> clsExcel::GetCellBottom(long sheet, const QString& col, long row) const {
    return Edge(sheet, col, row, false, true);
}

std::optional<double> clsExcel::GetCellBottomByColumn(long sheet, long col, long row) const {
    return GetCellBottom(sheet, QString::number(col), row);
}

double clsExcel::GetCellBottomByKey(long sheet, const QString& key, long row) const {
    const int c = KeyColumn(sheet, key);
    return c < 0 ? 0 : GetCellBottomByColumn(sheet, c + 1, row).value_or(0);
}

bool clsExcel::AddSheet(const QString& name) {
    if (!mBook)
        return false;
    QString given = name;
    if (!IsFreeSheetName(*mBook, given))
        for (long n = SheetCount() + 1; !IsFreeSheetName(*mBook, given = QStringLiteral("Sheet%1").arg(n)); ++n) {
        }
    mBook->sheets.insert(mBook->sheets.begin(), Sheet(given));
    mChanged = true;
    return true;
}

bool clsExcel::DeleteSheet(long sheet) {
    if (!SheetAt(sheet) || mBook->sheets.size() < 2)
        return false;
    // Names on the sheet go with it, or the saved workbook would point at
    // a sheet it does not have.
    const QString gone = mBook->sheets[size_t(sheet - 1)].name;
    std::erase_if(mBook->names, [&](const platform::excel::DefinedName& name) {
        QString reference = name.reference;
        return TakeSheetName(reference).compare(gone, Qt::CaseInsensitive) == 0;
    });
    mBook->sheets.erase(mBook->sheets.begin() + (sheet - 1));
    mChanged = true;
    return true;
}

bool clsExcel::CopySheet(const QString& fileName, bool rename) {
    if (!mBook)
        return false;
    platform::excel::OpenResult source = ReadBook(fileName);
    if (!source.Ok())
        return false;
    const QString base = QFileInfo(fileName).completeBaseName();
    for (size_t i = 0; i < source.book->sheets.size(); ++i) {
        Sheet copy = source.book->sheets[i];
        copy.name = CopyName(*mBook, copy.name);
        if (rename) {
            const QString wanted = i == 0 ? base : base + QString::number(i + 1);
            if (IsFreeSheetName(*mBook, wanted))
                copy.name = wanted;
        }
        mBook->sheets.push_back(std::move(copy));
    }
    mChanged = true;
    return true;
}

bool clsExcel::RenameSheet(long sheet, const QString& name) {
    Sheet* s = SheetAt(sheet);
    if (!s || name.isEmpty())
        return false;
    s->name = name;
    mChanged = true;
    return true;
}

bool clsExcel::SetPageSetupMargin(long sheet) {
    Sheet* s = SheetAt(sheet);
    if (!s)
        return false;
    // A negative margin is refused on its own; the others are still set.
    const auto set = [](double& inches, double points) {
        if (points >= 0)
            inches = points / 72;
    };
    set(s->margins.header, mHeaderMargin);
    set(s->margins.footer, mFooterMargin);
    set(s->margins.top, mTopMargin);
    set(s->margins.bottom, mBottomMargin);
    set(s->margins.left, mLeftMargin);
    set(s->margins.right, mRightMargin);
    mChanged = true;
    return true;
}

void clsExcel::SetPageSetupMarginEx() {
    for (long sheet = 1; sheet <= SheetCount(); ++sheet)
        SetPageSetupMargin(sheet);
}

namespace {

void TakeMargins(clsExcel& excel, const platform::excel::PageMargins& m) {
    excel.mHeaderMargin = m.header * 72;
    excel.mFooterMargin = m.footer * 72;
    excel.mTopMargin = m.top * 72;
    excel.mBottomMargin = m.bottom * 72;
    excel.mLeftMargin = m.left * 72;
    excel.mRightMargin = m.right * 72;
}

} // namespace

bool clsExcel::ReadPageSetupMarin(long sheet) {
    const Sheet* s = SheetAt(sheet);
    if (!s)
        return false;
    TakeMargins(*this, s->margins);
    return true;
}

void clsExcel::ReadPageSetupMarinByExcel(const clsExcel& other) {
    mHeaderMargin = other.mHeaderMargin;
    mFooterMargin = other.mFooterMargin;
    mTopMargin = other.mTopMargin;
    mBottomMargin = other.mBottomMargin;
    mLeftMargin = other.mLeftMargin;
    mRightMargin = other.mRightMargin;
}

void clsExcel::ReadPageSetupMarinByExcelRpt(const PrintMarginSource& report) {
    mHeaderMargin = report.GetPrintHeaderMargin();
    mFooterMargin = report.GetPrintFooterMargin();
    mTopMargin = report.GetPrintTopMargin();
    mBottomMargin = report.GetPrintBottomMargin();
    mLeftMargin = report.GetPrintLeftMargin();
    mRightMargin = report.GetPrintRightMargin();
}

bool clsExcel::ReadPageSetupMarinByFileName(const QString& fileName) {
    const platform::excel::OpenResult opened = platform::excel::OpenExcelFile(fileName);
    if (!opened.Ok() || opened.book->sheets.empty())
        return false;
    TakeMargins(*this, opened.book->sheets.front().margins);
    return true;
}

bool clsExcel::Refuse(const char* procedure) const {
    mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsExcel")), QString::fromLatin1(procedure), mPath,
                           QStringLiteral("没有可以使用的电子表格程序。"));
    return false;
}

bool clsExcel::RunMarco(const QString&) { return Refuse("RunMarco"); }
bool clsExcel::SetVisible(bool) { return Refuse("Visible"); }
