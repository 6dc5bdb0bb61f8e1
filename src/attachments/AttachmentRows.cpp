/*
 * Adds, renames and deletes attachment records from a grid that lists them. Adding and renaming
 * are handed to the gallery functions, with a Gallery value built from the database, table, owner
 * and current user. Deleting is done here: FtpDelFile settles which rows are meant, and
 * FtpDelSelRows asks, deletes the records in one transaction, and only after the commit removes
 * the grid rows and writes the log. The grid is the only source of the record IDs, so it must
 * still match the table when a command runs.
 */
#include "AttachmentRows.h"

#include "PictureGallery.h"

#include "core/Numbers.h"
#include "core/OperationLog.h"
#include "core/RunGlobals.h"
#include "attachments/PlainNames.h"
#include "grid/GridTableRows.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/WaitCursor.h"

#include <optional>

namespace mdlDraw {

namespace {

// The log keeps the first 100 characters of the deleted IDs.
constexpr int kLoggedIDs = 100;

void WarnRows(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

QString RowCell(const platform::grid::GridControl& grid, int row, const char* key) {
    const int col = grid.ColIndex(QString::fromLatin1(key));
    return col < 0 ? QString() : grid.TextMatrix(row, col);
}

// A grid without an ID column, or a cell without a number, gives 0, which FtpDelSelRows skips as
// no record.
long AttachmentRowID(const platform::grid::GridControl& grid, int row) {
    return long(core::RoundHalfEven(core::LeadingNumber(RowCell(grid, row, "ID"))));
}

// Row 0 is refused even in a grid without fixed rows, and so are all fixed heading rows.
bool HasCurrentRow(const platform::grid::GridControl& grid) {
    return grid.Row() >= 1 && grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows();
}

Gallery RowsGallery(platform::db::DbGate11* db, const QString& table, long ownerID) {
    Gallery gallery;
    gallery.db = db;
    gallery.table = table;
    gallery.ownerID = ownerID;
    gallery.userName = core::gUserName;
    return gallery;
}

// The table name is joined into the SQL text because a statement parameter cannot stand for a
// table. This check therefore has to come before each use of the name.
bool UsableTable(platform::db::DbGate11* db, const QString& table) { return db && exchange::IsPlainName(table); }

} // namespace

bool FtpAddFile(platform::grid::GridControl& /*grid*/, platform::db::DbGate11* db, const QString& table,
                const QString& /*tabCaption*/, const QString& keyField, long ownerID, const QString& /*folderName*/) {
    // The gallery is given the owner's ID but no key column, so a table keyed by another field is
    // refused.
    if (!UsableTable(db, table) || keyField.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) != 0)
        return false;
    return ListViewAddPic(RowsGallery(db, table, ownerID));
}

bool FtpEditFile(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table,
                 const QString& /*tabCaption*/, const QString& /*keyField*/, long ownerID,
                 const QString& /*folderName*/) {
    if (!HasCurrentRow(grid)) {
        WarnRows(QStringLiteral("请选定要修改的行！"));
        return false;
    }
    if (!UsableTable(db, table))
        return false;
    const int row = grid.Row();
    const std::optional<QString> name =
        RenamePic(RowsGallery(db, table, ownerID), AttachmentRowID(grid, row), RowCell(grid, row, "FileName"));
    // No name means nothing was renamed, and the cell keeps its text.
    if (!name)
        return false;
    const int nameCol = grid.ColIndex(QStringLiteral("FileName"));
    // Without a FileName column the answer is still true, since the record itself was renamed.
    if (nameCol >= 0)
        grid.SetTextMatrix(row, nameCol, *name);
    return true;
}

bool FtpDelFile(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table) {
    // With fewer than two rows selected the current row counts, even if the one selected row is
    // another.
    if (grid.SelectedRows() < 2) {
        if (!HasCurrentRow(grid)) {
            WarnRows(QStringLiteral("请选定要删除的行！"));
            return false;
        }
        // One row: the current one, asked about like a selection.
        for (int i = grid.SelectedRows() - 1; i >= 0; --i)
            grid.SetIsSelected(grid.SelectedRow(i), false);
        grid.SetIsSelected(grid.Row(), true);
    }
    return FtpDelSelRows(grid, db, table);
}

bool FtpDelSelRows(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table) {
    if (!UsableTable(db, table))
        return false;
    QString prompt;
    QList<int> rows;
    if (!mdlGridEx::ShowDelMsg(grid, prompt, 0, rows) || rows.isEmpty())
        return false;
    const platform::ui::WaitCursor wait;
    // From the last row up, so that removing a row never moves one still to go.
    QList<int> doomed;
    QString ids, lastStatement;
    {
        // The inner block ends the transaction before the grid is touched.
        platform::db::Transaction transaction(*db);
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const long id = AttachmentRowID(grid, *it);
            // A row without a positive ID is passed over: it stays in the grid and out of the log.
            // If that holds for every row, the function answers false.
            if (id <= 0)
                continue;
            if (!transaction.Exec(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =?"),
                                  {qlonglong(id)}))
                break;
            doomed << *it;
            ids += QLatin1Char(',') + QString::number(id);
            lastStatement =
                QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =") + QString::number(id);
        }
        if (!transaction.Commit()) {
            WarnRows(QStringLiteral("删除附件失败，没有删除任何附件：") + db->ErrorText());
            return false;
        }
    }
    for (int row : doomed)
        grid.RemoveItem(row);
    // Selected rows 3 and 5 with IDs 9 and 12 log ",12,9" and the statement for ID 9, the last one
    // run. The 100-character limit counts the commas and can cut an ID short.
    if (!doomed.isEmpty())
        mdlJxc::AddLogInfoEx(lastStatement, QStringLiteral("删除"), QStringLiteral("删除") + ids.left(kLoggedIDs), 1);
    return !doomed.isEmpty();
}

} // namespace mdlDraw
