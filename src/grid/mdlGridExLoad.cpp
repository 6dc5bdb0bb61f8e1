/*
 * Copies records into grid rows, matching fields to columns once per call and then writing record
 * by record. The public loaders first take the grid's busy guard and do nothing without it; the
 * query and recordset loaders then share support::LoadRows, which handles paging, appending or
 * inserting, progress and the first width fit. LoadGridByRsEx has its own loop because it drops
 * repeated keys. Exceptions during copying are logged and swallowed, so a caller gets no sign of a
 * partial load.
 */
#include "mdlGridExLoad.h"

#include "GridRowOperations.h"
#include "mdlGridExFitWidths.h"
#include "mdlGridExLoadRows.h"
#include "mdlGridExSetup.h"
#include "mdlGridExSupport.h"

#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/RedrawOff.h"

#include <QSet>

namespace mdlGridEx {

namespace {

// fieldOf is indexed by grid column and holds the field's index, negative for a column without a
// field. Such cells keep their present text here, whereas RowTexts blanks them.
void FillRow(platform::grid::GridControl& grid, const platform::db::Recordset& rs, const std::vector<int>& fieldOf,
             const std::vector<bool>& approverLists, int row) {
    for (size_t col = 0; col < fieldOf.size(); ++col) {
        if (fieldOf[col] >= 0)
            grid.SetTextMatrix(row, static_cast<int>(col), support::CellText(rs.Value(fieldOf[col]), approverLists[col]));
    }
}

// A new row's texts in one piece, made in `texts` (one buffer for every row):
// the row number, then the record's values.
void RowTexts(const platform::db::Recordset& rs, const std::vector<int>& fieldOf, const std::vector<bool>& approverLists,
              const QString& number, QVector<QString>& texts) {
    // The buffer still holds the previous record's texts, so the loop has to assign every column,
    // unmatched ones included.
    texts.resize(static_cast<qsizetype>(fieldOf.size()));
    for (size_t col = 0; col < fieldOf.size(); ++col) {
        if (fieldOf[col] >= 0) // a field matched to column 0 takes the place of the number
            texts[static_cast<qsizetype>(col)] = support::CellText(rs.Value(fieldOf[col]), approverLists[col]);
        else
            texts[static_cast<qsizetype>(col)] = col == 0 ? number : QString();
    }
}

// The records from the current one to the end.
long RemainingRecords(const platform::db::Recordset& rs) {
    // The current record counts too: at position 101 of 230 records, 130 remain. A position of 0
    // or less yields 0, and LoadRows then grows the grid row by row instead of making the rows
    // beforehand.
    const long position = rs.AbsolutePosition();
    return position > 0 ? rs.RecordCount() - position + 1 : 0;
}

} // namespace

namespace support {

void LoadRows(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool clear, int level, bool node,
              long insertAt, long page, long pageSize) {
    const bool progress = !node;
    int appendBase = -1; // first appended row, when rows are appended
    long loaded = 0;
    try {
        if (progress)
            core::ProgressOn(QStringLiteral("开始加载数据"));
        const long count = rs.RecordCount();
        if (clear)
            grid.SetRows(grid.FixedRows());
        // FitFirstColWidths still runs without records: an armed grid fits its headers, and if it
        // holds no data rows it stays armed for the next load.
        if (count < 1) {
            FitFirstColWidths(grid);
            if (progress)
                core::ProgressOff();
            return;
        }
        if (pageSize != 0) {
            SkipMissing([&] {
                // The page size must be set first, since it decides where a page begins: with size
                // 50, page 3 starts at record 101. The page only sets the starting point; the loop
                // below still reads to the end of the recordset.
                rs.SetPageSize(pageSize);
                rs.SetAbsolutePage(page);
            });
        } else {
            rs.MoveFirst();
        }
        const std::vector<int> fieldOf = MatchColumns(grid, rs);
        const std::vector<bool> approverLists = ApproverListColumns(grid);
        platform::grid::RedrawOff redraw(grid);
        if (insertAt < 1) {
            // Appended rows are made at once; rows a failure leaves unfilled go again.
            appendBase = grid.Rows();
            grid.SetRows(appendBase + static_cast<int>(RemainingRecords(rs)));
        }
        int lastPercent = -1;
        QVector<QString> texts;
        while (!rs.Eof()) {
            // insertAt serves only as a switch between appending and inserting; its value is not
            // used as a row number. Appended rows follow from appendBase and the count loaded so
            // far.
            const int row = insertAt < 1 ? appendBase + static_cast<int>(loaded) : mdlGridEx::GridInsertRow(&grid, true);
            if (row >= grid.Rows())
                grid.SetRows(row + 1);
            const QString number = QString::number(row - grid.FixedRows() + 1);
            if (insertAt < 1) { // a fresh row: its texts go in at once
                RowTexts(rs, fieldOf, approverLists, number, texts);
                grid.SetRowTexts(row, texts);
            } else {
                grid.SetTextMatrix(row, 0, number);
                FillRow(grid, rs, fieldOf, approverLists, row);
            }
            if (node || insertAt >= 1) // appended rows are plain level-0 rows already
                grid.SetIsSubtotal(row, node);
            if (level != 0 || insertAt >= 1)
                grid.SetRowOutlineLevel(row, level);
            ++loaded;
            if (progress) {
                // With 3000 records the figure is still 0 after 15 rows (0.5 rounds to the even 0)
                // and becomes 1 after 16, so the bar is updated about a hundred times rather than
                // once per row. The early return above guarantees that count is at least 1.
                const int percent = static_cast<int>(core::RoundHalfEven(loaded * 100.0 / count));
                if (percent != lastPercent) // the bar moves only when its figure does
                    core::ProgressValue(lastPercent = percent);
            }
            rs.MoveNext();
        }
        GridFitRowNoCol(grid);
        FitFirstColWidths(grid);
        if (progress)
            core::ProgressOff();
    } catch (...) {
        // A record counts as loaded only after its row is written, so the trim below also drops
        // the row that failed. With appendBase 1 and a failure on the 41st of 100 records, loaded
        // is 40 and 41 rows remain, the fixed one included. Inserted rows are not trimmed, because
        // appendBase is then still -1.
        mdlFile::WriteErrorLog(kModule, QStringLiteral("LoadGridByRs"));
        // The failure is logged above; rows that cannot be trimmed only stay empty.
        if (appendBase >= 0)
            IgnoreErrors([&] { grid.SetRows(std::min(grid.Rows(), appendBase + static_cast<int>(loaded))); });
        if (progress)
            core::ProgressOff();
    }
}

void LoadQueryRows(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql, bool clear,
                   int level, bool node) {
    platform::db::RecordsetPtr rs = db.OpenRs(sql, 2, 3, 3, 300);
    if (!rs) {
        // The grid is left as it was, clear flag or not: the failure is in
        // the error log.
        mdlFile::WriteErrorLog(kModule, QStringLiteral("LoadGridBySQL"), QStringLiteral("[数据库应该升级]") + sql,
                               db.ErrorText());
        return;
    }
    // LoadRows catches its own exceptions, so the recordset is closed even after a partial load.
    LoadRows(grid, *rs, clear, level, node, 0, 0, 0);
    rs->Close();
}

} // namespace support

void LoadGridBySQL(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql, bool clear,
                   int level, bool node) {
    support::BusyGuard busy(grid);
    if (busy.Acquired())
        support::LoadQueryRows(grid, db, sql, clear, level, node);
}

void LoadGridByRs(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool clear, int level, bool node,
                  long insertAt, long page, long pageSize) {
    // The guard is taken in the public functions and not in LoadRows, so LoadGridBySQL can pass
    // through LoadQueryRows to LoadRows under a single guard; a second one on the same grid would
    // find it busy.
    support::BusyGuard busy(grid);
    if (busy.Acquired())
        support::LoadRows(grid, rs, clear, level, node, insertAt, page, pageSize);
}

void LoadGridByRsEx(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool clear) {
    support::BusyGuard busy(grid);
    if (!busy.Acquired())
        return;
    try {
        if (clear)
            grid.SetRows(grid.FixedRows());
        const std::vector<int> fieldOf = support::MatchColumns(grid, rs);
        const std::vector<bool> approverLists = support::ApproverListColumns(grid);
        const int keyField = rs.FieldIndex(grid.ColKey(grid.FixedCols()));
        QSet<QString> seen;
        // Starts at the record the caller left current, without moving to the first. Rows are
        // added singly because the number of distinct keys is not known beforehand: keys A, A, B
        // give two rows.
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString key = core::ValueText(rs.Value(keyField)) + QLatin1Char('K');
            if (seen.contains(key))
                continue;
            seen.insert(key);
            grid.SetRows(grid.Rows() + 1);
            const int row = grid.Rows() - 1;
            // Written before FillRow, so that a field matched to column 0 replaces the number.
            grid.SetTextMatrix(row, 0, QString::number(row));
            FillRow(grid, rs, fieldOf, approverLists, row);
        }
        // Back on the first record for the caller; an empty recordset has
        // none, which is an error like any other.
        if (rs.Bof() && rs.Eof())
            throw platform::AppError(platform::errnum::NoCurrentRecord, QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。"));
        rs.MoveFirst();
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("LoadGridByRsEx"));
    }
}

void RefreshGridRowByRs(platform::grid::GridControl* grid, platform::db::Recordset& rs, int row) {
    if (!grid)
        return;
    try {
        const std::vector<int> fieldOf = support::MatchColumns(*grid, rs);
        const std::vector<bool> approverLists = support::ApproverListColumns(*grid);
        // An empty recordset leaves the row as it was. Otherwise rs must already stand on the
        // wanted record, since nothing here moves it.
        if (rs.RecordCount() < 1)
            return;
        for (size_t col = 0; col < fieldOf.size(); ++col) {
            if (fieldOf[col] < 0)
                continue;
            const int c = static_cast<int>(col);
            const QVariant& value = rs.Value(fieldOf[col]);
            grid->SetTextMatrix(row, c,
                                grid->ColDataType(c) == platform::grid::DataBoolean
                                    ? support::NumberText(core::NumberOf(value))
                                    : support::CellText(value, approverLists[col]));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("RefreshGridRowByRs"));
    }
}

void GridDelNoChild(platform::grid::GridControl& grid) {
    try {
        // Runs from the bottom up because removing a row shifts those below it; going down, the
        // row after each removed one would be skipped. Plain rows and nodes at deeper levels stay.
        for (int row = grid.Rows() - 1; row >= grid.FixedRows(); --row) {
            if (grid.RowOutlineLevel(row) != 0)
                continue;
            const platform::grid::GridNode node = grid.GetNode(row);
            if (node.IsValid() && node.Children() == 0)
                grid.RemoveItem(row);
        }
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            grid.SetTextMatrix(row, 0, QString::number(row));
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("GridDelNoChild"));
    }
}

} // namespace mdlGridEx
