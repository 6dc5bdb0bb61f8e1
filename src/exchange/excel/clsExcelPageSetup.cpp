// Page breaks and page margins.
#include "clsExcel.h"

#include "SheetAddress.h"
#include "platform/excel/ExcelFiles.h"

using platform::excel::Sheet;
namespace wb = exchange::workbook;

// Only records the break and flags the workbook as changed; a refused row touches neither.
bool clsExcel::SetPageBreakByRow(long sheet, long row) {
    Sheet* s = SheetAt(sheet);
    if (!s || row < 2 || row > wb::kLastRow + 1)
        return false; // there is no page above the first row
    // The model counts from 0: a break above row 5 is stored as 4, which is also the number of
    // rows before it.
    s->rowBreaks.insert(int(row) - 1);
    mChanged = true;
    return true;
}

bool clsExcel::SetPageBreakByCol(long sheet, long col) {
    Sheet* s = SheetAt(sheet);
    // The range is tested on the long, before the cast to int below could cut it.
    if (!s || col < 2 || col > wb::kLastCol + 1)
        return false;
    s->colBreaks.insert(int(col) - 1);
    mChanged = true;
    return true;
}

// Writes whatever the six members hold. They start at 0, and 0 is accepted, so fill them first or
// the sheet loses its margins.
bool clsExcel::SetPageSetupMargin(long sheet) {
    Sheet* s = SheetAt(sheet);
    if (!s)
        return false;
    // A negative margin is refused on its own; the others are still set.
    const auto set = [](double& inches, double points) {
        // The model keeps inches: 36 points become 0.5.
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

// The reverse of SetPageSetupMargin, inches to points: 0.75 becomes 54. All six members are
// overwritten.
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

// Copies the members only, not the margins of the other wrapper's sheets, so the other must have
// read its own first.
void clsExcel::ReadPageSetupMarinByExcel(const clsExcel& other) {
    mHeaderMargin = other.mHeaderMargin;
    mFooterMargin = other.mFooterMargin;
    mTopMargin = other.mTopMargin;
    mBottomMargin = other.mBottomMargin;
    mLeftMargin = other.mLeftMargin;
    mRightMargin = other.mRightMargin;
}

// The figures are taken unscaled; SetPageSetupMargin later divides them by 72.
void clsExcel::ReadPageSetupMarinByExcelRpt(const PrintMarginSource& report) {
    mHeaderMargin = report.GetPrintHeaderMargin();
    mFooterMargin = report.GetPrintFooterMargin();
    mTopMargin = report.GetPrintTopMargin();
    mBottomMargin = report.GetPrintBottomMargin();
    mLeftMargin = report.GetPrintLeftMargin();
    mRightMargin = report.GetPrintRightMargin();
}

// The file is opened into a local result, so the wrapper's own workbook and its changed flag stay
// untouched.
bool clsExcel::ReadPageSetupMarinByFileName(const QString& fileName) {
    const platform::excel::OpenResult opened = platform::excel::OpenExcelFile(fileName);
    // Success is tested before book is dereferenced, and front() needs at least one sheet.
    if (!opened.Ok() || opened.book->sheets.empty())
        return false;
    TakeMargins(*this, opened.book->sheets.front().margins);
    return true;
}
