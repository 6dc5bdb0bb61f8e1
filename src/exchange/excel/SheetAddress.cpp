/*
 * Turns the text of cell addresses into 0-based blocks and checks or builds the names that stand
 * beside them in references. A full reference is read in two steps: TakeSheetName cuts the sheet
 * off first, since ParseAddress accepts no sheet part. QuotedSheet is the reverse, doubling the
 * quotes that TakeSheetName undoes. CopyName relies on IsFreeSheetName for each candidate, so both
 * follow the same naming rules.
 */
#include "SheetAddress.h"

#include <QRegularExpression>

#include <algorithm>

using platform::excel::CellRange;

namespace exchange::workbook {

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
        // At least one end is no cell, so the block must be whole rows or whole columns. Row
        // numbers are still 1-based here: "1:5" becomes rows 0 to 4 over every column, "B:D"
        // columns 1 to 3 over every row.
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
    // The ends may come in either order: "C9:A1" gives the same block as "A1:C9", so callers can
    // rely on first <= last.
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstCol > range.lastCol)
        std::swap(range.firstCol, range.lastCol);
    if (range.lastCol > kLastCol || range.lastRow > kLastRow)
        return std::nullopt;
    return range;
}

QString TakeSheetName(QString& reference) {
    if (reference.startsWith(QLatin1Char('=')))
        reference.remove(0, 1);
    // The last "!" is the separator, because a quoted sheet name may contain one itself.
    const qsizetype bang = reference.lastIndexOf(QLatin1Char('!'));
    if (bang < 0)
        return {};
    QString sheet = reference.left(bang);
    reference = reference.mid(bang + 1);
    if (sheet.size() >= 2 && sheet.startsWith(QLatin1Char('\'')) && sheet.endsWith(QLatin1Char('\'')))
        sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return sheet;
}

bool IsNameText(const QString& name) {
    if (name.isEmpty() || name.size() > 255)
        return false;
    if (!name[0].isLetter() && name[0] != QLatin1Char('_') && name[0] != QLatin1Char('\\'))
        return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('.') && c != QLatin1Char('\\'))
            return false;
    // "B5" or "R1C1" would be read as a cell and never as a name. The pattern also catches a bare
    // "R" or "C".
    int row = 0, col = 0;
    static const QRegularExpression r1c1(QStringLiteral("^(?:[Rr]\\d*)?(?:[Cc]\\d*)?$"));
    return !platform::excel::ParseCellRef(name, row, col) && !r1c1.match(name).hasMatch();
}

bool IsFreeSheetName(const platform::excel::Workbook& book, const QString& name) {
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    return !name.trimmed().isEmpty() && name.size() <= 31 && !name.contains(forbidden) &&
           !name.startsWith(QLatin1Char('\'')) && !name.endsWith(QLatin1Char('\'')) && book.SheetIndex(name) < 0;
}

QString QuotedSheet(const QString& name) {
    return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString CopyName(const platform::excel::Workbook& book, const QString& name) {
    if (IsFreeSheetName(book, name))
        return name;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The name is shortened to make room for the suffix within 31 characters: " (2)" leaves 27
        // of them, " (10)" leaves 26.
        const QString candidate = name.left(31 - int(suffix.size())) + suffix;
        if (IsFreeSheetName(book, candidate))
            return candidate;
    }
}

} // namespace exchange::workbook
