#include "clsExcel.h"

#include "core/ErrorLog.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

using platform::excel::Sheet;

bool clsExcel::OpenExcelBook(const QString& path, bool visible, bool importSource) {
    (void)visible; // nothing is shown: there is no application window
    platform::excel::OpenResult opened = platform::excel::OpenExcelFile(path);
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
    bool ok = true;
    if (save && mBook && mChanged && !mImportSource) {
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
    if (col.typeId() == QMetaType::QString) {
        bool number = false;
        const int n = col.toString().toInt(&number);
        return number ? n - 1 : platform::excel::ColumnFromLetters(col.toString().trimmed());
    }
    return col.toInt() - 1;
}

long clsExcel::SheetCount() const { return mBook ? long(mBook->sheets.size()) : 0; }

QString clsExcel::SheetName(long sheet) const {
    const Sheet* s = SheetAt(sheet);
    return s ? s->name : QString();
}

bool clsExcel::AddSheet(const QString& name) {
    if (!mBook || name.isEmpty() || mBook->SheetIndex(name) >= 0)
        return false;
    mBook->AddSheet(name);
    mChanged = true;
    return true;
}

bool clsExcel::DeleteSheet(long sheet) {
    if (!SheetAt(sheet) || mBook->sheets.size() < 2)
        return false;
    mBook->sheets.erase(mBook->sheets.begin() + (sheet - 1));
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

QString clsExcel::GetCell(long sheet, long row, const QVariant& col) const {
    const Sheet* s = SheetAt(sheet);
    return s ? s->Text(int(row) - 1, ColumnOf(col)) : QString();
}

bool clsExcel::SetCell(long sheet, long row, const QVariant& col, const QVariant& value) {
    Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || row < 1 || c < 0)
        return false;
    s->SetValue(int(row) - 1, c, value);
    mChanged = true;
    return true;
}

template <typename Each>
bool clsExcel::ForBlock(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, Each each) {
    Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(col1), c2 = ColumnOf(col2);
    if (!s || row1 < 1 || row2 < row1 || c1 < 0 || c2 < c1)
        return false;
    for (int r = int(row1) - 1; r < int(row2); ++r)
        for (int c = c1; c <= c2; ++c) {
            platform::excel::CellStyle style = s->Style(r, c) ? *s->Style(r, c) : platform::excel::CellStyle();
            each(style);
            s->SetStyle(r, c, style);
        }
    mChanged = true;
    return true;
}

bool clsExcel::SetCellColorEx(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2,
                              long colorIndex) {
    return ForBlock(sheet, row1, col1, row2, col2, [colorIndex](platform::excel::CellStyle& style) {
        style.fillColor = colorIndex == -4142 ? -1 : colorIndex;
        style.fontColor = -1;
    });
}

bool clsExcel::SetFontBold(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2, bool bold) {
    return ForBlock(sheet, row1, col1, row2, col2, [bold](platform::excel::CellStyle& style) { style.bold = bold; });
}

bool clsExcel::SetRowHeight(long sheet, long row1, long row2, double points) {
    Sheet* s = SheetAt(sheet);
    if (!s || row1 < 1 || row2 < row1 || points <= 0)
        return false;
    for (long r = row1; r <= row2; ++r)
        s->rowHeights[int(r) - 1] = points;
    mChanged = true;
    return true;
}

bool clsExcel::SetColumnWidth(long sheet, const QVariant& col1, const QVariant& col2, double characters) {
    Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(col1), c2 = ColumnOf(col2);
    if (!s || c1 < 0 || c2 < c1 || characters <= 0)
        return false;
    for (int c = c1; c <= c2; ++c)
        s->columnWidths[c] = characters;
    mChanged = true;
    return true;
}

bool clsExcel::MergeCells(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2) {
    Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(col1), c2 = ColumnOf(col2);
    if (!s || row1 < 1 || row2 < row1 || c1 < 0 || c2 < c1)
        return false;
    const platform::excel::CellRange range{int(row1) - 1, c1, int(row2) - 1, c2};
    for (const auto& merged : s->merges)
        if (!(merged.lastRow < range.firstRow || merged.firstRow > range.lastRow || merged.lastCol < range.firstCol ||
              merged.firstCol > range.lastCol))
            return false; // merges may not overlap
    s->merges.push_back(range);
    mChanged = true;
    return true;
}

bool clsExcel::SetCellName(long sheet, long row1, const QVariant& col1, long row2, const QVariant& col2,
                           const QString& name) {
    const Sheet* s = SheetAt(sheet);
    const int c1 = ColumnOf(col1), c2 = ColumnOf(col2);
    if (!s || name.isEmpty() || row1 < 1 || c1 < 0 || c2 < c1 || row2 < row1)
        return false;
    const QString quoted = QLatin1Char('\'') + QString(s->name).replace(QLatin1Char('\''), QStringLiteral("''")) +
                           QLatin1Char('\'');
    const QString reference = QStringLiteral("%1!$%2$%3:$%4$%5")
                                  .arg(quoted, platform::excel::ColumnLetters(c1), QString::number(row1),
                                       platform::excel::ColumnLetters(c2), QString::number(row2));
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

bool clsExcel::SetPageMargins(long sheet, const platform::excel::PageMargins& margins) {
    Sheet* s = SheetAt(sheet);
    if (!s)
        return false;
    s->margins = margins;
    mChanged = true;
    return true;
}

std::optional<platform::excel::PageMargins> clsExcel::PageMargins(long sheet) const {
    const Sheet* s = SheetAt(sheet);
    return s ? std::optional(s->margins) : std::nullopt;
}

bool clsExcel::Refuse(const char* procedure) const {
    mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsExcel")), QString::fromLatin1(procedure), mPath,
                           QStringLiteral("没有可以使用的电子表格程序。"));
    return false;
}

bool clsExcel::AttachExcel() { return Refuse("AttachExcel"); }
bool clsExcel::RunMarco(const QString&) { return Refuse("RunMarco"); }
bool clsExcel::SetVisible(bool) { return Refuse("Visible"); }
bool clsExcel::AddShape(long, long, double, double, double, double) { return Refuse("AddShape"); }
bool clsExcel::AddTextBox(long, const QString&, double, double, double, double) { return Refuse("AddTextBox"); }
