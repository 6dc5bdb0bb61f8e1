// The preview window: the caller's data into the template (recordsets, a
// grid copied cell by cell, sub-report bands of detail tables).
#include "frmPreview.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/Twips.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportRender.h"
#include "platform/ui/Dialogs.h"
#include "core/TableNames.h"

#include <QSet>
#include <QStringList>

#include <cmath>

namespace {

// The (kind, decimals) of the sheet's number format for a grid column.
std::pair<int, int> NumberFormatOf(int dataType, const QString& format) {
    if (dataType != 3 && dataType != 5)
        return {8, 0};
    if (format == QLatin1String("0,000.00") || format == QLatin1String("#,###.##"))
        return {5, 2};
    if (format == QLatin1String("0.0") || format == QLatin1String("#.#"))
        return {1, 1};
    if (format == QLatin1String("0.00") || format == QLatin1String("#.##"))
        return {1, 2};
    if (format == QLatin1String("100%") || format == QLatin1String("#%"))
        return {4, 0};
    if (format == QLatin1String("100.00%") || format == QLatin1String("#.##%"))
        return {4, 2};
    if (format == QLatin1String("0.000") || format == QLatin1String("#.###"))
        return {1, 3};
    return {1, 0};
}

// The number a text starts with (blanks skipped), 0 when none.
double LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    while (end < t.size() && (t.at(end).isDigit() || t.at(end) == QLatin1Char('.')))
        ++end;
    return t.left(end).toDouble();
}

// The grid's captions (rows first..last) shown whole: a caption wider than
// its column breaks into lines, and its row grows to hold them (the last row
// of a caption merged down).
void FitCaptions(platform::report::Sheet& sheet, int first, int last) {
    for (int row = first; row <= last; ++row)
        for (int col = 1; col <= sheet.Cols(); ++col) {
            const platform::report::Merge* merge = sheet.MergeAt(row, col);
            if (merge && (merge->row1 != row || merge->col1 != col))
                continue;
            platform::report::Cell* cell = sheet.Edit(row, col);
            if (!cell || cell->text.isEmpty())
                continue;
            const int row2 = merge ? merge->row2 : row;
            const int col2 = merge ? merge->col2 : col;
            int width = 0;
            for (int k = col; k <= col2; ++k)
                width += sheet.ColWidth(k);
            const int needed = platform::report::WrappedTextHeight(sheet, cell->format, cell->text, width);
            const int height = platform::report::RowsHeight(sheet, row, row2);
            cell->format.wrap = true;
            if (needed > height)
                sheet.SetRowHeight(row2, sheet.RowHeight(row2) + needed - height);
        }
}

// The widest a column grows to show its texts on one line; a longer text
// breaks into lines at this width and its row grows to hold them.
constexpr int kWidestColumn = 480;

// The copied data rows (first..last) shown whole: a column widens to its
// longest text, up to kWidestColumn; a text still wider than its column then
// breaks into lines and its row grows. Merged cells are left as they are;
// the captions break into lines of their own (FitCaptions).
void FitColumns(platform::report::Sheet& sheet, int first, int last) {
    for (int col = 1; col <= sheet.Cols(); ++col) {
        int needed = 0;
        for (int row = first; row <= last; ++row) {
            const platform::report::Cell& cell = sheet.At(row, col);
            if (!cell.text.isEmpty() && !sheet.MergeAt(row, col))
                needed = std::max(needed, platform::report::TextWidth(sheet, cell.format, cell.text));
        }
        if (needed > sheet.ColWidth(col))
            sheet.SetColWidth(col, std::max(sheet.ColWidth(col), std::min(needed, kWidestColumn)));
    }
    for (int row = first; row <= last; ++row)
        for (int col = 1; col <= sheet.Cols(); ++col) {
            if (sheet.MergeAt(row, col))
                continue;
            platform::report::Cell* cell = sheet.Edit(row, col);
            if (!cell || cell->text.isEmpty() ||
                platform::report::TextWidth(sheet, cell->format, cell->text) <= sheet.ColWidth(col))
                continue;
            cell->format.wrap = true;
            const int needed = platform::report::WrappedTextHeight(sheet, cell->format, cell->text, sheet.ColWidth(col));
            if (needed > sheet.RowHeight(row))
                sheet.SetRowHeight(row, needed);
        }
}

// Amounts and other numbers stand right in the printed list, as they do in a
// right-aligned grid column.
bool PrintsRight(const platform::grid::GridControl& grid, int col) {
    const int type = grid.ColDataType(col);
    const int alignment = grid.ColAlignment(col);
    return (type >= 2 && type <= 6) || (alignment >= 6 && alignment <= 8);
}

} // namespace

bool frmPreview::BuildRptData() {
    try {
        const QString kind = ExcelRpt().CellUserString(1, 1);
        if (kind == QLatin1String("1001") || kind == QLatin1String("1003"))
            return true;
        if (kind == QLatin1String("1000")) {
            BuildRptDataFromGrid(mGrid);
            // The caller's header record (an analysis' period and user) fills
            // the data fields around the copied grid.
            if (mrsMain)
                ExcelRpt().BindMainSubRecordsets(mrsMain, nullptr);
            return true;
        }
        BindRptRecordsets();
        return true;
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("BuildRptData"), QString(), QString::fromUtf8(e.what()));
        return false;
    }
}

void frmPreview::BindRptRecordsets() {
    platform::report::ReportControl& c = ExcelRpt();
    if (c.CellUserValue(1, 1) == 1 && mrsMain) {
        const long perPage = std::lround(c.CellUserValue(1, 2));
        // The empty lines of an earlier preview go first: the minimum may
        // have changed in design since.
        if (mPaddedLines > 0 && mrsSub && mrsSub->State() != 0 && mrsSub->IsDetached()) {
            for (; mPaddedLines > 0 && mrsSub->RecordCount() > 0; --mPaddedLines) {
                mrsSub->MoveLast();
                mrsSub->Delete();
            }
            mPaddedLines = 0;
        }
        if (perPage > 0 && mrsSub && mrsSub->State() != 0) {
            const long count = mrsSub->RecordCount();
            const long rest = count >= 0 ? count % perPage : 0;
            if (rest > 0) {
                // Whole pages: empty lines that never reach the database.
                mrsSub->Detach();
                for (long i = 0; i < perPage - rest; ++i) {
                    mrsSub->AddNew();
                    mrsSub->Update();
                }
                mPaddedLines = perPage - rest;
            }
        }
        c.BindMainSubRecordsets(mrsMain, mrsSub);
        return;
    }
    c.BindRecordset(mrsSub);
}

QString frmPreview::MergeText(const QString& text) {
    const int at = text.indexOf(QChar(13));
    if (at < 0)
        return text;
    const QString before = text.left(at);
    const QString after = text.right(text.size() - at - 1);
    return before == after ? before : text;
}

bool frmPreview::BuildRptDataFromGrid(platform::grid::GridControl* grid) {
    if (!grid)
        return false;
    platform::report::ReportControl& c = ExcelRpt();
    try {
        core::ProgressOn(QStringLiteral("开始从网格导入数据"));
        if (grid->Rows() < 1) {
            core::ProgressOff();
            return false;
        }
        if (!mstrTitle.isEmpty())
            AddParm(QStringLiteral("rpttitle"), mstrTitle);
        std::vector<int> visible;
        for (int col = grid->FixedCols(); col < grid->Cols(); ++col)
            if (!grid->ColHidden(col))
                visible.push_back(col);
        const int cols = int(visible.size());
        // The rows that span the template's width (title, period, footers)
        // span the grid's: a title merged over the template's columns alone
        // would sit off the middle of a wider grid.
        const int templateCols = c.Cols();
        std::vector<platform::report::Merge> acrossTemplate;
        for (const platform::report::Merge& m : c.ActiveSheet().Merges())
            if (m.col2 == templateCols)
                acrossTemplate.push_back(m);
        c.SetCols(std::max(cols, c.Cols()));
        for (int j = 0; j < cols; ++j)
            c.SetColWidth(j + 1, j + 1, core::TwipsToPixels(grid->ColWidth(visible[size_t(j)])), 1);
        c.SetCols(cols);
        for (const platform::report::Merge& m : acrossTemplate)
            if (m.col1 < cols)
                c.MergeCells(m.row1, m.row2, m.col1, cols);
        const int top = std::max(3L, std::lround(c.CellUserValue(2, 1)));
        const int fixed = grid->FixedRows();
        if (c.Rows() < top + fixed - 1)
            c.SetRows(top + fixed - 1);
        for (int l = 0; l < fixed; ++l)
            for (int j = 0; j < cols; ++j)
                c.SetCellText(top + l, j + 1, MergeText(grid->TextMatrix(l, visible[size_t(j)])));
        const int dataRows = grid->Rows() - fixed;
        if (dataRows > 0)
            c.InsertCellRange(fixed + top, 1, fixed + top + dataRows - 1, std::max(cols - 1, 1), true);
        for (int l = fixed; l < grid->Rows(); ++l) {
            for (int j = 0; j < cols; ++j) {
                const int col = visible[size_t(j)];
                // A check box prints as a tick, not as the word it holds;
                // other cells as the grid draws them (its number and date
                // formats, a code list's texts), not as the raw values kept.
                const int checked = grid->CellChecked(l, col);
                c.SetCellText(top + l, j + 1,
                              checked == 1   ? QStringLiteral("√")
                              : checked == 2 ? QString()
                                             : grid->Cell(platform::grid::CellTextDisplay, l, col).toString());
                const auto [kind, decimals] = NumberFormatOf(grid->ColDataType(col), grid->ColFormat(col));
                c.SetNumberFormat(top + l, j + 1, top + l, j + 1, kind, decimals);
                if (PrintsRight(*grid, col))
                    if (platform::report::Cell* cell = c.ActiveSheet().Edit(top + l, j + 1))
                        cell->format.hAlign = 3;
            }
            core::ProgressValue(int(l * 100 / grid->Rows()));
        }
        int start = 0, end = 0;
        for (int k = 1; k <= c.Cols(); ++k) {
            if (fixed > 1 && c.CellText(top, k) == c.CellText(top + fixed - 1, k))
                c.MergeCells(top, top + fixed - 1, k, k);
            const QString here = c.CellText(top, k);
            const bool sameRight = c.CellText(top, k + 1) == here;
            const bool sameLeft = c.CellText(top, k - 1) == here;
            if (sameRight && !sameLeft)
                start = k;
            if (sameLeft && !sameRight)
                end = k;
            if (start < end && start > 0) {
                c.MergeCells(top, top, start, end);
                start = end = 0;
            }
        }
        FitColumns(c.ActiveSheet(), top + fixed, top + grid->Rows() - 1);
        FitCaptions(c.ActiveSheet(), top, top + fixed - 1);
        // The title and the column captions head every page of a list
        // longer than one.
        if (c.FixedHeaderRows() < top + fixed - 1)
            c.SetFixedHeaderRows(top + fixed - 1);
        c.StyleRange(top, 1, top + fixed - 1, c.Cols(), 2);
        c.FinishRange(top, 1, c.Rows(), c.Cols(), true);
        c.DrawBorders(top, 1, top + grid->Rows() - 1, c.Cols(), 1, Qt::black, 0);
        c.FinishRange(1, 1, c.Rows(), c.Cols(), true);
        core::ProgressOff();
        return true;
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("BuildRptData"), QString(), QString::fromUtf8(e.what()));
        core::ProgressOff();
        return false;
    }
}

void frmPreview::BuildSubRptList() {
    const QString list = ExcelRpt().CellUserString(2, 2);
    if (list.isEmpty())
        return;
    try {
        const QStringList entries = list.split(QLatin1Char('|'));
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            const int comma = it->indexOf(QLatin1Char(','));
            if (comma < 0)
                continue;
            bool ok = false;
            const long row = it->left(comma).trimmed().toLong(&ok);
            if (!ok)
                throw platform::AppError(13, QStringLiteral("类型不匹配: ") + it->left(comma));
            BuildSubRpt(row, std::lround(LeadingNumber(it->mid(comma + 1))));
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("BuildSubRptList"), list, QString::fromUtf8(e.what()));
    }
}

void frmPreview::BuildSubRpt(long lRowStart, long id) {
    platform::report::ReportControl& c = ExcelRpt();
    std::vector<QString> names(size_t(c.Cols()) + 1);
    for (int col = 1; col <= c.Cols(); ++col) {
        names[size_t(col)] = c.CellText(int(lRowStart), col);
        c.SetCellFormula(int(lRowStart), col, QString());
    }
    // A band without detail rows prints as an empty row, never its field names.
    auto emptyBand = [&] {
        for (int col = 1; col <= c.Cols(); ++col)
            if (!names[size_t(col)].isEmpty())
                c.SetCellText(int(lRowStart), col, QString());
    };
    try {
        if (!core::gDbSys || !core::gDbAdo)
            throw platform::AppError(3704, QStringLiteral("数据库未打开"));
        const auto list = core::gDbSys->OpenRsParams(QStringLiteral("Select * From DBTblList Where ID=?"), {qlonglong(id)});
        if (!list || list->Eof())
            throw platform::AppError(3021, QStringLiteral("没有记录类型") + QString::number(id));
        QString table = list->Value(QStringLiteral("TableView")).toString().trimmed();
        if (table.isEmpty())
            table = list->Value(QStringLiteral("TblName")).toString().trimmed();
        if (!records::IsPlainName(table))
            throw platform::AppError(3265, QStringLiteral("表名不正确: ") + table);
        if (!mrsMain || mrsMain->Eof() || mrsMain->Bof())
            throw platform::AppError(3021, QStringLiteral("没有主记录"));
        const qlonglong key = std::llround(mrsMain->Value(QStringLiteral("ID")).toDouble());
        const auto rows = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From ") + table +
                                                         QStringLiteral(" Where ObjID=? Order By ID"),
                                                     {key});
        if (!rows)
            throw platform::AppError(3704, core::gDbAdo->ErrorText());
        const long count = rows->RecordCount();
        if (count <= 0) {
            // Printed as an empty row; the log tells which band had nothing.
            emptyBand();
            mdlFile::WriteErrorLog(this, QStringLiteral("BuildSubRpt"), QString::number(id),
                                   QStringLiteral("没有明细记录：") + table);
            return;
        }
        c.InsertCopiedRows(int(lRowStart), int(count - 1), int(lRowStart), int(lRowStart));
        int row = int(lRowStart);
        for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext(), ++row)
            for (int col = 1; col <= c.Cols(); ++col) {
                const QString& name = names[size_t(col)];
                if (name.isEmpty())
                    continue;
                if (!rows->HasField(name)) {
                    // Told for every record, so the designer sees how many
                    // printed lines lack it.
                    platform::ui::MsgBox(QStringLiteral("字段名[") + name +
                                             QStringLiteral("]不存在，请在报表设计状态下仔细核对一下报表的字段名"),
                                         platform::ui::vbExclamation);
                    continue;
                }
                const QVariant& value = rows->Value(name);
                c.SetCellText(row, col, value.isNull() ? QString() : value.toString());
            }
    } catch (const std::exception& e) {
        emptyBand();
        mdlFile::WriteErrorLog(this, QStringLiteral("BuildSubRpt"), QString::number(id), QString::fromUtf8(e.what()));
    }
}
