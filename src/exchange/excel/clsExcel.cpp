/*
 * Keeps one workbook in memory and reads, edits and names its cells without a spreadsheet program.
 * One of the open calls or NewExcelBook has to fill mBook first; without it the lookups find no
 * sheet and return empty or false. Callers count sheets, rows and columns from 1, and SheetAt and
 * ColumnOf check these before they become 0-based positions. Keys and defined names are resolved
 * by RangeOf. Edits set mChanged, which CloseExcel consults before it writes the file.
 */
#include "clsExcel.h"

#include "SheetAddress.h"

#include "core/ErrorLog.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

#include <algorithm>

using platform::excel::CellRange;
using platform::excel::CellStyle;
using platform::excel::Sheet;
namespace wb = exchange::workbook;

namespace {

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

// Fifteen significant digits hide binary rounding, so a computed 0.1 + 0.2 becomes "0.3" and not a
// long tail of digits.
QString NameText(const QVariant& value) {
    return value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15) : value.toString();
}

bool StartsWithNamePrefix(const QString& text) {
    return text.left(4).compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0;
}

// Codes other than 1 and 4 all mean right, 0 included.
platform::excel::HAlign AlignmentOf(long code) {
    return code == 1 ? platform::excel::HAlign::Left
                     : code == 4 ? platform::excel::HAlign::Center : platform::excel::HAlign::Right;
}

} // namespace

// A failed read is silent and leaves the workbook opened before, with its path, in place. A
// successful one replaces that workbook without saving it.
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

// Unlike OpenExcel, this tells the user why a file could not be read. A workbook opened as an
// import source is never written back by CloseExcel, even after edits.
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
    // Counts as changed from the start, so closing with save writes the file even when no cell was
    // filled. Nothing is on disk before that.
    mChanged = true;
    mImportSource = false;
}

// The output is xlsx whatever was opened: "pay.v2.xls" is saved beside it as "pay.v2.xlsx",
// because completeBaseName drops only the last suffix.
QString clsExcel::SavePath() const {
    const QFileInfo info(mPath);
    if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return mPath;
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xlsx");
}

// False means either that no workbook was open or that the write failed; the latter is logged with
// the target path. The workbook is released in both the saved and the failed case.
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

// Turns a 1-based sheet number into a pointer, null when no workbook is open or the number is out
// of range. The pointer leads into mBook's own list, so do not keep it across calls that add,
// delete or replace sheets.
Sheet* clsExcel::SheetAt(long sheet) {
    return mBook && sheet >= 1 && sheet <= long(mBook->sheets.size()) ? &mBook->sheets[size_t(sheet - 1)] : nullptr;
}

// The cast only shares the range check; the result is const again for the caller.
const Sheet* clsExcel::SheetAt(long sheet) const { return const_cast<clsExcel*>(this)->SheetAt(sheet); }

// Accepts a column as a number, as digits in a string or as letters: 3, "3" and "C" all give 2.
// Anything outside the sheet gives -1, and so does 0. Digits are tried first because the ByColumn
// methods pass their numbers as text.
int clsExcel::ColumnOf(const QVariant& col) {
    int c = -1;
    if (col.typeId() == QMetaType::QString) {
        bool number = false;
        const int n = col.toString().toInt(&number);
        c = number ? n - 1 : platform::excel::ColumnFromLetters(col.toString().trimmed());
    } else {
        c = col.toInt() - 1;
    }
    return c >= 0 && c <= wb::kLastCol ? c : -1;
}

// Resolves an address or a defined name to a 0-based block on the given sheet. A sheet named in
// the text, or in the name's reference, must be this one, ignoring case; otherwise there is no
// result.
std::optional<CellRange> clsExcel::RangeOf(long sheet, const QString& address) const {
    const Sheet* s = SheetAt(sheet);
    if (!s || address.trimmed().isEmpty())
        return std::nullopt;
    QString text = address.trimmed();
    const QString named = wb::TakeSheetName(text);
    if (!named.isEmpty() && named.compare(s->name, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Addresses win over names. DefineName keeps the two apart by refusing names that read as a
    // cell.
    if (const auto direct = wb::ParseAddress(text))
        return direct;
    // Text with a sheet prefix is taken as an address only; defined names are looked up without
    // one.
    if (!named.isEmpty())
        return std::nullopt;
    for (const auto& name : mBook->names)
        if (name.name.compare(text, Qt::CaseInsensitive) == 0) {
            // Works on a copy, since TakeSheetName cuts the sheet off its argument and the stored
            // reference must stay whole.
            QString reference = name.reference;
            const QString on = wb::TakeSheetName(reference);
            if (!on.isEmpty() && on.compare(s->name, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            return wb::ParseAddress(reference);
        }
    return std::nullopt;
}

// A key is whatever RangeOf understands, usually a column name set by WriteToHead. For a wider
// block the first column counts, so "C:E" gives 2. The result is 0-based, and callers add 1 before
// they pass it on.
int clsExcel::KeyColumn(long sheet, const QString& key) const {
    const auto range = RangeOf(sheet, key);
    return range ? range->firstCol : -1;
}

// Points a name at an address on the sheet. Names are matched without regard to case, and an
// existing one is redirected instead of added twice, even if it referred to another sheet. The
// address comes without a sheet and with "$" signs, such as "$C$5".
bool clsExcel::DefineName(const QString& name, const Sheet& sheet, const QString& address) {
    if (!wb::IsNameText(name))
        return false;
    const QString reference = wb::QuotedSheet(sheet.name) + QLatin1Char('!') + address;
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

std::optional<CellRange> clsExcel::FindCell(const QString&) const { return std::nullopt; }

QVariant clsExcel::GetCell(long sheet, long row, const QVariant& col) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    return s && c >= 0 && row >= 1 && row <= wb::kLastRow + 1 ? s->Value(int(row) - 1, c) : QVariant();
}

// Mind the parameter order: the end column comes before the end row. One cell gives its bare
// value, a larger block a list of rows that are lists of cells, so B2:C3 gives two lists of two
// values. An invalid bound gives an empty value.
QVariant clsExcel::GetCellValue(long sheet, long rowStart, long colStart, long colEnd, long rowEnd) const {
    const Sheet* s = SheetAt(sheet);
    if (!s || rowStart < 1 || rowEnd < 1 || colStart < 1 || colEnd < 1 || rowStart > wb::kLastRow + 1 ||
        rowEnd > wb::kLastRow + 1 || colStart > wb::kLastCol + 1 || colEnd > wb::kLastCol + 1)
        return {};
    if (rowStart == rowEnd && colStart == colEnd)
        return s->Value(int(rowStart) - 1, int(colStart) - 1);
    QVariantList rows;
    // The corners may be given in either order; rows and columns still come out ascending.
    for (long r = std::min(rowStart, rowEnd); r <= std::max(rowStart, rowEnd); ++r) {
        QVariantList cells;
        for (long c = std::min(colStart, colEnd); c <= std::max(colStart, colEnd); ++c)
            cells << s->Value(int(r) - 1, int(c) - 1);
        rows << QVariant(cells);
    }
    return rows;
}

// QVariant has no constructor for long, hence the explicit qlonglong.
QVariant clsExcel::GetCellByColumn(long sheet, long row, long col) const { return GetCell(sheet, row, qlonglong(col)); }

QVariant clsExcel::GetCellByKey(long sheet, const QString& key, long row) const {
    const int c = KeyColumn(sheet, key);
    return c < 0 ? QVariant() : GetCellByColumn(sheet, row, c + 1);
}

// KeyColumn's -1 becomes 0 here, so 0 means the key was not found.
long clsExcel::GetColumnByKey(long sheet, const QString& key) const { return KeyColumn(sheet, key) + 1; }

QVariant clsExcel::GetCellByName(long sheet, const QString& name) const {
    // WriteCellName stores its names with this prefix, so "total" and "NAMEtotal" both find the
    // cell written as "total".
    const QString full = StartsWithNamePrefix(name) ? name : QStringLiteral("NAME") + name;
    const auto range = RangeOf(sheet, full);
    if (!range)
        return {};
    // Back to 1-based positions, in GetCellValue's order of row, column, column, row.
    return GetCellValue(sheet, range->firstRow + 1, range->firstCol + 1, range->lastCol + 1, range->lastRow + 1);
}

// Returns the whole column down to the sheet's last row, not just a heading. Each value is wrapped
// in a list of its own, which gives the same rows-of-cells shape as GetCellValue has for a block.
QVariant clsExcel::GetHead(long sheet, const QString& col) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0)
        return {};
    QVariantList rows;
    // An empty sheet still gives one row, so a valid column never returns an empty list.
    for (int r = 0; r < std::max(s->RowCount(), 1); ++r)
        rows << QVariant(QVariantList{s->Value(r, c)});
    return rows;
}

QVariant clsExcel::GetHeadByColumn(long sheet, long col) const { return GetHead(sheet, QString::number(col)); }

// An unknown key writes nothing and reports nothing; callers who need to know can ask
// GetColumnByKey first.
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
    // The look is set only after the value went in, so a bad position changes neither.
    if (!SetCell(sheet, row, col, value))
        return;
    // A block of one cell. The lambda touches three fields, and ForBlock keeps the rest of the
    // cell's style, such as fill and bold.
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

// Gives the cell a name made from the value; the cell's content is not touched. With "total",
// column "C" and row 5 on Sheet1, the name NAMEtotal refers to 'Sheet1'!$C$5. A text that makes no
// valid name is dropped silently by DefineName.
void clsExcel::WriteCellName(const QVariant& value, long sheet, const QString& col, long row) {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0 || row < 1 || row > wb::kLastRow + 1)
        return;
    DefineName(QStringLiteral("NAME") + NameText(value), *s,
               QStringLiteral("$%1$%2").arg(platform::excel::ColumnLetters(c)).arg(row));
}

// Searches backwards from a cell to its name and returns it without the NAME prefix. The first
// name in the list whose block is exactly this cell wins; a name for a larger block around the
// cell does not count.
QString clsExcel::GetCellName(long sheet, const QString& col, long row) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0 || row < 1)
        return {};
    const CellRange cell{int(row) - 1, c, int(row) - 1, c};
    // RangeOf gives nothing for names on other sheets, and nothing never equals a cell, so these
    // drop out by themselves.
    for (const auto& name : mBook->names)
        if (RangeOf(sheet, name.name) == cell)
            return StartsWithNamePrefix(name.name) ? name.name.mid(4) : name.name;
    return {};
}

QString clsExcel::GetCellNameByColumn(long sheet, long col, long row) const {
    return GetCellName(sheet, QString::number(col), row);
}

// Names the whole column after the value and writes no cell. Unlike WriteCellName it adds no
// prefix, so the same text then serves as the key for the ByKey methods.
void clsExcel::WriteToHead(const QVariant& value, long sheet, const QString& col) {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0)
        return;
    const QString letters = platform::excel::ColumnLetters(c);
    // One arg call fills both places: column 2 gives "$C:$C".
    DefineName(NameText(value), *s, QStringLiteral("$%1:$%1").arg(letters));
}

void clsExcel::WriteToHeadByColumn(const QVariant& value, long sheet, long col) {
    WriteToHead(value, sheet, QString::number(col));
}

// The corners must be in order here, and a block that shares even one cell with an existing merge
// is refused: after A1:B2, B2:C3 fails. The values of the covered cells stay as they are.
bool clsExcel::MergeCellsEx(long sheet, const QString& colStart, long rowStart, const QString& colEnd, long rowEnd) {
    Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(colStart), c2 = ColumnOf(colEnd);
    if (!s || rowStart < 1 || rowEnd < rowStart || c1 < 0 || c2 < c1 || rowEnd > wb::kLastRow + 1)
        return false;
    const CellRange range{int(rowStart) - 1, c1, int(rowEnd) - 1, c2};
    // Two blocks are apart when one ends before the other begins, in rows or in columns; failing
    // all four tests means they overlap.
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
    if (!s || row < 1 || row > wb::kLastRow + 1 || c < 0)
        return false;
    s->SetValue(int(row) - 1, c, value);
    mChanged = true;
    return true;
}

// Puts the same value in every cell of the block. The bounds are checked before the first write,
// so a refused call leaves no partly filled block.
bool clsExcel::SetCellText(long sheet, long rowStart, long colStart, long rowEnd, long colEnd, const QVariant& value) {
    Sheet* s = SheetAt(sheet);
    if (!s || rowStart < 1 || colStart < 1 || rowEnd < rowStart || colEnd < colStart || rowEnd > wb::kLastRow + 1 ||
        colEnd > wb::kLastCol + 1)
        return false;
    for (long r = rowStart; r <= rowEnd; ++r)
        for (long c = colStart; c <= colEnd; ++c)
            s->SetValue(int(r) - 1, int(c) - 1, value);
    mChanged = true;
    return true;
}

// Shared by the methods that change the look of cells: it checks the block, then calls each once
// per cell with a style to modify. Positions are 1-based, and the corners must be in order. False
// means that no cell was touched.
template <typename Each>
bool clsExcel::ForBlock(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, Each each) {
    Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(col1), c2 = ColumnOf(col2);
    if (!s || row1 < 1 || row2 < row1 || c1 < 0 || c2 < c1 || row2 > wb::kLastRow + 1)
        return false;
    // The 1-based last row serves as the exclusive 0-based end: rows 2 to 4 run as 1, 2, 3.
    for (int r = int(row1) - 1; r < int(row2); ++r)
        for (int c = c1; c <= c2; ++c) {
            // Starts from a copy of the cell's present style, or a default one if it has none, so
            // fields that each leaves alone survive.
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

// Sets the same three fields as WriteToCell but for a block, and leaves the values alone.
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
    // The sign of fill alone cannot decide: -4142 stores -1 on purpose, while a negative result
    // from PaletteColor must leave the old fill.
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

// Names a block exactly as given, without the NAME prefix. GetCellByName adds that prefix when it
// is absent, so it finds only those of these names that already begin with it.
bool clsExcel::SetCellName(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2,
                           const QString& name) {
    const Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(col1), c2 = ColumnOf(col2);
    if (!s || row1 < 1 || c1 < 0 || c2 < c1 || row2 < row1 || row2 > wb::kLastRow + 1)
        return false;
    // Absolute at both ends: rows 2 to 4 of columns B to C give "$B$2:$C$4".
    return DefineName(name, *s,
                      QStringLiteral("$%1$%2:$%3$%4")
                          .arg(platform::excel::ColumnLetters(c1), QString::number(row1),
                               platform::excel::ColumnLetters(c2), QString::number(row2)));
}

// The new sheet goes in front and becomes sheet 1, so the numbers of all the others rise by one.
bool clsExcel::AddSheet(const QString& name) {
    if (!mBook)
        return false;
    QString given = name;
    // A name that is taken or not allowed is replaced by a numbered one. With two sheets the
    // search starts at Sheet3 and goes on to Sheet4 if that is taken; the assignment in the
    // condition does the work, hence the empty body.
    if (!wb::IsFreeSheetName(*mBook, given))
        for (long n = SheetCount() + 1; !wb::IsFreeSheetName(*mBook, given = QStringLiteral("Sheet%1").arg(n)); ++n) {
        }
    mBook->sheets.insert(mBook->sheets.begin(), Sheet(given));
    mChanged = true;
    return true;
}

// The last remaining sheet cannot be deleted. Sheets behind the deleted one move down by one
// number.
bool clsExcel::DeleteSheet(long sheet) {
    if (!SheetAt(sheet) || mBook->sheets.size() < 2)
        return false;
    // Names on the sheet go with it, or the saved workbook would point at
    // a sheet it does not have.
    const QString gone = mBook->sheets[size_t(sheet - 1)].name;
    // A reference that names no sheet gives an empty text here and is kept.
    std::erase_if(mBook->names, [&](const platform::excel::DefinedName& name) {
        QString reference = name.reference;
        return wb::TakeSheetName(reference).compare(gone, Qt::CaseInsensitive) == 0;
    });
    mBook->sheets.erase(mBook->sheets.begin() + (sheet - 1));
    mChanged = true;
    return true;
}

// Appends all sheets of another file behind the present ones; the numbers already in use stay
// valid. The defined names of that file are not taken over. If it cannot be read, nothing changes.
bool clsExcel::CopySheet(const QString& fileName, bool rename) {
    if (!mBook)
        return false;
    platform::excel::OpenResult source = ReadBook(fileName);
    if (!source.Ok())
        return false;
    const QString base = QFileInfo(fileName).completeBaseName();
    for (size_t i = 0; i < source.book->sheets.size(); ++i) {
        Sheet copy = source.book->sheets[i];
        // Checked against the workbook as it grows, so a sheet copied earlier in this loop also
        // counts as taken.
        copy.name = wb::CopyName(*mBook, copy.name);
        if (rename) {
            // With rename, the sheets of "pay.xlsx" become "pay", "pay2", "pay3". Where such a
            // name is not free, the one from CopyName stays.
            const QString wanted = i == 0 ? base : base + QString::number(i + 1);
            if (wb::IsFreeSheetName(*mBook, wanted))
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

// The common answer of the calls that need a running spreadsheet program: it logs the procedure
// with the workbook's path and returns false, so callers can pass the result straight on.
bool clsExcel::Refuse(const char* procedure) const {
    mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsExcel")), QString::fromLatin1(procedure), mPath,
                           QStringLiteral("没有可以使用的电子表格程序。"));
    return false;
}

bool clsExcel::RunMarco(const QString&) { return Refuse("RunMarco"); }
bool clsExcel::SetVisible(bool) { return Refuse("Visible"); }
